#pragma once
// The data-access component's own pick list over a table.

#include <QString>

// Shows the rows of `Tabla` (its key column, the description columns, a
// comma list, and the extra column) in the lookup dialog. On return
// `CampoClave` holds the chosen row's key, or an empty text when the operator
// chose nothing. Names that are not plain table or column names raise
// ErrorEjecucion, as does a statement the database rejects.
void ConsultaTabla(const QString &Tabla, int Opcion, QString &CampoClave, const QString &CampoExtra,
                   const QString &CampoDescripcion);
