#pragma once
// The rows of one lookup, as the lookup dialog lists them: column names and
// values read once from the statement's recordset.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject *padre = nullptr);

    void carga(const QStringList &columnas, const QVector<QVariantList> &filas);

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    // Display: the value as text (trailing blanks of fixed-width codes
    // dropped); EditRole and the sort role: the value itself, so numbers
    // sort as numbers.
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

    const QStringList &columnas() const { return columnas_; }
    // The first column of that name, letter case ignored; -1 when none.
    int columna(const QString &nombre) const;
    QVariant valor(int fila, int columna) const;
    // The value as text, a null as "".
    QString texto(int fila, int columna) const;

private:
    QStringList columnas_;
    QVector<QVariantList> filas_;
};
