#pragma once
// TBarRep: the report forms' toolbar, a fixed strip along the top of the form
// with the five report commands (PANTALLA, IMPRESORA, CONSULTAR, COMPARTIR
// captioned "Mensaje", CERRAR). It is UtilNet's kind of bar with a fixed store
// of nineteen positions, fixed icon size and item gap, no attention marks, no
// per-item check states (only IMPRESORA and COMPARTIR, through their
// properties) and no title-only mode.

#include "ui/toolbars/barra_base.h"

class TBarRep : public BarraBase {
    Q_OBJECT

public:
    explicit TBarRep(QWidget *parent = nullptr);

    // Adds or updates an item; false for an empty tag, or for a new tag when
    // nineteen items are in use.
    bool AddItem(const QString &tag, const QString &caption, const QString &toolTip = {});

    using BarraBase::MensajeEnabled;
    using BarraBase::MensajesVisible;
    using BarraBase::SetMensajeEnabled;
    using BarraBase::SetMensajesVisible;

    using BarraBase::ReanudarReubicacion;
    using BarraBase::SuspenderReubicacion;
};
