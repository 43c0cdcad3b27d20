#include "ui/framework/fh_ocx.h"

#include "core/color_win.h"
#include "core/errores.h"
#include "platform/error_ejecucion.h"
#include "ui/framework/pide_fecha.h"
#include "ui/framework/rango_fechas.h"
#include "ui/framework/texto_campos.h"
#include "ui/toolbars/twips.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

namespace {

QRect twipsFhOcx(int izquierda, int arriba, int ancho, int alto)
{
    return Twips::APixeles(QRectF(izquierda, arriba, ancho, alto));
}

const QString kTitulo = QStringLiteral("Aviso al Operador");
// The room a line edit keeps on each side of its text, besides its frame.
constexpr int kMargenTexto = 3;

bool esF5(QEvent *evento)
{
    const auto *k = static_cast<QKeyEvent *>(evento);
    return k->key() == Qt::Key_F5 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

FhOcx::FhOcx(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FhOcx"));
    setProperty("tag", QStringLiteral("FECHA"));
    // A control of its own: the saved form state does not look inside it.
    setProperty("controlUsuario", true);
    QFont fuente(QStringLiteral("Calibri"));
    fuente.setPointSizeF(8.25);
    setFont(fuente);

    PicFondo = new QWidget(this);
    PicFondo->setObjectName(QStringLiteral("PicFondo"));
    PicFondo->setAutoFillBackground(true);

    CmbComboFH = new QComboBox(PicFondo);
    CmbComboFH->setObjectName(QStringLiteral("CmbComboFH"));
    CmbComboFH->setEditable(false);
    CmbComboFH->setGeometry(twipsFhOcx(0, 0, 1935, 345));

    const char *campos[2] = {"FECHA_DESDE", "FECHA_HASTA"};
    for (int i = 0; i < 2; ++i) {
        auto *t = new QLineEdit(PicFondo);
        t->setObjectName(QStringLiteral("txtFechas_%1").arg(i));
        t->setProperty("index", i);
        t->setProperty("tag", QStringLiteral("FECHA"));
        t->setProperty("dataField", QString::fromLatin1(campos[i]));
        t->setMaxLength(10);
        t->installEventFilter(this);
        // A pasted date is typed through the mask, as the keys are.
        texto().FiltraPegado(t);
        txtFechas[i] = t;
        if (i == 0) {
            Label2 = new QLabel(QStringLiteral("Hasta"), PicFondo);
            Label2->setObjectName(QStringLiteral("Label2"));
        }
    }

    // Initialisation: the nine periods, "Fecha" shown, both boxes and both
    // dates empty.
    CmbComboFH->clear();
    CmbComboFH->addItems(RangoFechas::Periodos());
    CmbComboFH->setCurrentIndex(0);
    txtFechas[0]->clear();
    txtFechas[1]->clear();
    copiaCajas();

    // Only the operator's choice applies a period; text set from code does not.
    connect(CmbComboFH, &QComboBox::activated, this, &FhOcx::EligePeriodo);
    // A form's style sets the parts' fonts one by one: the control takes its
    // size from them as they change, not only when it is next shown (a
    // window loaded hidden would then show it at its old size and lay out
    // and draw itself again right after its first paint).
    CmbComboFH->installEventFilter(this);
    Label2->installEventFilter(this);
    ubica();
}

void FhOcx::ubica()
{
    // Side by side, each part as wide as what it shows in this platform's
    // fonts (never narrower than designed): the list, the from box, "Hasta",
    // the to box. A date box holds a whole date.
    if (!Label2 || !txtFechas[1]) return;   // still being built
    const QRect lista = twipsFhOcx(0, 0, 1935, 345), caja = twipsFhOcx(0, 0, 1095, 330);
    const int separacion = 4;
    const int alto = std::max({lista.height(), CmbComboFH->sizeHint().height(), txtFechas[0]->sizeHint().height()});
    const int anchoLista = std::max(lista.width(), CmbComboFH->sizeHint().width());
    int anchoCaja = caja.width();
    for (QLineEdit *t : txtFechas) {
        const QMargins m = t->textMargins();
        const int marco = t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
        anchoCaja = std::max(anchoCaja, t->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * marco +
                                            m.left() + m.right() + 2 * kMargenTexto);
    }
    int x = 0;
    CmbComboFH->setGeometry(x, 0, anchoLista, alto);
    x += anchoLista + separacion;
    txtFechas[0]->setGeometry(x, 0, anchoCaja, alto);
    x += anchoCaja + separacion;
    const int anchoEtiqueta = Label2->sizeHint().width();
    Label2->setGeometry(x, 0, anchoEtiqueta, alto);
    x += anchoEtiqueta + separacion;
    txtFechas[1]->setGeometry(x, 0, anchoCaja, alto);
    x += anchoCaja;
    PicFondo->setGeometry(0, 0, x, alto);
    const QSize propio(x, alto);
    if (minimumSize() != propio) {
        setMinimumSize(propio);
        resize(propio);
        updateGeometry();
    }
}

void FhOcx::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) ubica();
}

void FhOcx::showEvent(QShowEvent *evento)
{
    // The form's style may have changed the parts' fonts since.
    ubica();
    QWidget::showEvent(evento);
}

QSize FhOcx::sizeHint() const
{
    return minimumSize();
}

FhOcx::~FhOcx() = default;

Dll_Texto &FhOcx::texto()
{
    if (!texto_) texto_ = std::make_unique<Dll_Texto>();
    return *texto_;
}

void FhOcx::copiaCajas()
{
    Fh_Desde = txtFechas[0]->text();
    Fh_Hasta = txtFechas[1]->text();
}

void FhOcx::txtFechas_LostFocus(int)
{
    copiaCajas();
}

bool FhOcx::TomaFechas()
{
    const int caja = RangoFechas::CajaSinFecha(txtFechas[0]->text(), txtFechas[1]->text());
    if (caja >= 0) {
        Cajas().Muestra(RangoFechas::kMsgFechaInvalida, EstiloCaja::Critico, kTitulo);
        txtFechas[caja]->setFocus();
        return false;
    }
    copiaCajas();
    return true;
}

void FhOcx::ComboText(const QString &Periodo)
{
    const int i = RangoFechas::IndicePeriodo(Periodo);
    if (i < 0)
        throw ErrorEjecucion(383, QStringLiteral("La propiedad 'Text' es de sólo lectura"), QStringLiteral("FhOcx"));
    CmbComboFH->setCurrentIndex(i);
}

void FhOcx::MostrarFechas()
{
    txtFechas[0]->setText(Fh_Desde);
    txtFechas[1]->setText(Fh_Hasta);
}

QString FhOcx::fDiaSem(const QVariant &fecha) const { return RangoFechas::DiaSemana(fecha); }

int FhOcx::fUltimoDiaDelMes(const QString &Mes, const QString &Anio) const
{
    return RangoFechas::UltimoDiaDelMes(Mes, Anio);
}

void FhOcx::CargarPeriodo(const QString &Periodo, const QString &FechaD, const QString &FechaH)
{
    if (!Periodo.isEmpty()) ComboText(Periodo);
    if (RangoFechas::LeeFecha(FechaD)) txtFechas[0]->setText(FechaD);
    if (RangoFechas::LeeFecha(FechaH)) txtFechas[1]->setText(FechaH);
}

void FhOcx::DefineColorFondo(qint64 &Color)
{
    if (Color == 0) Color = ColorWin::CaraBoton;
    QPalette p = PicFondo->palette();
    p.setColor(QPalette::Window, ColorWin::AColor(Color));
    PicFondo->setPalette(p);
}

void FhOcx::EligePeriodo(int indice)
{
    if (indice < 0 || indice >= CmbComboFH->count()) return;
    const std::optional<RangoFechas::Rango> r = RangoFechas::FechasPeriodo(CmbComboFH->itemText(indice), Hoy());
    if (!r) return;
    Fh_Desde = r->desde;
    Fh_Hasta = r->hasta;
    txtFechas[0]->setText(Fh_Desde);
    txtFechas[1]->setText(Fh_Hasta);
    PeriodoSeleccionado = CmbComboFH->itemText(indice).trimmed();
}

bool FhOcx::confirma(int caja)
{
    const QString mensaje = RangoFechas::ValidaEnter(caja, txtFechas[0]->text(), txtFechas[1]->text());
    if (!mensaje.isEmpty()) {
        Cajas().Muestra(mensaje, EstiloCaja::Critico, kTitulo);
        return false;
    }
    texto().ClsKeyDown(Qt::Key_Return);
    copiaCajas();
    return true;
}

bool FhOcx::eventFilter(QObject *objeto, QEvent *evento)
{
    if ((evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) &&
        (objeto == CmbComboFH || objeto == Label2 || objeto == txtFechas[0] || objeto == txtFechas[1])) {
        ubica();
        return false;
    }
    const int caja = objeto == txtFechas[0] ? 0 : objeto == txtFechas[1] ? 1 : -1;
    if (caja < 0) return QWidget::eventFilter(objeto, evento);
    QLineEdit *t = txtFechas[caja];
    switch (evento->type()) {
    case QEvent::FocusIn:
        // After the click that gave the focus has placed the caret: all the
        // text selected, the caret at its start (where the date mask types).
        QTimer::singleShot(0, t, [t] {
            const int largo = int(t->text().size());
            t->setSelection(largo, -largo);
        });
        return false;
    case QEvent::FocusOut:
        txtFechas_LostFocus(caja);
        return false;
    case QEvent::ShortcutOverride:
        // F5 is the box's own (the calendar), not the host window's lookup
        // of its last field.
        if (esF5(evento)) {
            evento->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (esF5(evento)) {
            QString fecha = t->text();
            PideFecha(fecha, this);
            if (!fecha.isEmpty()) t->setText(fecha);
            t->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            confirma(caja);
            return true;
        }
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        int codigo = 0;
        if (k->key() == Qt::Key_Backspace) codigo = 8;
        else if (!k->text().isEmpty() && k->text().at(0).isPrint()) codigo = k->text().at(0).unicode();
        else return false;
        const int tecleado = codigo;
        texto().ClsDatosOk(t, codigo);
        if (codigo == 0) return true;
        if (codigo != tecleado) {
            t->insert(QString(QChar(codigo)));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
