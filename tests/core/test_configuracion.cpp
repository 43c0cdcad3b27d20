// The settings store on the suite's database and on the statistics database.

#include "contexto_prueba.h"
#include "core/configuracion.h"

#include <gtest/gtest.h>

namespace {

// Reads and writes settings through the Cfg and GrabaDfg families against a real table, and checks
// what comes back. A ContextoPrueba builds the main database from its first script and the
// statistics database from its second, and installs the session that these functions consult for
// the table name and the program name. Its cajas object hands out the queued answers and records
// the message boxes, so a test queues answers before the failing call and inspects llamadas after
// it. Direct SQL through p bypasses the settings functions, which shows the stored form and lets a
// row change without the cache knowing.
const QString kFilas = QStringLiteral(
    "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, PoliticaNegocio) VALUES"
    " ('DATOS', 'CANTIDADDECIMALES', '2', 'aux de decimales', 0),"
    " ('BaseDeDatos', 'TIMEOUT', '90', NULL, 0),"
    " ('DATOS', 'NULO', NULL, NULL, 0),"
    " ('OTRO', 'THEME', '', NULL, 0),"
    " ('DATOS', 'O''HIGGINS', 'con apostrofe', NULL, 0),"
    " ('DATOS', '[FECHA DESDE]', '01/03/2024', NULL, 0),"
    " ('DATOS', 'IMPRESORA', 'HP', 'grupo 1', 0),"
    " ('DATOS', 'IMPRESORA2', 'EPSON', 'grupo 2', 0);");

// Counts rows with plain SQL instead of Cfg, so a test can tell how a row was stored and whether a
// second write added another one. donde is pasted into the statement as it stands, so it must be a
// valid SQL condition with its apostrophes already doubled.
int filas(ContextoPrueba &p, const QString &donde = QStringLiteral("1=1"))
{
    return p.valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE ") + donde).toInt();
}

TEST(Cfg, LecturasPorClaveYGrupo)
{
    ContextoPrueba p(Esquema::Configuracion + kFilas);
    // The valor column separates two results that look alike: a missing row gives one blank, while
    // a row holding NULL gives the empty string. TIMEOUT is stored under BaseDeDatos, so asking
    // under OTRO counts as missing although the key exists.
    const struct { const char *clave, *grupo, *valor, *aux; } casos[] = {
        {"CantidadDecimales", "DATOS", "2", "aux de decimales"},
        {"  cantidaddecimales ", "datos", "2", "aux de decimales"},   // key trimmed, "datos" any case
        {"TIMEOUT", "DATOS", "90", ""},                              // DATOS matches every group
        {"TIMEOUT", "BaseDeDatos", "90", ""},
        {"TIMEOUT", "OTRO", " ", ""},                                // missing: one blank
        {"NO EXISTE", "DATOS", " ", ""},
        {"NULO", "DATOS", "", ""},                                   // NULL reads as ""
        {"theme", "DATOS", "1", ""},                                 // a blank THEME reads "1"
        {"O'Higgins", "DATOS", "con apostrofe", ""},                 // found, not an error
        {"[fecha desde]", "DATOS", "01/03/2024", ""},
    };
    for (const auto &c : casos) {
        // Starts with a text that no case expects, so a read that left aux alone would fail. Even
        // a missing key has to clear it.
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(QString::fromUtf8(c.clave), &aux, QString::fromUtf8(c.grupo)).toStdString(), c.valor) << c.clave;
        EXPECT_EQ(aux.toStdString(), c.aux) << c.clave;
    }
    // Neither the missing keys nor the apostrophe may have raised a message box.
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // With a text as second argument this overload takes the group directly, without an aux
    // pointer.
    EXPECT_EQ(Cfg(QStringLiteral("timeout"), QStringLiteral("BaseDeDatos")), QStringLiteral("90"));
    EXPECT_EQ(Cfg2(QStringLiteral("timeout")), QStringLiteral("90"));
    EXPECT_EQ(Cfg2(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(CfgAux(QStringLiteral("IMPRESORA")), QStringLiteral("grupo 1"));
    // The second argument must match the stored value. IMPRESORA2 holds EPSON and gives its aux;
    // IMPRESORA holds HP, so asking for it with EPSON below finds no row and gives one blank.
    EXPECT_EQ(CfgAux(QStringLiteral("IMPRESORA2"), QStringLiteral("EPSON")), QStringLiteral("grupo 2"));
    EXPECT_EQ(CfgAux(QStringLiteral("IMPRESORA"), QStringLiteral("EPSON")), QStringLiteral(" "));

    // A blank table name reads TA_CONFIGURACION; the session sets it in small letters.
    p.ctx.sesion.gTablaConfiguracion = QStringLiteral("ta_configuracion");
    EXPECT_EQ(Cfg(QStringLiteral("TIMEOUT")), QStringLiteral("90"));
}

TEST(Cfg, SinConexionNoTocaLaBase)
{
    ContextoAplicacion ctx;
    // A bare context takes the place of ContextoPrueba here, so no database is open behind it.
    FijaContexto(&ctx);
    QString aux = QStringLiteral("igual");
    EXPECT_EQ(Cfg(QStringLiteral("TIMEOUT"), &aux), QString());
    // Without a connection the caller's aux keeps its text, whereas a connected read of a missing
    // key empties it.
    EXPECT_EQ(aux, QStringLiteral("igual"));
    // ctx is a local object, so the context is set back to null before it goes out of scope; later
    // code would otherwise reach a destroyed object.
    FijaContexto(nullptr);
}

TEST(Cfg, ErroresSegunLaRespuesta)
{
    ContextoPrueba p(Esquema::Configuracion + kFilas, Esquema::Configuracion);
    // A table that does not exist makes the read fail in the database, which is a different path
    // from a key that is not found.
    p.ctx.sesion.gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    // Retry leaves the settings readers with "".
    p.cajas.respuestas = {Respuesta::Reintentar};
    EXPECT_EQ(Cfg(QStringLiteral("TIMEOUT")), QString());
    // One box for one Retry answer proves that Cfg did not run the query again. ASSERT stops the
    // test here because the next line indexes the list.
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("DLL_BaseDatos - Cfg Aviso al operador!!! - 2 "));
    // Ignore goes on: no row read, one blank.
    p.cajas.respuestas = {Respuesta::Ignorar};
    EXPECT_EQ(Cfg2(QStringLiteral("TIMEOUT")), QStringLiteral(" "));

    // CfgQx repeats on retry.
    p.ctx.gBaseEstadisticas().conexion().Close();
    // Drops the boxes of the two earlier reads, so the count of 2 below belongs to CfgQx alone:
    // the first failure is answered Retry, the second Abort.
    p.cajas.llamadas.clear();
    p.cajas.respuestas = {Respuesta::Reintentar, Respuesta::Abortar};
    EXPECT_EQ(CfgQx(QStringLiteral("TimeOut")), QString());
    EXPECT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("CfgQx")));
}

TEST(GrabaDfg, IdaYVueltaEnLasDosBases)
{
    ContextoPrueba p(Esquema::Configuracion + kFilas, Esquema::Configuracion);

    // Stored trimmed and in capitals; the value keeps its blanks without Recortar.
    EXPECT_TRUE(GrabaDfg(QStringLiteral("  nueva clave "), QStringLiteral("  v  "), QStringLiteral("aux"), true,
                         QStringLiteral("DATOS"), false));
    // Looks at the row itself, since Cfg ignores case and outer blanks of the key and would hide a
    // badly stored one.
    EXPECT_EQ(filas(p, QStringLiteral("CLAVE = 'NUEVA CLAVE' AND VALOR = '  v  ' AND VALORAUX = 'aux' AND PoliticaNegocio = 1")), 1);
    EXPECT_EQ(Cfg(QStringLiteral("Nueva Clave")), QStringLiteral("  v  "));
    // The same key, typed with blanks: the same row. An empty aux keeps the stored one.
    EXPECT_TRUE(GrabaDfg(QStringLiteral(" NUEVA CLAVE"), QStringLiteral("  w  ")));
    QString aux;
    // The value was written as "  w  " without naming Recortar, so the default trims it to "w".
    EXPECT_EQ(Cfg(QStringLiteral("NUEVA CLAVE"), &aux), QStringLiteral("w"));
    EXPECT_EQ(aux, QStringLiteral("aux"));
    // A count of 1 shows that the second write updated the row instead of inserting a twin.
    EXPECT_EQ(filas(p, QStringLiteral("CLAVE = 'NUEVA CLAVE'")), 1);
    // A value with an apostrophe is stored as it is; a number as its text.
    EXPECT_TRUE(GrabaDfg(QStringLiteral("O'HIGGINS"), QStringLiteral("l'avenue")));
    EXPECT_EQ(Cfg(QStringLiteral("o'higgins")), QStringLiteral("l'avenue"));
    EXPECT_TRUE(GrabaDfg(QStringLiteral("CFONDO"), 15134694));
    EXPECT_EQ(Cfg(QStringLiteral("CFONDO")), QStringLiteral("15134694"));
    // Delete.
    EXPECT_TRUE(GrabaDfg(QStringLiteral("CFONDO"), QString(), {}, false, QStringLiteral("DATOS"), true, true));
    // One blank means that the row is gone; a row left behind with a NULL value would read as the
    // empty string.
    EXPECT_EQ(Cfg(QStringLiteral("CFONDO")), QStringLiteral(" "));

    // The statistics database: its own table, the row found by key alone.
    EXPECT_TRUE(GrabaCfgQx(QStringLiteral("TimeOut"), 120, QStringLiteral(" a "), false, QStringLiteral("BaseDeDatos")));
    // The first write named the group BaseDeDatos and this one names none, yet it must reach the
    // same row: the value becomes 150 and the aux "a" survives.
    EXPECT_TRUE(GrabaCfgQx(QStringLiteral("TIMEOUT"), 150));
    QString auxQx;
    EXPECT_EQ(CfgQx(QStringLiteral("timeout"), &auxQx), QStringLiteral("150"));
    EXPECT_EQ(auxQx, QStringLiteral("a"));
    EXPECT_EQ(Cfg(QStringLiteral("TIMEOUT")), QStringLiteral("90")) << "the main database is untouched";
    // The second script does not include kFilas, so no THEME row was loaded there, and the default
    // "1" applies to a missing THEME too.
    EXPECT_EQ(CfgQx(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // A failed write shows nothing and says so.
    p.ctx.sesion.gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    // Writers report failure through their result, unlike the readers, which open a box for the
    // same missing table.
    EXPECT_FALSE(GrabaDfg(QStringLiteral("X"), QStringLiteral("1")));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST(CacheCfg, SoloEnLosProgramasDeVentas)
{
    // arg() binds tighter than +, so the 9000 characters replace %1 in this last literal only. The
    // length lies above the 8000-byte limit of the preload.
    ContextoPrueba p(Esquema::Configuracion + kFilas
                     + QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('', 'LARGO', '%1');")
                           .arg(QString(9000, u'x')));
    EXPECT_FALSE(UsaCacheCfg()) << "this program reads every setting from the table";
    CfgCachePrecargarConfiguracion(true);
    // The optional has no value at all, so the preload did nothing for this program.
    EXPECT_FALSE(p.ctx.sesion.gCacheCfg.has_value());

    // The program name in the session decides whether the cache is used, so it has to be set
    // before the second preload.
    p.ctx.sesion.gNombrePrograma = QStringLiteral("v_brundelpdv");
    ASSERT_TRUE(UsaCacheCfg());
    CfgCachePrecargarConfiguracion(true);
    ASSERT_TRUE(p.ctx.sesion.gCacheCfgCargada);
    // Key and group are trimmed or capitalised as needed, so different spellings meet in one
    // entry, and the table name in front keeps tables apart.
    EXPECT_EQ(ClaveCacheCfg(QStringLiteral(" timeout "), QStringLiteral("BaseDeDatos")),
              QStringLiteral("TA_CONFIGURACION|BASEDEDATOS|TIMEOUT"));
    QString v, a;
    EXPECT_FALSE(LeeCacheCfg(QStringLiteral("LARGO"), v, a)) << "values over 8000 bytes are left out of the preload";

    // Changed behind the program's back: the cache answers.
    p.db.ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'CANTIDADDECIMALES'"));
    // The plain UPDATE did not pass through GrabaDfg, so the entry was not dropped and the
    // preloaded 2 is still given.
    EXPECT_EQ(Cfg(QStringLiteral("CANTIDADDECIMALES")), QStringLiteral("2"));
    EXPECT_EQ(Cfg(QStringLiteral("THEME"), nullptr, QStringLiteral("OTRO")), QString()) << "a blank THEME from the cache as stored";
    // The preload skipped this row, so the read falls back to the table and must return the full
    // text, not a cut one. The next check depends on this read having stored it.
    EXPECT_EQ(Cfg(QStringLiteral("LARGO")).size(), 9000);
    EXPECT_TRUE(LeeCacheCfg(QStringLiteral("LARGO"), v, a)) << "stored on its first read";
    // A write drops its entry; the next read goes to the table.
    GrabaDfg(QStringLiteral("CANTIDADDECIMALES"), QStringLiteral("4"));
    // Three values tell the sources apart: 2 would be the old cache entry, 3 the direct UPDATE and
    // 4 the write just made.
    EXPECT_EQ(Cfg(QStringLiteral("CANTIDADDECIMALES")), QStringLiteral("4"));
    InvalidaCacheCfg();
    EXPECT_FALSE(p.ctx.sesion.gCacheCfgCargada);
    // Invalidation empties the cache but keeps the object, so the optional can still be
    // dereferenced, unlike before the first effective preload.
    EXPECT_TRUE(p.ctx.sesion.gCacheCfg->isEmpty());
}

TEST(CacheCfg, SentenciaDePrecarga)
{
    // An oversized text travels as NULL, and Excedido tells it from a real NULL: a VALOR of 9000
    // bytes gives NULL, 1 and 9000, while a stored NULL gives NULL and 0, because its comparison
    // with 8000 is not true. The text is compared whole, so even a changed blank fails.
    EXPECT_EQ(SentenciaPrecargaCfg(QStringLiteral("TA_CONFIGURACION")),
              QStringLiteral("SELECT CLAVE, GRUPO, CASE WHEN DATALENGTH(VALOR) > 8000 THEN NULL ELSE VALOR END AS VALOR,"
                             " CASE WHEN DATALENGTH(VALORAUX) > 8000 THEN NULL ELSE VALORAUX END AS VALORAUX,"
                             " CASE WHEN DATALENGTH(VALOR) > 8000 OR DATALENGTH(VALORAUX) > 8000 THEN 1 ELSE 0 END AS Excedido,"
                             " DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux"
                             " FROM TA_CONFIGURACION with(nolock)"));
}

} // namespace
