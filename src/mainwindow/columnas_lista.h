#pragma once
// The column sets of the main window's list view, by list key: the first set
// whose key matches (letter case ignored) is shown; the chart keys show the
// chart in place of the list, and any other key leaves the list without
// columns.

#include <QString>
#include <QVector>

struct ColumnaLista {
    QString texto;
    QString clave;   // empty for the sets without keys
    int ancho = 0;   // twips
    bool operator==(const ColumnaLista &) const = default;
};

struct ConjuntoColumnas {
    QVector<ColumnaLista> columnas;
    bool grafico = false;   // the chart is shown and the list hidden
};

ConjuntoColumnas ColumnasParaClave(const QString &Tipo);
