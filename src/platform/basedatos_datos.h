#pragma once
// What a recordset holds: its columns and their types, and either the read
// it steps or its rows kept. Internal to the database component.

#include "platform/basedatos.h"
#include "platform/basedatos_lectura_sqlite.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace teska::bd {
// The hidden column of a static recordset's rowid on the embedded engine.
inline const QString kColumnaFila = QStringLiteral("__fila");
} // namespace teska::bd

struct Recordset::Datos {
    DLL_BaseDatos *base = nullptr;
    bool adelante = true;            // forward-only read-only
    // forward-only: through the driver, or straight through sqlite3
    std::unique_ptr<QSqlQuery> q;
    std::shared_ptr<LecturaSqlite> nativa;
    bool eof = true, bof = true, enPrimera = false;
    QString texto;                   // the statement as run, and its values, to count its rows
    QVariantList parametros;
    int cuenta = -1;                 // its rows, once counted
    // both
    QStringList columnas;
    QVector<teska::bd::TipoColumna> tipos;      // the columns' types (forward-only embedded reads: nativa's)
    QHash<QString, int> indice;      // lower-case name → first index
    int columnaFila = -1;            // hidden rowid column on the embedded engine
    // static / editable
    bool editable = false;
    QString tabla;
    QVector<QVariantList> filas;
    QVector<bool> borradas;
    int pos = -1;
    // pending edit
    bool nueva = false;
    QVariantList edicion;
    QVector<bool> cambiadas;
    QVariantList originales;

    void ponColumnas(const QSqlRecord &r)
    {
        columnas.clear();
        tipos.clear();
        indice.clear();
        for (int i = 0; i < r.count(); ++i) {
            const QString n = r.fieldName(i);
            tipos.append({teska::bd::Clase::Motor, TipoCampo::DeTipo(r.field(i).metaType())});
            if (n == teska::bd::kColumnaFila) { columnaFila = i; }
            columnas.append(n);
            const QString k = n.toLower();
            if (!indice.contains(k)) indice.insert(k, i);
        }
    }
    int visibleCount() const { return int(columnas.size()); }
    bool enEdicion() const { return nueva || cambiadas.contains(true); }
    bool filaValida() const { return pos >= 0 && pos < filas.size(); }
};
