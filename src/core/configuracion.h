#pragma once
// The settings store: rows of TA_CONFIGURACION (key, group, value, auxiliary
// value, business-policy flag) on the suite's database and on the statistics
// database, with an in-memory cache that only the suite's sales programs use.
//
// A missing key reads as one blank (" "), a NULL value as "". Group "DATOS"
// (any case) matches every group. Values reach the database as bound
// parameters.

#include <QString>
#include <QVariant>

inline const QString kGrupoDatos = QStringLiteral("DATOS");

// The value of the row with that key and group (the first of any group for
// "DATOS"); *ValorAux receives its auxiliary value. "" while the database is
// not connected. A blank "THEME" reads "1". Reports errors under "Cfg":
// Ignore goes on, any other answer gives "".
QString Cfg(const QString &Clave, QString *ValorAux = nullptr, const QString &Grupo = kGrupoDatos);
QString Cfg(const QString &Clave, const QString &Grupo);
// The first row of that key in any group; no cache, no connection test.
QString Cfg2(const QString &Clave, QString *ValorAux = nullptr);
// The auxiliary value of the row with that key and, when Valor is not
// empty, that value; " " when there is none.
QString CfgAux(const QString &Clave, const QString &Valor = {});
// As Cfg2, on the statistics database (its own TA_CONFIGURACION).
QString CfgQx(const QString &Clave, QString *ValorAux = nullptr);

// Adds or updates the row of that key and group (any group for "DATOS"),
// or deletes it with Borrar. The key is stored trimmed and in capitals; the
// value (and the auxiliary value) trimmed with Recortar; an empty ValorAux
// keeps the stored one. Errors are passed over; true when the row was
// written (or deleted).
bool GrabaDfg(const QString &Clave, const QVariant &Valor, const QString &ValorAux = {},
              bool PoliticaNegocio = false, const QString &Grupo = kGrupoDatos, bool Recortar = true,
              bool Borrar = false);
// As GrabaDfg without Borrar, on the statistics database, the row found by
// key alone; the auxiliary value is always trimmed.
bool GrabaCfgQx(const QString &Clave, const QVariant &Valor, const QString &ValorAux = {},
                bool PoliticaNegocio = false, const QString &Grupo = kGrupoDatos, bool Recortar = true);

// ---- cache (the suite's sales programs only) ------------------------------

// True when the program is one of the sales programs that keep the cache.
bool UsaCacheCfg();
// "TABLE|GROUP|KEY", each trimmed and in capitals.
QString ClaveCacheCfg(const QString &Clave, const QString &Grupo = kGrupoDatos);
void CreaCacheCfg();
bool LeeCacheCfg(const QString &Clave, QString &Valor, QString &ValorAux, const QString &Grupo = kGrupoDatos);
void GuardaCacheCfg(const QString &Clave, const QString &Valor, const QString &ValorAux,
                    const QString &Grupo = kGrupoDatos);
// Drops one entry; an empty key empties the cache and marks it not loaded.
void InvalidaCacheCfg(const QString &Clave = {}, const QString &Grupo = kGrupoDatos);
// Loads the whole table into the cache (rows with a value or auxiliary
// value over 8000 bytes are left to the first Cfg of their key).
void CfgCachePrecargarConfiguracion(bool Forzar = false);

// The preload statement over a table.
QString SentenciaPrecargaCfg(const QString &tabla);
