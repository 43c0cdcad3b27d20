#pragma once
// The lookup columns of a table for the report forms' lookups: its
// description column, key column and extra column, and, when the lookup
// definitions file is present (or the caller asks), the lookup dialog over
// them.

#include <QString>

// The columns of the table by the fixed map; `Tabla` becomes "VT_TA_Cpte" for
// TA_COMPROBANTES and V_TA_Cpte. False (and nothing changed) when no rule
// names the table. Derived key names keep the caller's letter case.
bool ColumnasDeTabla(QString &Tabla, QString &CampoDescripcion, QString &CampoClave, QString &CampoExtra);

// "select <descripcion>,<clave> from <tabla> <Where>".
QString SentenciaDefinirConsulta(const QString &Tabla, const QString &CampoDescripcion, const QString &CampoClave,
                                 const QString &Where);

// Names the columns; then, with the user's lookup definitions file (and a
// program other than rumbel, zvb and virizor), shows the lookup dialog and
// hands back the chosen key and extra value ("" in both when the operator
// closes it); without the file, shows the plain list when `Mostrar`, handing
// back the key. Errors of the lookup dialog reach the caller.
void DefinirConsulta(QString &Tabla, QString &CampoDescripcion, QString &CampoClave, QString &CampoExtra,
                     bool Mostrar, const QString &Where);
