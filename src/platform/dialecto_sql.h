#pragma once
// The one place where a statement, written in the server's dialect, is made
// ready for the engine that runs it.

#include <QString>
#include <QStringList>

enum class Motor { SqlServer, Oracle, Sqlite };

class DialectoSql {
public:
    explicit DialectoSql(Motor motor) : motor_(motor) {}
    Motor motor() const { return motor_; }

    // The statement ready for the engine: "@ADMIN_" prefixes resolved and, on
    // the embedded engine, the server's constructs carried over. A construct
    // that cannot be carried over leaves `error` naming it and returns "".
    QString prepara(const QString &sql, QString *error) const;

    // Splits a batch at the ";" that stand outside texts and brackets, and at
    // lines holding only "GO". Empty statements are dropped.
    static QStringList separaLote(const QString &sql);

    // A table or column name from the code's fixed lists, checked:
    // letters, digits, "_", "@", "#", "$", "." and a bracketed name.
    static bool esIdentificadorValido(const QString &nombre);

    // The first table named after FROM (brackets, "dbo." and "@ADMIN_" removed)
    // when the statement reads exactly one table; empty otherwise.
    static QString tablaUnica(const QString &sql);

    // Recognises "EXEC[UTE] name arg, arg ..." and gives the name and the
    // literal arguments (texts unquoted, numbers as numbers, NULL as null).
    static bool esLlamadaProcedimiento(const QString &sql, QString *nombre, QVariantList *args);

private:
    Motor motor_;
};
