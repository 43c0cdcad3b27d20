#pragma once
// Stored procedures on the embedded engine: the procedures that have no body
// in the suite's files are C++ functions registered by name.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class DLL_BaseDatos;

// What a procedure gives back: columns and rows (empty for procedures that
// only write).
struct ResultadoProcedimiento {
    QStringList columnas;
    QVector<QVariantList> filas;
};

using Procedimiento = std::function<bool(DLL_BaseDatos &base, const QVariantList &args,
                                         ResultadoProcedimiento &resultado, QString *error)>;

// The procedures that have no body in the suite's files live in C++ on the
// embedded engine. The features register theirs here at start-up.
class RegistroProcedimientos {
public:
    static void registra(const QString &nombre, Procedimiento p);
    static const Procedimiento *busca(const QString &nombre);
};
