/*
 * Runs in-place editing for a lot grid and leaves the meaning of the cells to the hooks.
 * eventFilter sees the keys of both the grid and the line editor: grid keys open the editor,
 * editor keys check the text, store it and move on. filaEditor_ and colEditor_ remember the cell
 * being edited, because the grid's current cell can change while text is pending. The hooks must
 * be set before use: without abreEditor no editor opens, and without acepta the window cannot be
 * accepted.
 */
#include "vouchers/entry/lots/dialogo_lotes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

DialogoLotes::DialogoLotes(GrillaMemoria &grilla, QString textoAceptar, QWidget *parent)
    : QDialog(parent), grilla_(grilla)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *capa = new QVBoxLayout(this);
    barra_ = new QToolBar(this);
    capa->addWidget(barra_);
    etiqueta_ = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    etiqueta_->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Times New Roman"), 9);
    f.setItalic(true);
    etiqueta_->setFont(f);
    etiqueta_->setAutoFillBackground(true);
    etiqueta_->setBackgroundRole(QPalette::Mid);
    capa->addWidget(etiqueta_);
    vista_ = new VistaGrilla(grilla_, this);
    // The view's own editing is off, so the line editor below is the only way to type into a cell.
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->setSelectionMode(QAbstractItemView::SingleSelection);
    vista_->installEventFilter(this);
    capa->addWidget(vista_, 1);
    // As a child of the viewport, the editor can take the rectangle of visualRect without
    // converting coordinates.
    editor_ = new QLineEdit(vista_->viewport());
    editor_->setObjectName(QStringLiteral("TxtEdit"));
    editor_->setFrame(false);
    editor_->hide();
    editor_->installEventFilter(this);
    auto *botones = new QHBoxLayout;
    aceptar_ = new QPushButton(textoAceptar, this);
    // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them.
    aceptar_->setAutoDefault(false);
    cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar_->setAutoDefault(false);
    botones->addStretch();
    botones->addWidget(aceptar_);
    botones->addStretch();
    botones->addWidget(cancelar_);
    botones->addStretch();
    capa->addLayout(botones);
    connect(aceptar_, &QPushButton::clicked, this, &DialogoLotes::Aceptar);
    connect(cancelar_, &QPushButton::clicked, this, &DialogoLotes::Cancelar);
    // A move to another cell stores the pending text into the cell it was
    // opened on.
    connect(vista_, &VistaGrilla::celdaActual, this, [this](int, int) {
        if (editor_->isVisible()) guardaEditor();
    });
    resize(445, 267);
}

QAction *DialogoLotes::agregaBoton(const QString &texto, const std::function<void()> &accion)
{
    QAction *a = barra_->addAction(texto);
    a->setToolTip(texto);
    connect(a, &QAction::triggered, this, accion);
    return a;
}

void DialogoLotes::setEtiqueta(const QString &texto) { etiqueta_->setText(texto); }

void DialogoLotes::refresca()
{
    // The scale is set first, so the format is applied with the view's present ratio of pixels to
    // twips.
    grilla_.setUnidadesPorTwip(vista_->pixelesPorTwip());
    vista_->aplicaFormato();
}

void DialogoLotes::abreEditor(const QString &caracter)
{
    if (!ganchos_.abreEditor || !ganchos_.abreEditor()) return;
    const int fila = grilla_.Row(), col = grilla_.Col();
    QString campo;
    int largo = 0;
    if (ganchos_.propiedades) ganchos_.propiedades(col, campo, largo);
    editor_->setProperty("DataField", campo);
    editor_->setMaxLength(largo > 0 ? largo : 32767);
    // Typing "7" replaces the cell's text with "7"; Enter, blank and Backspace have codes of 32 or
    // less and open the existing text.
    const bool imprimible = !caracter.isEmpty() && caracter.at(0).unicode() > 32;
    editor_->setText(imprimible ? caracter : grilla_.TextMatrix(fila, col));
    editor_->setCursorPosition(editor_->text().size());
    // The grid counts its heading as row 0 and the view's model does not, so grid row 1 is model
    // row 0.
    const QModelIndex i = vista_->model()->index(fila - 1, col);
    vista_->scrollTo(i);
    editor_->setGeometry(vista_->visualRect(i));
    filaEditor_ = fila;
    colEditor_ = col;
    editor_->show();
    editor_->setFocus();
}

void DialogoLotes::guardaEditor()
{
    if (!editor_->isVisible()) return;
    // Hiding comes before storing. Losing the editor can give the grid the focus, which calls this
    // again, and that call then ends at the visibility test.
    editor_->hide();
    // The grid may have been rebuilt with fewer rows since the editor opened; the text is then
    // dropped. Row 0, the heading, is never written.
    if (filaEditor_ > 0 && filaEditor_ < grilla_.Rows() && colEditor_ >= 0 && colEditor_ < grilla_.Cols())
        grilla_.setTextMatrix(filaEditor_, colEditor_, editor_->text());
}

bool DialogoLotes::teclaEditor(int tecla)
{
    // The check runs on the cell the editor was opened on.
    grilla_.setRow(filaEditor_);
    grilla_.setCol(colEditor_);
    // A rejected text stays in the open editor and the current cell does not move.
    if (ganchos_.valida && !ganchos_.valida(editor_->property("DataField").toString(), editor_->text())) {
        editor_->setFocus();
        return false;
    }
    guardaEditor();
    vista_->setFocus();
    // Taken after storing and before moving. With Rows() at 5 the last row is 4; if the hook
    // handles Enter there, the usual move is skipped.
    const bool ultima = grilla_.Row() == grilla_.Rows() - 1;
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && ultima && ganchos_.enterEnUltimaFila
        && ganchos_.enterEnUltimaFila())
        return true;
    if (ganchos_.mueve) ganchos_.mueve(tecla);
    return true;
}

bool DialogoLotes::filtraCaracter(QKeyEvent *e)
{
    // A quantity editor takes digits, "-" and one decimal separator.
    if (editor_->property("DataField").toString().compare(QStringLiteral("Cantidad"), Qt::CaseInsensitive) != 0)
        return false;
    const QString t = e->text();
    // Control keys such as Backspace must reach the editor, so they are not filtered.
    if (t.isEmpty() || t.at(0).unicode() < 32) return false;
    const QChar c = t.at(0);
    if (c.isDigit() || c == u'-') return false;
    if (c == u',' || c == u'.') {
        const QString sep = QLocale().decimalPoint();
        // Either mark becomes the locale's separator, so "." enters "," where that is the decimal
        // mark; a second one is dropped.
        if (!editor_->text().contains(sep)) editor_->insert(sep);
    }
    return true;   // dropped, or replaced above
}

bool DialogoLotes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == editor_ && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The key is consumed even when the check fails, so Enter does not travel on to the
            // dialog.
            teclaEditor(k->key());
            return true;
        case Qt::Key_F2:
            Aceptar();
            return true;
        case Qt::Key_Escape:
            Cancelar();
            return true;
        default:
            return filtraCaracter(k);
        }
    }
    if (objeto == vista_) {
        if (evento->type() == QEvent::FocusIn && editor_->isVisible()) guardaEditor();
        if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            const QString t = k->text();
            // Left to the view and then the dialog, where F2 accepts in keyPressEvent and Esc
            // rejects.
            if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Escape) return false;
            // Arrow keys carry no text, so they fall through and still move the current cell.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space
                || k->key() == Qt::Key_Backspace || (!t.isEmpty() && t.at(0).unicode() > 32)) {
                abreEditor(t);
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void DialogoLotes::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F2) {
        Aceptar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogoLotes::Aceptar()
{
    // A pending text goes through the cell check first.
    if (editor_->isVisible()) {
        // The same check as in teclaEditor, run on the edited cell, but with no move afterwards; a
        // failure keeps the window open.
        grilla_.setRow(filaEditor_);
        grilla_.setCol(colEditor_);
        if (ganchos_.valida && !ganchos_.valida(editor_->property("DataField").toString(), editor_->text())) {
            editor_->setFocus();
            return;
        }
        guardaEditor();
    }
    if (ganchos_.acepta && ganchos_.acepta()) accept();
}
