#pragma once
// Statement builders and transaction batches: a field list turned into an
// INSERT or UPDATE, several statements run as one transaction, the row of
// AUX_ERR for a failed batch and the audit row of V_MV_CPTEACCIONES.
//
// The field list holds SQL literals made by the data layer's FormatoSQL:
// texts quoted with their quotes doubled, numbers checked as numbers.

#include "core/campo_valor.h"
#include "core/consultas.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

// Adds a field to gListaCampos (Reiniciar starts a new list). Tipo is "'"
// for a quoted literal (texts, dates) and "@" for a bare number, which must
// be one (type-mismatch error otherwise). Apostrophes are removed from Valor,
// here and in the caller. "NULL" in any case is the literal Null.
void AgregaCampoSQL(const QString &Campo, QString &Valor, const QString &Tipo, bool Reiniciar);
// The same for a value that is not a text (a date, a number, Currency): the
// data layer writes its literal (dates as the engine reads them).
void AgregaCampoSQL(const QString &Campo, const QVariant &Valor, const QString &Tipo, bool Reiniciar);

// Turns the list into "INSERT INTO T (a,b) VALUES (x,y)" or, with EsUpdate,
// "UPDATE T SET a = x,b = y WHERE ..." (" WHERE " is put in front of a Where
// without it, here and in the caller), appends it and an empty element to
// Sentencias, and unless Conservar resets the list to one empty field.
void ArmaSentenciaSQL(QVector<CampoValor> &Lista, QStringList &Sentencias, const QString &Tabla, bool EsUpdate,
                      QString &Where, bool Conservar = false);
// Appends "(a,b) VALUES (x,y)" to an INSERT head; Borrar empties the list.
void ArmaInsertSQL(QString &Texto, QVector<CampoValor> &Lista, bool Borrar = true);

// Runs the non-empty statements as one transaction. On failure everything
// is rolled back, HuboError is true, ErrorNativo holds the server's native
// error, MensajeError the errors ("native : description" lines), an AUX_ERR
// row records the batch, and with MostrarMensaje the errors are shown
// ("Aviso al Operador!"). A duplicate key (2627) with IgnorarDuplicados, or a
// constraint conflict (547) with IgnorarFK, is not shown and records a blank
// description, but still counts as failed. Script receives the batch text
// ("BEGIN TRANSACTION ", the statements each after a carriage return).
void GActualizarDatoScript(const QStringList &Sentencias, bool &HuboError, int &ErrorNativo,
                           bool IgnorarDuplicados = false, bool IgnorarFK = false, QString *Script = nullptr,
                           QString *MensajeError = nullptr, bool MostrarMensaje = true);

// A step of a transaction: runs on the connection and returns false with
// the error in the connection's Errors().
using PasoTransaccion = std::function<bool(DLL_BaseDatos &base)>;

// Runs the steps in order as one transaction on `base`: every step or none.
// A failing step (or a failing commit) rolls everything back and returns
// false, the failing step's errors left in base.Errors().
bool EjecutaTransaccion(DLL_BaseDatos &base, const std::vector<PasoTransaccion> &pasos);
// The same for bound statements.
bool EjecutaTransaccion(DLL_BaseDatos &base, const QVector<SentenciaSQL> &sentencias);

// What GActualizarDatoScript does once its batch has run on the session's
// database (Fallo: the batch failed), for the callers that run their own
// transaction: HuboError, ErrorNativo and MensajeError from the connection's
// errors, the errors cleared, an AUX_ERR row with Script, and the message
// ("Aviso al Operador!") when MostrarMensaje.
void ConcluyeLote(bool Fallo, const QString &Script, bool &HuboError, int &ErrorNativo,
                  bool IgnorarDuplicados = false, bool IgnorarFK = false, QString *MensajeError = nullptr,
                  bool MostrarMensaje = true);

// The batch text of the statements: "BEGIN TRANSACTION ", two carriage
// returns, each non-empty statement after a carriage return, a final one.
// Empty when there is no statement.
QString TextoLoteSQL(const QStringList &Sentencias);

// Adds an AUX_ERR row (an empty Proceso is the program's name). Errors are
// passed over.
void RegistraErrorSQL(const QString &Sentencia, const QString &Proceso, int ErrorNativo, const QString &Descripcion);

// Adds a V_MV_CPTEACCIONES row: "ER" with EsError, else "A" with EsAlta, "M"
// with EsModificacion, "B" otherwise; the server's date and time; this
// computer, the session user, the program and its launch parameter. An empty
// IdComplemento becomes "0" (here and in the caller). Errors are passed over.
void RegistraAccionComprobante(const QString &TC, const QString &IdComprobante, QString &IdComplemento, bool EsAlta,
                               bool EsModificacion, const QString &SystemUser, const QString &Cuenta, bool EsError);

// The statement adapted to the server: unchanged unless on Oracle, where a
// bare "LEN" becomes "LENGTH" and "TOP n *" becomes "* ... WHERE ROWNUM <= n".
QString AdaptaSQLMotor(const QString &Sql);
QString AdaptaSQLMotor(const QString &Sql, bool Oracle);

// Index of the first text from Desde on equal to Valor (any case); -1.
int BuscaEnArreglo(const QStringList &Arreglo, const QString &Valor, int Desde = 0);
bool TieneApostrofe(const QString &Texto);
