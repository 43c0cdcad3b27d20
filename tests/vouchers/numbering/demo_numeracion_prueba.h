#pragma once
// The demo database for the numbering tests (the start-up tests' copy of it,
// one per test) opened as the context's database, the session's user ADMIN.

#include "core/demo_prueba.h"

void PrintTo(const QString &s, std::ostream *os);

class DemoNumeracion : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        abre(ctx.gBase());
        ASSERT_TRUE(ctx.gBase().Conectado());
        ctx.sesion.gUsuarioSistema = QStringLiteral("ADMIN");
    }

    QString archivo() const { return dir.filePath(QStringLiteral("DEMO.db")); }
    DLL_BaseDatos &base() { return ctx.gBase(); }

    // Opens another connection on the test's database.
    void abre(DLL_BaseDatos &otra) const
    {
        otra.Servidor = QStringLiteral("SQLITE");
        otra.BaseDeDatos = archivo();
        bool blanco = false;
        otra.OpenServerADODB(blanco, 3, QString());
    }

    void ejecuta(const QString &sql, const QVariantList &v = {})
    {
        ASSERT_TRUE(base().EjecutaSQL(sql, v)) << sql.toStdString() << ": "
                                               << base().Errors().descripciones().toStdString();
    }
    // The messages shown so far, and forget them.
    QStringList mensajes()
    {
        QStringList l;
        for (const auto &c : cajas.llamadas) l << c.mensaje;
        cajas.llamadas.clear();
        return l;
    }
};
