#pragma once
// The field check of the statements form (CampoValida): the period must
// exist (and brings its dates and description outside a run), the accounts
// are completed to their codes and must be in order, and the dates must be
// dates in order. A failure is told to the operator ("Aviso al operador...")
// and sets the form's Cancelado; the form puts the focus back on the field.
// Runs on the session's database.

#include "reports/statements/ventas_compras.h"

#include <functional>

// `repinta` redraws the period label at once (the two-period date range).
void CampoValida(int index, FormularioVC &f, const std::function<void()> &repinta = {});

// The operator messages of the check.
namespace MensajeCampoVC {
inline const QString PeriodoVacio = QStringLiteral("Debe ingresar el período a consultar");
inline const QString PeriodoInexistente = QStringLiteral("El Período ingresado no existe");
inline const QString CuentasInvertidas = QStringLiteral("Cuenta desde mayor a Cuenta Hasta");
inline const QString FechaIncorrecta = QStringLiteral("La fecha ingresada no es correcta!!");
inline const QString FechasInvertidas = QStringLiteral("La fecha desde es mayor que la fecha Hasta");
inline const QString Titulo = QStringLiteral("Aviso al operador...");
} // namespace MensajeCampoVC
