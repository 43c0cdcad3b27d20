#pragma once
// The demo database of the page tests: built once per test suite (its sales
// up to 30/06/2026) and opened on `base` by each test, on a copy of its own
// when the test writes rows.

#include "demodb.h"
#include "platform/basedatos.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class DemoPaginas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        demo_ = new QTemporaryDir;
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(archivoDemo(), OpcionesDemo{0, QDate(2026, 6, 30)}, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete demo_;
        demo_ = nullptr;
    }
    static QString archivoDemo() { return demo_->filePath(QStringLiteral("DEMO.db")); }

    // Opens the demo on `base`: the suite's file, or a copy of it at `copia`.
    void abreDemo(const QString &copia = {})
    {
        QString ruta = archivoDemo();
        if (!copia.isEmpty()) {
            ASSERT_TRUE(QFile::copy(ruta, copia));
            ruta = copia;
        }
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = ruta;
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(base.Conectado());
    }

    static inline QTemporaryDir *demo_ = nullptr;
    DLL_BaseDatos base;
};
