/*
 * Runs the reminder dialog: it takes a note, a date and a time, and on accept either leaves them
 * for the opener or hands them to GrabaAviso. The constructor builds the controls and Form_Load
 * sets the title and clears the accepted state. One event filter serves the keys of both buttons
 * and fills empty fields on focus. Both buttons set Aceptar and Resultado first and then leave
 * through cierra.
 */
#include "events/frm_memo_aviso.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "events/reglas_novedad.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/pide_fecha.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
constexpr int kLargoAviso = 255;
}

FrmMemo_Aviso::FrmMemo_Aviso(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMemo_Aviso"));
    setWindowTitle(QStringLiteral("Recordar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NombreAgenda = Contexto().sesion.gUsuarioSistema;

    TxtAvisos = new QPlainTextEdit(this);
    TxtAvisos->setObjectName(QStringLiteral("TxtAvisos"));
    // setPlainText raises textChanged again, so this handler runs a second time for the cut text
    // and stops there, because the text is then within the limit.
    connect(TxtAvisos, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = TxtAvisos->toPlainText();
        if (t.size() > kLargoAviso) TxtAvisos->setPlainText(CortaEnCaracteres(t, kLargoAviso));
    });
    auto *fecha = new QLineEdit(this);
    fecha->setObjectName(QStringLiteral("txtfields_0"));
    fecha->setProperty("tag", QStringLiteral("FECHA"));
    fecha->setProperty("dataField", QStringLiteral("FECHAALARMA"));
    FijaLongitudMaxima(fecha, 10);
    QFont negrita = fecha->font();
    negrita.setBold(true);
    fecha->setFont(negrita);
    auto *hora = new QLineEdit(this);
    hora->setObjectName(QStringLiteral("txtfields_1"));
    hora->setProperty("tag", QStringLiteral("FMTHORA"));
    FijaLongitudMaxima(hora, 5);
    // The order counts: eventFilter and CmdAceptar_Click take entry 0 as the date and entry 1 as
    // the time.
    txtfields = {fecha, hora};
    ImgConsulta = new QToolButton(this);
    ImgConsulta->setObjectName(QStringLiteral("ImgConsulta"));
    ImgConsulta->setText(QStringLiteral("..."));
    ImgConsulta->setToolTip(QStringLiteral("Consultar Fecha"));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press one
    // of them.
    CmdAceptar->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);

    auto *capa = new QGridLayout(this);
    capa->addWidget(new QLabel(QStringLiteral("AVISO"), this), 0, 0, 1, 5);
    capa->addWidget(TxtAvisos, 1, 0, 1, 5);
    capa->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 2, 0);
    capa->addWidget(fecha, 2, 1);
    capa->addWidget(ImgConsulta, 2, 2);
    capa->addWidget(new QLabel(QStringLiteral("Hora:"), this), 2, 3);
    capa->addWidget(hora, 2, 4);
    capa->addWidget(CmdAceptar, 3, 3);
    capa->addWidget(CmdCancelar, 3, 4);

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmMemo_Aviso::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmMemo_Aviso::CmdCancelar_Click);
    connect(ImgConsulta, &QToolButton::clicked, this, &FrmMemo_Aviso::ImgConsulta_Click);
    // Comes before the dialog's own filter is installed: Qt calls the filter installed last first.
    gTexto().Conecta(txtfields);
    // The dialog sees the keys before its controls.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
}

QDateTime FrmMemo_Aviso::ahora() const { return Reloj ? Reloj() : FechaServidor(); }

void FrmMemo_Aviso::Form_Load()
{
    setWindowTitle(Contexto().sesion.gUsuarioSistema);
    Aceptar = false;
    AplicarEstiloFormulario(this);
}

// Turns F2 and Esc into the two buttons wherever the focus is. Returning true ends the key there;
// otherwise QDialog would answer Esc with its own reject() and pass by CmdCancelar_Click. Focus
// events are handled and then still passed on to the control.
bool FrmMemo_Aviso::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *campo = qobject_cast<QLineEdit *>(objeto);
    const bool esCampo = campo && txtfields.contains(campo);
    switch (evento->type()) {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent *>(evento)->key()) {
        case Qt::Key_F2: CmdAceptar_Click(); return true;
        case Qt::Key_Escape: CmdCancelar_Click(); return true;
        default: break;
        }
        break;
    case QEvent::FocusIn:
        if (esCampo) {
            EjecutaIgnorandoErrores({
                [&] {
                    // A field with text keeps it; an empty one takes the current date or time, by
                    // its place in txtfields.
                    if (!campo->text().trimmed().isEmpty()) return;
                    const QDateTime t = ahora();
                    campo->setText(t.toString(campo == txtfields[0] ? FormatoFecha() : FormatoHora()));
                },
                [&] { campo->setSelection(0, int(campo->text().trimmed().size())); },
                [&] { campo->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(Contexto().sesion.gCFondo.name())); },
            });
        }
        break;
    case QEvent::FocusOut:
        if (esCampo) campo->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        break;
    default: break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmMemo_Aviso::ImgConsulta_Click()
{
    QWidget *campo = txtfields.value(gTexto().ClsID(QStringLiteral("FechaAlarma"), txtfields));
    QString fecha = TextoControl(campo);
    PideFecha(fecha, this);
    PonTextoControl(campo, fecha);
}

void FrmMemo_Aviso::CmdAceptar_Click()
{
    Resultado.reset();
    if (!DesdeAgenda) {
        DLL_BaseDatos &base = Contexto().gBase();
        AvisoAgenda aviso;
        aviso.nota = TxtAvisos->toPlainText();
        aviso.fecha = TextoControl(txtfields[0]);
        aviso.hora = TextoControl(txtfields[1]);
        aviso.esAgenda = EsAgenda;
        aviso.nombreAgenda = NombreAgenda;
        // If GrabaAviso throws, Resultado stays empty, and the test below treats that as Fallo.
        EjecutaIgnorandoErrores({[&] { Resultado = GrabaAviso(base, aviso); }});
        const QString titulo = Contexto().sesion.gNombrePrograma;
        if (!Resultado || *Resultado == ResultadoAviso::Fallo) {
            // The description is copied out before Clear() empties the list it comes from.
            const QString mensaje = base.Errors().Count() > 0 ? base.Errors().Item(0).Description
                                                              : QStringLiteral("No se pudo grabar el aviso.");
            base.Errors().Clear();
            Resultado = ResultadoAviso::Fallo;
            Cajas().Muestra(mensaje, EstiloCaja::Aceptar, titulo);
        } else if (*Resultado == ResultadoAviso::FechaInvalida) {
            Cajas().Muestra(QStringLiteral("La fecha u hora del aviso no es valida: no se grabo el aviso."),
                            EstiloCaja::Aceptar + EstiloCaja::Exclamacion, titulo);
        }
    }
    // Aceptar becomes true whatever the write did, and the dialog closes after a failure too, so
    // an opener that needs the outcome must read Resultado.
    Aceptar = true;
    cierra();
}

void FrmMemo_Aviso::CmdCancelar_Click()
{
    Resultado.reset();
    Aceptar = false;
    cierra();
}

void FrmMemo_Aviso::cierra()
{
    // As an input box the dialog is just hidden, so the opener can still read its fields;
    // otherwise done() also gives exec() its result.
    if (DesdeAgenda) hide();
    else done(Aceptar ? QDialog::Accepted : QDialog::Rejected);
}
