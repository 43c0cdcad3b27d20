/*
 * Lets the operator choose and order columns. SelectorColumnas holds the rules: Carga turns the
 * saved texts into entries, and Aplica turns the entries back into texts that a later Carga can
 * read. FrmCampos shows the entries as rows with check boxes, row i being entry i. The caller
 * fills the window's text fields before it is first shown, and after an applied choice finds the
 * answer in them. The last column is kept apart in columnaFinal and has no row.
 */
#include "ui/framework/selector_columnas.h"

#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace {

QString sinCorchetes(QString t)
{
    t.remove(u'[');
    t.remove(u']');
    return t;
}

// The text after the first `sep`; empty when there is none.
QString despuesDe(const QString &t, QChar sep)
{
    const qsizetype i = t.indexOf(sep);
    return i < 0 ? QString() : t.mid(i + 1);
}

void agregaSeparado(QString &lista, const QString &texto)
{
    lista += (lista.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + texto + u']';
}

} // namespace

// With gCampos "[A]|[B]|[C]|[D]", gCamposSel "[A], [C], [D]" and gOrdinalSel "1|3|", the entries
// become A and C checked, then B unchecked, and D ends in columnaFinal. gCampos is used up and
// comes back empty, so another call needs it filled again.
void SelectorColumnas::Carga(QString &gCampos, const QString &gCamposSel, const QString &gOrdinalSel,
                             QString &gCamposCheck)
{
    entradas.clear();
    columnaFinal.clear();
    QString restoOrdinal = gOrdinalSel, restoSel = gCamposSel;

    // The previous choice, in its saved order, checked.
    if (!restoSel.trimmed().isEmpty()) {
        // The ordinals only count how many names to take; their values are not used. For "1|3|"
        // two rounds take A and C, and "[D]" stays in restoSel. Each round drops one ordinal, with
        // or without a comma, so the loop ends.
        while (!restoOrdinal.trimmed().isEmpty()) {
            const qsizetype coma = restoSel.indexOf(u',');
            if (coma >= 0) entradas.append({sinCorchetes(restoSel.left(coma)).trimmed(), true});
            // A rest without its "|" is the last ordinal.
            restoOrdinal = despuesDe(restoOrdinal, u'|');
            if (coma >= 0) restoSel = restoSel.mid(coma + 1);
        }
    }
    // A previous choice given as names each followed by "|", without ordinals.
    if (gOrdinalSel.trimmed().isEmpty() && !gCamposSel.trimmed().isEmpty()) {
        const QStringList partes = gCamposSel.split(u'|');
        for (int i = 0; i + 1 < partes.size(); ++i) entradas.append({sinCorchetes(partes[i]).trimmed(), true});
    }
    // The offered columns not yet listed, and the trailing one.
    while (!gCampos.trimmed().isEmpty()) {
        const qsizetype barra = gCampos.indexOf(u'|');
        const QString columna = barra < 0 ? gCampos : gCampos.left(barra);
        // The trailing column is in gCamposSel too, so the first test alone would skip it. The
        // second one lets it in, to be the last entry when columnaFinal is taken.
        if (!gCamposSel.contains(columna) || columna.trimmed() == restoSel.trimmed())
            entradas.append({sinCorchetes(columna), false});
        gCampos = barra < 0 ? QString() : gCampos.mid(barra + 1);
    }
    gCampos.clear();
    // Columns to check: only a list of two or more, matched exactly.
    if (!gCamposCheck.isEmpty()) {
        // These marks are added to those of the previous choice; no entry loses its own. The
        // caller's text comes back without brackets.
        gCamposCheck = sinCorchetes(gCamposCheck);
        const QStringList partes = gCamposCheck.split(u',');
        if (partes.size() >= 2)
            for (Entrada &e : entradas)
                if (partes.contains(e.texto.trimmed())) e.marcada = true;
    }
    // Must come after the other steps, since it takes whichever entry is last. That entry's check
    // mark is dropped, and without entries columnaFinal stays empty.
    if (!entradas.isEmpty()) columnaFinal = entradas.takeLast().texto;
}

// For A checked, B unchecked, C checked and columnaFinal D, gCamposSel is "[A], [C], [D]",
// gOrdinalSel "1|3|" and gCamposOrden "[A], [B], [C], [D]". Text already in gCamposOrden stays in
// front of the new list.
void SelectorColumnas::Aplica(QString &gCamposSel, QString &gOrdinalSel, QString &gCamposOrden) const
{
    gCamposSel.clear();
    gOrdinalSel.clear();
    for (int k = 0; k < entradas.size(); ++k) {
        const Entrada &e = entradas.at(k);
        if (e.marcada) {
            agregaSeparado(gCamposSel, e.texto);
            if (!gOrdinalSel.isEmpty()) gOrdinalSel += u'|';
            gOrdinalSel += QString::number(k + 1);
        }
        agregaSeparado(gCamposOrden, e.texto);
    }
    // With nothing checked, gCamposSel stays empty, without even the last column, and Carga then
    // reads it as no previous choice.
    if (!gCamposSel.trimmed().isEmpty()) gCamposSel += QStringLiteral(", [") + columnaFinal + u']';
    agregaSeparado(gCamposOrden, columnaFinal);
    if (!gOrdinalSel.isEmpty()) gOrdinalSel += u'|';
}

void SelectorColumnas::MarcaTodas()
{
    for (Entrada &e : entradas) e.marcada = true;
}

// Here and in Baja, an index that cannot move, including -1 for no selection, comes back
// unchanged, which tells FrmCampos that there is nothing to redraw.
int SelectorColumnas::Sube(int indice)
{
    if (indice <= 0 || indice >= entradas.size()) return indice;
    entradas.move(indice, indice - 1);
    return indice - 1;
}

int SelectorColumnas::Baja(int indice)
{
    if (indice < 0 || indice >= entradas.size() - 1) return indice;
    entradas.move(indice, indice + 1);
    return indice + 1;
}

// ---- the window ---------------------------------------------------------------

namespace {

QRect twipsSelectorColumnas(int izquierda, int arriba, int ancho, int alto)
{
    return Twips::APixeles(QRectF(izquierda, arriba, ancho, alto));
}

// An arrow pointing up (or down) that fills the picture.
QPixmap flecha(QSize t, bool arriba)
{
    QPixmap pm(t);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    const double w = t.width(), h = t.height();
    QPolygonF tri;
    if (arriba) tri << QPointF(w / 2, 1) << QPointF(w - 1, h - 1) << QPointF(1, h - 1);
    else tri << QPointF(1, 1) << QPointF(w - 1, 1) << QPointF(w / 2, h - 1);
    p.drawPolygon(tri);
    return pm;
}

QPixmap cruz(QSize t)
{
    QPixmap pm(t);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    const double m = t.width() * 0.28;
    p.drawLine(QPointF(m, m), QPointF(t.width() - m, t.height() - m));
    p.drawLine(QPointF(t.width() - m, m), QPointF(m, t.height() - m));
    return pm;
}

} // namespace

// The window has no frame, so it brings its own title and close mark. The images are labels, which
// have no clicked signal; eventFilter handles their clicks.
FrmCampos::FrmCampos(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    setModal(true);
    resize(twipsSelectorColumnas(0, 0, 3645, 6420).size());
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsSelectorColumnas(75, 60, 3360, 390));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont titulo(QStringLiteral("MS Sans Serif"));
    titulo.setPointSizeF(8.25);
    titulo.setItalic(true);
    Label1->setFont(titulo);

    // Created before ImgCancelar, so it lies under the cross; eventFilter shows it while the mouse
    // is over the cross.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsSelectorColumnas(3225, 0, 210, 210));
    QPalette resalte = Shape1->palette();
    resalte.setColor(QPalette::Window, QColor(200, 200, 200));
    Shape1->setPalette(resalte);
    Shape1->setAutoFillBackground(true);
    Shape1->hide();

    ImgCancelar = new QLabel(this);
    ImgCancelar->setObjectName(QStringLiteral("ImgCancelar"));
    ImgCancelar->setGeometry(twipsSelectorColumnas(3210, -15, 240, 240));
    ImgCancelar->setPixmap(cruz(ImgCancelar->size()));
    ImgCancelar->setCursor(Qt::PointingHandCursor);
    ImgCancelar->setToolTip(QStringLiteral("Cerrar"));
    ImgCancelar->setAttribute(Qt::WA_Hover);
    ImgCancelar->installEventFilter(this);

    LstLista = new QListWidget(this);
    LstLista->setObjectName(QStringLiteral("LstLista"));
    LstLista->setGeometry(twipsSelectorColumnas(120, 600, 3375, 5295));

    ImgSube = new QLabel(this);
    ImgSube->setObjectName(QStringLiteral("ImgSube"));
    ImgSube->setGeometry(twipsSelectorColumnas(120, 6000, 180, 180));
    ImgSube->setPixmap(flecha(ImgSube->size(), true));
    ImgSube->setCursor(Qt::PointingHandCursor);
    ImgSube->installEventFilter(this);

    ImgBaja = new QLabel(this);
    ImgBaja->setObjectName(QStringLiteral("ImgBaja"));
    ImgBaja->setGeometry(twipsSelectorColumnas(405, 6000, 180, 180));
    ImgBaja->setPixmap(flecha(ImgBaja->size(), false));
    ImgBaja->setCursor(Qt::PointingHandCursor);
    ImgBaja->installEventFilter(this);

    CmdAll = new QPushButton(QStringLiteral("Todos"), this);
    CmdAll->setObjectName(QStringLiteral("CmdAll"));
    CmdAll->setGeometry(twipsSelectorColumnas(720, 5940, 975, 315));
    // A button in a QDialog is otherwise pressed by Enter from another control.
    CmdAll->setAutoDefault(false);
    connect(CmdAll, &QPushButton::clicked, this, &FrmCampos::Todos);

    CmdAplica = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplica->setObjectName(QStringLiteral("CmdAplica"));
    CmdAplica->setGeometry(twipsSelectorColumnas(1800, 5940, 1575, 315));
    CmdAplica->setAutoDefault(false);
    connect(CmdAplica, &QPushButton::clicked, this, &FrmCampos::Aplicar);
}

void FrmCampos::setVisible(bool visible)
{
    // show() and exec() both come through here, so the caller's fields are read at the first
    // showing and not in the constructor. Later showings keep the loaded entries.
    if (visible && !cargado_) carga();
    QDialog::setVisible(visible);
}

void FrmCampos::carga()
{
    cargado_ = true;
    Cancelar = false;
    selector_.Carga(gCampos, gCamposSel, gOrdinalSel, gCamposCheck);
    muestraLista(-1);
    AplicarEstiloFormulario(this);
    if (QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect g = pantalla->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

void FrmCampos::leeLista()
{
    // The operator's ticks are only in the widget until this copies them. It must run before
    // entries are moved or applied: muestraLista rebuilds the rows from the entries and would lose
    // the ticks.
    for (int i = 0; i < LstLista->count() && i < selector_.entradas.size(); ++i)
        selector_.entradas[i].marcada = LstLista->item(i)->checkState() == Qt::Checked;
}

void FrmCampos::muestraLista(int seleccion)
{
    LstLista->clear();
    for (const SelectorColumnas::Entrada &e : selector_.entradas) {
        auto *item = new QListWidgetItem(e.texto, LstLista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
    }
    if (seleccion >= 0) LstLista->setCurrentRow(seleccion);
}

void FrmCampos::Aplicar()
{
    leeLista();
    Cancelar = false;
    selector_.Aplica(gCamposSel, gOrdinalSel, gCamposOrden);
    // Hiding ends exec() without setting a result code, so the value exec() returns does not tell
    // that a choice was applied.
    hide();
}

void FrmCampos::Todos()
{
    // The rows are ticked and not the entries, because leeLista, called by Aplicar, copies the
    // rows over the entries.
    for (int i = 0; i < LstLista->count(); ++i) LstLista->item(i)->setCheckState(Qt::Checked);
    Aplicar();
}

void FrmCampos::Cerrar()
{
    // gCamposSel, gOrdinalSel and gCamposOrden are left untouched; only Aplicar writes them.
    Cancelar = true;
    hide();
}

void FrmCampos::SubeSeleccion()
{
    leeLista();
    const int actual = LstLista->currentItem() ? LstLista->currentRow() : -1;
    const int nueva = selector_.Sube(actual);
    // The moved row is selected again, so repeated clicks carry it further up.
    if (nueva != actual) muestraLista(nueva);
}

void FrmCampos::BajaSeleccion()
{
    leeLista();
    const int actual = LstLista->currentItem() ? LstLista->currentRow() : -1;
    const int nueva = selector_.Baja(actual);
    if (nueva != actual) muestraLista(nueva);
}

bool FrmCampos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        // Returning true ends the event here, while the Enter and Leave handled below still reach
        // the base class.
        if (objeto == ImgCancelar) { Cerrar(); return true; }
        if (objeto == ImgSube) { SubeSeleccion(); return true; }
        if (objeto == ImgBaja) { BajaSeleccion(); return true; }
    }
    if (objeto == ImgCancelar) {
        if (evento->type() == QEvent::Enter) Shape1->show();
        else if (evento->type() == QEvent::Leave) Shape1->hide();
    }
    return QDialog::eventFilter(objeto, evento);
}
