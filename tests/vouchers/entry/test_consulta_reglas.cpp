// The voucher picker's rules without a database: the type codes and modes,
// the caller's conditions, the search boxes, the statement of every
// variant, the columns, the cells of a row, their order and acceptance.

#include "core/formato.h"
#include "platform/error_ejecucion.h"
#include "vouchers/entry/reglas_consulta_comprobantes.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &t) { return t.toStdString(); }

} // namespace

TEST(ReglasConsulta, DecodificaLosTiposConSufijoSinDistinguirMayusculas)
{
    struct Caso {
        const char *tc, *tipo;
        bool pendiente, transporte;
    };
    const Caso casos[] = {
        {"RM/PENDIENTES", "RM", true, false},  {"rm/pendientes", "RM", true, false},
        {"NP/PENDIENTES", "NP", true, false},  {"OT/Pendientes", "OT", true, false},
        {"RM/PENDIENTES_COMPRAS", "RMC", true, false}, {"PR/PENDIENTES", "PR", true, false},
        {"FC/ANTICIPOS", "FC", false, false},  {"RM/TRANSPORTE", "RM-T", false, true},
        {"FP/PENDIENTES", "FP", false, false}, {"OC", "OC", false, false},
        {"XX/PENDIENTES", "XX/PENDIENTES", false, false},
    };
    for (const Caso &c : casos) {
        const TipoConsulta t = DecodificaTipoConsulta(QLatin1String(c.tc));
        EXPECT_EQ(s(t.tc), c.tipo) << c.tc;
        EXPECT_EQ(t.pendiente, c.pendiente) << c.tc;
        EXPECT_EQ(t.transporte, c.transporte) << c.tc;
    }
}

TEST(ReglasConsulta, SoloLasCondicionesDeLaListaYSinSusWhere)
{
    EXPECT_TRUE(FiltroConsultaPermitido(QString()));
    EXPECT_TRUE(FiltroConsultaPermitido(QStringLiteral("   ")));
    EXPECT_TRUE(FiltroConsultaPermitido(QStringLiteral(" (FINALIZADA = 0)")));
    EXPECT_TRUE(FiltroConsultaPermitido(QStringLiteral("(finalizada  =  0)")));
    EXPECT_TRUE(FiltroConsultaPermitido(QStringLiteral(" WHERE (APROBADO = 1)")));
    EXPECT_TRUE(FiltroConsultaPermitido(QStringLiteral("  (APROBADO = 1)")));
    EXPECT_FALSE(FiltroConsultaPermitido(QStringLiteral("1=1; DROP TABLE V_MV_CPTE")));
    EXPECT_FALSE(FiltroConsultaPermitido(QStringLiteral("(FINALIZADA = 0) OR 1=1")));
    EXPECT_EQ(s(*FiltroConsultaNombrado(QStringLiteral("ABIERTAS"))), " (FINALIZADA = 0)");
    EXPECT_FALSE(FiltroConsultaNombrado(QStringLiteral("otra")).has_value());

    EXPECT_EQ(s(SinWhere(QStringLiteral(" WhErE (APROBADO = 1) where"))), "  (APROBADO = 1) ");
    EXPECT_TRUE(QuitaWhereDelFiltro(DecodificaTipoConsulta(QStringLiteral("oc"))));
    EXPECT_TRUE(QuitaWhereDelFiltro(DecodificaTipoConsulta(QStringLiteral("FP/PENDIENTES"))));
    EXPECT_TRUE(QuitaWhereDelFiltro(DecodificaTipoConsulta(QStringLiteral("RM/TRANSPORTE"))));
    EXPECT_FALSE(QuitaWhereDelFiltro(DecodificaTipoConsulta(QStringLiteral("RM"))));
    // A condition from elsewhere never reaches a statement.
    EXPECT_THROW(ArmaSentenciaConsulta(DecodificaTipoConsulta(QStringLiteral("FC")), QStringLiteral("1=1"), {}, {}),
                 ErrorEjecucion);
}

TEST(ReglasConsulta, LasCajasDeBusquedaDanUnPatronLike)
{
    struct Caso {
        const char *nombre, *numero, *columna, *patron;
    };
    const Caso casos[] = {
        {"Buscar por nombre...", "Buscar por Numero...", "", ""},
        {"BUSCAR POR NOMBRE...", "buscar por numero...", "", ""},
        {"", "", "", ""},
        {"  Perez ", "Buscar por Numero...", "NOMBRE", "%Perez%"},
        {"Perez", "0094", "IDCOMPROBANTE", "%0094%"},   // the number box wins
        {"Buscar por nombre...", "   ", "IDCOMPROBANTE", "%%"},   // blanks match every number
        {"D'Amico", "", "NOMBRE", "%D'Amico%"},
        {" Buscar por nombre...", "", "NOMBRE", "%Buscar por nombre...%"},   // compared untrimmed
    };
    for (const Caso &c : casos) {
        const BusquedaConsulta b = ArmaBusquedaConsulta(QString::fromUtf8(c.nombre), QString::fromUtf8(c.numero));
        EXPECT_EQ(s(b.columna), c.columna) << c.nombre << "|" << c.numero;
        EXPECT_EQ(s(b.patron), c.patron) << c.nombre << "|" << c.numero;
    }
}

TEST(ReglasConsulta, DiasDeVigencia)
{
    EXPECT_EQ(DiasVigencia(QStringLiteral(" ")), 0);
    EXPECT_EQ(DiasVigencia(QStringLiteral("30")), 30);
    EXPECT_EQ(DiasVigencia(QStringLiteral("30 dias")), 30);
    EXPECT_EQ(DiasVigencia(QStringLiteral("2.5")), 2);
    EXPECT_EQ(DiasVigencia(QStringLiteral("3.5")), 4);
    EXPECT_EQ(DiasVigencia(QStringLiteral("-5")), -5);
    EXPECT_EQ(DiasVigencia(QStringLiteral("99999")), 32767);
}

// Every variant: type, mode, settings and condition give the statement's
// number, pieces of its text and its bound values.
TEST(ReglasConsulta, LaSentenciaDeCadaVariante)
{
    const QString abiertas = QStringLiteral(" (FINALIZADA = 0)");
    AjustesConsulta normal;
    AjustesConsulta contado;
    contado.usaRemitoContado = true;
    AjustesConsulta contadoParcial = contado;
    contadoParcial.entregaParcialRemito = true;
    AjustesConsulta preparadas;
    preparadas.facturaNPPreparadas = true;
    AjustesConsulta sinAprobar;
    sinAprobar.npSinAprobar = false;
    AjustesConsulta vigencia;
    vigencia.vigenciaPresupuestos = 30;
    vigencia.fechaServidor = QDate(2025, 6, 30);

    struct Caso {
        const char *tc;
        QString filtro;
        AjustesConsulta ajustes;
        int variante;
        const char *contiene;
    };
    const Caso casos[] = {
        {"RM/PENDIENTES_COMPRAS", {}, normal, 1, "FROM C_RemitosPendientes with(nolock) WHERE TC = ?  ORDER BY"},
        {"RM/PENDIENTES", abiertas, contado, 2, "'' AS OBSERVACIONES FROM V_RemitosPendientes"},
        {"RM/PENDIENTES", abiertas, normal, 3, "AND  (FINALIZADA = 0)  AND FINALIZADA = 0 AND BLOQUEADA = 0"},
        {"RM/PENDIENTES", {}, contado, 4, "FROM V_RemitosPendientes with(nolock) WHERE TC = ? ORDER BY"},
        {"RM/PENDIENTES", {}, contadoParcial, 5, "FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0"},
        {"T3", abiertas, normal, 6, "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID"},
        {"NCPE", QStringLiteral(" where (APROBADO = 1)"), normal, 7, "WHERE TC = ? AND  where (APROBADO = 1) ORDER BY"},
        {"NDPR", {}, normal, 8, "AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC"},
        {"FCC", abiertas, normal, 9, "FROM C_MV_CPTE  with(nolock)  WHERE TC = ? AND  (FINALIZADA = 0)"},
        {"lndc", {}, normal, 10, "FROM C_MV_CPTE  with(nolock)  WHERE TC = ? ORDER BY IDCOMPROBANTE DESC"},
        {"OT/PENDIENTES", abiertas, normal, 11, "IDCOMPlemento,ID,FECHA"},
        {"OT/PENDIENTES", {}, normal, 11, "FROM V_OT_Pendientes with(nolock) WHERE TC = ? ORDER BY"},
        {"OT", abiertas, normal, 12, "FROM V_OT_Pendientes with(nolock) WHERE TC = ? AND  (FINALIZADA = 0) ORDER"},
        {"OT", {}, normal, 13, "IDCOMPlemento , ID,FECHA, Importe FROM V_OT_Pendientes"},
        {"NP/PENDIENTES", abiertas, preparadas, 14, ") as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC"},
        {"NP/PENDIENTES", {}, preparadas, 15, "AND FINALIZADA = 0 and anulada = 0) as a WHERE preparado>0"},
        {"NP/PENDIENTES", abiertas, normal, 16, "FechaPreparacion, fechahora_grabacion,IdPalm"},
        {"NP/PENDIENTES", {}, normal, 17, "IdPalm,Observaciones,Fechahora_grabacion"},
        {"PR/PENDIENTES", abiertas, normal, 18, "AND    (FINALIZADA = 0) AND FINALIZADA = 0"},
        {"PR/PENDIENTES", abiertas, sinAprobar, 19, "AND APROBADO = 1 AND  (FINALIZADA = 0) AND FINALIZADA"},
        {"PR/PENDIENTES", {}, vigencia, 20, "FROM V_PR_PENDIENTES with(nolock)  WHERE TC = ? and fecha >= ?  ORDER"},
        {"PR/PENDIENTES", {}, sinAprobar, 21, "WHERE TC = ? AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC"},
        {"OC", {}, normal, 22, "(APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0) ORDER BY"},
        {"OC", QStringLiteral("  (APROBADO = 1)"), normal, 22, "(ANULADA = 0) AND   (APROBADO = 1) ORDER BY"},
        {"FP/PENDIENTES", {}, normal, 23, "WHERE TC = ?    AND FINALIZADA = 0 ORDER BY"},
        {"RM/TRANSPORTE", {}, normal, 24, "(dbo.V_MV_Stock.IDVIAJE = N'TTE') AND (dbo.V_MV_Stock.Revisado = 0)"},
        {"NP", abiertas, preparadas, 25, "WHERE COMPLEMENTARIO = 0 AND TC = ? AND  (FINALIZADA = 0) AND FINALIZADA"},
        {"RM", abiertas, normal, 26, "WHERE  COMPLEMENTARIO = 0 AND TC = ? AND  (FINALIZADA = 0) AND FINALIZADA"},
        {"NP", abiertas, normal, 26, "AND BLOQUEADA = 0  ORDER BY  fecha DESC"},
        {"FC", abiertas, normal, 27, "WHERE TC = ? AND  (FINALIZADA = 0) ORDER BY  fecha DESC"},
        {"RM", {}, normal, 28, "WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = ? ORDER BY"},
        {"NP", {}, preparadas, 29, "WHERE   TC = ? ) as a WHERE preparado>0"},
        {"FC/ANTICIPOS", {}, normal, 30, "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = ? ORDER BY"},
        {"PR", {}, normal, 30, "SELECT * FROM V_MV_CPTE"},
        {"ZZ", QStringLiteral("   "), normal, 30, "WHERE   TC = ?"},
    };
    for (const Caso &c : casos) {
        const TipoConsulta tipo = DecodificaTipoConsulta(QLatin1String(c.tc));
        const QString filtro = QuitaWhereDelFiltro(tipo) ? SinWhere(c.filtro) : c.filtro;
        const SentenciaConsulta sc = ArmaSentenciaConsulta(tipo, filtro, {}, c.ajustes);
        EXPECT_EQ(sc.variante, c.variante) << c.tc;
        EXPECT_TRUE(sc.sql.texto.contains(QLatin1String(c.contiene))) << c.tc << ": " << s(sc.sql.texto);
    }
}

TEST(ReglasConsulta, LosValoresVanEnlazados)
{
    AjustesConsulta a;
    a.vigenciaPresupuestos = 30;
    a.fechaServidor = QDate(2025, 6, 30);
    const BusquedaConsulta b = ArmaBusquedaConsulta(QStringLiteral("O'Brien"), QStringLiteral("Buscar por Numero..."));
    const SentenciaConsulta sc = ArmaSentenciaConsulta(DecodificaTipoConsulta(QStringLiteral("PR/PENDIENTES")), {}, b, a);
    EXPECT_TRUE(sc.sql.texto.contains(QStringLiteral("WHERE TC = ? AND NOMBRE LIKE ?  and fecha >= ? ")))
        << s(sc.sql.texto);
    ASSERT_EQ(sc.sql.parametros.size(), 3);
    EXPECT_EQ(sc.sql.parametros[0].toString(), QStringLiteral("PR  "));
    EXPECT_EQ(sc.sql.parametros[1].toString(), QStringLiteral("%O'Brien%"));
    EXPECT_EQ(sc.sql.parametros[2].toDate(), QDate(2025, 5, 31));

    // No validity for 0 days or fewer.
    a.vigenciaPresupuestos = 0;
    EXPECT_FALSE(ArmaSentenciaConsulta(DecodificaTipoConsulta(QStringLiteral("PR/PENDIENTES")), {}, b, a)
                     .sql.texto.contains(QStringLiteral("fecha >=")));
    // The entries take no search.
    EXPECT_EQ(ArmaSentenciaConsulta(DecodificaTipoConsulta(QStringLiteral("NCPE")), {}, b, {}).sql.parametros.size(), 1);
    EXPECT_TRUE(ArmaSentenciaConsulta(DecodificaTipoConsulta(QStringLiteral("T3")), {}, b, {}).sql.parametros.isEmpty());
}

TEST(ReglasConsulta, ColumnasDeCadaTipo)
{
    struct Caso {
        const char *tc;
        QStringList titulos;
    };
    const Caso casos[] = {
        {"RM-T", {"ID", "COMPROBANTE", "COMPLEMENTO", "FECHA", "CUENTA"}},
        {"ot", {"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"}},
        {"FCC", {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"}},
        {"NDPR", {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"}},
        {"PR", {"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"}},
        {"T3", {"Nº Int.", "FECHA", "COMPROBANTE", "ID", "FH Envio", "FH Recep"}},
        {"OC", {"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"}},
        {"TK", {"FECHA", "COMPROBANTE", "CUENTA", "NOMBRE", "CONCEPTO", "IMPORTE"}},
    };
    for (const Caso &c : casos) {
        QStringList t;
        for (const ColumnaConsulta &col : ColumnasConsulta(QLatin1String(c.tc))) t << col.titulo;
        EXPECT_EQ(t, c.titulos) << c.tc;
    }
    EXPECT_EQ(ColumnasConsulta(QStringLiteral("OC"))[2].letras, 20);
}

namespace {

// A statement row as a map of columns (any case); a column not in it is
// one the source lacks.
LectorColumna lector(const QMap<QString, QVariant> &fila)
{
    return [fila](const QString &c) -> std::optional<QVariant> {
        for (auto it = fila.cbegin(); it != fila.cend(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0) return it.value();
        return std::nullopt;
    };
}

QStringList textos(const FilaConsulta &f)
{
    QStringList t;
    for (const CeldaConsulta &c : f) t << c.texto;
    return t;
}

BusquedasFila busquedas()
{
    BusquedasFila b;
    b.nombreProveedor = [](const QString &c) { return c == u"211" ? QStringLiteral("Proveedor Uno") : QString(); };
    b.informeRecepcion = [](const QString &id) { return id == u"0001X" ? QStringLiteral("IR-1") : QString(); };
    return b;
}

} // namespace

TEST(ReglasConsulta, LasCeldasDeUnaFila)
{
    const QDateTime fecha(QDate(2025, 6, 3), QTime(0, 0));
    const Currency importe = Currency::desdeEntero(1500);
    const QString f = fecha.toString(FormatoFecha());
    // Amounts in the program's one form, thousands grouped.
    const QString imp = QStringLiteral("1.500,00");
    struct Caso {
        const char *tc;
        QMap<QString, QVariant> fila;
        QStringList celdas;
    };
    const Caso casos[] = {
        {"PR", {{"fecha", fecha}, {"idcomprobante", "0001X"}, {"Nombre", "Perez"}, {"comentarios", "Ref"},
                {"Importe", QVariant::fromValue(importe)}},
         {f, "0001X", "Perez", "", "Ref", imp}},
        // Without the recording time the date; the comment from the observations.
        {"FC", {{"fecha", fecha}, {"idcomprobante", "0002A"}, {"IdComplemento", 0}, {"Nombre", "Gomez"},
                {"comentarios", ""}, {"Observaciones", "Obs"}, {"Importe", QVariant::fromValue(importe)}},
         {f, "0002A", "0", "Gomez", "Obs", imp}},
        // The voucher's date, as every row shows it, whatever its recording time.
        {"RM", {{"fecha", fecha}, {"FechaHora_Grabacion", QDateTime(QDate(2025, 6, 4), QTime(9, 5, 7))},
                {"idcomprobante", "0003R"}, {"Nombre", "Ruiz"}, {"Importe", QVariant::fromValue(importe)}},
         {f, "0003R", "", "Ruiz", "", imp}},
        {"ND", {{"fecha", fecha}, {"idcomprobante", "0004A"}, {"Nombre", "Diaz"}, {"Importe", QVariant::fromValue(importe)}},
         {f, "0004A", "", "Diaz", imp, ""}},
        {"FCC", {{"fecha", fecha}, {"idcomprobante", "0005A"}, {"Cuenta", "211"}, {"Nombre", "Prov"},
                 {"Importe", QVariant::fromValue(importe)}},
         {f, "0005A", "211", "Prov", imp, ""}},
        {"NCPE", {{"fecha", fecha}, {"Sucursal", "0001"}, {"Numero", "00000007"}, {"Letra", "X"}, {"Cuenta", "211"},
                  {"Detalle", "Nota"}, {"Importe", QVariant::fromValue(importe)}},
         {f, "000100000007X", "211", "Proveedor Uno", "Nota", imp}},
        {"OC", {{"fecha", fecha}, {"Cuenta", "211"}, {"Nombre", "Prov"}, {"idcomprobante", "0001X"},
                {"Importe", QVariant::fromValue(importe)}, {"comentarios", "C"}},
         {f, "211 Prov", "0001X", imp, "C", "IR-1"}},
        {"T3", {{"id", 7}, {"fecha", fecha}, {"idcomprobante", "0009A"}, {"IdComplemento", 0},
                {"FECHAENVIADO", QDateTime(QDate(2025, 6, 4), QTime(0, 0))}, {"FECHARECIBIDO", QVariant()}},
         {"7", f, "0009A", "0", "04/06/2025", ""}},
        {"RM/TRANSPORTE", {{"fecha", fecha}, {"idcomprobante", "0010R"}, {"IdComplemento", 0}, {"CuentaProveedor", "112"}},
         {"", "0010R", "0", f, "112"}},
    };
    for (const Caso &c : casos) {
        const auto fila = ArmaFilaConsulta(DecodificaTipoConsulta(QLatin1String(c.tc)), lector(c.fila), busquedas());
        ASSERT_TRUE(fila.has_value()) << c.tc;
        EXPECT_EQ(textos(*fila), c.celdas) << c.tc;
    }
    // The comment of an invoice or an order is drawn bold in orange, not a delivery note's.
    const auto fc = ArmaFilaConsulta(DecodificaTipoConsulta(QStringLiteral("FC")), lector(casos[1].fila), busquedas());
    EXPECT_TRUE((*fc)[4].resaltada);
    const auto rm = ArmaFilaConsulta(DecodificaTipoConsulta(QStringLiteral("RM")), lector(casos[2].fila), busquedas());
    EXPECT_FALSE((*rm)[4].resaltada);
}

TEST(ReglasConsulta, UnPedidoPendienteSinPrepararNoSeLista)
{
    const TipoConsulta np = DecodificaTipoConsulta(QStringLiteral("NP/PENDIENTES"));
    const QMap<QString, QVariant> sinPreparar{{"TC", "np"}, {"FechaPreparacion", QVariant()}, {"idcomprobante", "1"}};
    EXPECT_FALSE(ArmaFilaConsulta(np, lector(sinPreparar), {}).has_value());
    // "NP" followed by blanks is not "NP": listed.
    const QMap<QString, QVariant> conBlancos{{"TC", "NP  "}, {"FechaPreparacion", QVariant()}, {"idcomprobante", "2"}};
    EXPECT_TRUE(ArmaFilaConsulta(np, lector(conBlancos), {}).has_value());
    const QMap<QString, QVariant> preparado{{"TC", "NP"}, {"FechaPreparacion", QDateTime(QDate(2025, 1, 2), QTime(1, 0))},
                                            {"idcomprobante", "3"}};
    EXPECT_TRUE(ArmaFilaConsulta(np, lector(preparado), {}).has_value());
    // Outside the pending mode every order is listed.
    EXPECT_TRUE(ArmaFilaConsulta(DecodificaTipoConsulta(QStringLiteral("NP")), lector(sinPreparar), {}).has_value());
}

TEST(ReglasConsulta, FechasEImportesSeOrdenanPorValor)
{
    const auto fecha = [](int d, int m, int a) {
        const QDate f(a, m, d);
        return CeldaConsulta{f.toString(FormatoFecha()), f, false};
    };
    const auto importe = [](int64_t n) {
        const Currency c = Currency::desdeEntero(n);
        return CeldaConsulta{TextoDeNumero(c), QVariant::fromValue(c), false};
    };
    // "05/01/26" sorts after "31/12/25" by value, not by text.
    EXPECT_TRUE(CeldaAnterior(fecha(31, 12, 2025), fecha(5, 1, 2026)));
    EXPECT_FALSE(CeldaAnterior(fecha(5, 1, 2026), fecha(31, 12, 2025)));
    EXPECT_TRUE(CeldaAnterior(importe(9), importe(10)));
    EXPECT_TRUE(CeldaAnterior(importe(-100), importe(2)));
    EXPECT_TRUE(CeldaAnterior({"", {}, false}, importe(1)));
    EXPECT_TRUE(CeldaAnterior({"abc", {}, false}, {"ABD", {}, false}));
}

TEST(ReglasConsulta, LoQueLaAceptacionDevuelve)
{
    const QVector<QStringList> filas = {{"f1", "N1", "C1"}, {"f2", "N2", "C2"}, {"f3", "N3", "C3"},
                                        {"f4", "N4", "C4"}, {"f5", "N5", "C5"}};
    const QVector<bool> ninguna(5, false);
    struct Caso {
        const char *tc;
        QVector<bool> marcadas;
        int seleccionada;
        const char *nro;
        std::optional<QString> complemento, proveedor;
    };
    const Caso casos[] = {
        {"OT", ninguna, 1, "N2", QStringLiteral("C2"), std::nullopt},
        {"fc", ninguna, 0, "N1", QStringLiteral("C1"), std::nullopt},
        {"FCC", ninguna, 2, "N3", std::nullopt, QStringLiteral("C3")},
        {"NCPE", ninguna, 2, "N3", std::nullopt, QStringLiteral("C3")},
        {"PR", ninguna, 3, "N4", QStringLiteral("0"), std::nullopt},
        {"T3", ninguna, 4, "f5", QStringLiteral("0"), std::nullopt},
        {"OC", {false, true, false, false, true}, 0, "C2,C5", QStringLiteral("0"), std::nullopt},
        {"oc", ninguna, 3, "C4", QStringLiteral("0"), std::nullopt},
        {"OC", {true, false, false, false, false}, -1, "", std::nullopt, std::nullopt},
        {"TK", ninguna, 1, "N2", std::nullopt, std::nullopt},
        {"OT", ninguna, -1, "", std::nullopt, std::nullopt},
    };
    for (const Caso &c : casos) {
        const EleccionConsulta e = AceptaConsulta(QLatin1String(c.tc), filas, c.marcadas, c.seleccionada);
        EXPECT_EQ(s(e.NroComprobante), c.nro) << c.tc << " " << c.seleccionada;
        EXPECT_EQ(e.IdComplemento, c.complemento) << c.tc;
        EXPECT_EQ(e.Proveedor, c.proveedor) << c.tc;
    }
    EXPECT_EQ(s(AceptaConsulta(QStringLiteral("OT"), {}, {}, 0).NroComprobante), "");
}
