/*
 * Builds a test's SQLite file with plain sqlite3 calls and opens it through DLL_BaseDatos only
 * after that first connection is closed. Both raw connections register the same extensions before
 * running any SQL. Failures are recorded with ADD_FAILURE, which lets execution go on, so a test
 * sees them without an early return.
 */
#include "support/base_prueba.h"

#include "platform/sqlite_funciones.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

BasePrueba::BasePrueba(const QString &esquema)
{
    sqlite3 *db = nullptr;
    const QByteArray ruta = archivo().toUtf8();
    if (sqlite3_open(ruta.constData(), &db) != SQLITE_OK) ADD_FAILURE() << "no se pudo crear " << ruta.constData();
    teska::registraExtensionesSqlite(db);
    char *err = nullptr;
    if (!esquema.isEmpty() && sqlite3_exec(db, esquema.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "esquema: " << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close(db);
    base_ = std::make_unique<DLL_BaseDatos>();
    base_->Servidor = QStringLiteral("SQLITE");
    base_->BaseDeDatos = archivo();
    bool blanco = false;
    base_->OpenServerADODB(blanco, 3, QString());
    if (!base_->Conectado()) ADD_FAILURE() << base_->ultimoErrorConexion().toStdString();
}

void BasePrueba::ejecuta(const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(archivo().toUtf8().constData(), &db);
    teska::registraExtensionesSqlite(db);
    char *err = nullptr;
    // sqlite3_exec stops at the first statement that fails; those before it stay applied.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3_close(db);
}
