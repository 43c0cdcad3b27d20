#pragma once
// Record lookups and the server's date: whether a row exists (leaving the
// recordset open on it for the caller), accounts by code or optional code,
// and "today" as the database server has it. Values are bound.

#include "platform/basedatos.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// A statement with its bound values.
struct SentenciaSQL {
    QString texto;
    QVariantList parametros;
};

// Value types of BuscaValorCampo.
namespace TipoValor {
inline constexpr int Texto = 8;
inline constexpr int Fecha = 7;
inline constexpr int Entero = 3;
inline constexpr int Simple = 4;
inline constexpr int Doble = 5;
}

// The statement of BuscaValorCampo: the column compared trimmed with the
// value (type 8), with a date (7), with a number (3, 4, 5: the number at the
// start of the value) or with the value as it is; or, with CondicionExtra,
// the caller's condition in place of the column test. Table and column are
// names from the code, checked as such.
SentenciaSQL SentenciaBuscaValorCampo(const QString &Tabla, const QString &Valor, const QString &Campo, int Tipo,
                                      const QString &CondicionExtra);

// True when a row matches. With Registros the recordset stays open on the
// result (read-only with SoloLectura, editable otherwise). Errors are shown
// ("Aviso al Operador", Abort/Retry/Ignore): Retry repeats, Ignore goes on,
// Abort returns what was found so far.
bool BuscaValorCampo(const QString &Tabla, const QString &Valor, const QString &Campo, Recordset *Registros = nullptr,
                     int Tipo = TipoValor::Texto, const QString &CondicionExtra = {}, bool SoloLectura = true);

// True when the account exists in MA_CUENTAS by its code or, failing that,
// by its optional code (the optional code first when PorCodigoOpcional is
// set on entry). On success Codigo becomes the account's code; found by the
// optional code, PorCodigoOpcional becomes true. Registros is left open on
// the last search. Errors reach the caller.
bool ExisteCuenta(QString &Codigo, Recordset &Registros, bool SoloLectura, bool &PorCodigoOpcional);
bool ExisteCuenta(QString &Codigo, Recordset &Registros);

// The kinds of account (MA_CUENTAS.TIPOVISTA) that are customers: those the
// customer lookups offer (VT_CLIENTES), "CL", "CM", "CB", "PE" and "MU".
// Every check, page and report of customers takes them all.
const QStringList &TiposVistaCliente();
bool EsTipoVistaCliente(const QString &tipo);
// The condition "<columna> IN ('CL', 'CM', ...)" over those kinds, with the
// quote given (doubled inside a stored procedure's text argument).
QString CondicionTiposVistaCliente(const QString &columna, const QString &comilla = QStringLiteral("'"));

// The server's current date and time, to the second. When the server does
// not answer: the setting FECHAOPERHASTA when gUtilizarFechaDia is set and it
// holds a date, else the local clock. Never fails.
QDateTime FechaServidor();
