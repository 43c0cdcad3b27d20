/*
 * Runs the ranking and statements forms for the main window, filling them from its account field
 * and date range. Each form is created on first use and then reused, so choices made in one run
 * are still there in the next unless they are set again. The two "Mas Filtros" methods prepare the
 * same forms but show them instead of running them. Pages go back through the window's `ArchTemp`
 * and `NavegarA`.
 */
#include "mainwindow/puente_formularios.h"

#include "core/errores.h"
#include "mainwindow/frm_v_teska.h"
#include "reports/ranking/armado_ranking.h"
#include "reports/statements/dialogos_ventas_compras.h"
#include "reports/statements/rp_ventas_compras.h"
#include "ui/framework/fh_ocx.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

QString AgruparDeClave(const QString &clave)
{
    static const std::pair<const char *, const char *> claves[] = {
        {"ARTICULOS_FAMILIA", "Familia"},   {"ARTICULOS_FAMILIA1", "Familia1"},   {"ARTICULOS_FAMILIA2", "Familia2"},
        {"ARTICULOS_FAMILIA3", "Familia3"}, {"ARTICULOS_FAMILIA4", "Familia4"},   {"ARTICULOS_FAMILIA5", "Familia5"},
        {"ARTICULOS_FAMILIA6", "Familia6"}, {"ARTICULOS_RUBRO", "Rubro"},         {"ARTICULOS_CLIENTE", "Cliente"},
        {"ARTICULOS_PROVEEDOR", "Proveedor"}, {"ARTICULOS_MARCA", "Marca"},       {"ARTICULOS_ARTICULO", "Articulo"},
        {"ARTICULOS_VENDEDOR", "Vendedor"},
    };
    // The whole trimmed key has to match, so ARTICULOS_FAMILIA does not catch ARTICULOS_FAMILIA4
    // and the order of the table is free.
    for (const auto &[k, agrupar] : claves)
        if (clave.trimmed().compare(QLatin1StringView(k), Qt::CaseInsensitive) == 0) return QString::fromLatin1(agrupar);
    return {};
}

PuenteFormularios::PuenteFormularios(FrmV_TESKA &ventana) : ventana_(ventana) {}

PuenteFormularios::~PuenteFormularios()
{
    // The form was given a pointer to this bridge, so it must not outlive it. The QPointer is null
    // if the form has already been destroyed, which avoids a second delete.
    if (ranking_) delete ranking_.data();
}

QString PuenteFormularios::ArchTemp() const { return ventana_.ArchTemp; }

void PuenteFormularios::NavegarA(const QString &archivo) { ventana_.NavegarA(archivo); }

Rp_RankingDeConsumo &PuenteFormularios::Ranking()
{
    // A form destroyed in the meantime leaves the QPointer null, and a fresh one is built here;
    // callers should fetch the reference again rather than keep it.
    if (!ranking_) ranking_ = new Rp_RankingDeConsumo(this, false, &ventana_);
    return *ranking_;
}

Rp_VentasCompras &PuenteFormularios::VentasCompras()
{
    if (!ventasCompras_) {
        ventasCompras_ = std::make_unique<Rp_VentasCompras>();
        // The callbacks read `ArchTemp` when they are called, not when the form is created, so one
        // form can serve runs with different page files. They capture this bridge, which owns the
        // form.
        ventasCompras_->archivoPagina = [this] { return ventana_.ArchTemp; };
        ventasCompras_->navegarA = [this](const QString &pagina) { ventana_.NavegarA(pagina); };
    }
    // The window's mode comes before anything loads the form.
    ventasCompras_->setEsPara(true);
    // Reached on each call, not just the first, so the mode is set again before every use of the
    // form.
    ventasCompras_->Cargar();
    return *ventasCompras_;
}

QString PuenteFormularios::cuenta() const
{
    return TextoControl(ventana_.txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), ventana_.txtfields)));
}

void PuenteFormularios::EnviarParametros(const QString &Agrupar, const QString &Tipo)
{
    // The page file is named before the type is looked at: an unknown type still gets a new name,
    // but returns below without showing a page.
    ventana_.CrearTemp();
    const auto es = [&](const char *t) { return Tipo.compare(QLatin1StringView(t), Qt::CaseInsensitive) == 0; };
    if (es("RANKING")) {
        Rp_RankingDeConsumo &f = Ranking();
        f.campo(QStringLiteral("CLIENTE_DESDE"))->setText(cuenta());
        f.campo(QStringLiteral("FECHA_DESDE"))->setText(ventana_.FhOcx1->Fh_Desde);
        f.campo(QStringLiteral("FECHA_Hasta"))->setText(ventana_.FhOcx1->Fh_Hasta);
        // A grouping with no match skips this block, and the form runs with the tab and option it
        // already has.
        if (const std::optional<Ranking::AgrupamientoPedido> a = Ranking::AgrupamientoDe(Agrupar)) {
            // The groupings of the tree are those of the statistics tab.
            f.SSTab1->setCurrentIndex(Ranking::kSolapaEstadistica);
            f.MarcaOpcion(a->opcion);
            if (!a->nivel.isEmpty()) f.campo(QStringLiteral("NivelDeFamilia"))->setText(a->nivel);
        }
        f.setEsPara(true);
        f.Aceptar();
    } else if (es("CTACTE")) {
        Rp_VentasCompras &f = VentasCompras();
        f.OptTipo[2]->setChecked(true);
        // The same account at both ends narrows the range to that one account; the dates are
        // emptied because the panel's period does not apply to this type.
        PonTextoControl(f.txtfields.value(CampoVC::CuentaDesde), cuenta());
        PonTextoControl(f.txtfields.value(CampoVC::CuentaHasta), cuenta());
        PonTextoControl(f.txtfields.value(CampoVC::FechaDesde), QString());
        PonTextoControl(f.txtfields.value(CampoVC::FechaHasta), QString());
        PonTextoControl(f.txtfields.value(CampoVC::Rango), QStringLiteral("0.00"));
        f.ChkSaldoCero->setChecked(true);
        f.Aceptar();
    } else if (es("VENTAS")) {
        Rp_VentasCompras &f = VentasCompras();
        f.OptTipo[6]->setChecked(true);
        campoResumen(f);
        FrmResumidoPorVtaCpra &resumen = f.ResumidoPorVtaCpra();
        // The sections keep their ticks from the previous run, so all are cleared before one is
        // chosen. A negative `seccion` leaves every one unticked.
        for (QCheckBox *c : resumen.chkResumen) c->setChecked(false);
        const int seccion = SeccionDeAgrupar(Agrupar);
        if (seccion >= 0) resumen.chkResumen[seccion]->setChecked(true);
        f.Aceptar();
    } else {
        return;
    }
    ventana_.NavegarA(ventana_.ArchTemp);
}

void PuenteFormularios::MasFiltrosArticulos()
{
    // Only the mode, account and period are set; grouping and tab stay as the last run or the
    // operator left them.
    Rp_RankingDeConsumo &f = Ranking();
    f.setEsPara(true);
    f.campo(QStringLiteral("CLIENTE_DESDE"))->setText(cuenta());
    f.campo(QStringLiteral("FECHA_DESDE"))->setText(ventana_.FhOcx1->Fh_Desde);
    f.campo(QStringLiteral("FECHA_Hasta"))->setText(ventana_.FhOcx1->Fh_Hasta);
    f.show();
    f.raise();
}

void PuenteFormularios::campoResumen(Rp_VentasCompras &f) const
{
    PonTextoControl(f.txtfields.value(CampoVC::CuentaDesde), cuenta());
    PonTextoControl(f.txtfields.value(CampoVC::CuentaHasta), cuenta());
    PonTextoControl(f.txtfields.value(CampoVC::FechaDesde), ventana_.FhOcx1->Fh_Desde);
    PonTextoControl(f.txtfields.value(CampoVC::FechaHasta), ventana_.FhOcx1->Fh_Hasta);
}

void PuenteFormularios::MasFiltrosResumen()
{
    // `VentasCompras` has already set the mode. The report type is not chosen here, so it stays as
    // the form has it.
    Rp_VentasCompras &f = VentasCompras();
    campoResumen(f);
    f.show();
    f.raise();
}
