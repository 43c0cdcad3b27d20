// The statements form offscreen on the demo database: loading for the main
// window and on the purchases side, the report kinds on the controls, the
// templates, the toolbar's runs to the screen, the due-day dialog, and
// closing, which keeps the session.

#include "core/demo_prueba.h"
#include "core/empresa.h"
#include "platform/salida_reporte.h"
#include "reports/statements/corrida_ventas_compras.h"
#include "reports/statements/dialogos_ventas_compras.h"
#include "reports/statements/rp_ventas_compras.h"
#include "ui/toolbars/tbarrep.h"

#include <QCheckBox>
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
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &s) override
    {
        mostrados << s;
        filas << int(t.filas.size());
        return {true, {}, false};
    }
    ResultadoSalida Imprime(const TablaReporte &, const SolicitudReporte &s) override
    {
        impresos << s;
        return {true, {}, false};
    }
    QList<SolicitudReporte> mostrados, impresos;
    QList<int> filas;
};

class FormularioVentasCompras : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
        FijaPresentadorReporte(&presentador);
        id = ctx.sesion.gIdentidadPuesto;
    }
    void TearDown() override
    {
        form.reset();
        FijaPresentadorReporte(nullptr);
        if (anterior_.isEmpty()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
        EntornoDemo::TearDown();
    }
    Rp_VentasCompras &carga(bool esPara, const QString &letra)
    {
        ctx.sesion.gParametroAdicional = letra;
        form = std::make_unique<Rp_VentasCompras>();
        form->setEsPara(esPara);
        form->muestraModal = [this](QDialog &d) {
            dialogos << d.objectName();
            if (alDialogo) alDialogo(d);
            return int(QDialog::Accepted);
        };
        form->Cargar();
        return *form;
    }
    QWidget *campo(int i) { return form->txtfields.value(i); }
    QString texto(int i) { return TextoControl(campo(i)); }
    void pon(int i, const QString &t) { PonTextoControl(campo(i), t); }
    int filasPuesto()
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ?"), {id}).toInt();
    }

    std::unique_ptr<Rp_VentasCompras> form;
    PresentadorGrabador presentador;
    QStringList dialogos;
    std::function<void(QDialog &)> alDialogo;
    QString id;
    QByteArray anterior_;
};

} // namespace

TEST_F(FormularioVentasCompras, CargaParaLaVentanaPrincipal)
{
    Rp_VentasCompras &f = carga(true, QStringLiteral("C"));
    EXPECT_EQ(ctx.sesion.gParametroAdicional, QStringLiteral("V"));
    EXPECT_FALSE(f.ModoCompras());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reportes de Ventas"));
    EXPECT_FALSE(f.FrmCargar->isHidden());
    EXPECT_TRUE(f.OptVC[0]->isChecked());
    EXPECT_TRUE(f.OptVC[1]->isHidden());
    EXPECT_EQ(f.OptTipo[6]->text(), QStringLiteral("Resumen de Ventas"));
    EXPECT_TRUE(f.OptTipo[15]->isHidden());
    EXPECT_FALSE(f.OptTipo[13]->isHidden());
    EXPECT_FALSE(f.chkVendedor->isHidden());
    EXPECT_TRUE(f.chkIncluirNCPE->isHidden());
    EXPECT_TRUE(f.ChkCC->isHidden());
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
    f.OptTipo[12]->setChecked(true);
    for (QCheckBox *c : {f.ChkTipo0, f.ChkDetalle, f.ChkSaldoCero, f.ChkNoMostrarAnuladas, f.ChkResumenPie})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(campo(CampoVC::ZonaDesde)->isHidden());
    f.OptTipo[13]->setChecked(true);
    EXPECT_FALSE(f.cmdCFG_detalledeuda->isHidden());
}

TEST_F(FormularioVentasCompras, CargaEnCompras)
{
    Rp_VentasCompras &f = carga(false, QStringLiteral("C"));
    EXPECT_TRUE(f.ModoCompras());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reportes de Compras"));
    EXPECT_TRUE(f.FrmCargar->isHidden());
    EXPECT_EQ(f.OptTipo[10]->text(), QStringLiteral("Detalle de Pagos"));
    EXPECT_EQ(f.OptTipo[9]->text(), QStringLiteral("Proyeccion de Pagos Resumido"));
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
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Grabar"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.at(0).mensaje, QStringLiteral("Debe seleccionar una plantilla"));

    pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
    f.OptTipo[10]->setChecked(true);
    f.CboPlantilla->setEditText(QStringLiteral("Cobranzas del mes"));
    f.TbarPlantilla_ButtonMenuClick(QStringLiteral("Grabar"));
    EXPECT_EQ(f.CboPlantilla->currentText(), QStringLiteral("Cobranzas del mes"));
    EXPECT_GT(valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ''"),
                    {QStringLiteral("Rp_VentasCompras@rp_ventas@Cobranzas del mes")})
                  .toInt(),
              0);

    pon(CampoVC::CuentaDesde, QString());
    f.OptTipo[2]->setChecked(true);
    f.TbarPlantilla_ButtonClick();
    EXPECT_EQ(texto(CampoVC::CuentaDesde), QStringLiteral("112010001"));
    EXPECT_TRUE(f.OptTipo[10]->isChecked());
    EXPECT_TRUE(f.chkVendedor->isEnabled());   // restoring the kind ran its rules

    // Deleting asks; only "Si" deletes, and the selector goes back to "General".
    cajas.llamadas.clear();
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
    ASSERT_EQ(presentador.mostrados.size(), 1) << cajas.llamadas.value(0).mensaje.toStdString();
    EXPECT_TRUE(presentador.mostrados.at(0).archivoReporte.endsWith(QStringLiteral("RP_CobPagResumen.rpt")));
    EXPECT_GT(presentador.filas.at(0), 0);
    EXPECT_FALSE(f.EnEjecucion());
    EXPECT_TRUE(f.Frame3->isEnabled());
    EXPECT_TRUE(f.TBarRep1->Enabled());
    f.TBarRep1_click(QStringLiteral("IMPRESORA"));
    EXPECT_EQ(presentador.impresos.size(), 1);
    ASSERT_GT(filasPuesto(), 0);

    // A run stopped at a rejected field leaves the toolbar usable and the flag clear.
    pon(CampoVC::CuentaDesde, QStringLiteral("9"));
    pon(CampoVC::CuentaHasta, QStringLiteral("10"));
    cajas.llamadas.clear();
    f.TBarRep1_click(QStringLiteral("PANTALLA"));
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
    EXPECT_TRUE(ctx.gBase().Conectado());
    EXPECT_EQ(ctx.sesion.gIdControlAcceso, sesion);
    EXPECT_TRUE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE ID = ?"), {sesion}).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = ? AND DATAFIELD = '11' AND "
                                   "NOMBRE = 'OptTipo'"),
                    {QStringLiteral("Rp_VentasCompras") + ctx.gBase().BaseDeDatos + QStringLiteral("V")})
                  .toString(),
              QStringLiteral("True"));
    // The next load brings them back.
    Rp_VentasCompras &g = carga(false, QStringLiteral("V"));
    EXPECT_TRUE(g.OptTipo[11]->isChecked());
    EXPECT_EQ(texto(CampoVC::CuentaDesde), QStringLiteral("9"));
}

TEST_F(FormularioVentasCompras, CerrarDesdeLaVentanaPrincipalSoloOculta)
{
    Rp_VentasCompras &f = carga(true, QStringLiteral("V"));
    f.show();
    pon(CampoVC::CuentaDesde, QStringLiteral("112010001"));
    f.TBarRep1->KeyAnalisis(27);   // Esc: CERRAR
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(texto(CampoVC::CuentaDesde), QStringLiteral("112010001"));
}

TEST_F(FormularioVentasCompras, LimitesDeVencimientoDeLaDeuda)
{
    Rp_VentasCompras &f = carga(true, QStringLiteral("V"));
    f.OptTipo[13]->setChecked(true);
    QStringList mostrados;
    alDialogo = [&](QDialog &d) {
        auto *dias = qobject_cast<frmRP_VTA_CFG_dias *>(&d);
        ASSERT_NE(dias, nullptr);
        for (QLineEdit *t : dias->txtVencimiento) mostrados << t->text();
        // Numbers only.
        int pos = 0;
        QString letras = QStringLiteral("abc");
        EXPECT_NE(dias->txtVencimiento[0]->validator()->validate(letras, pos), QValidator::Acceptable);
        dias->txtVencimiento[0]->setText(QStringLiteral("10"));
        dias->txtVencimiento[1]->setText(QStringLiteral("20"));
        dias->txtVencimiento[2]->setText(QStringLiteral("45"));
        dias->CmdAceptar_Click();
    };
    f.cmdCFG_detalledeuda->click();
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("frmRP_VTA_CFG_dias")});
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("7"), QStringLiteral("15"), QStringLiteral("30")}));
    EXPECT_EQ(LimitesDeudaGuardados(ctx.sesion.gUsuarioSistema),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("45")}));
    // Another user keeps the defaults; an empty limit is refused.
    EXPECT_EQ(LimitesDeudaGuardados(QStringLiteral("OTRO")).value(2), QStringLiteral("30"));
    EXPECT_FALSE(GuardaLimitesDeuda(ctx.sesion.gUsuarioSistema, {QStringLiteral("1"), QString(), QStringLiteral("3")}));
    EXPECT_EQ(LimitesDeudaGuardados(ctx.sesion.gUsuarioSistema).value(0), QStringLiteral("10"));
}
