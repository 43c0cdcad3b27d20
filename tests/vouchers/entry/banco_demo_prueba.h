#pragma once
// The workbench binary run as a person runs it, offscreen, on a demo
// database built once per test binary in a temporary folder that also holds
// the user's folders and settings of the run.

#include "demodb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BancoDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        OpcionesDemo op;
        op.lineas = 300;
        op.hasta = QDate(2025, 6, 30);
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(dir_->filePath(QStringLiteral("DEMO.db")), op, &error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // The environment of a run: offscreen, the demo password, the folders.
    void prepara(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin"));
        for (const char *v : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"})
            env.insert(QLatin1StringView(v), dir_->path());
        p.setProcessEnvironment(env);
    }
    // The options that open the demo database.
    QStringList base() const { return {QStringLiteral("--base"), dir_->filePath(QStringLiteral("DEMO.db"))}; }

    static inline QTemporaryDir *dir_ = nullptr;
};
