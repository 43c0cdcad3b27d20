// The one page writer: escaping, lines, encoding, failures, and page files
// that never overwrite each other.

#include "pages/archivo_pagina.h"
#include "core/locale_numeros.h"
#include "pages/escritor_pagina.h"
#include "platform/fechas.h"
#include "core/formato.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "support/base_prueba.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(EscapaHtml, Casos)
{
    const struct {
        QString entrada;
        QString salida;
    } casos[] = {
        {QStringLiteral("Perez & Hijos"), QStringLiteral("Perez &amp; Hijos")},
        {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")},
        {QStringLiteral("a\"b'c"), QStringLiteral("a&quot;b&#39;c")},
        {QStringLiteral("Güemes Ñandú"), QStringLiteral("G&#252;emes &#209;and&#250;")},
        {QStringLiteral("1 €"), QStringLiteral("1 &#8364;")},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("&#128512;")},
        {QStringLiteral("a\x01" "b"), QStringLiteral("a&#65533;b")},
        {QStringLiteral("linea 1\r\nlinea 2\t."), QStringLiteral("linea 1\r\nlinea 2\t.")},
    };
    for (const auto &c : casos) EXPECT_EQ(EscapaHtml(c.entrada), c.salida) << c.entrada.toStdString();
}

// An amount as every page shows it: two decimals, rounded half to even,
// the locale's separators; and what a page cell shows of a value.
TEST(TextoImporte, DosDecimalesYMiles)
{
    const struct { const char *importe, *texto; } casos[] = {
        {"3", "3,00"}, {"3.0000", "3,00"}, {"10.75", "10,75"}, {"-0.5", "-0,50"}, {"0", "0,00"},
        {"570618.2", "570.618,20"}, {"3425.06", "3.425,06"}, {"15000000", "15.000.000,00"},
        {"1234567.1234", "1.234.567,12"}, {"-58715420.1250", "-58.715.420,12"}, {"0.0050", "0,00"},
        {"0.0150", "0,02"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TextoImporte(Currency::desdeTexto(QString::fromLatin1(c.importe))), QString::fromLatin1(c.texto))
            << c.importe;
    // A cell: amounts and floating-point numbers as amounts; whole numbers,
    // texts and dates as they are.
    EXPECT_EQ(TextoMostrado(570618.2), QStringLiteral("570.618,20"));
    EXPECT_EQ(TextoMostrado(304324.20999999996), QStringLiteral("304.324,21"));
    EXPECT_EQ(TextoMostrado(QVariant::fromValue(Currency::desdeTexto(QStringLiteral("3425.06")))),
              QStringLiteral("3.425,06"));
    EXPECT_EQ(TextoMostrado(15000000), QStringLiteral("15000000"));
    EXPECT_EQ(TextoMostrado(QStringLiteral("0001")), QStringLiteral("0001"));
    EXPECT_EQ(TextoMostrado(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(TextoMostrado(QVariant()), QString());
}

// The locale amounts follow: the system's, or es_AR where it names none.
TEST(TextoImporte, SegunElLocaleDelSistema)
{
    const struct {
        const char *sistema;
        double valor;
        const char *texto;
    } casos[] = {
        {"C", 570618.2, "570.618,20"},        {"POSIX", 570618.2, "570.618,20"},
        {"C", 15000000, "15.000.000,00"},     {"es_AR", 3425.06, "3.425,06"},
        {"es_AR", -1234.5, "-1.234,50"},      {"en_US", 570618.2, "570,618.20"},
        {"en_US", 15000000, "15,000,000.00"}, {"de_DE", 3425.06, "3.425,06"},
    };
    const QLocale antes;
    for (const auto &c : casos) {
        QLocale::setDefault(LocaleNumeros(QLocale(QString::fromLatin1(c.sistema))));
        const QString esperado = QString::fromLatin1(c.texto);
        EXPECT_EQ(TextoImporte(Currency::desdeDouble(c.valor)), esperado) << c.sistema << " " << c.valor;
        EXPECT_EQ(TextoMostrado(c.valor), esperado) << c.sistema << " " << c.valor;
    }
    QLocale::setDefault(antes);
    EXPECT_EQ(LocaleNumeros(QLocale::c()).name(), QStringLiteral("es_AR"));
    EXPECT_EQ(LocaleNumeros(QLocale(QStringLiteral("en_US"))).name(), QStringLiteral("en_US"));
}

TEST(TextoValor, FormasPorTipo)
{
    EXPECT_EQ(TextoValor(QVariant()), QString());
    EXPECT_EQ(TextoValor(QVariant(QMetaType::fromType<QString>())), QString());
    EXPECT_EQ(TextoValor(QStringLiteral("texto")), QStringLiteral("texto"));
    EXPECT_EQ(TextoValor(42), QStringLiteral("42"));
    EXPECT_EQ(TextoValor(1234.5), QStringLiteral("1234,5"));   // the tests' locale: es_AR
    // A double in at most 15 significant digits: no binary noise.
    EXPECT_EQ(TextoValor(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(TextoValor(304324.20999999996), QStringLiteral("304324,21"));
    EXPECT_EQ(TextoValor(-58715420.12), QStringLiteral("-58715420,12"));
    EXPECT_EQ(TextoValor(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(TextoValor(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("05/03/2024 14:07:09"));
    EXPECT_EQ(TextoValor(QVariant::fromValue(Currency::desdeTexto(QStringLiteral("12.5")))), QStringLiteral("12,50"));
}

TEST(EscritorPagina, MarcadoTalCualYValoresEscapados)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.htm"));
    EscritorPagina w;
    w.Abre(ruta);
    w << u"<TD CLASS=TableRow>"_html << QStringLiteral("<b>Güemes</b>") << u"</TD>"_html;
    w.FinLinea();
    w << u"<TD>"_html << QVariant() << QVariant(7) << u"</TD>"_html;
    w.FinLinea();
    w.Linea(u"<P>ORVA GESTIÓN – 1</P>"_html);
    w.Cierra();
    EXPECT_EQ(lee(ruta), QByteArray("<TD CLASS=TableRow>&lt;b&gt;G&#252;emes&lt;/b&gt;</TD>\r\n"
                                    "<TD>7</TD>\r\n"
                                    "<P>ORVA GESTI\xD3N &#8211; 1</P>\r\n"));
}

// A date read from the database goes into a page in its default text form,
// from a date column or from a computed one.
TEST(EscritorPagina, FechasDeLaBaseEnSuFormaDeTexto)
{
    BasePrueba db(QStringLiteral("CREATE TABLE F (Fecha DATETIME);"
                                 "INSERT INTO F VALUES ('2025-01-02 00:00:00'), ('2025-01-03 10:30:00')"));
    Recordset rs;
    ASSERT_TRUE(db.base().AbreRecordset(
        QStringLiteral("SELECT Fecha, MAX(Fecha, '2000-01-01 00:00:00') FROM F ORDER BY Fecha"), rs));
    const QString ruta = db.carpeta() + QStringLiteral("/p.htm");
    EscritorPagina w;
    w.Abre(ruta);
    for (; !rs.Eof(); rs.MoveNext()) {
        w << rs.valor(0) << u"|"_html << rs.valor(1);
        w.FinLinea();
    }
    w.Cierra();
    EXPECT_EQ(lee(ruta), QByteArray("02/01/2025|02/01/2025\r\n03/01/2025 10:30:00|03/01/2025 10:30:00\r\n"));
}

// The straight paths of a long page's cells write what the general ones
// do: a date's text as leeFechaIso and textoFecha read and write it (and
// nothing for what is no date), an amount as FormatoImporte's text escaped.
TEST(EscritorPagina, FechasEImportesDirectosComoLosGenerales)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.htm"));
    const char *fechas[] = {
        "2025-01-02 00:00:00", "2025-01-03 10:30:00", "2024-02-29", "2023-02-29", "2000-02-29 23:59:59",
        "1900-02-29", "0000-01-01", "0001-01-01", "9999-12-31 23:59:59.999", "2025-12-31T08:05",
        "2025-01-02 00:00:00.001", "2025-01-02 00:00:00.000", "2025-13-01", "2025-00-10", "2025-04-31",
        "2025-01-02 24:00:00", "2025-01-02 10:60", "2025-01-02 10:30:60", "2025-1-02", "2025/01/02",
        "2025-01-02 10:30:0x", "2025-01-02x10:30", "20250102", "", "abcd-ef-gh", "2025-01-02 10:30:00.12",
    };
    EscritorPagina w;
    w.Abre(ruta);
    QByteArray esperado;
    for (const char *f : fechas) {
        QDate dia;
        QTime hora;
        const QByteArray t(f);
        const bool fecha = teska::leeFechaIso(t.constData(), t.size(), &dia, &hora);
        EXPECT_EQ(w.agregaFechaIso(t), fecha) << f;
        if (fecha) esperado += teska::textoFecha(dia, hora).toLatin1();
        w.FinLinea();
        esperado += "\r\n";
    }
    const QLocale antes;
    for (const char *sistema : {"es_AR", "en_US", "fr_FR", "de_CH"}) {
        QLocale::setDefault(LocaleNumeros(QLocale(QString::fromLatin1(sistema))));
        for (const int decimales : {0, 2, 4, 6})
            for (const bool miles : {true, false}) {
                const FormatoImporte general(decimales, miles);
                const ImporteEnPagina directo(general.decimales(), miles);
                for (const char *importe : {"0", "3", "-0.5", "0.0050", "0.0150", "570618.2", "-58715420.1250",
                                            "1234567.1234", "999.9999", "-1000", "92233720368547.5807",
                                            "-92233720368547.5807"}) {
                    const Currency c = Currency::desdeTexto(QString::fromLatin1(importe));
                    w.agregaImporte(directo, c);
                    w.FinLinea();
                    esperado += EscapaHtml(general(c)).toLatin1() + "\r\n";
                }
            }
    }
    QLocale::setDefault(antes);
    w.Cierra();
    EXPECT_EQ(lee(ruta), esperado);
}

TEST(EscritorPagina, ReemplazaElArchivoYLasFilasVanAlDisco)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.htm"));
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write(QByteArray(10000, 'x'));
    viejo.close();
    EscritorPagina w;
    w.Abre(ruta);
    for (int i = 0; i < 20000; ++i) {
        w << u"<TR><TD>"_html << QString::number(i) << u"</TD></TR>"_html;
        w.FinLinea();
    }
    // Each line is handed to the file as it ends.
    EXPECT_GT(QFileInfo(ruta).size() + 0, 0);
    w.Cierra();
    const QByteArray texto = lee(ruta);
    EXPECT_EQ(texto.count("\r\n"), 20000);
    EXPECT_TRUE(texto.startsWith("<TR><TD>0</TD></TR>\r\n"));
}

TEST(EscritorPagina, Fallas)
{
    EscritorPagina w;
    try {
        w.Abre(QStringLiteral("/no/existe/p.htm"));
        FAIL();
    } catch (const ErrorEjecucion &e) {
        EXPECT_EQ(e.Numero, ErrorPagina::AccesoArchivo);
    }
    try {
        w.Linea(u"<P>"_html);
        FAIL();
    } catch (const ErrorEjecucion &e) {
        EXPECT_EQ(e.Numero, ErrorPagina::ArchivoCerrado);
    }
    EXPECT_NO_THROW(w.Cierra());
}

// A page written onto a full device: the failure is raised once, later
// writes and the close raise nothing more.
TEST(EscritorPagina, DispositivoLlenoFallaUnaSolaVez)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    EscritorPagina w;
    w.Abre(QStringLiteral("/dev/full"));
    int fallas = 0;
    for (int i = 0; i < 20000; ++i) {
        try {
            w << u"<TR><TD>"_html << QString::number(i) << u"</TD></TR>"_html;
            w.FinLinea();
        } catch (const ErrorEjecucion &e) {
            EXPECT_EQ(e.Numero, ErrorPagina::DiscoLleno);
            ++fallas;
        }
    }
    EXPECT_EQ(fallas, 1);
    EXPECT_TRUE(w.fallida());
    EXPECT_NO_THROW(w.Linea(u"</body></html>"_html));
    EXPECT_NO_THROW(w.Cierra());

    // Nothing written before the close: the close raises it, once.
    EscritorPagina corta;
    corta.Abre(QStringLiteral("/dev/full"));
    corta.Linea(u"<P>"_html);
    EXPECT_THROW(corta.Cierra(), ErrorEjecucion);
    EXPECT_NO_THROW(corta.Cierra());
}

// The disk fills up in the middle of a page: the page keeps the lines that
// fit and ends with a visible line saying that it is incomplete.
TEST(EscritorPagina, DiscoLlenoDejaLaPaginaMarcadaIncompleta)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.htm"));
    constexpr rlim_t kLimite = 200 * 1024;
    // The file-size limit of the process plays the full disk.
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    if (antes.rlim_max != RLIM_INFINITY && antes.rlim_max < kLimite) GTEST_SKIP();
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    limite.rlim_cur = kLimite;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    int fallas = 0;
    {
        EscritorPagina w;
        w.Abre(ruta);
        for (int i = 0; i < 20000; ++i) {
            try {
                w << u"<TR><TD>"_html << QString::number(i) << u"</TD></TR>"_html;
                w.FinLinea();
            } catch (const ErrorEjecucion &e) {
                ++fallas;
            }
        }
        w.Linea(u"</TABLE></body></html>"_html);
        EXPECT_NO_THROW(w.Cierra());
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);
    EXPECT_EQ(fallas, 1);
    const QByteArray texto = lee(ruta);
    EXPECT_LE(texto.size(), qsizetype(kLimite));
    EXPECT_GT(texto.size(), qsizetype(kLimite) / 2);
    const qsizetype aviso = texto.indexOf("</TD></TR></TABLE>\r\n<P CLASS=TableSubcaption><B>PAGINA INCOMPLETA: ");
    ASSERT_GT(aviso, 0);
    // Whole lines before the notice, and the page closed after it.
    EXPECT_TRUE(texto.left(aviso).endsWith("</TD></TR>\r\n"));
    EXPECT_TRUE(texto.endsWith("</body></html>\r\n"));
    EXPECT_FALSE(texto.contains("<TD>19999</TD>"));
}

// A page ended early by its writer says so at its end; a style sheet never
// gets the notice.
TEST(EscritorPagina, PaginaIncompletaYPuntoDeControl)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.htm"));
    EscritorPagina w;
    w.Abre(ruta);
    w.Linea(u"<P>uno</P>"_html);
    {
        // What a failed step wrote is taken back, however long it was.
        EscritorPagina::PuntoControl punto(w);
        for (int i = 0; i < 10000; ++i) w.Linea(u"<P>deshecha</P>"_html);
    }
    {
        EscritorPagina::PuntoControl punto(w);
        w.Linea(u"<P>dos</P>"_html);
        punto.Confirma();
    }
    w.Incompleta(QStringLiteral("se interrumpio por un error"));
    w.Cierra();
    const QByteArray texto = lee(ruta);
    EXPECT_FALSE(texto.contains("deshecha"));
    EXPECT_TRUE(texto.startsWith("<P>uno</P>\r\n<P>dos</P>\r\n"));
    EXPECT_TRUE(texto.contains("PAGINA INCOMPLETA: se interrumpio por un error"));

    const QString hoja = dir.filePath(QStringLiteral("s.css"));
    EscritorPagina css;
    css.Abre(hoja, EscritorPagina::Contenido::Texto);
    css.Linea(u".A { }"_html);
    css.Incompleta(QStringLiteral("x"));
    css.Cierra();
    EXPECT_EQ(lee(hoja), QByteArray(".A { }\r\n"));
}

// A page of many buffers' worth, cut in sheets: the page holds every byte
// written, in order, and each sheet the page's head, the table it goes on
// with (a group's heading, one of them longer than the writer's buffer) and
// its rows exactly as the page has them, however the buffer went to the
// two files; what a control point takes back is in neither.
TEST(EscritorPagina, PaginaLargaEnHojasIgualALaPagina)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("larga.htm"));
    constexpr int kFilas = 9000, kPorHoja = 700, kPrimera = 100;
    EscritorPagina w;
    QStringList avisadas;
    bool completa = false;
    w.PonHojas({kPorHoja, [&](const EscritorPagina::Hojas &h) {
                    avisadas = h.archivos;
                    completa = h.completa;
                }, kPrimera});
    w.Abre(ruta);
    QByteArray pagina;   // what the page must hold
    const auto linea = [&](const QByteArray &l) {
        w.Linea(MarcadoLatin1(l));
        pagina += l + "\r\n";
    };
    linea("<html><head><title>Larga</title></head><body>");
    w.FinCabeceraHoja();
    const QByteArray cabecera = pagina;
    QList<qsizetype> cortes;        // where each sheet after the first begins in the page
    QList<QByteArray> contextos;    // the table each of those sheets goes on with
    QByteArray contexto;
    int enHoja = 0, limite = kPrimera;
    for (int i = 0; i < kFilas; ++i) {
        if (enHoja == limite) {
            cortes << pagina.size();
            contextos << contexto;
            enHoja = 0;
            limite = kPorHoja;
        }
        w.InicioFila();
        ++enHoja;
        if (i % 1500 == 0) {
            // A group's heading; the third one longer than the buffer.
            w.IniciaContextoHoja();
            const qsizetype inicio = pagina.size();
            linea("<TABLE><TR><TD>Grupo " + QByteArray::number(i) + "</TD></TR>");
            for (int k = 0; k < (i == 3000 ? 1500 : 3); ++k)
                linea("<TR><TD CLASS=TableCaption>Columna " + QByteArray::number(k) + " del grupo</TD></TR>");
            contexto = pagina.mid(inicio);
            w.FinContextoHoja(u"</TABLE>"_html);
        }
        if (i % 977 == 5) {
            // A step that fails: nothing of it stays, however long.
            EscritorPagina::PuntoControl punto(w);
            for (int k = 0; k < 3000; ++k) w.Linea(u"<TR><TD>deshecha</TD></TR>"_html);
        }
        linea("<TR><TD>fila " + QByteArray::number(i) + "</TD><TD>" + QByteArray(i * 7 % 301, 'a' + char(i % 26)) +
              "</TD></TR>");
    }
    linea("</TABLE></body></html>");
    w.Cierra();

    EXPECT_EQ(lee(ruta), pagina);
    ASSERT_EQ(w.hojas().size(), cortes.size() + 1);
    EXPECT_TRUE(completa);
    EXPECT_EQ(avisadas, w.hojas());
    // Each sheet: its part of the page between the head (with the links
    // line and the table it goes on with) and the table's close with the
    // links line and the end.
    const QByteArray fin = "</body></html>\r\n";
    for (qsizetype n = 0; n < w.hojas().size(); ++n) {
        SCOPED_TRACE(n + 1);
        const QByteArray hoja = lee(w.hojas().at(n));
        const qsizetype desde = n == 0 ? 0 : cortes.at(n - 1);
        const qsizetype hasta = n < cortes.size() ? cortes.at(n) : pagina.size();
        QByteArray resto = hoja;
        if (n > 0) {
            ASSERT_TRUE(resto.startsWith(cabecera));
            resto = resto.mid(cabecera.size());
            const qsizetype enlaces = resto.indexOf("\r\n");
            ASSERT_GT(enlaces, 0);
            EXPECT_TRUE(resto.startsWith("<P CLASS=TableSubcaption ALIGN=center>"));
            resto = resto.mid(enlaces + 2);
            ASSERT_TRUE(resto.startsWith(contextos.at(n - 1)));
            resto = resto.mid(contextos.at(n - 1).size());
        }
        const QByteArray parte = pagina.mid(desde, hasta - desde);
        ASSERT_TRUE(resto.startsWith(parte));
        resto = resto.mid(parte.size());
        if (n + 1 < w.hojas().size()) {
            ASSERT_TRUE(resto.startsWith("</TABLE>\r\n<P CLASS=TableSubcaption ALIGN=center>"));
            EXPECT_TRUE(resto.endsWith("Hoja siguiente &raquo;</A></P>\r\n" + fin));
        } else {
            EXPECT_TRUE(resto.isEmpty());
        }
    }
    EXPECT_FALSE(lee(w.hojas().constLast()).contains("deshecha"));
}

// The pages of a run go when it ends, except those a window still open
// shows; files the run did not make stay.
TEST(ArchivoPagina, PaginasDeLaCorridaSeBorranAlTerminar)
{
    QTemporaryDir dir;
    QStringList rutas;
    for (const char *n : {"C1.htm", "C2.htm", "C3.htm", "ajena.htm"}) {
        const QString r = ReservaArchivoPagina(dir.path(), QString::fromLatin1(n));
        ASSERT_FALSE(r.isEmpty());
        rutas << r;
    }
    for (int i = 0; i < 3; ++i) PaginasCorrida::Registra(rutas.at(i));
    QWidget abierta, cerrada;
    abierta.show();
    PaginasCorrida::Muestra(&abierta, rutas.at(0));   // replaced by the next
    PaginasCorrida::Muestra(&abierta, rutas.at(1));
    PaginasCorrida::Muestra(&cerrada, rutas.at(2));   // a hidden window keeps nothing
    {
        QWidget efimera;
        efimera.show();
        PaginasCorrida::Muestra(&efimera, rutas.at(0));   // gone before the end
    }
    EXPECT_GE(PaginasCorrida::Borra(), 2);
    EXPECT_FALSE(QFile::exists(rutas.at(0)));
    EXPECT_TRUE(QFile::exists(rutas.at(1)));
    EXPECT_FALSE(QFile::exists(rutas.at(2)));
    EXPECT_TRUE(QFile::exists(rutas.at(3)));
    // Once the window closes, its page goes too.
    abierta.hide();
    PaginasCorrida::Borra();
    EXPECT_FALSE(QFile::exists(rutas.at(1)));
    EXPECT_TRUE(QFile::exists(rutas.at(3)));
}

TEST(ArchivoPagina, DosPaginasDelMismoSegundoNoSePisan)
{
    QTemporaryDir dir;
    const QString a = ReservaArchivoPagina(dir.path(), QStringLiteral("CRM_953.html"));
    const QString b = ReservaArchivoPagina(dir.path() + u'/', QStringLiteral("CRM_953.html"));
    const QString c = ReservaArchivoPagina(dir.path(), QStringLiteral("CRM_953.html"));
    EXPECT_EQ(a, dir.filePath(QStringLiteral("CRM_953.html")));
    EXPECT_EQ(b, dir.filePath(QStringLiteral("CRM_953_2.html")));
    EXPECT_EQ(c, dir.filePath(QStringLiteral("CRM_953_3.html")));
    for (const QString &r : {a, b, c}) EXPECT_TRUE(QFile::exists(r));
    EXPECT_EQ(ReservaArchivoPagina(QStringLiteral("/no/existe"), QStringLiteral("C1.htm")), QString());
}

} // namespace
