#pragma once
// The section title band that opens each line section of a printed voucher:
// one title row (kind "M") among spacer rows (kind "3").

#include <QString>
#include <QStringList>

class CorridaImpresion;
struct ComprobanteImpresion;

// The kinds of a band of `filas` rows, in order: the title at position
// filas / 2 (truncated), spacers elsewhere; at least the title row.
// 3 gives "3", "M", "3"; 0 and 1 give "M".
QStringList FilasBandaTitulo(int filas);

// Writes the band of the build's height (FilasTitulo) for the voucher, with
// the title in Seccion of its title row. A row that cannot be written is
// left out (logged); the band goes on.
void AgregaTituloSeccion(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QString &titulo);

// Section titles of the task and diary lines.
QString TituloSeccionTareas(const QString &TC);
