// The pieces of the voucher print tables that need no voucher: section
// bands, rich-text accents, diary texts and hours, the selection filter of
// each mode, the QR's content and picture, the chunked file loads.

#include "core/configuracion.h"
#include "core/sesion.h"
#include "lector_qr.h"
#include "platform/codigo_qr.h"
#include "platform/error_ejecucion.h"
#include "printing/voucher_tables/datos_qr.h"
#include "printing/voucher_tables/lineas_diario.h"
#include "printing/voucher_tables/seleccion_comprobantes.h"
#include "printing/voucher_tables/texto_rtf.h"
#include "printing/voucher_tables/titulo_seccion.h"
#include "core/contexto_prueba.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// FilasBandaTitulo places one "M" row among "3" rows: for n rows, n/2 go above it and (n-1)/2
// below, in whole numbers. So 4 gives two above and one below, the spare row of an even count
// landing above. A count of 0 still gives the "M" row, just as 1 does.
TEST(BandaTitulo, AlturasDeCeroACinco)
{
    const struct { int filas; QStringList tipos; } casos[] = {
        {0, {"M"}}, {1, {"M"}}, {2, {"3", "M"}}, {3, {"3", "M", "3"}}, {4, {"3", "3", "M", "3"}},
        {5, {"3", "3", "M", "3", "3"}},
    };
    for (const auto &c : casos) EXPECT_EQ(FilasBandaTitulo(c.filas), c.tipos) << c.filas;
    // OT and PR share the title for work still to be done, while FC gets the one for work already
    // done. Blanks after the type and its letter case must not change the answer.
    EXPECT_EQ(TituloSeccionTareas(QStringLiteral("OT  ")), QStringLiteral("Detalles de Tareas a Realizar"));
    EXPECT_EQ(TituloSeccionTareas(QStringLiteral("pr")), QStringLiteral("Detalles de Tareas a Realizar"));
    EXPECT_EQ(TituloSeccionTareas(QStringLiteral("FC  ")), QStringLiteral("Detalles de Tareas Realizadas"));
}

// The form replaced is a backslash followed directly by the two hex digits of an accented vowel,
// in either case. It is a plain text replacement with no word limits, so "\fad" loses its "\fa"
// and becomes "ud", while RTF control words such as "\fs20" pass untouched.
TEST(TextoRtf, AcentosDeLasVocales)
{
    const struct { const char *texto, *esperado; } casos[] = {
        {"Reparaci\\f3n del cami\\f3n", "Reparacion del camion"},
        {"\\E1rbol \\e9l \\ED \\F3 \\fa", "arbol el i o u"},
        {"Reparaci\\'f3n", "Reparaci\\'f3n"},       // the four-character escape stays
        {"Espa\\f1a", "Espa\\f1a"},                  // other letters stay
        {"{\\rtf1\\ansi\\deff0 \\fs20 Cami\\f3n}", "{\\rtf1\\ansi\\deff0 \\fs20 Camion}"},
        {"\\fad", "ud"},                              // inside a longer word as well
        {"", ""},
    };
    for (const auto &c : casos) {
        // QuitaAcentosRTF changes its argument and returns the result as well, so each case needs
        // a fresh variable, and both routes are compared.
        QString texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(QuitaAcentosRTF(texto).toStdString(), c.esperado) << c.texto;
        EXPECT_EQ(texto.toStdString(), c.esperado);   // the variable receives it too
    }
}

TEST(LineasDiario, TextoDeCadaEntrada)
{
    // The description is trimmed but the remarks keep their blanks: two leading blanks follow the
    // joining one, hence three after the line break. Whether there are remarks is judged on a
    // cleaned form, so a lone apostrophe or line break counts as none, yet the apostrophe in
    // "cliente's" is still printed. Without remarks the description goes out alone, with no RTF
    // header.
    const struct { const char *descripcion, *observaciones, *esperado; } casos[] = {
        {"Cambio de aceite", "ok", "{\\rtf1\\ansi Cambio de aceite\r\n ok"},
        {"  Cambio de aceite  ", "  ok del cliente's  ", "{\\rtf1\\ansi Cambio de aceite\r\n   ok del cliente's  "},
        {" Control ", "", "Control"},
        {" Control ", "    ", "Control"},
        {"Control", "'", "Control"},                  // nothing left once cleaned
        {"Control", "\r\n", "Control"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TextoEntradaDiario(QString::fromLatin1(c.descripcion), QString::fromLatin1(c.observaciones))
                      .toStdString(),
                  c.esperado)
            << c.descripcion << "|" << c.observaciones;
}

TEST(LineasDiario, HorasConAmbosSeparadores)
{
    ContextoPrueba p(Esquema::Configuracion);
    // With a dot as separator the minutes become hundredths of an hour: 605 / 60 = 10.083 prints
    // "10.08", and 45 prints ".75" with no leading zero. The flag blanks the six characters only
    // for type OT, matched in any case and with trailing blanks; " OT" with a leading blank is
    // another type and keeps its hours.
    const struct { QVariant minutos; const char *tc; bool ocultar; const char *dosPuntos, *punto; } casos[] = {
        {45, "FC  ", false, "00:45", ".75"},       {90, "OT  ", false, "01:30", "1.50"},
        {605, "PR  ", true, "10:05", "10.08"},     {0, "FC", false, "00:00", ".00"},
        {QVariant(), "FC", false, "00:00", ".00"}, // an empty count is 0 minutes
        {45, "OT  ", true, "      ", "      "},    // work orders without amounts
        {45, "ot", true, "      ", "      "},      {45, " OT", true, "00:45", ".75"},
    };
    // The colon pass has to run first: GrabaDfg stores the dot in the test's settings and nothing
    // in the loop takes it out again.
    for (const bool conPunto : {false, true}) {
        if (conPunto) GrabaDfg(QStringLiteral("SeparadorHora"), QStringLiteral("."));
        for (const auto &c : casos)
            EXPECT_EQ(HorasLineaTarea(c.minutos, QLatin1StringView(c.tc), c.ocultar).toStdString(),
                      conPunto ? c.punto : c.dosPuntos)
                << c.minutos.toString().toStdString() << " " << c.tc << " " << conPunto;
    }
}

// The selection filter of each mode, with its bound values.
TEST(Seleccion, FiltroDeCadaModo)
{
    // With no upper end given, the starting voucher closes the range too, so its key is bound
    // twice. The key is branch, number and letter run together: "0093" + "00000001" + "A" gives
    // "009300000001A".
    PedidoComprobantes uno;
    uno.Sucursal = QStringLiteral("0093");
    uno.Numero = QStringLiteral("00000001");
    uno.Letra = QStringLiteral("A");
    uno.IdComplementoDesde = QStringLiteral("0");
    FiltroSeleccion f = FiltroSeleccionComprobantes(uno, QStringLiteral("FC  "));
    EXPECT_EQ(f.texto, QStringLiteral(" WHERE TC = ? AND (IDCOMPROBANTE >= ? AND IDCOMPLEMENTO >= ?)  AND "
                                      "(IDCOMPROBANTE <= ? AND IDCOMPLEMENTO <= ?) "));
    EXPECT_EQ(f.valores, (QVariantList{"FC  ", "009300000001A", 0LL, "009300000001A", 0LL}));

    // Without branch, number or letter the lower key is an empty text and no upper condition is
    // written, so every voucher of the type from that complement on is taken.
    PedidoComprobantes abierto;
    abierto.IdComplementoDesde = QStringLiteral("0");
    f = FiltroSeleccionComprobantes(abierto, QStringLiteral("FP  "));
    EXPECT_EQ(f.texto, QStringLiteral(" WHERE TC = ? AND (IDCOMPROBANTE >= ? AND IDCOMPLEMENTO >= ?) "));
    EXPECT_EQ(f.valores, (QVariantList{"FP  ", "", 0LL}));

    // The lower end is the one of the single voucher, so mid(3) skips the type, the first key and
    // its complement. The upper complement is read by its leading digits, "2 y algo" giving 2; the
    // lower one is stricter and refuses such text, as the last cases below show.
    PedidoComprobantes rango = uno;
    rango.SucursalHasta = QStringLiteral("0093");
    rango.NumeroHasta = QStringLiteral("00000009");
    rango.LetraHasta = QStringLiteral("Z");
    rango.IdComplementoHasta = QStringLiteral("2 y algo");
    f = FiltroSeleccionComprobantes(rango, QStringLiteral("FC  "));
    EXPECT_TRUE(f.texto.endsWith(QStringLiteral(" AND IDCOMPROBANTE <= ? AND IDCOMPLEMENTO <= ?")));
    EXPECT_EQ(f.valores.mid(3), (QVariantList{"009300000009Z", 2LL}));

    PedidoComprobantes ids;
    // Each id is trimmed, turned into a 64-bit number and given its own placeholder, so the count
    // of question marks must match the list.
    ids.ListaIds = QStringLiteral(" 12, 7 ,30");
    EXPECT_EQ(ModoDeSeleccion(ids, QStringLiteral("FC  ")), ModoSeleccion::ListaIds);
    f = FiltroSeleccionComprobantes(ids, QStringLiteral("FC  "));
    EXPECT_EQ(f.texto, QStringLiteral(" WHERE TC = ? AND ID IN(?,?,?)"));
    EXPECT_EQ(f.valores, (QVariantList{"FC  ", 12LL, 7LL, 30LL}));
    EXPECT_EQ(ModoDeSeleccion(ids, QStringLiteral("TODO")), ModoSeleccion::ListaIdsTodo);
    f = FiltroSeleccionComprobantes(ids, QStringLiteral("Todo"));
    EXPECT_EQ(f.texto, QStringLiteral(" WHERE ID IN(?,?,?)"));
    EXPECT_EQ(f.valores, (QVariantList{12LL, 7LL, 30LL}));

    PedidoComprobantes cptes = ids;   // the voucher ids win over the row ids
    // Voucher ids come in quotes, and a doubled quote inside one stands for a single quote:
    // 'O''1A' is bound as O'1A.
    cptes.ListaIdComprobantes = QStringLiteral("'009300000001A', '0093000000O''1A'");
    EXPECT_EQ(ModoDeSeleccion(cptes, QStringLiteral("FC  ")), ModoSeleccion::ListaIdComprobantes);
    f = FiltroSeleccionComprobantes(cptes, QStringLiteral("FC  "));
    EXPECT_EQ(f.texto, QStringLiteral(" WHERE TC = ? AND IdComprobante IN ( ?,?)"));
    EXPECT_EQ(f.valores, (QVariantList{"FC  ", "009300000001A", "0093000000O'1A"}));

    // Lists that cannot make a statement, and a range without a complement.
    const struct { const char *ids, *cptes, *complemento; } malos[] = {
        {"12,x", "", "0"},     {"12,,13", "", "0"},    {"12;DROP TABLE X", "", "0"}, {"", "'A' OR 1=1", "0"},
        {"", "A", "0"},        {"", "'A',", "0"},      {"", "'A", "0"},             {"", "  ", "0"},
        {"", "", ""},          {"", "", "0 OR 1=1"},   {"", "", "x"},
    };
    // Each row spoils one field and leaves the others acceptable, so the exception can only come
    // from that field. A voucher list of blanks is refused, whereas a wholly empty one means no
    // list and leaves the range in charge.
    for (const auto &m : malos) {
        PedidoComprobantes p;
        p.ListaIds = QLatin1StringView(m.ids);
        p.ListaIdComprobantes = QLatin1StringView(m.cptes);
        p.IdComplementoDesde = QLatin1StringView(m.complemento);
        EXPECT_THROW(FiltroSeleccionComprobantes(p, QStringLiteral("FC  ")), ErrorEjecucion)
            << m.ids << "|" << m.cptes << "|" << m.complemento;
    }
}

CamposQR CamposDeEjemplo()
{
    CamposQR q;
    q.fecha = QStringLiteral("2024-12-03");
    q.cuit = QStringLiteral("30712345673");
    q.ptoVta = 93;
    q.tipoCmp = 1;
    q.nroCmp = 4;
    // Fifteen digits with the last two as decimals: 250050 stands for 2500.50.
    q.importe = QStringLiteral("000000000250050");
    q.moneda = QStringLiteral("DOL");
    q.ctz = QStringLiteral("0000000001050250000");
    // With this flag the rate is read as fixed digits, the last six being decimals, so 1050250000
    // means 1050.25. Without it the text is taken as a plain number, as the "1" for pesos below.
    q.ctzFija = true;
    q.tipoDocRec = 80;
    q.nroDocRec = QStringLiteral("30690123458");
    q.tipoCodAut = QStringLiteral("E");
    q.codAut = QStringLiteral("74490033334444");
    return q;
}

TEST(DatosQR, JsonEnElOrdenDeLaEspecificacion)
{
    // The whole text is compared because the order of the keys matters here, and a parsed
    // QJsonObject would lose it by sorting them.
    CamposQR q = CamposDeEjemplo();
    EXPECT_EQ(JsonQR(q).toStdString(),
              "{\"ver\":1,\"fecha\":\"2024-12-03\",\"cuit\":30712345673,\"ptoVta\":93,\"tipoCmp\":1,\"nroCmp\":4,"
              "\"importe\":2500.5,\"moneda\":\"DOL\",\"ctz\":1050.25,\"tipoDocRec\":80,\"nroDocRec\":30690123458,"
              "\"tipoCodAut\":\"E\",\"codAut\":74490033334444}");
    // Pesos, no authorisation code, a negative amount, an id with letters.
    q.moneda = QStringLiteral("PES");
    q.ctz = QStringLiteral("1");
    q.ctzFija = false;
    q.importe = QStringLiteral("-000000000000050");
    q.codAut.clear();
    q.tipoCodAut = QStringLiteral("A");
    q.nroDocRec = QStringLiteral("AB\"12");
    const QJsonObject o = QJsonDocument::fromJson(JsonQR(q).toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("importe")).toDouble(), -0.5);
    EXPECT_EQ(o.value(QStringLiteral("ctz")).toInt(), 1);
    // The default of -1 tells a code written as 0 from one that is absent or not a number. An
    // empty authorisation code keeps its key, which is why 13 keys are still expected below.
    EXPECT_EQ(o.value(QStringLiteral("codAut")).toInt(-1), 0);
    EXPECT_EQ(o.value(QStringLiteral("nroDocRec")).toString(), QStringLiteral("AB\"12"));
    EXPECT_EQ(o.size(), 13);
}

TEST(DatosQR, LaImagenSeLeeComoLaDireccionDeLaAutoridad)
{
    const QByteArray contenido = ContenidoQR(CamposDeEjemplo());
    EXPECT_TRUE(contenido.startsWith("https://www.afip.gob.ar/fe/qr/?p="));
    QString error;
    const QByteArray png = CodigoQR::Png(contenido, 4, 4, &error);
    // The reading below needs a picture, so the test stops here if none was made.
    ASSERT_FALSE(png.isEmpty()) << error.toStdString();
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QString leido = LeeQR(png, &error);
    ASSERT_EQ(leido.toUtf8(), contenido) << error.toStdString();
    EXPECT_EQ(JsonDeDireccionQR(leido).value(QStringLiteral("ctz")).toDouble(), 1050.25);
    // Data too long for any QR symbol give no picture.
    EXPECT_TRUE(CodigoQR::Png(QByteArray(8000, 'x'), 4, 4, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(DatosQR, ArchivosCargadosPorPartes)
{
    // The remainder is read first and the full blocks of 1024 after it: 3000 = 952 + 2 * 1024. An
    // exact multiple has no short part, and an empty file has no parts at all.
    const struct { qint64 largo; QVector<qint64> partes; } casos[] = {
        {3000, {952, 1024, 1024}}, {1024, {1024}}, {1025, {1, 1024}}, {100, {100}}, {0, {}},
    };
    for (const auto &c : casos) EXPECT_EQ(PartesArchivo(c.largo), c.partes) << c.largo;

    QTemporaryDir dir;
    QByteArray bytes;
    // The values repeat every 251 bytes, which does not divide 1024, so blocks joined in the wrong
    // order would not compare equal.
    for (int i = 0; i < 3000; ++i) bytes += char(i * 7 % 251);
    QFile f(dir.filePath(QStringLiteral("imagen.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes; the loads below open the file by name.
    f.close();
    EXPECT_EQ(CargaArchivoEnCampoPorPartes(f.fileName()), bytes);
    EXPECT_EQ(CargaArchivoEnCampo(f.fileName()), bytes);
    EXPECT_TRUE(CargaArchivoEnCampoPorPartes(dir.filePath(QStringLiteral("no-existe.png"))).isEmpty());
    EXPECT_TRUE(CargaArchivoEnCampo(dir.filePath(QStringLiteral("no-existe.png"))).isEmpty());
}

} // namespace
