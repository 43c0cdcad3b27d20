/*
 * Two small dialogs that serve the sales and purchases reports. The first turns a set of ticks
 * into the text of chosen summary sections, left in Resumenes for its caller, and carries the
 * ticks from one use to the next. The second edits the current user's three due-day limits: it
 * fills its fields through LimitesDeudaGuardados and stores them through GuardaLimitesDeuda, which
 * checks the three texts before it writes the first.
 */
#include "reports/statements/dialogos_ventas_compras.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "reports/statements/corrida_ventas_compras.h"
#include "reports/statements/ventas_compras.h"
#include "ui/framework/estado_formulario.h"
#include "ui/framework/estilo_formulario.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// ---- FrmResumidoPorVtaCpra ---------------------------------------------------

FrmResumidoPorVtaCpra::FrmResumidoPorVtaCpra(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmResumidoPorVtaCpra"));
    setWindowTitle(QStringLiteral("Resumen por ..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(new QLabel(QStringLiteral("Agregar los siguientes resúmenes:"), this));
    chkResumen.resize(kResumenesVC);
    // The index ties each box to its section: the caption comes from SeccionResumen(i), and the
    // accept handler passes the tick back at the same position.
    for (int i = 0; i < kResumenesVC; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(SeccionResumen(i).caption), this);
        c->setObjectName(QStringLiteral("chkResumen_%1").arg(i));
        chkResumen[i] = c;
    }
    // Display order differs from index order, so moving a box on screen means changing this list
    // and not the indexes. A new section needs its index here too, or its box stays outside the
    // layout.
    for (int i : {12, 0, 10, 1, 2, 3, 4, 5, 6, 13, 7, 8, 9, 11}) capa->addWidget(chkResumen[i]);
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    capa->addWidget(cmdAceptar);
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmResumidoPorVtaCpra::CmdAceptar_Click);
    // Comes after the boxes are built and named, so that the stored values have boxes to go to.
    RecuperaUltimosValoresDB(this, QString());
    AplicarEstiloFormulario(this);
}

// Saving happens on destruction, so ticks changed and then closed without Aceptar are kept too.
// The boxes still exist at this point; the base class deletes them afterwards.
FrmResumidoPorVtaCpra::~FrmResumidoPorVtaCpra() { GuardaValoresFormulario(this, QString()); }

void FrmResumidoPorVtaCpra::CmdAceptar_Click()
{
    std::array<int, kResumenesVC> valores{};
    for (int i = 0; i < kResumenesVC; ++i) valores[std::size_t(i)] = ValorCasilla(chkResumen[i]);
    // The "::" is needed because the member Resumenes hides the free function of that name.
    Resumenes = ::Resumenes(valores);
    // Hiding sets no accepted result, so a caller has to look at Resumenes and not at what exec()
    // returns.
    hide();
}

// ---- the due-day limits ------------------------------------------------------

QStringList LimitesDeudaGuardados(const QString &usuario)
{
    QStringList r;
    for (int n = 1; n <= 3; ++n) r << QString::number(LimiteVencimiento(usuario, n));
    return r;
}

bool GuardaLimitesDeuda(const QString &usuario, const QStringList &limites)
{
    // Everything is checked before anything is stored: with "7", "15" and a blank, the call
    // returns false and the first two limits stay as they were.
    if (limites.size() != 3) return false;
    for (const QString &l : limites) {
        bool ok = false;
        l.trimmed().toInt(&ok);
        if (!ok) return false;
    }
    for (int n = 1; n <= 3; ++n) GrabaDfg(ClaveVencimiento(usuario, n), limites.at(n - 1).trimmed());
    return true;
}

frmRP_VTA_CFG_dias::frmRP_VTA_CFG_dias(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRP_VTA_CFG_dias"));
    setWindowTitle(QStringLiteral("Parametros de Configuracion"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *marco = new QGroupBox(QStringLiteral("Parametros de Configuracion"), this);
    auto *rejilla = new QGridLayout(marco);
    const QStringList etiquetas{QStringLiteral("Primer Vencimiento"), QStringLiteral("Segundo Vencimiento"),
                                QStringLiteral("Tercer Vencimiento")};
    const QStringList valores = LimitesDeudaGuardados(Contexto().sesion.gUsuarioSistema);
    // One validator serves the three fields. It lets a field be empty, so a blank is caught on
    // accept and not while typing.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this);
    for (int i = 0; i < 3; ++i) {
        auto *t = new QLineEdit(valores.value(i), marco);
        t->setObjectName(QStringLiteral("txtVencimiento_%1").arg(i));
        t->setValidator(digitos);
        txtVencimiento << t;
        rejilla->addWidget(new QLabel(etiquetas.at(i), marco), i, 0);
        rejilla->addWidget(t, i, 1);
    }
    CmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto *capa = new QVBoxLayout(this);
    capa->addWidget(marco);
    auto *botones = new QHBoxLayout;
    botones->addWidget(CmdAceptar);
    botones->addWidget(cmdCancelar);
    capa->addLayout(botones);
    connect(CmdAceptar, &QPushButton::clicked, this, &frmRP_VTA_CFG_dias::CmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmRP_VTA_CFG_dias::cmdCancelar_Click);
    AplicarEstiloFormulario(this);
}

void frmRP_VTA_CFG_dias::CmdAceptar_Click()
{
    QStringList limites;
    for (QLineEdit *t : txtVencimiento) limites << t->text();
    if (!GuardaLimitesDeuda(Contexto().sesion.gUsuarioSistema, limites)) {
        Cajas().Muestra(QStringLiteral("Debe ingresar los días de los tres vencimientos"),
                        EstiloCaja::Informacion + EstiloCaja::Aceptar, QStringLiteral("Aviso al operador"));
        // The focus goes to the first blank field, and the dialog stays open with what was typed.
        for (QLineEdit *t : txtVencimiento)
            if (t->text().trimmed().isEmpty()) {
                t->setFocus();
                break;
            }
        return;
    }
    accept();
}

void frmRP_VTA_CFG_dias::cmdCancelar_Click() { reject(); }

void frmRP_VTA_CFG_dias::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F2: CmdAceptar_Click(); return;
    case Qt::Key_Escape: cmdCancelar_Click(); return;
    // Enter walks through the fields and then to Aceptar. Returning here keeps the key from
    // QDialog, which would press the default button while the operator is still on the first
    // field.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (int i = 0; i < txtVencimiento.size(); ++i)
            if (txtVencimiento[i]->hasFocus()) {
                if (i + 1 < txtVencimiento.size()) txtVencimiento[i + 1]->setFocus();
                else CmdAceptar->setFocus();
                return;
            }
        break;
    default: break;
    }
    QDialog::keyPressEvent(evento);
}
