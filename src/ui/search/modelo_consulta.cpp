/*
 * Holds one lookup's rows in memory and serves them to Qt views as a read-only table. carga
 * replaces the whole content at once; data then gives formatted text for display and the stored
 * value for EditRole, while valor and texto read by row and column number without going through a
 * QModelIndex.
 */
#include "ui/search/modelo_consulta.h"

#include "core/formato.h"
#include "platform/basedatos.h"   // Currency as a QVariant type
#include "platform/fechas.h"

ModeloConsulta::ModeloConsulta(QObject *padre) : QAbstractTableModel(padre) {}

// The reset pair tells attached views and proxies to drop their indexes, which would otherwise
// point into the old rows.
void ModeloConsulta::carga(const QStringList &columnas, const QVector<QVariantList> &filas)
{
    beginResetModel();
    columnas_ = columnas;
    filas_ = filas;
    endResetModel();
}

// A valid parent is a cell, and cells have no children in a table.
int ModeloConsulta::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(filas_.size()); }

int ModeloConsulta::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(columnas_.size());
}

QVariant ModeloConsulta::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= filas_.size() || indice.column() >= columnas_.size()) return {};
    // A row shorter than the column list yields an invalid value here, displayed as empty text.
    const QVariant &v = filas_[indice.row()].value(indice.column());
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (v.isNull()) return QString();
        if (v.typeId() == QMetaType::QString) {
            QString t = v.toString();
            // Only blanks at the end are cut: "A1  " shows as "A1", while leading blanks stay.
            qsizetype n = t.size();
            while (n > 0 && t.at(n - 1) == u' ') --n;
            t.truncate(n);
            return t;
        }
        if (v.typeId() == QMetaType::QDateTime) return teska::textoFecha(v.toDateTime());
        if (v.typeId() == QMetaType::QDate) return teska::textoFecha(v.toDate());
        // Amounts and sums as the pages show them: two decimals, the separators.
        if (v.typeId() == qMetaTypeId<Currency>()) return FormatoImporte(2, true)(v.value<Currency>());
        // Converted to Currency so that doubles and amounts share one format.
        if (v.typeId() == QMetaType::Double) return FormatoImporte(2, true)(Currency::desdeDouble(v.toDouble()));
        return v;
    }
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole: {
        const int tipo = v.typeId();
        const bool numero = tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Double ||
                            tipo == QMetaType::UInt || tipo == QMetaType::ULongLong || tipo == qMetaTypeId<Currency>();
        return numero ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ModeloConsulta::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < columnas_.size())
        return columnas_[seccion];
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

// Its -1 can go straight into valor or texto, which answer an invalid value or "".
int ModeloConsulta::columna(const QString &nombre) const
{
    const QString n = nombre.trimmed();
    for (int i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant ModeloConsulta::valor(int fila, int columna) const
{
    if (fila < 0 || fila >= filas_.size()) return {};
    return filas_[fila].value(columna);
}

QString ModeloConsulta::texto(int fila, int columna) const
{
    const QVariant v = valor(fila, columna);
    return v.isNull() ? QString() : v.toString();
}
