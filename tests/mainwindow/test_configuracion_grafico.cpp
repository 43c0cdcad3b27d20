// The saved analysis layouts (stored, listed, loaded back, deleted) and the
// grouped sales chart drawn offscreen from a known small data set.

#include "core/contexto_prueba.h"
#include "mainwindow/frm_configuracion.h"
#include "mainwindow/grafico_ventas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

QStringList Textos(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

} // namespace

TEST(ConfiguracionAnalisis, GuardaListaCargaYBorraConNombresConComillas)
{
    ContextoPrueba ctx(Esquema::Configuracion);
    DLL_BaseDatos &base = ctx.db.base();
    // A name of the suite's own, listed into the panel's hidden list at load.
    ASSERT_TRUE(base.EjecutaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) "
                                               "VALUES ('DATOS', 'CFGCREM_NOMBRE_MENSUAL', 'X')")));
    QComboBox cmbConfig;
    FrmConfiguracion f(&cmbConfig);
    f.base = &base;
    f.CargarCombos();
    EXPECT_EQ(f.CmbTipoGrafico->count(), 5);
    EXPECT_EQ(f.CmbAgrupar2->itemText(0), QStringLiteral("Mes/Año"));
    EXPECT_EQ(cmbConfig.count(), 1);
    EXPECT_EQ(cmbConfig.itemText(0), QStringLiteral("MENSUAL"));
    EXPECT_EQ(cmbConfig.currentIndex(), -1);
    EXPECT_TRUE(f.isHidden());

    // Compose: the fixed fields head the list and cannot move.
    for (const char *c : {"TC", "IDCOMPROBANTE", "FECHA", "CABNOMBRE", "IMPORTE", "PROVINCIA"}) {
        auto *it = new QListWidgetItem(QLatin1StringView(c), f.lstTodos);
        it->setCheckState(Qt::Unchecked);
    }
    f.CmdTodos_Click();
    f.cmdAgregar_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), (QStringList{"TC", "IDCOMPROBANTE", "FECHA", "CABNOMBRE", "IMPORTE", "PROVINCIA"}));
    f.lstSeleccionado->setCurrentRow(3);
    f.cmdSubir_Click();   // the first after the fixed ones stays
    f.lstSeleccionado->setCurrentRow(1);
    f.cmdBajar_Click();   // a fixed one never moves
    f.lstSeleccionado->setCurrentRow(5);
    f.cmdBajar_Click();   // the last stays
    f.lstSeleccionado->setCurrentRow(5);
    f.cmdSubir_Click();
    EXPECT_EQ(Textos(f.lstSeleccionado), (QStringList{"TC", "IDCOMPROBANTE", "FECHA", "CABNOMBRE", "PROVINCIA", "IMPORTE"}));
    f.cmdNada_Click();
    EXPECT_EQ(f.lstTodos->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f.lstTodos->item(3)->checkState(), Qt::Unchecked);

    // Save under a name with quotes and blanks around it: stored trimmed, the
    // key in capitals, the filter kept as text and never run.
    const QString nombre = QStringLiteral("  Zona O'Higgins'; DROP TABLE TA_CONFIGURACION; -- ");
    const QString filtro = QStringLiteral("provincia = 'X'); DELETE FROM TA_CONFIGURACION; --");
    f.TxtConfig->setText(nombre);
    f.TxtFiltro->setPlainText(QStringLiteral("  ") + filtro + QStringLiteral("  "));
    f.CmbTipoGrafico->setCurrentText(QStringLiteral("Step 2D"));
    f.CmbAgrupar->setCurrentText(QStringLiteral("Provincia"));
    f.CmbAgrupar2->setCurrentText(QStringLiteral("Mes/Año"));
    f.CmdGuardaBorrador_Click();
    const QString guardado = f.TxtConfig->text().trimmed();
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'CRMCFG_") +
                        guardado.toUpper().replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'')
                  .toString(),
              QStringLiteral("TC|IDCOMPROBANTE|FECHA|CABNOMBRE|PROVINCIA|IMPORTE|"));
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(), 6);
    // Listed in both lists, in capitals.
    EXPECT_EQ(Textos(f.LstConfig), QStringList{guardado.toUpper()});
    EXPECT_EQ(cmbConfig.count(), 1);

    // Load it back into a cleared frame by clicking its name.
    f.Limpiar();
    f.cmdQuitar_Click();
    EXPECT_EQ(f.lstSeleccionado->count(), 3);
    f.LstConfig->setCurrentRow(0);
    f.LstConfig_Click();
    EXPECT_EQ(f.lstSeleccionado->count(), 6);
    EXPECT_EQ(f.lstSeleccionado->item(4)->text(), QStringLiteral("PROVINCIA"));
    EXPECT_EQ(f.TxtFiltro->toPlainText(), filtro);
    EXPECT_EQ(f.CmbTipoGrafico->currentText(), QStringLiteral("Step 2D"));
    EXPECT_EQ(f.CmbAgrupar->currentText(), QStringLiteral("Provincia"));
    EXPECT_EQ(f.lstTodos->item(4)->checkState(), Qt::Checked);

    // Saving without a filter keeps the earlier one; a blank name writes nothing.
    f.TxtFiltro->clear();
    f.CmdGuardaBorrador_Click();
    EXPECT_EQ(LeeConfiguracion(guardado)->filtro, filtro);
    f.TxtConfig->setText(QStringLiteral("   "));
    f.CmdGuardaBorrador_Click();
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(), 6);
    EXPECT_EQ(f.LstConfig->count(), 1);

    // Delete: its field list and filter go, the other rows stay; it loads nothing more.
    f.TxtConfig->setText(guardado);
    f.CmdVaciar_Click();
    EXPECT_TRUE(ctx.cajas.llamadas.isEmpty());
    EXPECT_EQ(ctx.valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(), 4);
    EXPECT_FALSE(LeeConfiguracion(guardado).has_value());
    EXPECT_TRUE(ConfiguracionesGuardadas(base).isEmpty());
    f.lstSeleccionado->clear();
    f.LeerCampos();
    EXPECT_EQ(f.lstSeleccionado->count(), 0);

    // The stored list's reading: a leading bar and blank entries pass.
    EXPECT_EQ(LeeListaCampos(QStringLiteral("|TC|| |FECHA|")), (QStringList{"TC", "FECHA"}));
    EXPECT_TRUE(LeeListaCampos(QStringLiteral("|")).isEmpty());
}

TEST(GraficoVentas, UnEscalonPorFilaSobreSuPeriodo)
{
    ContextoPrueba ctx(QStringLiteral(
        "CREATE TABLE T (Mes INTEGER, Anio INTEGER, Total DECIMAL(19,4));"
        "INSERT INTO T VALUES (11, 2025, 1500.5);"
        "INSERT INTO T VALUES (12, 2025, -200);"
        "INSERT INTO T VALUES (1, 2026, 3000)"));
    GraficoVentas g;
    g.resize(600, 400);
    g.CargarMsChart(ctx.db.base(), QStringLiteral("SELECT mes, anio, total FROM T ORDER BY anio, mes"), {},
                    QStringLiteral("Ventas"));
    QChart *c = g.chart();
    EXPECT_EQ(c->title(), QStringLiteral("Ventas"));
    const QList<QAbstractSeries *> series = c->series();
    ASSERT_EQ(series.size(), 3);
    const auto *primera = qobject_cast<QLineSeries *>(series.at(0));
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(primera->count(), 2);   // one step: flat over its period
    EXPECT_EQ(primera->at(0).y(), 1500.5);
    EXPECT_EQ(primera->at(1).y(), 1500.5);
    // Amounts as the pages show them, in the legend and on the value axis.
    EXPECT_EQ(primera->name(), QStringLiteral("1.500,50"));
    EXPECT_EQ(qobject_cast<QLineSeries *>(series.at(2))->name(), QStringLiteral("3.000,00"));
    EXPECT_TRUE(c->localizeNumbers());
    const auto valores = c->axes(Qt::Vertical);
    ASSERT_EQ(valores.size(), 1);
    EXPECT_EQ(qobject_cast<QValueAxis *>(valores.first())->labelFormat(), QStringLiteral("%.2f"));
    EXPECT_EQ(qobject_cast<QLineSeries *>(series.at(1))->at(0).y(), -200);
    EXPECT_EQ(g.etiquetas(), (QStringList{"11 / 2025", "12 / 2025", "1 / 2026"}));
    const auto ejes = c->axes(Qt::Horizontal);
    ASSERT_EQ(ejes.size(), 1);
    EXPECT_EQ(qobject_cast<QCategoryAxis *>(ejes.first())->categoriesLabels().size(), 3);
    EXPECT_TRUE(ejes.first()->isGridLineVisible());
    EXPECT_FALSE(g.grab().isNull());   // drawn offscreen

    // No row: the chart stays as it was, title included.
    g.CargarMsChart(ctx.db.base(), QStringLiteral("SELECT mes, anio, total FROM T WHERE mes > 12"), {},
                    QStringLiteral("Otro"));
    EXPECT_EQ(c->title(), QStringLiteral("Ventas"));
    EXPECT_EQ(c->series().size(), 3);
    // A null total stops it with an error; a statement without the columns too.
    ctx.db.ejecuta(QStringLiteral("INSERT INTO T VALUES (2, 2026, NULL)"));
    EXPECT_THROW(g.CargarMsChart(ctx.db.base(), QStringLiteral("SELECT mes, anio, total FROM T"), {}, QStringLiteral("V")),
                 ErrorEjecucion);
    EXPECT_THROW(g.CargarMsChart(ctx.db.base(), QStringLiteral("SELECT mes FROM T"), {}, QStringLiteral("V")), ErrorEjecucion);

    // The chart key's statement runs on the embedded engine with bound bounds.
    const CondicionPlanilla v = SentenciaGraficoVentas(QStringLiteral("01/01/2026"), QStringLiteral("30/06/2026"),
                                                       QStringLiteral("1' OR '1'='1"));
    EXPECT_FALSE(v.texto.contains(QStringLiteral("OR '1'")));
    EXPECT_EQ(v.valores.size(), 3);
    EXPECT_TRUE(SentenciaGraficoVentas({}, {}, {}).texto.contains(QStringLiteral("fecha >= ?")));
    EXPECT_EQ(SentenciaGraficoVentas({}, {}, {}).valores.size(), 1);
    (void)s;
}
