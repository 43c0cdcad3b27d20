#pragma once
// Page files and the page style sheet of the report-key pages: the name of a
// new planilla page, the main window's Style_VedeROZO.css with one row class
// per customer classification, an account's classification, and a column's
// alignment by its field type.

#include "reportkeys/estado_planilla.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DLL_BaseDatos;

// "C" + day + month + year + hour + minute + second + ".htm", each number
// plain, without leading zeros (5 March 2024, 14:07:09: "C5320241479.htm").
QString NombrePaginaPlanilla(const QDateTime &momento);

// A new planilla page: DirTemp becomes the user's temporary folder, ArchTemp
// a new file there (named as above, "_n" added when that name is taken) and
// ArchivoParaMail the same; the style sheet is written into DirTemp. The
// browser pane is the caller's to blank.
void PreparaPaginaPlanilla(EstadoPlanilla &estado, const QDateTime &momento = QDateTime::currentDateTime());

// The lines of Style_VedeROZO.css for the classifications given as (code,
// colour text) pairs in the order read: 22 head lines, one line per
// classification whose colour is a number, 11 tail lines.
QStringList LineasEstiloPlanilla(const QList<QPair<QString, QString>> &clasificaciones);

// Writes Style_VedeROZO.css into the folder (a trailing separator added when
// missing) from the classifications of ta_clasificaciones, and keeps its path
// in ArchivoEstilo before the file is opened. Nothing is reported: a failing
// step is passed over.
void writeStyleCSS(EstadoPlanilla &estado, const QString &strDirectorio);
void writeStyleCSS(EstadoPlanilla &estado, DLL_BaseDatos &base, const QString &strDirectorio);

// A stored colour number (red in the lowest byte) as "#RRGGBB"; only its six
// lowest hexadecimal digits count. A text that is not a number raises
// ErrorEjecucion.
QString ColorARGB(const QString &Color);

// The classification code of the account (ma_cuentasadic) and its colour
// (ta_clasificaciones): each is overwritten only when found. An empty account
// reads nothing. Failures reach the caller.
void ObtenerClasificacion(const QString &Cuenta, QString &codigo, QString &Color);
void ObtenerClasificacion(DLL_BaseDatos &base, const QString &Cuenta, QString &codigo, QString &Color);

// " ALIGN=Right " for the numeric field types, " ALIGN=left " for the rest.
QString Alinear(int Tipo);
// Whether a value of the field type is aligned right (numbers, money).
bool AlineadoDerecha(int Tipo);
