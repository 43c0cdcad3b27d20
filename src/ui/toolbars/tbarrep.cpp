/*
 * Binds the report profile to the base bar; items are added as not checkable.
 */
#include "ui/toolbars/tbarrep.h"

TBarRep::TBarRep(QWidget *parent) : BarraBase(Barra::Perfil::Reporte, parent) {}

bool TBarRep::AddItem(const QString &tag, const QString &caption, const QString &toolTip)
{
    return AgregaItem(tag, caption, toolTip, false);
}
