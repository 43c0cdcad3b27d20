#pragma once
// What the event form reads back from the session's database: a stored
// event (to review and save again as an update) and the maintenance record
// of maintained equipment, as the texts the form's fields show.

#include <QString>
#include <QVariant>

#include <optional>

struct NovedadGuardada {
    QString fecha;          // "dd/mm/yyyy"
    QString hora;           // "hh:mm:ss"
    QString cuenta;         // unchanged
    QString idTarea, numero, codigoEstado;   // trimmed
    QString detalle;        // unchanged
    QString inicio, fin, tiempo;             // times as "hh:mm:ss", other texts unchanged
    QString codigoMant;     // trimmed
    QString para;
    QVariant prioridad;
};

// The row of MV_AGENDANOVEDADES with that ID; nullopt when there is none
// (or the ID is not a number). Database errors reach the caller.
std::optional<NovedadGuardada> LeeNovedad(const QString &id);

// The priority option of a stored priority: 1, 2 or 3; any other value
// (4, empty) the hidden fourth option.
int OpcionDePrioridad(const QVariant &prioridad);

// A maintenance record's counters and account, as texts (Null as "").
struct RegistroMantenimiento {
    QString hsActuales, hsMantenimiento, hsSemanales, fhProximo, fhUltimo, hsMantenimientoEsp, fhProximoEsp,
        fhUltimoEsp, cuenta;
};
// The record of that code; nullopt when there is none.
std::optional<RegistroMantenimiento> LeeMantenimiento(const QString &codigo);
