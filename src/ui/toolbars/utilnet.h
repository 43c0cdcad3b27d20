#pragma once
// UtilNet: the standard toolbar of the client's forms (the main window's side
// bar, the sending form's and the task form's command bars). A host keeps the
// nineteen standard items and switches them by tag, or clears the bar and adds
// its own; it reacts to `click`, which carries the chosen item's tag in
// capitals, by mouse or by shortcut key (`KeyAnalisis`).
//
//   auto *barra = new UtilNet(this);
//   barra->ClearItems();
//   barra->AddItem("Ejecutar", "Ejecutar", "Ejecutar Consulta");
//   connect(barra, &UtilNet::click, this, &Form::alClick);
//
// Properties are reached by their typed accessors or by name
// (`FijaPropiedad("NuevoVisible", false)`), and kept in the host form's saved
// state through `WriteProperties` / `ReadProperties`.

#include "ui/toolbars/barra_base.h"

class UtilNet : public BarraBase {
    Q_OBJECT

public:
    explicit UtilNet(QWidget *parent = nullptr);

    // Adds an item, or updates the item with that tag (shown again, caption and
    // tooltip replaced, check state set by `bCheckable`). False only for an
    // empty tag, or when the store can hold no more items.
    bool AddItem(const QString &tag, const QString &caption, const QString &toolTip = {}, bool checkable = false);

    using BarraBase::ItemAttention;
    using BarraBase::ItemCheckable;
    using BarraBase::ItemChecked;
    using BarraBase::SetItemAttention;
    using BarraBase::SetItemCheckable;
    using BarraBase::SetItemChecked;
    void SetItemAviso(const QString &tag, bool aviso, ColorVB color = -1) { SetItemAttention(tag, aviso, color); }
    bool ItemAviso(const QString &tag) const { return ItemAttention(tag); }

    using BarraBase::ButtonGap;
    using BarraBase::SeparacionBotones;
    using BarraBase::SetButtonGap;
    using BarraBase::SetSeparacionBotones;
    using BarraBase::SetSoloTitulo;
    using BarraBase::SoloTitulo;

    using BarraBase::ReanudarReubicacion;
    using BarraBase::SuspenderReubicacion;
};
