// The statements form offscreen on the demo database: loading for the main
// window and on the purchases side, the report kinds on the controls, the
// templates, the toolbar's runs to the screen, the due-day dialog, and
// closing, which keeps the session.

#include "core/acceso_usuario.h"
#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "core/instancia.h"
#include "core/empresa.h"
#include "platform/formula_seleccion.h"
#include "platform/salida_reporte.h"
#include "reports/statements/corrida_ventas_compras.h"
#include "reports/statements/dialogos_ventas_compras.h"
#include "reports/statements/rp_ventas_compras.h"
#include "ui/toolbars/tbarrep.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLockFile>
#include <QMenu>
#include <QTimer>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Records what reaches the screen.
class PresentadorGrabador : public PresentadorReporte {
public:
    // Answers true at every step, so the recorder never stands in the way of a run.
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    // Keeps the request and the row count, not the table. Both lists grow together here, so
    // filas.at(i) belongs to mostrados.at(i).
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &s) override
    {
        mostrados << s;
        filas << int(t.filas.size());
        return {true, {}, false};
    }
    // Printed requests go to a list of their own and add no row count, which lets a test tell a
    // printed run from one sent to the screen.
    ResultadoSalida Imprime(const TablaReporte &, const SolicitudReporte &s) override
    {
        impresos << s;
        return {true, {}, false};
    }
    QList<SolicitudReporte> mostrados, impresos;
    QList<int> filas;
};

// SetUp starts the demo session and puts the recorder in the place of the presenter; carga() then
// builds and loads a form, and the tests work its controls and read back the recorder, the message
// boxes in cajas and the database.
class FormularioVentasCompras : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        // Read before it is overwritten, so that TearDown can give the process its former value
        // back.
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        // The start gives back a value only when something went wrong. If this fails, the test
        // body is skipped but TearDown still runs, with form still null.
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
        FijaPresentadorReporte(&presentador);
        id = ctx.sesion.gIdentidadPuesto;
    }
    void TearDown() override
    {
        // The form goes first, while the presenter and the session it works with still exist. The
        // presenter is a member of this fixture, so its registration is withdrawn before the
        // member is destroyed.
        form.reset();
        FijaPresentadorReporte(nullptr);
        // qgetenv gives the same empty result for an unset variable and for an empty one, so both
        // end up unset.
        if (anterior_.isEmpty()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
        EntornoDemo::TearDown();
    }
    // The letter, the main window flag and the dialog hook must be in place before Cargar(), which
    // acts on them. The reference returned lives only until the next carga() or form.reset(), both
    // of which destroy the form.
    Rp_VentasCompras &carga(bool esPara, const QString &letra)
    {
        ctx.sesion.gParametroAdicional = letra;
        form = std::make_unique<Rp_VentasCompras>();
        form->setEsPara(esPara);
        // Takes the place of showing a dialog modally: it notes the dialog's name, lets the test
        // act on it and answers Accepted at once, so no dialog waits for an operator.
        form->muestraModal = [this](QDialog &d) {
            dialogos << d.objectName();
            if (alDialogo) alDialogo(d);
            return int(QDialog::Accepted);
        };
        form->Cargar();
        return *form;
    }
    QWidget *campo(int i) { return form->txtfields.value(i); }
    // Reading and writing go through the shared helpers because a field is held as a plain
    // QWidget, and not as one particular kind of input.
    QString texto(int i) { return TextoControl(campo(i)); }
    void pon(int i, const QString &t) { PonTextoControl(campo(i), t); }
    // Counts only the rows written under this workstation's identity, as the working table is
    // divided by USUARIO.
    int filasPuesto()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ?"), {id}).toInt();
    }

    std::unique_ptr<Rp_VentasCompras> form;
    PresentadorGrabador presentador;
    QStringList dialogos;
    // Left empty, dialogs are simply accepted. A test that sets it may capture its own locals by
    // reference, as long as no dialog is opened after they are gone.
    std::function<void(QDialog &)> alDialogo;
    QString id;
    QByteArray anterior_;
};

} // namespace

TEST_F(FormularioVentasCompras, CargaParaLaVentanaPrincipal)
{
    // The purchases letter is passed on purpose: a load for the main window must turn it back to
    // "V" and come up on the sales side.
    Rp_VentasCompras &f = carga(true, QStringLiteral("C"));
    EXPECT_EQ(ctx.sesion.gParametroAdicional, QStringLiteral("V"));
    EXPECT_FALSE(f.ModoCompras());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reportes de Ventas"));
    // The form has not been shown, so isVisible() would be false for its children in any case.
    // isHidden() tells whether a control was hidden by itself.
    EXPECT_FALSE(f.FrmCargar->isHidden());
    EXPECT_TRUE(f.OptVC[0]->isChecked());
    EXPECT_TRUE(f.OptVC[1]->isHidden());
    EXPECT_EQ(f.OptTipo[6]->text(), QStringLiteral("Resumen de Ventas"));
    EXPECT_TRUE(f.OptTipo[15]->isHidden());
    EXPECT_FALSE(f.OptTipo[13]->isHidden());
    EXPECT_FALSE(f.chkVendedor->isHidden());
    EXPECT_TRUE(f.chkIncluirNCPE->isHidden());
    EXPECT_TRUE(f.ChkCC->isHidden());
    // The tag depends on the side: vt_clientes here, vt_PROVEEDORES when the form is loaded for
    // purchases.
    EXPECT_EQ(campo(CampoVC::CuentaDesde)->property("tag").toString(), QStringLiteral("vt_clientes"));
    EXPECT_EQ(texto(CampoVC::Periodo), UltimoPeriodoEjercicio());
    EXPECT_EQ(texto(CampoVC::Rango), QString());   // the designed "0.01" does not survive loading
    EXPECT_EQ(f.CboPlantilla->currentText(), QStringLiteral("General"));
    EXPECT_EQ(f.LstUneg->count(), valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_UNIDADNEGOCIO")).toInt());
    EXPECT_TRUE(f.LstUneg->item(0)->text().contains(QStringLiteral("  - ")));
    EXPECT_FALSE(f.TBarRep1->ItemEnabled(QStringLiteral("CONSULTAR")));
    EXPECT_TRUE(f.PermiteConsultaHistorica());
    EXPECT_TRUE(cajas.llamadas.isEmpty());   // the demo has the view the reports need
    // The designed report kind's rules are in force.
    EXPECT_TRUE(f.OptTipo[0]->isChecked());
    EXPECT_TRUE(f.ChkTipo0->isEnabled());
    // setChecked() does not emit clicked(), so this also requires that a kind's rules run when it
    // is selected from code, as happens when a template is restored.
    f.OptTipo[12]->setChecked(true);
    for (QCheckBox *c : {f.ChkTipo0, f.ChkDetalle, f.ChkSaldoCero, f.ChkNoMostrarAnuladas, f.ChkResumenPie})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(campo(CampoVC::ZonaDesde)->isHidden());
    f.OptTipo[13]->setChecked(true);
    EXPECT_FALSE(f.cmdCFG_detalledeuda->isHidden());
}

TEST_F(FormularioVentasCompras, CargaEnCompras)
{
    // Without the main window flag the letter is respected, so "C" stays and the form opens on
    // purchases.
    Rp_VentasCompras &f = carga(false, QStringLiteral("C"));
    EXPECT_TRUE(f.ModoCompras());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reportes de Compras"));
    EXPECT_TRUE(f.FrmCargar->isHidden());
    EXPECT_EQ(f.OptTipo[10]->text(), QStringLiteral("Detalle de Pagos"));
    EXPECT_EQ(f.OptTipo[9]->text(), QStringLiteral("Proyeccion de Pagos Resumido"));
    // These kinds must be disabled as well as hidden.
    for (int k : {3, 5}) {
        EXPECT_TRUE(f.OptTipo[k]->isHidden());
        EXPECT_FALSE(f.OptTipo[k]->isEnabled());
    }
    for (int k : {12, 13, 14}) EXPECT_TRUE(f.OptTipo[k]->isHidden());
    EXPECT_FALSE(f.OptTipo[15]->isHidden());
    EXPECT_TRUE(campo(CampoVC::VendedorDesde)->isHidden());
    EXPECT_FALSE(f.chkIncluirNCPE->isHidden());
    EXPECT_FALSE(f.ChkImputacion->isEnabled());
    EXPECT_EQ(campo(CampoVC::CuentaHasta)->property("tag").toString(), QStringLiteral("vt_PROVEEDORES"));
    // The key keeps the two sides' templates apart: sales ones are stored under rp_ventas, as the
    // template test shows.
    EXPECT_EQ(f.ClavePlantilla(), QStringLiteral("rp_compras"));
    // Pending credit notes: the reconciled ones follow the tick.
    f.chkIncluirNCPE->click();
    EXPECT_TRUE(f.chkExcluirNCPEConc->isChecked());
    EXPECT_TRUE(f.chkExcluirNCPEConc->isEnabled());
    f.chkIncluirNCPE->click();
    EXPECT_FALSE(f.chkExcluirNCPEConc->isChecked());
    EXPECT_FALSE(f.chkExcluirNCPEConc->isEnabled());
}

TEST_F(FormularioVentasCompras, PlantillasGrabarAplicarYBorrar)
{
    Rp_VentasCompras &f = carga(true, QStringLiteral("V"));
    // No name: told, nothing else.
    f.CboPlantilla->setEditText(QStringLiteral("  "));
    // Two blanks count as no name. Exactly one message is expected, which also shows that the form
    // asked nothing further.
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Grabar"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.at(0).mensaje, QStringLiteral("Debe seleccionar una plantilla"));

    pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
    f.OptTipo[10]->setChecked(true);
    f.CboPlantilla->setEditText(QStringLiteral("Cobranzas del mes"));
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Grabar"));
    EXPECT_EQ(f.CboPlantilla->currentText(), QStringLiteral("Cobranzas del mes"));
    // The stored key joins the form, the side and the template name with "@", so templates of the
    // same name on the two sides do not meet.
    EXPECT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ''"),
                    {QStringLiteral("Rp_VentasCompras@rp_ventas@Cobranzas del mes")})
                  .toInt(),
              0);

    // Both the account and the kind are changed before applying; otherwise the checks below would
    // pass on the values still on the form.
    pon(CampoVC::CuentaDesde, QString());
    f.OptTipo[2]->setChecked(true);
    // The button itself applies the selected template, while saving and deleting come through its
    // menu with their own keys.
    f.TbarPlantilla_ButtonClick();
    EXPECT_EQ(texto(CampoVC::CuentaDesde), QStringLiteral("112010001"));
    EXPECT_TRUE(f.OptTipo[10]->isChecked());
    EXPECT_TRUE(f.chkVendedor->isEnabled());   // restoring the kind ran its rules

    // Deleting asks; only "Si" deletes, and the selector goes back to "General".
    cajas.llamadas.clear();
    // The answer has to be in place before the click, since the question is asked and answered
    // within it. The rows must still be there after a "No".
    cajas.respuestas = {Respuesta::No};
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Eliminar"));
    EXPECT_EQ(cajas.llamadas.value(0).mensaje, QStringLiteral("Seguro desea borrar la plantilla Cobranzas del mes"));
    EXPECT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE '%Cobranzas del mes'")).toInt(), 0);
    cajas.respuestas = {Respuesta::Si};
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Eliminar"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE '%Cobranzas del mes'")).toInt(), 0);
    EXPECT_EQ(f.CboPlantilla->currentText(), QStringLiteral("General"));
}

TEST_F(FormularioVentasCompras, LaBarraMuestraElReporteYCerrarMantieneLaSesion)
{
    Rp_VentasCompras &f = carga(false, QStringLiteral("V"));
    f.OptTipo[11]->setChecked(true);
    pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
    pon(CampoVC::CuentaHasta, QStringLiteral("112019999"));
    f.TBarRep1_click(QStringLiteral("PANTALLA"));
    // The test stops here if nothing was shown, since at(0) is read next; the message box raised
    // by a refused run then gives the reason.
    ASSERT_EQ(presentador.mostrados.size(), 1) << cajas.llamadas.value(0).mensaje.toStdString();
    EXPECT_TRUE(presentador.mostrados.at(0).archivoReporte.endsWith(QStringLiteral("RP_CobPagResumen.rpt")));
    EXPECT_GT(presentador.filas.at(0), 0);
    // After a finished run the form must be ready for another: the running flag clear, and the
    // frame and the toolbar enabled again.
    EXPECT_FALSE(f.EnEjecucion());
    EXPECT_TRUE(f.Frame3->isEnabled());
    EXPECT_TRUE(f.TBarRep1->Enabled());
    // The printer run goes to impresos alone, so mostrados stays at one, a count the rejected run
    // below relies on.
    f.TBarRep1_click(QStringLiteral("IMPRESORA"));
    EXPECT_EQ(presentador.impresos.size(), 1);
    // The run must have left working rows, or finding none after closing would prove nothing.
    ASSERT_GT(filasPuesto(), 0);

    // A run stopped at a rejected field leaves the toolbar usable and the flag clear.
    pon(CampoVC::CuentaDesde, QStringLiteral("9"));
    pon(CampoVC::CuentaHasta, QStringLiteral("10"));
    cajas.llamadas.clear();
    f.TBarRep1_click(QStringLiteral("PANTALLA"));
    // Still the one from the first run: a rejected field stops the run before it reaches the
    // presenter.
    EXPECT_EQ(presentador.mostrados.size(), 1);
    EXPECT_FALSE(f.EnEjecucion());
    EXPECT_TRUE(f.TBarRep1->Enabled());

    // Closing: the values saved, this workstation's rows gone, the form
    // hidden; the session goes on.
    const qint64 sesion = ctx.sesion.gIdControlAcceso;
    f.show();
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(filasPuesto(), 0);
    // Closing the form must end neither the connection nor the session, so the session keeps its
    // number and its row has no exit time yet.
    EXPECT_TRUE(ctx.gBase().Conectado());
    EXPECT_EQ(ctx.sesion.gIdControlAcceso, sesion);
    EXPECT_TRUE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE ID = ?"), {sesion}).isNull());
    // The values are kept under the form's name, the database and the side's letter joined, and a
    // control array's index goes in DATAFIELD. The ticked OptTipo[11] is thus the row with '11'
    // and the text "True".
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND DATAFIELD = '11' AND "
                                   "NOMBRE = 'OptTipo'"),
                    {QStringLiteral("Rp_VentasCompras") + ctx.gBase().BaseDeDatos + QStringLiteral("V")})
                  .toString(),
              QStringLiteral("True"));
    // The next load brings them back.
    Rp_VentasCompras &g = carga(false, QStringLiteral("V"));
    // From here on f refers to a destroyed form, so only g may be used. The account comes back as
    // "9", the last one typed, although the run with it was rejected: saving on close does not
    // depend on a valid run.
    EXPECT_TRUE(g.OptTipo[11]->isChecked());
    EXPECT_EQ(texto(CampoVC::CuentaDesde), QStringLiteral("9"));
}

TEST_F(FormularioVentasCompras, CerrarDesdeLaVentanaPrincipalSoloOculta)
{
    Rp_VentasCompras &f = carga(true, QStringLiteral("V"));
    f.show();
    pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
    // The key goes straight to the toolbar's handler, so the form is closed by the time the call
    // returns.
    f.TBarRep1->KeyAnalisis(27);   // Esc: CERRAR
    EXPECT_FALSE(f.isVisible());
    // Hiding leaves the form and its fields as they were, so the value typed is still there for
    // the next time it is shown.
    EXPECT_EQ(texto(CampoVC::CuentaDesde), QStringLiteral("112010001"));
}

TEST_F(FormularioVentasCompras, LimitesDeVencimientoDeLaDeuda)
{
    Rp_VentasCompras &f = carga(true, QStringLiteral("V"));
    // The button that opens the dialog belongs to this kind and appears when it is chosen.
    f.OptTipo[13]->setChecked(true);
    QStringList mostrados;
    // Set before the click, because the dialog is opened and answered within it. A failed ASSERT
    // in here leaves only this function, not the test.
    alDialogo = [&](QDialog &d) {
        auto *dias = qobject_cast<frmRP_VTA_CFG_dias *>(&d);
        ASSERT_NE(dias, nullptr);
        // The texts are taken before they are changed, so that the check below sees the default
        // limits 7, 15 and 30.
        for (QLineEdit *t : dias->txtVencimiento) mostrados << t->text();
        // Numbers only.
        int pos = 0;
        // A variable is needed because validate() takes its text by non-const reference. The
        // validator is asked directly, as setText() would let letters through.
        QString letras = QStringLiteral("abc");
        EXPECT_NE(dias->txtVencimiento[0]->validator()->validate(letras, pos), QValidator::Acceptable);
        dias->txtVencimiento[0]->setText(QStringLiteral("10"));
        dias->txtVencimiento[1]->setText(QStringLiteral("20"));
        dias->txtVencimiento[2]->setText(QStringLiteral("45"));
        // The dialog never runs its own loop here, so its accept handler is called directly to
        // store the limits.
        dias->CmdAceptar_Click();
    };
    f.cmdCFG_detalledeuda->click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("frmRP_VTA_CFG_dias")});
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("7"), QStringLiteral("15"), QStringLiteral("30")}));
    EXPECT_EQ(LimitesDeudaGuardados(ctx.sesion.gUsuarioSistema),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("45")}));
    // Another user keeps the defaults; an empty limit is refused.
    EXPECT_EQ(LimitesDeudaGuardados(QStringLiteral("OTRO")).value(2), QStringLiteral("30"));
    // The set is refused as a whole: the first limit stays 10 and does not become 1, so nothing is
    // stored before the empty one is found.
    EXPECT_FALSE(GuardaLimitesDeuda(ctx.sesion.gUsuarioSistema, {QStringLiteral("1"), QString(), QStringLiteral("3")}));
    EXPECT_EQ(LimitesDeudaGuardados(ctx.sesion.gUsuarioSistema).value(0), QStringLiteral("10"));
}

// Each option box of the form, ticked as the operator ticks it, changes what
// the run hands to the report engine: the report file, the balance filter,
// the subreports, the voucher filters.
TEST_F(FormularioVentasCompras, LasCasillasTildadasCuentanEnLaCorrida)
{
    // A case chooses a side and a kind, fills fields with campos, names the boxes to tick through
    // casillas and examines the arguments of the run in comprueba. The boxes come from a function
    // because the form does not exist yet when the table is built.
    struct Caso {
        const char *nombre;
        const char *lado;   // the mode letter
        int opcion;
        std::function<QList<QCheckBox *>(Rp_VentasCompras &)> casillas;
        std::function<void()> campos;
        std::function<void(const ArgumentosReporte &)> comprueba;
    };
    const auto cuentas = [this] {
        pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
        pon(CampoVC::CuentaHasta, QStringLiteral("112019999"));
    };
    // Customer accounts plus the whole of 2025, for the kinds that also need a period.
    const auto fechas = [this, cuentas] {
        cuentas();
        pon(CampoVC::FechaDesde, QStringLiteral("01/01/2025"));
        pon(CampoVC::FechaHasta, QStringLiteral("31/12/2025"));
    };
    const Caso casos[] = {
        {"Ver Detalle: las cobranzas detalladas", "V", 10, [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.ChkDetalle}; },
         cuentas,
         [](const ArgumentosReporte &a) {
             // Both the report file and the title must change: the box selects another report, and
             // the heading says so.
             EXPECT_EQ(a.NombreRep, QStringLiteral("RP_CobPag_Detallado"));
             EXPECT_TRUE(a.Titulos[1].value_or(QString()).contains(QStringLiteral("_Detallado")));
         }},
        {"Ver Detalle: la cuenta corriente con sus medios de pago", "V", 0,
         [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.ChkDetalle}; }, fechas,
         [](const ArgumentosReporte &a) {
             EXPECT_EQ(a.NombreRep, QStringLiteral("RP_CTACTE2a"));
             // A subreport is a text with its name up to the bar. Including the bar in the prefix
             // keeps a longer name that begins alike from passing.
             EXPECT_TRUE(a.Subreportes.value(0).startsWith(QStringLiteral("RP_MPAGOS|"))) << a.Subreportes.join(u';').toStdString();
         }},
        {"Incluir Remitos: el subreporte de remitos", "V", 0, [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.ChkTipo0}; },
         fechas,
         [](const ArgumentosReporte &a) {
             // Delivery notes leave the main report as RP_CTACTE2, whereas the detail box in the
             // case before changes it to RP_CTACTE2a.
             EXPECT_EQ(a.NombreRep, QStringLiteral("RP_CTACTE2"));
             EXPECT_TRUE(a.Subreportes.value(3).startsWith(QStringLiteral("RP_RM|"))) << a.Subreportes.join(u';').toStdString();
             EXPECT_TRUE(a.Titulos[2].value_or(QString()).contains(QStringLiteral("(Incluye Remitos)")));
         }},
        {"Ignorar los saldos: el filtro del rango", "V", 2, [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.ChkSaldoCero}; },
         [this, cuentas] {
             cuentas();
             pon(CampoVC::Rango, QStringLiteral("100"));
         },
         [](const ArgumentosReporte &a) {
             // The limit is the 100 typed in Rango. It works on the absolute balance, so 150 and
             // -150 are both listed, while exactly 100 is not.
             EXPECT_TRUE(a.Formula.contains(QStringLiteral("(ABS({ve_saldoscta.SALDO}) > 100)"))) << a.Formula.toStdString();
         }},
        {"No mostrar anulados: el total distinto de cero", "V", 7,
         [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.ChkNoMostrarAnuladas}; }, fechas,
         [](const ArgumentosReporte &a) {
             EXPECT_TRUE(a.Formula.contains(QStringLiteral("{MV_ASIENTOS.LIVA_TOTAL} <> 0"))) << a.Formula.toStdString();
         }},
        {"Corte por Vendedor: el reporte por vendedor", "V", 7, [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.chkVendedor}; },
         fechas, [](const ArgumentosReporte &a) { EXPECT_EQ(a.NombreRep, QStringLiteral("RP_VentasCompras2_Ven")); }},
        {"Excluir NCPE conciliadas", "C", 0, [](Rp_VentasCompras &f) { return QList<QCheckBox *>{f.chkIncluirNCPE}; },
         [this] {
             // Dates only: the account range used by the other cases is one of customers, and this
             // case runs on purchases.
             pon(CampoVC::FechaDesde, QStringLiteral("01/01/2025"));
             pon(CampoVC::FechaHasta, QStringLiteral("31/12/2025"));
         },
         [](const ArgumentosReporte &a) {
             // Only chkIncluirNCPE is clicked, yet the reconciled ones are left out, because that
             // tick brings chkExcluirNCPEConc with it.
             EXPECT_TRUE(a.Formula.contains(QStringLiteral("NOT ({MV_ASIENTOS.TC}='NCPE' and {MV_ASIENTOS.CONCILIADO}=true)")))
                 << a.Formula.toStdString();
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Rp_VentasCompras &f = carga(false, QString::fromLatin1(c.lado));
        f.show();
        // The kind comes before the boxes, since its rules decide which of them are enabled.
        f.OptTipo[c.opcion]->setChecked(true);
        c.campos();
        for (QCheckBox *casilla : c.casillas(f)) {
            ASSERT_TRUE(casilla->isEnabled()) << casilla->objectName().toStdString();
            // click() does nothing on a disabled box, hence the check before it; unlike
            // setChecked() it also emits clicked(), so handlers on either signal run.
            casilla->click();   // as the operator ticks it
            ASSERT_EQ(casilla->checkState(), Qt::Checked);
        }
        cajas.llamadas.clear();
        f.TBarRep1_click(QStringLiteral("PANTALLA"));
        // The arguments are examined only after a run that took place; if it was refused, the
        // first message box tells why.
        ASSERT_TRUE(f.UltimaCorrida().corrio) << cajas.llamadas.value(0).mensaje.toStdString();
        c.comprueba(f.UltimaCorrida().argumentos);
        form.reset();
    }
}

// A value typed, pasted, restored from a template or stored in the settings
// is a quoted literal of the formula lines: its quote cannot end the text.
TEST_F(FormularioVentasCompras, LosValoresSonLiteralesDeLasFormulas)
{
    // The name is bound as a parameter, so its quote reaches the table as it is. The next check
    // makes sure the setting is read back with the new value before the form uses it.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ? WHERE CLAVE = 'NOMBRE'"),
                                       {QStringLiteral("O'Brien S.A.")}));
    ASSERT_EQ(Cfg(QStringLiteral("NOMBRE")), QStringLiteral("O'Brien S.A."));
    Rp_VentasCompras &f = carga(false, QStringLiteral("V"));
    f.OptTipo[7]->setChecked(true);
    pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
    pon(CampoVC::CuentaHasta, QStringLiteral("112019999"));
    // What a template or a restore can put in a field whatever its filter.
    pon(CampoVC::VendedorDesde, QStringLiteral("1' & {MA_CUENTAS.CODIGO} & '"));
    pon(CampoVC::VendedorHasta, QStringLiteral("9'"));
    f.TBarRep1_click(QStringLiteral("PANTALLA"));
    const ArgumentosReporte &a = f.UltimaCorrida().argumentos;
    // Inside a quoted literal a quote is written twice, so O'Brien becomes O''Brien between the
    // outer quotes.
    EXPECT_EQ(a.Titulos[0].value_or(QString()), QStringLiteral("empresa = 'O''Brien S.A.'"));
    // Traced: the first value's two quotes are doubled, so its field name stays plain text. The
    // second value, 9', becomes 9'' and the literal's closing quote follows, which makes three at
    // the end.
    EXPECT_TRUE(a.Titulos[2].value_or(QString()).endsWith(QStringLiteral(" Vdor:1'' & {MA_CUENTAS.CODIGO} & ''-9'''")))
        << a.Titulos[2].value_or(QString()).toStdString();
    ASSERT_EQ(presentador.mostrados.size(), 1) << cajas.llamadas.value(0).mensaje.toStdString();
    // The engine read the line back as one text.
    bool hallada = false;
    for (const QString &l : presentador.mostrados.at(0).formulas)
        if (l.startsWith(QStringLiteral("Parametros"))) {
            QString nombre, valor;
            // Splits the line into name and value. The local valor hides the fixture's query
            // function of the same name within this block.
            ASSERT_TRUE(PartesLineaFormula(l, nombre, valor));
            EXPECT_TRUE(valor.endsWith(QStringLiteral("Vdor:1'' & {MA_CUENTAS.CODIGO} & ''-9'''"))) << valor.toStdString();
            hallada = true;
        }
    // Without this flag the test would pass if no "Parametros" line had been handed over at all.
    EXPECT_TRUE(hallada);
}

// Pasting into a filtered field types the text through the field's filter:
// the vendor fields take digits only, whatever the clipboard holds.
TEST_F(FormularioVentasCompras, PegarPasaPorElFiltroDelCampo)
{
    Rp_VentasCompras &f = carga(false, QStringLiteral("V"));
    f.show();
    auto *vendedor = qobject_cast<QLineEdit *>(campo(CampoVC::VendedorDesde));
    ASSERT_NE(vendedor, nullptr);
    // The only digits in the text are 1, 2 and 3, so "123" is what the filter must leave. The
    // quotes, the braces and the 5000 letters behind them are dropped.
    QGuiApplication::clipboard()->setText(QStringLiteral("12' + {CODIGO} + '3") + QString(5000, u'x'));
    vendedor->setFocus();
    // Control-V carries the character 0x16 as its text, as a keyboard sends it, so the filter also
    // meets the key event in its real form.
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(vendedor, &ctrlV);
    EXPECT_EQ(vendedor->text(), QStringLiteral("123"));
    // Shift+Insert, and the context menu's paste, the same.
    vendedor->clear();
    QKeyEvent shiftIns(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(vendedor, &shiftIns);
    EXPECT_EQ(vendedor->text(), QStringLiteral("123"));
    // Emptied again so that "123" can only come from the paste that follows.
    vendedor->clear();
    // Queued before the menu is asked for: the pasted text is expected as soon as sendEvent()
    // returns, so the menu has to run, and this has to act on it, inside that call.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction *pegar = nullptr;
        // The caption depends on the language Qt's texts are in, and may carry a mnemonic or a
        // shortcut, so a part of it is looked for in English and in Spanish.
        for (QAction *a : menu->actions())
            if (a->text().contains(QStringLiteral("Paste")) || a->text().contains(QStringLiteral("Pegar"))) pegar = a;
        ASSERT_NE(pegar, nullptr);
        pegar->trigger();
        menu->close();
    });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), vendedor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(vendedor, &menu);
    EXPECT_EQ(vendedor->text(), QStringLiteral("123"));
}

TEST_F(FormularioVentasCompras, CargaRegistraLaTareaYLasOpcionesDeImpresion)
{
    // The session's number and the row count are taken before loading, so that the new row can be
    // told from the session's own.
    const qint64 sesion = ctx.sesion.gIdControlAcceso;
    ASSERT_NE(sesion, 0);
    const int filas = valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt();
    Rp_VentasCompras &f = carga(true, QStringLiteral("V"));
    ASSERT_TRUE(f.Cargado());
    DLL_Print &impresion = ctx.gImpresion();
    EXPECT_TRUE(impresion.Opcion1 && impresion.Opcion2 && impresion.Opcion3 && impresion.Opcion4);
    // The task's entry: a row of its own; the session's row stays the session's.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(), filas + 1);
    EXPECT_EQ(ctx.sesion.gIdControlAcceso, sesion);
    // The task's row is noted in this list and does not replace gIdControlAcceso; that is how the
    // logout below can find and close both.
    ASSERT_EQ(ctx.sesion.gIdsTareas.size(), 1);
    const qint64 tarea = ctx.sesion.gIdsTareas.at(0);
    EXPECT_NE(tarea, sesion);
    // Both end with the session.
    RegistraEgreso();
    // The loop's id hides the fixture's workstation identity. An exit time must now stand on the
    // session's row and on the task's alike.
    for (qint64 id : {sesion, tarea})
        EXPECT_FALSE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE ID = ?"), {id}).isNull()) << id;
}

// A second running copy of the program: the form refuses to load, says so
// and the program ends.
TEST_F(FormularioVentasCompras, OtraCopiaEnCursoTerminaElPrograma)
{
    // A second QLockFile on the same file stands for the other copy, since a lock held by a
    // running process is refused even within that process. It is held until unlock() below, and
    // tryLock(0) does not wait.
    QLockFile otra(ArchivoInstancia());
    ASSERT_TRUE(otra.tryLock(0));
    ctx.sesion.gParametroAdicional = QStringLiteral("V");
    // Built by hand and not with carga(), which loads at once: the hook for ending the program has
    // to be set before Cargar().
    form = std::make_unique<Rp_VentasCompras>();
    int terminado = 0;
    // Counts the request to end instead of ending the test process, so the form can be examined
    // afterwards.
    form->terminaPrograma = [&terminado] { ++terminado; };
    form->setEsPara(true);
    form->Cargar();
    EXPECT_EQ(terminado, 1);
    EXPECT_FALSE(form->Cargado());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.at(0).mensaje,
              QStringLiteral("Ya se encuentra abierta una instancia de este proceso.\r\nCierrela y vuelva a intentarlo"));
    EXPECT_EQ(cajas.llamadas.at(0).titulo, QStringLiteral("Aviso al Usuario"));
    // Once the other copy has ended, the form loads.
    otra.unlock();
    cajas.llamadas.clear();
    // The same object is loaded again, so a refusal must leave it able to load later; the count
    // staying at one shows that the second attempt did not ask to end the program.
    form->Cargar();
    EXPECT_TRUE(form->Cargado());
    EXPECT_EQ(terminado, 1);
}
