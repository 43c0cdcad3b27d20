#pragma once
// A small database of its own for a test: a temporary SQLite file with the
// given schema, opened through the data layer.

#include "platform/basedatos.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class BasePrueba {
public:
    // Creates "<tmp>/PRUEBA.db" running `esquema` (statements separated by ";").
    explicit BasePrueba(const QString &esquema = {});
    DLL_BaseDatos &base() { return *base_; }
    QString carpeta() const { return dir_.path(); }
    QString archivo() const { return dir_.filePath(QStringLiteral("PRUEBA.db")); }
    // Runs a statement straight on the file, outside the layer under test.
    void ejecuta(const QString &sql);

private:
    QTemporaryDir dir_;
    std::unique_ptr<DLL_BaseDatos> base_;
};
