#pragma once
// A context of its own for a test: the session's database on a temporary
// SQLite file with the given schema (and the statistics database on a second
// one when a schema is given for it), scripted message boxes, and the user's
// temporary folder inside the test's own folder.

#include "core/errores.h"
#include "core/sesion.h"
#include "support/base_prueba.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

class ContextoPrueba {
public:
    explicit ContextoPrueba(const QString &esquema = {}, const QString &esquemaEstadisticas = {})
        : db(esquema), anteriorTmp_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", tmp_.path().toLocal8Bit());
        abre(ctx.gBase(), db.archivo());
        if (!esquemaEstadisticas.isNull()) {
            qx = std::make_unique<BasePrueba>(esquemaEstadisticas);
            abre(ctx.gBaseEstadisticas(), qx->archivo());
        }
        ctx.cajaMensajes = &cajas;
        FijaContexto(&ctx);
    }
    ~ContextoPrueba()
    {
        FijaContexto(nullptr);
        if (anteriorTmp_.isEmpty()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", anteriorTmp_);
    }

    BasePrueba db;
    std::unique_ptr<BasePrueba> qx;
    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas;

    // A single value read straight through the test's own connection.
    QVariant valor(const QString &sql)
    {
        Recordset rs;
        if (!db.base().AbreRecordset(sql, rs) || rs.vacio()) return {};
        return rs.valor(0);
    }

private:
    static void abre(DLL_BaseDatos &base, const QString &archivo)
    {
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = archivo;
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString());
    }
    QTemporaryDir tmp_;
    QByteArray anteriorTmp_;
};

// Tables of the suite used by the core tests, as the demo schema declares them.
namespace Esquema {
inline const QString Configuracion = QStringLiteral(
    "CREATE TABLE TA_CONFIGURACION (ID INTEGER PRIMARY KEY AUTOINCREMENT, GRUPO VARCHAR(50) COLLATE SERVIDOR,"
    " CLAVE VARCHAR(100) COLLATE SERVIDOR, VALOR TEXT COLLATE SERVIDOR, VALORAUX TEXT COLLATE SERVIDOR,"
    " PoliticaNegocio BIT, UNIQUE (CLAVE, GRUPO));");
inline const QString AuxErr = QStringLiteral(
    "CREATE TABLE AUX_ERR (ID INTEGER PRIMARY KEY AUTOINCREMENT, Proceso VARCHAR(100) COLLATE SERVIDOR,"
    " fecha VARCHAR(16) COLLATE SERVIDOR, Error INTEGER, Descripcion VARCHAR(250) COLLATE SERVIDOR,"
    " sql TEXT COLLATE SERVIDOR, PC VARCHAR(50) COLLATE SERVIDOR, Usuario VARCHAR(50) COLLATE SERVIDOR);");
inline const QString Acciones = QStringLiteral(
    "CREATE TABLE V_MV_CPTEACCIONES (ID INTEGER PRIMARY KEY AUTOINCREMENT, TC VARCHAR(4) COLLATE SERVIDOR,"
    " IdComprobante VARCHAR(13) COLLATE SERVIDOR, IdComplemento INTEGER, Tipo_accion VARCHAR(2) COLLATE SERVIDOR,"
    " FECHAHORA DATETIME, Usuario VARCHAR(50) COLLATE SERVIDOR, PC VARCHAR(50) COLLATE SERVIDOR,"
    " SYSTEMUSER VARCHAR(50) COLLATE SERVIDOR, Proceso VARCHAR(255) COLLATE SERVIDOR,"
    " ProcesoLote VARCHAR(25) COLLATE SERVIDOR, Cuenta VARCHAR(15) COLLATE SERVIDOR);");
inline const QString Cuentas = QStringLiteral(
    "CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY,"
    " CodigoOpcional VARCHAR(15) COLLATE SERVIDOR, DESCRIPCION VARCHAR(100) COLLATE SERVIDOR);");
inline const QString Empresa = QStringLiteral(
    "CREATE TABLE V_TA_UNIDADNEGOCIO (CODIGO VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY,"
    " DESCRIPCION VARCHAR(50) COLLATE SERVIDOR, razon_social VARCHAR(100) COLLATE SERVIDOR,"
    " Cuit VARCHAR(13) COLLATE SERVIDOR, PDV VARCHAR(4) COLLATE SERVIDOR);"
    "CREATE TABLE MV_EJERCICIOS (PERIODO INTEGER PRIMARY KEY, DESCRIPCION VARCHAR(50) COLLATE SERVIDOR,"
    " [Fecha DESDE] DATETIME, [Fecha Hasta] DATETIME);"
    "CREATE TABLE STK_DESPACHOS (NroLote VARCHAR(25) COLLATE SERVIDOR, ControladoPor VARCHAR(50) COLLATE SERVIDOR,"
    " Descripcion VARCHAR(100) COLLATE SERVIDOR, IdOrigen VARCHAR(4) COLLATE SERVIDOR);");
}
