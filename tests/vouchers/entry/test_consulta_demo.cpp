// The voucher picker on a copy of the demo database: every statement runs
// and lists the demo's vouchers of branch 0094; the dialog offscreen:
// search, sort, checks, acceptance, cancel and the touch mode; the lookup
// of ClsCmnCptes.

#include "entorno_tareas.h"

#include "core/formato.h"
#include "platform/sistema.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/consulta_comprobantes.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTreeWidget>

namespace {

struct Lista {
    int variante = 0;
    int filas = -1;
    QStringList comprobantes;   // column 2 of each row (3 for "OC")
    QList<QStringList> celdas;
};

} // namespace

class DemoConsulta : public DemoTareas {
protected:
    Lista lista(const QString &tc, const QString &filtro = {}, const QString &numero = {})
    {
        Lista l;
        const TipoConsulta tipo = DecodificaTipoConsulta(tc);
        const SentenciaConsulta s = ArmaSentenciaConsulta(
            tipo, QuitaWhereDelFiltro(tipo) ? SinWhere(filtro) : filtro,
            ArmaBusquedaConsulta(kBuscarPorNombre, numero.isEmpty() ? kBuscarPorNumero : numero), LeeAjustesConsulta());
        l.variante = s.variante;
        const int col = tipo.tc.compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0 ? 2 : 1;
        l.filas = EjecutaConsultaComprobantes(ctx.gBase(), tipo, s.sql, [&](const FilaConsulta &f) {
            QStringList t;
            for (const CeldaConsulta &c : f) t << c.texto;
            l.celdas << t;
            l.comprobantes << t.value(col);
        });
        return l;
    }
};

// Type, condition, settings and search: the statement runs on the demo and
// lists what the demo holds for it.
TEST_F(DemoConsulta, CadaSentenciaCorreSobreLaDemo)
{
    struct Caso {
        const char *tc;
        const char *filtro;   // a name of the list, or ""
        QList<QPair<QString, QString>> ajustes;
        const char *numero;
        int variante;
        QStringList incluye, excluye;
    };
    const QString ot = QStringLiteral("009400000001X");
    const Caso casos[] = {
        {"OT", "abiertas", {}, "0094", 12, {ot}, {"009400000002X", "009400000003X", "009400000004X"}},
        {"OT", "", {}, "0094", 13, {ot}, {"009400000002X"}},
        {"OT/PENDIENTES", "", {}, "0094", 11, {ot}, {}},
        {"RM/PENDIENTES", "", {}, "0094", 5, {"009400000001R", "009400000002R"}, {"009400000003R"}},
        {"RM/PENDIENTES", "", {{"UsaRemitoContado", "SI"}}, "0094", 4, {"009400000001R", "009400000002R"},
         {"009400000003R"}},
        {"RM/PENDIENTES", "sin-anular", {{"UsaRemitoContado", "si"}}, "0094", 2, {"009400000001R"}, {}},
        {"RM/PENDIENTES", "abiertas", {}, "0094", 3, {"009400000001R"}, {}},
        {"NP/PENDIENTES", "", {}, "0094", 17, {"009400000001X"}, {"009400000002X"}},
        {"NP/PENDIENTES", "abiertas", {}, "0094", 16, {"009400000001X"}, {"009400000002X"}},
        {"NP/PENDIENTES", "", {{"FacturaNPPreparadas", " SI "}}, "", 15, {}, {}},
        {"NP/PENDIENTES", "abiertas", {{"FacturaNPPreparadas", "SI"}}, "", 14, {}, {}},
        {"NP", "", {{"FacturaNPPreparadas", "SI"}}, "", 29, {}, {}},
        {"NP", "abiertas", {{"FacturaNPPreparadas", "SI"}}, "", 25, {}, {}},
        {"PR/PENDIENTES", "", {{"VigenciaPresupuestos", "0"}}, "0094", 20, {"009400000001X", "009400000002X"}, {}},
        {"PR/PENDIENTES", "", {{"VigenciaPresupuestos", "0"}, {"NPSinAprobar", "no"}}, "0094", 21,
         {"009400000002X"}, {"009400000001X"}},
        {"PR/PENDIENTES", "abiertas", {{"VigenciaPresupuestos", "0"}}, "0094", 18, {"009400000002X"}, {}},
        {"PR/PENDIENTES", "abiertas", {{"VigenciaPresupuestos", "0"}, {"NPSinAprobar", "NO"}}, "0094", 19,
         {"009400000002X"}, {"009400000001X"}},
        {"RM/PENDIENTES_COMPRAS", "", {}, "0094", 1, {"009400000001R"}, {}},
        {"T3", "", {}, "", 6, {}, {}},
        {"NCPE", "", {}, "", 8, {}, {}},
        {"NCPE", "primera-linea", {}, "", 7, {}, {}},
        {"FCC", "", {}, "", 10, {}, {}},
        {"OC", "", {}, "0094", 22, {"009400000001X", "009400000002X"}, {}},
        {"OC", "aprobadas", {}, "0094", 22, {"009400000001X"}, {}},
        {"FP/PENDIENTES", "", {}, "0094", 23, {"009400000001X"}, {}},
        {"RM/TRANSPORTE", "", {}, "", 24, {"009400000003R", "009400000004R"}, {"009400000005R"}},
        {"RM", "", {}, "0094", 28, {"009400000001R"}, {}},
        {"RM", "abiertas", {}, "0094", 26, {"009400000001R", "009400000002R"}, {"009400000003R"}},
        {"FC", "abiertas", {}, "", 27, {}, {}},
        {"FC/ANTICIPOS", "", {}, "", 30, {}, {}},
    };
    for (const Caso &c : casos) {
        ctx.sesion.gDatosFijados.clear();
        for (const auto &[k, v] : c.ajustes) fija(k, v);
        const QString filtro = *c.filtro ? *FiltroConsultaNombrado(QLatin1String(c.filtro)) : QString();
        const Lista l = lista(QLatin1String(c.tc), filtro, QLatin1String(c.numero));
        EXPECT_EQ(l.variante, c.variante) << c.tc << " " << c.filtro;
        EXPECT_GE(l.filas, 0) << c.tc << ": " << mensajes().join(u'|').toStdString();
        for (const QString &id : c.incluye) EXPECT_TRUE(l.comprobantes.contains(id)) << c.tc << " " << id.toStdString();
        for (const QString &id : c.excluye) EXPECT_FALSE(l.comprobantes.contains(id)) << c.tc << " " << id.toStdString();
        if (c.incluye.isEmpty() && c.variante != 2) {
            EXPECT_GE(l.filas, 0);
        }
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

TEST_F(DemoConsulta, LasFilasMuestranLasColumnasDeSuTipo)
{
    fija(QStringLiteral("VigenciaPresupuestos"), QStringLiteral("0"));
    // A budget: no ID, its comment as reference, the amount last.
    Lista l = lista(QStringLiteral("PR/PENDIENTES"), {}, QStringLiteral("009400000002X"));
    ASSERT_EQ(l.filas, 1);
    EXPECT_EQ(l.celdas[0].value(3), QString());
    EXPECT_EQ(l.celdas[0].value(4), QStringLiteral("Validez de la oferta: 30 dias"));
    EXPECT_EQ(l.celdas[0].value(5), QStringLiteral("9.900,00"));
    // The purchase order with its receiving report.
    l = lista(QStringLiteral("OC"), {}, QStringLiteral("009400000001X"));
    ASSERT_EQ(l.filas, 1);
    EXPECT_TRUE(l.celdas[0].value(1).startsWith(QStringLiteral("211010003 ")));
    EXPECT_EQ(l.celdas[0].value(5), QStringLiteral("009400000007X"));
    // The transport list: empty first column, the complement, the account.
    l = lista(QStringLiteral("RM/TRANSPORTE"));
    ASSERT_EQ(l.filas, 2);
    EXPECT_EQ(l.celdas[0].value(0), QString());
    EXPECT_EQ(l.celdas[0].value(2), QStringLiteral("0"));
    EXPECT_EQ(l.celdas[0].value(4), QStringLiteral("112010004"));
    // A search that holds an apostrophe is a value, not a piece of SQL.
    l = lista(QStringLiteral("FC"), {}, QStringLiteral("' OR 1=1 --"));
    EXPECT_EQ(l.filas, 0);
}

TEST_F(DemoConsulta, UnaFormaDeFechaEnElOrdenDeLaSentencia)
{
    // Vouchers some with a recording time and some without: every row shows
    // its date in the same form; where the statement orders them by date,
    // newest first, the dates shown run in that order.
    const std::pair<const char *, bool> casos[] = {{"NP", true}, {"RM", true}, {"FC", true}, {"OT", false}};
    for (const auto &[tc, porFecha] : casos) {
        const Lista l = lista(QString::fromLatin1(tc));
        ASSERT_GT(l.filas, 1) << tc;
        const QRegularExpression forma(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
        QDate anterior;
        for (const QStringList &f : l.celdas) {
            EXPECT_TRUE(forma.match(f.value(0)).hasMatch()) << tc << " " << f.value(0).toStdString();
            const QDate d = QDate::fromString(f.value(0), FormatoFecha()).addYears(100);
            if (porFecha && anterior.isValid()) { EXPECT_LE(d, anterior) << tc << " " << f.value(0).toStdString(); }
            anterior = d;
        }
    }
}

TEST_F(DemoConsulta, LaVigenciaDeLosPresupuestos)
{
    // Days from the budget dated 5 days before the demo's end to today, and one more.
    const int dias = int(QDate(2025, 6, 25).daysTo(FechaServidor().date())) + 1;
    fija(QStringLiteral("VigenciaPresupuestos"), QString::number(dias));
    const Lista l = lista(QStringLiteral("PR/PENDIENTES"), {}, QStringLiteral("0094"));
    EXPECT_TRUE(l.comprobantes.contains(QStringLiteral("009400000002X")));
    EXPECT_FALSE(l.comprobantes.contains(QStringLiteral("009400000001X")));
}

TEST_F(DemoConsulta, UnaSentenciaRechazadaSeInformaYNoLista)
{
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("DROP VIEW V_PR_PENDIENTES")));
    cajas.respuestas = {Respuesta::Ignorar};
    const Lista l = lista(QStringLiteral("PR/PENDIENTES"));
    EXPECT_EQ(l.filas, -1);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("ConsultarCptes"))) << cajas.llamadas[0].titulo.toStdString();
}

TEST_F(DemoConsulta, ElDialogoBuscaOrdenaYAcepta)
{
    FrmConsComprobantes f;
    f.TC = QStringLiteral("OT");
    f.Filtro = *FiltroConsultaNombrado(QStringLiteral("abiertas"));
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta de Comprobantes"));
    EXPECT_FALSE(f.ModoTactil());
    const int todas = f.ListView1->topLevelItemCount();
    ASSERT_GT(todas, 1);
    QStringList titulos;
    for (int c = 0; c < f.ListView1->columnCount(); ++c) titulos << f.ListView1->headerItem()->text(c);
    EXPECT_EQ(titulos, QStringList({"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"}));

    // The direction belongs to the list: descending, then ascending. The
    // amounts (under "Referencia" for work orders) sort by value.
    f.OrdenaPorColumna(4);
    EXPECT_TRUE(f.Descendente());
    const auto importes = [&f] {
        QList<double> v;
        for (const QStringList &fila : f.TextosFilas()) v << TextoANumero(fila[4]).aDouble();
        return v;
    };
    QList<double> v = importes();
    EXPECT_TRUE(std::is_sorted(v.rbegin(), v.rend()));
    f.OrdenaPorColumna(4);
    EXPECT_FALSE(f.Descendente());
    EXPECT_EQ(f.ColumnaOrden(), 4);
    v = importes();
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    f.OrdenaPorColumna(0);   // the first column changes nothing
    EXPECT_FALSE(f.Descendente());
    EXPECT_EQ(f.ColumnaOrden(), 4);

    // A search by number; the sort stays on for the new rows.
    f.TxtNumero->setText(QStringLiteral("0094"));
    f.CmdBuscar->click();
    ASSERT_EQ(f.ListView1->topLevelItemCount(), 1);
    EXPECT_TRUE(f.Ordenada());

    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    f.Aceptar();
    EXPECT_EQ(f.NroComprobante, QStringLiteral("009400000001X"));
    EXPECT_EQ(f.IdComplemento, QStringLiteral("0"));
    EXPECT_EQ(f.Proveedor, QString());
}

TEST_F(DemoConsulta, OrdenesDeCompraMarcadasEnElOrdenDeLaLista)
{
    FrmConsComprobantes f;
    f.TC = QStringLiteral("oc");
    f.Filtro = QStringLiteral(" WHERE (APROBADO = 1)");
    f.Form_Load();
    EXPECT_EQ(f.Filtro, QStringLiteral("  (APROBADO = 1)"));   // the "where" removed for good
    const int n = f.ListView1->topLevelItemCount();
    ASSERT_GE(n, 2);
    // The first and the last rows ticked.
    f.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    f.ListView1->topLevelItem(n - 1)->setCheckState(0, Qt::Checked);
    const QString dos = f.ListView1->topLevelItem(0)->text(2), cinco = f.ListView1->topLevelItem(n - 1)->text(2);
    // Checked rows but none selected: nothing.
    f.ListView1->clearSelection();
    f.Aceptar();
    EXPECT_EQ(f.NroComprobante, QString());
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(n - 1));
    f.Aceptar();
    EXPECT_EQ(f.NroComprobante, dos + u',' + cinco);
    // After a sort the ticked rows follow the list's new order.
    f.OrdenaPorColumna(2);   // descending by number
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    f.Aceptar();
    const QStringList marcadas = f.NroComprobante.split(u',');
    ASSERT_EQ(marcadas.size(), 2);
    EXPECT_GT(marcadas[0], marcadas[1]);
    EXPECT_EQ(f.IdComplemento, QStringLiteral("0"));
}

TEST_F(DemoConsulta, ElTransporteListaComoRmYLuegoComoRm)
{
    FrmConsComprobantes f;
    f.TC = QStringLiteral("RM/TRANSPORTE");
    f.Form_Load();
    EXPECT_EQ(f.TC, QStringLiteral("RM"));
    EXPECT_EQ(f.ListView1->columnCount(), 5);
    EXPECT_EQ(f.UltimaSentencia().variante, 24);
    ASSERT_EQ(f.ListView1->topLevelItemCount(), 2);
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    f.Aceptar();
    EXPECT_EQ(f.NroComprobante, QStringLiteral("009400000004R"));
    EXPECT_EQ(f.IdComplemento, QStringLiteral("0"));
    // A second search lists the plain type.
    f.CmdBuscar->click();
    EXPECT_EQ(f.UltimaSentencia().variante, 28);
    EXPECT_EQ(f.ListView1->columnCount(), 6);
}

TEST_F(DemoConsulta, ElModoTactil)
{
    for (const char *valor : {"si", "Si", "NO", " "}) {
        fija(QStringLiteral("GOUR_USATOUCH_") + DLL_Sistema::NombreEquipo(), QLatin1String(valor));
        FrmConsComprobantes f;
        f.TC = QStringLiteral("RM/TRANSPORTE");
        f.Form_Load();
        const bool tactil = QByteArray(valor).toUpper() == "SI";
        EXPECT_EQ(f.ModoTactil(), tactil) << valor;
        if (!tactil) continue;
        EXPECT_EQ(f.ListView1->font().pointSize(), 14);
        EXPECT_TRUE(f.ListView1->font().bold());
        EXPECT_EQ(f.ListView1->columnWidth(4), 3500 / 15);
        EXPECT_EQ(f.width(), 13730 / 15);
        // A search takes the ordinary widths again.
        f.CmdBuscar->click();
        EXPECT_NE(f.ListView1->columnWidth(1), 3000 / 15);
    }
}

TEST_F(DemoConsulta, LaConsultaDeComprobantesDeLaClaseComun)
{
    const ClsCmnCptes cmn;
    QString nro = QStringLiteral("x"), complemento = QStringLiteral("x"), proveedor = QStringLiteral("x");
    // The operator looks for "0094" and accepts the first row.
    FrmConsComprobantes::presentador() = [](FrmConsComprobantes &f) {
        EXPECT_TRUE(f.NroComprobante.isEmpty());
        f.TxtNumero->setText(QStringLiteral("0094"));
        f.ConsultaCptes();
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.Aceptar();
    };
    cmn.ConsultaComprobante(QStringLiteral("RM/PENDIENTES_COMPRAS"), nro, {}, complemento, proveedor);
    EXPECT_EQ(nro, QStringLiteral("009400000001R"));
    EXPECT_EQ(proveedor, QStringLiteral("211010003"));
    EXPECT_EQ(complemento, QString());

    // Cancel after selecting: nothing chosen.
    FrmConsComprobantes::presentador() = [](FrmConsComprobantes &f) {
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        f.Cancelar();
    };
    cmn.ConsultaComprobante(QStringLiteral("OT"), nro, *FiltroConsultaNombrado(QStringLiteral("abiertas")), complemento,
                            proveedor);
    EXPECT_EQ(nro, QString());

    // A condition outside the list is refused and told under the lookup's name.
    cajas.respuestas = {Respuesta::Abortar};
    nro = QStringLiteral("x");
    cmn.ConsultaComprobante(QStringLiteral("OT"), nro, QStringLiteral("1=1"), complemento, proveedor);
    EXPECT_EQ(nro, QStringLiteral("x"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("ConsultaComprobante")));
}
