#pragma once
// The demo database of the start-up tests (a copy per test) opened as the
// session's database, for the printing helpers' tests.

#include "core/demo_prueba.h"

class DemoImpresion : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        DLL_BaseDatos &b = ctx.gBase();
        b.Servidor = QStringLiteral("SQLITE");
        b.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        b.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(b.Conectado());
    }
};
