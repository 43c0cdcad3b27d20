/*
 * Binds the standard profile to the base bar, passing each item's checkable flag through.
 */
#include "ui/toolbars/utilnet.h"

UtilNet::UtilNet(QWidget *parent) : BarraBase(Barra::Perfil::Estandar, parent) {}

bool UtilNet::AddItem(const QString &tag, const QString &caption, const QString &toolTip, bool checkable)
{
    return AgregaItem(tag, caption, toolTip, checkable);
}
