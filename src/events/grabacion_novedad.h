#pragma once
// The writes of a customer event, on a connection given by the caller, all
// in one transaction: the event row of MV_AGENDANOVEDADES (new, or the row
// of an ID), the memo to its assignee (QX_ENVIAR_MEMO_ADMIN), the counters
// of its maintenance record and, when one was typed, the follow-up (a
// further event row with its memo) with its reminder in the agenda calendar
// (CalendarEvents). Either all of them are stored or none. A new row's
// number is allocated inside that transaction, as the highest of the
// business unit plus one, by the insert itself, so that two workstations
// never store the same number; the numbers stored come back.
//
// Every value is bound: texts are stored as typed (apostrophes, the word
// "null"), empty figures and dates as NULL.

#include "core/consultas.h"
#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class DLL_BaseDatos;

// The values of an event row.
struct Novedad {
    QDateTime fechaHora;
    QString usuario;
    QString idTarea;        // as typed: stored in its four-character form
    QString cuenta;         // stored unchanged
    QString detalle;        // stored unchanged
    QString inicio, fin, tiempo;   // the stopwatch's texts
    int prioridad = 2;
    QString para;           // the assignee: stored trimmed
    QString codigoEstado;   // as typed: stored trimmed, in its four-character form
    std::optional<int> numero;     // kept by an update; a new row gets its own
    QString unegocio;
    QString codigoMant;     // stored trimmed, in its 25-character form
};

// The memo to the assignee: from, to, subject and text.
struct MemoNovedad {
    QString de, para, asunto, texto;
};

// The counters written back to a maintenance record.
struct MantenimientoNovedad {
    QString codigo;
    std::optional<Currency> hsActuales, hsSemanales, hsMantenimiento, hsMantenimientoEsp;
    std::optional<QDate> fhUltimo, fhProximo, fhProximoEsp, fhUltimoEsp;
};

// The reminder of a follow-up in the agenda calendar.
struct RecordatorioNovedad {
    QString nombreAgenda;          // the connection's login
    QString asunto, cuerpo;
    QDateTime inicio;              // start and end
    QString codigoMantenimiento;   // stored in its 25-character form
    QString cuenta;
};

// A follow-up: always a new event row (its number allocated as the event's),
// the memo to its assignee and its reminder, whose document is the
// follow-up's number.
struct SeguimientoNovedad {
    Novedad novedad;
    std::optional<MemoNovedad> memo;
    RecordatorioNovedad recordatorio;
};

struct GrabacionNovedad {
    Novedad novedad;
    qint64 id = 0;                                   // the row to update; 0 adds a row
    std::optional<MemoNovedad> memo;                 // none: no assignee
    std::optional<MantenimientoNovedad> mantenimiento;   // none: no record
    std::optional<SeguimientoNovedad> seguimiento;   // none: no follow-up
};

struct ResultadoGrabacion {
    bool grabada = false;
    qint64 id = 0;          // the row written
    int numero = 0;         // its number
    qint64 idSeguimiento = 0;     // the follow-up's row (0: none)
    int numeroSeguimiento = 0;    // and its number
    QString lote;           // the statements, as the failure record keeps them
};

// Runs the save as one transaction on `base`: all of it or nothing. A
// failure leaves its errors in base.Errors() (an update of a row that no
// longer exists fails too).
ResultadoGrabacion GrabaNovedad(DLL_BaseDatos &base, const GrabacionNovedad &g);

// The statements of the save, as the failure record keeps them.
QStringList SentenciasNovedad(const GrabacionNovedad &g);

// QX_ENVIAR_MEMO_ADMIN on the embedded engine: the memo goes to MV_MEMOS,
// unread, dated by the server. It fails for an assignee who is not a user.
// Registered once; calling it again is harmless.
void RegistraProcedimientosNovedades();

// The reminder row of CalendarEvents: agenda (the connection's login),
// subject, body, start and end (the same moment), the document it belongs
// to (`tc` and `idComprobante`), the maintenance record in its 25-character
// form and the account; a reminder 15 minutes before, the other flags 0.
SentenciaSQL SentenciaEventoCalendario(const QString &nombreAgenda, const QString &asunto, const QString &cuerpo,
                                       const QDateTime &inicio, const QString &tc, const QString &idComprobante,
                                       const QString &codigoMantenimiento, const QString &cuenta);
// Adds it (by itself, outside any transaction). False with the error in
// base.Errors().
bool AgregarEventoCalendario(DLL_BaseDatos &base, const QString &asunto, const QString &cuerpo,
                             const QDateTime &inicio, const QString &tc, const QString &idComprobante,
                             const QString &codigoMantenimiento, const QString &cuenta);
