#pragma once
// Opening the session's databases from the launch text, as the executable
// does before any window: the main database through the data layer and the
// statistics database QX_ESTADISTICAS beside it.

#include "core/lanzamiento.h"
#include "core/sesion.h"

#include <QString>

struct ResultadoArranque {
    bool ok = false;
    QString mensaje;      // for the operator when not ok
};

// Checks the launch text, fills the launch values of the session and opens
// the databases. Writes nothing anywhere when it fails.
ResultadoArranque AbreSesionDesdeLanzamiento(ContextoAplicacion &ctx, const QString &textoLanzamiento);
