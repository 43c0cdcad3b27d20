#pragma once
// The statements' tests on the demo database: the program's own report
// folder, a session started as the main window starts it, and the server's
// day fixed at 30/06/2025 noon (the demo's debts and periods are read from
// it); all of it undone at the end. A run of the statements form goes to a
// page in the test's folder, without other databases or summaries.

#include "core/demo_prueba.h"
#include "platform/fechas.h"
#include "reports/statements/corrida_ventas_compras.h"

#include <QByteArray>
#include <QDateTime>
#include <gtest/gtest.h>

class EntornoEstadosDemo : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        carpetaAnterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        teska::fijaAhoraServidor(QDateTime(QDate(2025, 6, 30), QTime(12, 0)));
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    }
    // What a run of the statements form needs: its report control, the
    // program's report folder, its page among the test's files.
    EntornoCorridaVC entornoCorrida(ControlReporte &control, const QString &pagina = QStringLiteral("pagina.html"))
    {
        EntornoCorridaVC e;
        e.control = &control;
        e.carpetaReportes = QStringLiteral("/programa");
        e.archivoPagina = dir.filePath(pagina);
        e.buscaBasesMar = false;
        e.resumenes = [](bool) { return QString(); };
        return e;
    }
    void TearDown() override
    {
        teska::fijaAhoraServidor(QDateTime());
        if (carpetaAnterior_.isEmpty()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", carpetaAnterior_);
        EntornoDemo::TearDown();
    }

private:
    QByteArray carpetaAnterior_;
};
