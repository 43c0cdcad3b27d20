/*
 * Builds the demo database file from nothing, with a statistics database beside it. Old files are
 * removed, the embedded schema is run and its indexes are taken off; the generator and the datos
 * functions then fill the tables in one transaction, and the indexes are made again before the
 * commit. Connections belong to an object that closes them at the end of its scope. Failures while
 * building travel as exceptions to the public function, which deletes the main file and returns
 * false with the message.
 */
#include "demodb.h"

#include "busquedas.h"
#include "calendario.h"
#include "demo_articulos.h"
#include "demo_carga.h"
#include "demo_clientes.h"
#include "demo_comandera.h"
#include "demo_contable.h"
#include "demo_ctacte.h"
#include "demo_impresion.h"
#include "demo_impresion_lineas.h"
#include "demo_recibos_impresion.h"
#include "demo_tareas.h"
#include "demo_detalle.h"
#include "demo_formularios.h"
#include "demo_lineas.h"
#include "demo_lotes.h"
#include "demo_mail_automatico.h"
#include "demo_envio.h"
#include "demo_novedades.h"
#include "demo_posteo_stock.h"
#include "demo_deuda.h"
#include "demo_numeracion.h"
#include "demo_ranking.h"
#include "demo_stock.h"
#include "demo_visor.h"
#include "generador.h"
#include "lote_sqlite.h"
#include "principal.h"

#include "platform/sqlite_funciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <string>

namespace teska::demo {
extern const unsigned char kEsquemaSql[];
extern const std::size_t kEsquemaSqlLargo;
extern const unsigned char kEstadisticasSql[];
extern const std::size_t kEstadisticasSqlLargo;
} // namespace teska::demo

using namespace teska::demo;

namespace {

// The length is passed on, so the bytes need no terminating zero.
std::string textoEmbebido(const unsigned char *datos, std::size_t largo)
{
    return std::string(reinterpret_cast<const char *>(datos), largo);
}

// A connection that closes itself.
struct ConexionDemodb {
    sqlite3 *db = nullptr;
    // Running on scope exit, this also covers exceptions and the handle that sqlite3_open_v2 can
    // leave behind when it fails.
    ~ConexionDemodb()
    {
        if (db)
            sqlite3_close(db);
    }
};

// Removes the database and its side files, since a journal or WAL left from an earlier database
// could be applied to a new one of the same name. Missing files are no error; the first one that
// cannot be removed ends the loop.
bool borraBase(const QString &ruta, QString *error)
{
    for (const QString &extra : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString f = ruta + extra;
        if (QFileInfo::exists(f) && !QFile::remove(f)) {
            if (error)
                *error = QStringLiteral("Cannot replace %1").arg(f);
            return false;
        }
    }
    return true;
}

void abre(const QString &ruta, ConexionDemodb &c)
{
    const QByteArray r = QFile::encodeName(ruta);
    // The handle goes straight into c, so c closes it if a later step here throws. It is null only
    // when SQLite had no memory for it, and then there is no message to read from it.
    if (sqlite3_open_v2(r.constData(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw ErrorDemo("cannot open " + r.toStdString() + ": " + (c.db ? sqlite3_errmsg(c.db) : "out of memory"));
    if (teska::registraExtensionesSqlite(c.db) != SQLITE_OK)
        throw ErrorDemo("cannot register the server functions on " + r.toStdString());
    // The page size has to be set before the first page is written, so this runs ahead of the
    // schema. With the journal off there is no rollback, which is why a failed build's file is
    // deleted. Negative cache sizes are in KiB: 262144 is 256 MiB.
    ejecuta(c.db, "PRAGMA page_size=16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                  "PRAGMA temp_store=MEMORY; PRAGMA cache_size=-262144; PRAGMA locking_mode=EXCLUSIVE; "
                  "PRAGMA threads=8;");
}

struct Indice {
    std::string nombre, sql;
};

// Indexes are dropped while the rows go in and made again at the end: one
// sort per index instead of a tree insert per row.
std::vector<Indice> quitaIndices(sqlite3 *db)
{
    std::vector<Indice> r;
    sqlite3_stmt *st = nullptr;
    // The indexes SQLite makes itself for UNIQUE and PRIMARY KEY have a null sql and cannot be
    // dropped, so they are left out.
    sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        r.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                     reinterpret_cast<const char *>(sqlite3_column_text(st, 1))});
    // The names and statements were copied into strings above, and the read has to end before the
    // drops, which a pending SELECT on this connection would block.
    sqlite3_finalize(st);
    for (const Indice &i : r) {
        std::string n = "\"";
        for (char ch : i.nombre) {
            // A quote inside a quoted SQL name has to be doubled.
            if (ch == '"')
                n += '"';
            n += ch;
        }
        ejecuta(db, "DROP INDEX " + n + "\"");
    }
    return r;
}

// The two rows go in with the indexes in place. Warnings gathered here stay local and do not reach
// the caller's list.
void construyeEstadisticas(const QString &ruta)
{
    ConexionDemodb c;
    abre(ruta, c);
    ejecuta(c.db, textoEmbebido(kEstadisticasSql, kEstadisticasSqlLargo));
    ejecuta(c.db, "BEGIN");
    Avisos avisos;
    {
        Insercion q(c.db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        q.t("BaseDeDatos").t("TIMEOUT").t("45").n().b(false).fin();
        q.t("DATOS").t("FTP_CODIGOCTA").t("112010001").n().b(false).fin();
    }
    ejecuta(c.db, "COMMIT");
}

} // namespace

bool ConstruyeBaseDemo(const QString &ruta, const OpcionesDemo &op, QString *error)
{
    return ConstruyeBaseDemo(ruta, op, error, nullptr);
}

bool ConstruyeBaseDemo(const QString &ruta, const OpcionesDemo &op, QString *error, QStringList *avisosSalida)
{
    if (ruta.isEmpty()) {
        if (error)
            *error = QStringLiteral("No database file given");
        return false;
    }
    const QFileInfo info(ruta);
    const QString carpeta = info.absolutePath();
    if (!QDir().mkpath(carpeta)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(carpeta);
        return false;
    }
    // The name is fixed, so demo databases built in the same folder share one statistics file, and
    // the latest build replaces it.
    const QString rutaEstadisticas = QDir(carpeta).filePath(QStringLiteral("QX_ESTADISTICAS.db"));
    if (!borraBase(info.absoluteFilePath(), error) || !borraBase(rutaEstadisticas, error))
        return false;

    // Without a valid date the data ends today, so the same options give other dates on another
    // day; pass hasta to pin them.
    const QDate hasta = op.hasta.isValid() ? op.hasta : QDate::currentDate();
    Parametros p;
    // Zero or a negative count falls back to the default size.
    p.lineas = op.lineas > 0 ? op.lineas : kLineasDemoOrdinaria;
    p.hasta = diasDesdeCivil(hasta.year(), hasta.month(), hasta.day());
    p.semilla = op.semilla;

    try {
        Avisos avisos;
        {
            // The enclosing block closes this connection on success and on an exception, so the
            // file is no longer open when the catch removes it.
            ConexionDemodb c;
            abre(info.absoluteFilePath(), c);
            ejecuta(c.db, textoEmbebido(kEsquemaSql, kEsquemaSqlLargo));
            const std::vector<Indice> indices = quitaIndices(c.db);
            ejecuta(c.db, "BEGIN");
            Generador g(c.db, p, avisos);
            g.construye();
            datosPrincipal(c.db, avisos);
            datosBusquedas(c.db, avisos);
            // Takes its date from the newest V_MV_CPTE row so far, so a call that adds newer
            // vouchers, moved ahead of it, would shift its rows.
            datosVisor(c.db, avisos);
            datosCtaCte(c.db, p.hasta, avisos);
            datosNumeracion(c.db, avisos);
            datosClientes(c.db, avisos);
            datosDetalle(c.db, avisos);
            datosNovedades(c.db, avisos);
            datosEnvio(c.db, avisos);
            datosRanking(c.db, avisos);
            datosArticulos(c.db, avisos);
            datosDeuda(c.db, p.hasta, avisos);
            datosContable(c.db, avisos);
            datosLineas(c.db, avisos);
            datosStock(c.db, avisos);
            datosLotes(c.db, avisos);
            datosImpresion(c.db, carpeta.toStdString(), avisos);
            datosComandera(c.db, carpeta.toStdString(), avisos);
            datosImpresionLineas(c.db, avisos);
            datosRecibosImpresion(c.db, avisos);
            datosMailAutomatico(c.db, avisos);
            datosTareas(c.db, p.hasta, avisos);
            datosCarga(c.db, avisos);
            datosPosteoStock(c.db, avisos);
            datosFormularios(c.db, avisos);
            // A smaller cache splits each index sort into runs that the
            // sorter's worker threads order in parallel.
            ejecuta(c.db, "PRAGMA cache_size=-16384");
            // Runs the saved statements in their original order. For a unique index, a duplicate
            // row fails here rather than at its insert, and the whole build is given up.
            for (const Indice &i : indices)
                ejecuta(c.db, i.sql);
            ejecuta(c.db, "COMMIT");
            // Statistics for the planner, from a sample of each index.
            ejecuta(c.db, "PRAGMA analysis_limit=1000; ANALYZE");
        }
        // Runs with the main database already closed. An exception here also reaches the catch,
        // which then deletes the main file although it was complete.
        construyeEstadisticas(rutaEstadisticas);
        // Warnings are handed over once both databases are done; after a failure the caller's list
        // is as it was.
        if (avisosSalida)
            for (const std::string &a : avisos.lista())
                avisosSalida->append(QString::fromStdString(a));
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        QFile::remove(info.absoluteFilePath());
        return false;
    }
    return true;
}
