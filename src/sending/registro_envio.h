#pragma once
// The send log (V_MA_EMAILMOV): one row per message the sending form sends,
// and the mark of a received mail as answered. Every value is bound.

#include "core/consultas.h"

#include <QDateTime>
#include <QString>

class DLL_BaseDatos;

// The values of one row, as the form holds them (not trimmed).
struct FilaEnvio {
    QString De, Para, Asunto, mensaje, Adjunto, CodigoActivador;
    QString Usuario, TC, idcomprobante, status, Cuenta, CuentaEmail;
    QString Tipo = QStringLiteral("E");
};

// The values of a WhatsApp message's row: De the system user, Para the
// number without blanks, "-" and "/" (and cleaned), Asunto "Enviado Via
// Whatsapp", the message, no attachment, CuentaEmail "Whatsapp".
FilaEnvio FilaEnvioWhatsapp(const QString &usuario, const QString &numero, const QString &mensaje);

// The status of a send: "OK", or "ERROR AL ENVIAR: " followed by the error.
QString EstadoEnvio(bool HayError, const QString &TextoError);

// The row's statement, its date and time the server's (`fechaHora`).
SentenciaSQL SentenciaRegistroEnvio(const FilaEnvio &fila, const QDateTime &fechaHora);
// Adds the row. False with the error in base.Errors().
bool AgregaRegistroEnvio(DLL_BaseDatos &base, const FilaEnvio &fila, const QDateTime &fechaHora);

// Marks the received mails of `uidl` as answered by `usuario` (trimmed):
// status "HTML". A blank uidl changes nothing (no statement, true). False
// with the error in base.Errors().
bool ActualizaContestadoEnvio(DLL_BaseDatos &base, const QString &usuario, const QString &uidl);
