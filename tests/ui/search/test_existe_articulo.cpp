// Article lookup without the database: prefixes, scale labels and the
// statements of the attempts.

#include "ui/search/existe_articulo.h"

#include <gtest/gtest.h>

namespace {
// Blanks go after the text here and before it in d25, up to 25 characters: "01234" gets 20 blanks
// on its right or on its left. Neither cuts a longer text, because Qt truncates only when asked
// to.
QString a25(const char *c) { return QString::fromLatin1(c).leftJustified(25); }
QString d25(const char *c) { return QString::fromLatin1(c).rightJustified(25); }
} // namespace

// The quantity comes off first and the lot after it: "2*15A1234" gives quantity 2, lot 15 and code
// 1234. A lot needs the flag on, an A in either case and digits behind it, so "15A12B" stays
// whole. With the programs "v_deskora" and "V_DESKORA2" the code stays as typed.
TEST(ExisteArticulo, PrefijosDeCantidadYLote)
{
    struct Caso {
        const char *codigo;
        bool lote;
        const char *programa;
        const char *codigoFinal;
        double cantidad;
        const char *loteFinal;
        // An applied quantity clears candidato, while a lot alone does not. "0*ABC123" hands back
        // quantity 0 but keeps its text and stays a candidate.
        bool candidato, exacto;
    } casos[] = {
        {"3*ABC123", false, "V_TESKA", "ABC123", 3, "-", false, true},
        {"2,5 * ABC123", false, "V_TESKA", "ABC123", 2.5, "-", false, true},
        {"0*ABC123", false, "V_TESKA", "0*ABC123", 0, "-", true, true},
        {"3*ABC123", false, "v_deskora", "3*ABC123", 7, "-", true, true},
        {"ABC", false, "V_TESKA", "ABC", 7, "-", true, false},
        {"15A1234", true, "V_TESKA", "1234", 7, "15", true, true},
        {"15a1234", true, "V_TESKA", "1234", 7, "15", true, true},
        {"A1234", true, "V_TESKA", "1234", 7, "", true, true},
        {"15A12B", true, "V_TESKA", "15A12B", 7, "-", true, true},
        {"15A1234", false, "V_TESKA", "15A1234", 7, "-", true, true},
        {"15A1234", true, "V_DESKORA2", "15A1234", 7, "-", true, true},
        {"2*15A1234", true, "V_TESKA", "1234", 2, "15", false, true},
    };
    for (const Caso &c : casos) {
        EntornoArticulo e;
        e.programa = QString::fromLatin1(c.programa);
        e.gAsignaLoteIngOP = c.lote;
        // A dash at the end means that no lot was written. "A1234" has nothing before its A and
        // ends with an empty lot, which is a different result.
        QString codigo = QString::fromLatin1(c.codigo), lote = QStringLiteral("-");
        bool exacto = true, candidato = true;
        // No prefix in the table carries a 7, so a final 7 shows that the quantity was left alone.
        double cantidad = 7;
        AplicaPrefijosArticulo(codigo, exacto, cantidad, lote, candidato, e);
        EXPECT_EQ(codigo.toStdString(), c.codigoFinal) << c.codigo;
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad) << c.codigo;
        EXPECT_EQ(lote.toStdString(), c.loteFinal) << c.codigo;
        EXPECT_EQ(candidato, c.candidato) << c.codigo;
        EXPECT_EQ(exacto, c.exacto) << c.codigo;
    }
}

// With mask 2CCCCCTTTTTT0 and factor 100, 2012340012507 splits into 2, 01234, 001250 and 7:
// article 01234, amount 1250 / 100 = 12.5, quantity 1. P digits give thousandths, 001500 being
// 1.5, and Q digits are divided by the factor, 00030 / 10 = 3.
TEST(ExisteArticulo, EtiquetasDeBalanza)
{
    struct Caso {
        const char *mascara;
        int factor;
        const char *codigo;
        // A text can count as a label without any mask letters to split it, as with "" or "ZZZ".
        // Its quantity and amount then stay as they were.
        bool balanza;
        const char *codigoFinal;
        // A leading minus gives -1, leaves the code and carries over to the values read through a
        // mask. In "-001230015009" it stands where the first digit would be, so the article is
        // still 00123.
        int signo;
        double cantidad;
        double importe;
    } casos[] = {
        {"2CCCCCTTTTTT0", 100, "2012340012507", true, "01234", 1, 1, 12.5},
        {"2CCCCCTTTTTT0", 100, "-2012340012507", true, "01234", -1, -1, -12.5},
        {"0CCCCCPPPPPP", 1, "0001230015009", true, "00123", 1, 1.5, 0},
        {"0CCCCCPPPPPP", 1, "-001230015009", true, "00123", -1, -1.5, 0},
        {"CCCCCTTTTTT", 10, "123451234567", true, "12345", 1, 1, 12345.6},
        {"CCCCCTTTTTT", 10, "2123451234567", true, "12345", 1, 1, 2345.6},
        {"CCCCCCQQQQQ", 10, "2123456000307", true, "123456", 1, 3, 0},
        {"7CCCPPPPPP", 1, "7012300012509", true, "123", 1, 1.25, 0},
        {"", 1, "-012345678901", true, "012345678901", -1, 9, 0},
        {"", 1, "-2123456789012", true, "2123456789012", -1, 9, 0},
        {"ZZZ", 1, "2012340012507", true, "2012340012507", 1, 9, 0},
        {"2CCCCCTTTTTT0", 100, "7791234567890", false, "7791234567890", 1, 9, 0},
        {"", 1, "ABCDEFGHIJKL", true, "ABCDEFGHIJKL", 1, 9, 0},
        {"", 1, "ABCDEF.HIJKL", false, "ABCDEF.HIJKL", 1, 9, 0},
        {"", 1, "ABC-DEFGHIJK", false, "ABC-DEFGHIJK", 1, 9, 0},
        {"", 1, "BUS-BARRA", false, "BUS-BARRA", 1, 9, 0},
        {"", 1, "1234567890123", false, "1234567890123", 1, 9, 0},
    };
    for (const Caso &c : casos) {
        QString codigo = QString::fromLatin1(c.codigo);
        bool candidato = true;
        // None of the labels encodes a 9, so it marks a quantity that was not touched.
        double cantidad = 9;
        Currency importe;
        const LecturaBalanza l = LeeCodigoBalanza(codigo, candidato, cantidad, importe, QString::fromLatin1(c.mascara), c.factor);
        EXPECT_EQ(l.esBalanza, c.balanza) << c.codigo;
        // A text that is no label also loses its candidate mark, so both flags must agree.
        EXPECT_EQ(candidato, c.balanza) << c.codigo;
        EXPECT_EQ(codigo.toStdString(), c.codigoFinal) << c.mascara << " " << c.codigo;
        EXPECT_EQ(l.signo, c.signo) << c.codigo;
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad) << c.mascara << " " << c.codigo;
        EXPECT_EQ(importe, Currency::desdeDouble(c.importe)) << c.mascara << " " << c.codigo;
    }
    // The text is a count of decimals, so 2 gives 100. Empty text and "7" fall back to 1, which
    // changes nothing when used as a divisor.
    EXPECT_EQ(FactorDecimal(QStringLiteral("2")), 100);
    EXPECT_EQ(FactorDecimal(QString()), 1);
    EXPECT_EQ(FactorDecimal(QStringLiteral("7")), 1);
    double q = 1.5;
    // Unit "   1" against "2" turns 1.5 into 1500, a factor of 1000. Unit "   2" leaves 1.5 alone,
    // whatever its leading blanks.
    CorrigeUnidadBalanza(q, QStringLiteral("   1"), QStringLiteral("2"), QStringLiteral("0CCCCCPPPPPP"), 1);
    EXPECT_DOUBLE_EQ(q, 1500);
    q = 1.5;
    CorrigeUnidadBalanza(q, QStringLiteral("   2"), QStringLiteral("2"), QStringLiteral("0CCCCCPPPPPP"), 1);
    EXPECT_DOUBLE_EQ(q, 1.5);
    // q still holds 1.5 here. With Q digits in the mask the result is the sign itself, not 1.5
    // times the sign.
    CorrigeUnidadBalanza(q, QStringLiteral("   1"), QStringLiteral("2"), QStringLiteral("0CCCCCQQQQQ"), -1);
    EXPECT_DOUBLE_EQ(q, -1);
    // Outer blanks, a sign, a thousands dot and a decimal comma are all accepted.
    EXPECT_TRUE(EsNumerico(QStringLiteral(" -1.234,5 ")));
    EXPECT_FALSE(EsNumerico(QStringLiteral("12B")));
    EXPECT_FALSE(EsNumerico(QString()));
}

TEST(ExisteArticulo, SentenciasDeLosIntentos)
{
    using I = IntentoArticulo;
    // The two exact attempts put the padding before the code, the others after it. Padding is
    // counted before quotes are doubled: O'X gets 22 blanks and only then becomes O''X. ISNULL
    // falls back to the article's own unit.
    struct Caso { I intento; const char *codigo; QString sentencia; } casos[] = {
        {I::ExactoIdentificador, "01234", "SELECT *,IDUNIDAD AS UDBASE FROM V_DESKORA WHERE idarticulo =  '" + d25("01234") + "'"},
        {I::ExactoBarra, "7790001000017", "SELECT *,IDUNIDAD AS UDBASE FROM V_DESKORA WHERE codigobarra =  '" + d25("7790001000017") + "'"},
        {I::Identificador, "BUS-BARRA", "SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE IDARTICULO = '" + a25("BUS-BARRA") + "'"},
        {I::Barra, "X", "SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE codigobarra =  '" + a25("X") + "'"},
        {I::Dun, "X", "SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_DESKORA WHERE CODIGOBARRADUN = '" + a25("X") + "'"},
        {I::Alternativo3, "X", "SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB3,IDUNIDAD) AS IDUNIDAD FROM V_DESKORA WHERE CODIGOBARRA3 = '" + a25("X") + "'"},
        {I::Identificador, "O'X", "SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE IDARTICULO = 'O''X" + QString(22, u' ') + "'"},
    };
    for (const Caso &c : casos) EXPECT_EQ(SentenciaIntentoArticulo(c.intento, QString::fromLatin1(c.codigo)), c.sentencia);
    // The flag only moves the identifier from first to last; the other attempts keep their order.
    EXPECT_EQ(OrdenIntentosArticulo(false),
              (QList<I>{I::Identificador, I::Barra, I::Dun, I::Alternativo1, I::Alternativo2, I::Alternativo3, I::Alternativo4}));
    EXPECT_EQ(OrdenIntentosArticulo(true),
              (QList<I>{I::Barra, I::Dun, I::Alternativo1, I::Alternativo2, I::Alternativo3, I::Alternativo4, I::Identificador}));
    // The list number is trimmed and aligned right to four characters, so " 4 " is sought as "
    // 4".
    EXPECT_EQ(SentenciaProveedorLista(QStringLiteral("PRV-LISTA-9"), QStringLiteral(" 4 ")),
              "SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MELQUIN WHERE IDARTICULOPROVEEDOR = '" +
                  a25("PRV-LISTA-9") + "' and IDLISTA = '   4' AND TIPOLISTA = 'C'");
    EXPECT_EQ(SentenciaArticuloPorId(QStringLiteral("BUS-PROV")),
              "SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE idarticulo = '" + a25("BUS-PROV") + "'");
    EXPECT_EQ(SentenciaCodigoProveedor(QStringLiteral("PRV.7781"), QStringLiteral(" 211010001 ")),
              "SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE CodigoArtProveedor = '" + a25("PRV.7781") +
                  "' and CuentaProveedor = '211010001'");
    // With false the supplier's code is trimmed but not padded to 25.
    EXPECT_EQ(SentenciaCodigoProveedor(QStringLiteral(" PRV.7781 "), QStringLiteral("2'1"), false),
              QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE CodigoArtProveedor = 'PRV.7781' and "
                             "CuentaProveedor = '2''1'"));
}
