#pragma once
// The reminder note of an agenda (MV_AGENDA): a note with an alarm date and
// time, written as a message of the agenda or as a note of the day, once
// per agenda, kind and minute.

#include <QString>

class DLL_BaseDatos;

struct AvisoAgenda {
    QString nota;
    QString fecha;          // "dd/mm/yy" or "dd/mm/yyyy"
    QString hora;           // "hh:mm"; blank: the start of the day
    bool esAgenda = true;   // column mensaje; false: notasdeldia
    QString nombreAgenda;
};

enum class ResultadoAviso {
    Escrito,          // the row was added
    YaExistia,        // a reminder of that kind stands for that agenda and minute
    SinFecha,         // a blank date: nothing to write
    FechaInvalida,    // the date or time cannot be read: nothing written
    Fallo,            // the database refused: the error in base.Errors()
};

ResultadoAviso GrabaAviso(DLL_BaseDatos &base, const AvisoAgenda &aviso);
