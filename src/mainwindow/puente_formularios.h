#pragma once
// The report-form bridge of the main window: the report forms that the
// report tree also offers, run on the main window's behalf. `EnviarParametros`
// names a new page file, copies the account and the period of the parameter
// panel into the form, chooses the form's grouping or report type, runs the
// form in the main window's mode (its report becomes the page file) and shows
// the page. The ranking form serves the type "RANKING"; the statements form
// the types "CTACTE" (the account's balance) and "VENTAS" (the sales summary
// with the section the key names).

#include "reports/ranking/rp_ranking_de_consumo.h"

#include <QPointer>
#include <QString>

#include <memory>

class Rp_VentasCompras;

class FrmV_TESKA;

// The grouping word of a sales-ranking key of the tree ("ARTICULOS_FAMILIA4"
// gives "Familia4"); empty for any other key.
QString AgruparDeClave(const QString &clave);

class PuenteFormularios : public VentanaPrincipalRanking {
public:
    explicit PuenteFormularios(FrmV_TESKA &ventana);
    ~PuenteFormularios() override;

    QString ArchTemp() const override;
    void NavegarA(const QString &archivo) override;

    // The ranking form: the open one, or a new one loaded hidden.
    Rp_RankingDeConsumo &Ranking();
    bool hayRanking() const { return !ranking_.isNull(); }

    // The statements form, loaded in the window's mode (EsPara).
    Rp_VentasCompras &VentasCompras();

    void EnviarParametros(const QString &Agrupar, const QString &Tipo);
    // "Mas Filtros" of the articles: the ranking form shown for the operator
    // to complete, its run shown in the main window.
    void MasFiltrosArticulos();
    // "Mas Filtros" of the sales summaries: the statements form shown with the
    // account and the period; its button runs it into the main window.
    void MasFiltrosResumen();

private:
    QString cuenta() const;
    // The account and the period of the parameter panel into the statements form.
    void campoResumen(Rp_VentasCompras &f) const;
    FrmV_TESKA &ventana_;
    QPointer<Rp_RankingDeConsumo> ranking_;
    std::unique_ptr<Rp_VentasCompras> ventasCompras_;
};
