// The common WHERE condition of the planilla statements, the period
// condition of the monthly crosstab, and the field/value links they lead to.

#include "pages/enlaces.h"
#include "platform/formula_seleccion.h"
#include "reportkeys/condicion_planilla.h"
#include "reportkeys/estado_planilla.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

#include <type_traits>

// The planilla's condition and the selection formula's condition are two
// types: a program that links both must not see one name defined twice.
static_assert(!std::is_same_v<CondicionPlanilla, CondicionSQL>);

namespace {

// One call of ArmaWH and what it must return: the condition with a "?" for each value, and the
// values in the order of those signs.
struct CasoWhere {
    const char *nombre;
    QString cual;
    bool esProce;
    PanelParametros panel;
    QString texto;
    QVariantList valores;
};

// The panel's unit text: a 30-character name, 100 blanks, then the code. Only the code may reach
// the condition, so Unidad("2") is expected as "   2".
QString Unidad(const QString &codigo) { return QString(30, u'x') + QString(100, u' ') + codigo; }

}  // namespace

TEST(ArmaWH, TablaDeCasos)
{
    const QString d1 = QStringLiteral("2024-03-01 00:00:00"), d2 = QStringLiteral("2024-03-31 00:00:00");
    // The panel is filled by position: from, to, sellers, whether the sellers are shown, account,
    // unit and article. Seller codes are bound at four characters, numbers with blanks before and
    // letters with blanks after: "1,AB" gives "   1" and "AB  ". A final comma adds an empty code,
    // bound as four blanks.
    const QList<CasoWhere> casos{
        {"nada", "CCDET", false, {}, "", {}},
        {"clave sin fechas", "CTACTEx", false, {"01/03/2024", "31/03/2024"}, "", {}},
        {"ambas fechas", "ccdet", false, {"01/03/2024", "31/03/2024"}, " (Fecha >= ? and Fecha <=?) ", {d1, d2}},
        {"solo hasta", "CCRES", false, {"", "31/03/2024"}, "Fecha<=?", {d2}},
        {"solo desde", "CCRES", false, {"01/03/2024", ""}, "Fecha>=?", {d1}},
        {"un vendedor solo", "CTACTEx", false, {{}, {}, "1"}, "   (IdVendedor=?) ", {"   1"}},
        {"vendedores tras fechas", "CCDET", false, {"01/03/2024", "31/03/2024", "1,2"},
         " (Fecha >= ? and Fecha <=?)  AND (IdVendedor=? or IdVendedor=?) ", {d1, d2, "   1", "   2"}},
        {"vendedores solos", "CTACTEx", false, {{}, {}, "1,AB"}, " (IdVendedor=? or IdVendedor=?) ", {"   1", "AB  "}},
        {"vendedor con coma final", "CTACTEx", false, {{}, {}, "1,"}, " (IdVendedor=? or IdVendedor=?) ",
         {"   1", "    "}},
        {"vendedor en blanco", "CTACTEx", false, {{}, {}, "   "}, "", {}},
        {"vendedor oculto", "CTACTEx", false, {{}, {}, "1", false}, "", {}},
        {"cuenta", "CTACTEx", false, {{}, {}, {}, true, " 112010001 "}, "(Cuenta= ?)", {"112010001"}},
        {"cuenta en procedimiento", "CTACTEVDOR", true, {{}, {}, {}, true, "O'Brien"}, "(Cuenta= ?)", {"O'Brien"}},
        {"cuenta y unidad en CCDET", "CCDET", false, {"", "31/03/2024", {}, true, "C1", Unidad("2")},
         "Fecha<=? and (Cuenta= ?) and (UNEGOCIO= ?)", {d2, "C1", "   2"}},
        {"unidad solo en sus claves", "CCRES", false, {{}, {}, {}, true, {}, Unidad("2")}, "", {}},
        {"artículo", "ART_DETALLE_LIBROIVA_PROFO_COMPLETO", false, {{}, {}, {}, true, {}, {}, "A1"},
         "(articulo= ?)", {QStringLiteral("A1").leftJustified(25)}},
        {"artículo solo en su clave", "CCDET", false, {{}, {}, {}, true, {}, {}, "A1"}, "", {}},
        {"texto que no es fecha", "CCDET", false, {"x' OR 1=1 --", ""}, "Fecha>=?", {"x' OR 1=1 --"}},
    };
    for (const CasoWhere &c : casos) {
        EstadoPlanilla e;
        // An old account is put in first, so the cases without one prove that it is overwritten
        // and not just left empty.
        e.Cli = QStringLiteral("anterior");
        const CondicionPlanilla r = ArmaWH(c.cual, c.esProce, c.panel, e);
        EXPECT_EQ(r.texto, c.texto) << c.nombre;
        EXPECT_EQ(r.valores, c.valores) << c.nombre;
        // One sign too many or too few would shift each value after it to another column.
        EXPECT_EQ(r.texto.count(u'?'), r.valores.size()) << c.nombre;
        // No value is written into the text, not even "O'Brien" or the text that is no date; they
        // appear only among the bound values.
        EXPECT_FALSE(r.texto.contains(u'\'')) << c.nombre;
        EXPECT_EQ(e.Comilla, c.esProce ? QStringLiteral("''") : QStringLiteral("'")) << c.nombre;
        EXPECT_EQ(e.Cli, c.panel.cuenta.trimmed()) << c.nombre;
    }
}

TEST(ArmaWH, LosValoresLleganLigadosALaBase)
{
    // Of the five rows, 1 April is out of the range and 'Otra' is another account. The two left
    // include the one of 31 March, as the upper end counts.
    BasePrueba b(QStringLiteral(
        "CREATE TABLE T (Fecha DATETIME, IdVendedor VARCHAR(4) COLLATE SERVIDOR, Cuenta VARCHAR(15) COLLATE SERVIDOR);"
        "INSERT INTO T VALUES ('2024-03-01 00:00:00', '   1', 'O''Brien');"
        "INSERT INTO T VALUES ('2024-03-31 00:00:00', '   2', 'O''Brien');"
        "INSERT INTO T VALUES ('2024-04-01 00:00:00', '   1', 'O''Brien');"
        "INSERT INTO T VALUES ('2024-03-15 00:00:00', '   1', 'Otra')"));
    EstadoPlanilla e;
    // The account is typed in lower case and still has to match 'O''Brien', which rests on the
    // collation SERVIDOR of the column.
    const CondicionPlanilla c = ArmaWH(QStringLiteral("CCDET"), false,
                                  {"01/03/2024", "31/03/2024", "1,2", true, "o'brien"}, e);
    Recordset rs;
    ASSERT_TRUE(b.base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM T WHERE ") + c.texto, rs,
                                       Cursor::SoloAdelante, Bloqueo::SoloLectura, c.valores));
    EXPECT_EQ(rs.valor(0).toInt(), 2);
}

TEST(ObtenerPeriodo, TablaDeCasos)
{
    struct Caso {
        QString fhd, fhh, texto;
        QVariantList valores;
        QString mesDesde, mesHasta;
    };
    // The month is cut by position, characters 4 and 5 of dd/mm/yyyy, without checking the date:
    // "1/3/2021" has "/2" there, which gives "2021//2".
    const QList<Caso> casos{
        {"15/03/2021", "20/05/2021", " periodo_fecha >=? and periodo_fecha <=?", {"2021/03", "2021/05"}, "2021/03",
         "2021/05"},
        {"15/03/2021", "", " periodo_fecha >=?", {"2021/03"}, "2021/03", ""},
        {"", "20/05/2021", " periodo_fecha <=?", {"2021/05"}, "", "2021/05"},
        {"", "", "", {}, "", ""},
        {"1/3/2021", "", " periodo_fecha >=?", {"2021//2"}, "2021//2", ""},
    };
    for (const Caso &c : casos) {
        // Copies, because ObtenerPeriodo rewrites both arguments as year/month; an empty one stays
        // empty.
        QString fhd = c.fhd, fhh = c.fhh;
        const CondicionPlanilla r = ObtenerPeriodo(fhd, fhh);
        EXPECT_EQ(r.texto, c.texto) << c.fhd.toStdString();
        EXPECT_EQ(r.valores, c.valores) << c.fhd.toStdString();
        EXPECT_EQ(fhd, c.mesDesde);
        EXPECT_EQ(fhh, c.mesHasta);
    }
}

TEST(EnlacePlanilla, IdaYVueltaConBlancosBarrasComillasYMarcas)
{
    // Holds the signs that have a meaning in a link or a page, among them 254, which opens the
    // link itself: inside a value it must come back as plain text.
    const QString raro = QStringLiteral(" a/b 'c' \"d\" ") + QChar(252) + QChar(253) + QChar(254) + QChar(255) + u'x';
    const QList<ParCampoValor> pares{
        {QStringLiteral("Anio"), QStringLiteral("2023")},
        {QStringLiteral("nombre"), raro},
        {QStringLiteral("vacio"), QString()},
        {QStringLiteral("Fecha"), QStringLiteral("01/02/2024")},
    };
    const QString link = LinkCampoValor(pares);
    EXPECT_TRUE(link.startsWith(QChar(254)));
    // The writer puts the link after HREF= without quotes, so a blank would end it there, and a
    // "/" would be taken as a folder when the link is resolved.
    EXPECT_FALSE(link.contains(u' '));
    EXPECT_FALSE(link.contains(u'/'));
    EXPECT_FALSE(link.contains(u'"'));
    // As the browser reports it, resolved against the page's folder.
    const ComandoEnlace leido = LeeEnlace(QUrl::fromLocalFile(QStringLiteral("/tmp/pag/") + link));
    ASSERT_EQ(leido.tipo, ComandoEnlace::CampoValor);
    EXPECT_EQ(leido.pares, pares);
    // The field's name is found whatever its case: "anio" finds "Anio".
    EXPECT_EQ(ValorCampoEnlace(leido.pares, QStringLiteral("anio")), QStringLiteral("2023"));
    EXPECT_EQ(ValorCampoEnlace(leido.pares, QStringLiteral("vacio")), QString());
    // A missing field reads the same as an empty one, so a caller cannot tell them apart by the
    // value.
    EXPECT_EQ(ValorCampoEnlace(leido.pares, QStringLiteral("ausente")), QString());
    EXPECT_EQ(ValorCampoEnlace(leido.pares, QStringLiteral("Fecha")), QStringLiteral("01/02/2024"));
}
