#pragma once
// One field of a statement being built: the column name and the SQL literal
// of its value (already quoted, or Null).

#include <QString>

struct CampoValor {
    QString NombreCampo;
    QString ValorCampo;
};
