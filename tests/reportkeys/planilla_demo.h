#pragma once
// The demo database (built once per test program, dated up to 30/06/2026)
// with a connection, a planilla state and a writer's environment of the
// test's own, and readers of the written pages.

#include "core/contexto_prueba.h"
#include "core/formato.h"
#include "demodb.h"
#include "pages/enlaces.h"
#include "platform/currency.h"
#include "platform/sqlite_funciones.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

class PlanillaDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegistraProcedimientosInformes();
        carpetaDemo_ = new QTemporaryDir;
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(archivoDemo(), OpcionesDemo{3000, QDate(2026, 6, 30), 7}, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete carpetaDemo_;
        carpetaDemo_ = nullptr;
    }
    static QString archivoDemo() { return carpetaDemo_->filePath(QStringLiteral("DEMO.db")); }

    void SetUp() override
    {
        // A copy of its own: tests may change rows.
        const QString copia = carpeta.filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(QFile::copy(archivoDemo(), copia));
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = copia;
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(base.Conectado());
        estado.MonedaPlanilla = QStringLiteral("1");
        estado.DirTemp = carpeta.path() + u'/';
        entorno.archivoLog = carpeta.filePath(QStringLiteral("V_TESKA_SQL.log"));
        entorno.reporta = [this](const ErrorEjecucion &e) {
            errores << e.Descripcion;
            return 3;
        };
        entorno.estado = [this](const QString &t) { estados << t; };
        p.nodo = QStringLiteral("Nodo");
        p.moneda = QStringLiteral("Pesos");
        p.franquicia = QStringLiteral("Todas");
    }
    // The first half of 2026 on the panel, and "now" at its end.
    void primerSemestre()
    {
        p.panel.desde = QStringLiteral("01/01/2026");
        p.panel.hasta = QStringLiteral("30/06/2026");
        p.ahora = QDateTime(QDate(2026, 6, 30), QTime(10, 0));
    }

    // Runs SQL straight on the file, outside the data layer (a trigger's body).
    void ejecutaDirecto(const QString &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(base.BaseDeDatos.toUtf8().constData(), &db);
        teska::registraExtensionesSqlite(db);
        char *err = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << sql.toStdString() << ": " << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    QVariant valor(const QString &sql, const QVariantList &v = {})
    {
        Recordset rs;
        if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, v) || rs.Eof()) return {};
        return rs.valor(0);
    }

    // The rows of a direct statement, each column as text.
    QList<QStringList> filas(const QString &sql, const QVariantList &v = {})
    {
        QList<QStringList> r;
        Recordset rs;
        if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, v)) {
            ADD_FAILURE() << sql.toStdString();
            return r;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.FieldCount(); ++i) f << rs.valor(i).toString();
            r << f;
        }
        return r;
    }

    // The sum of the first column of a direct statement, each value rounded
    // to cents first (as the page totals its rows).
    Currency sumaRedondeada(const QString &sql, const QVariantList &v = {})
    {
        Currency total;
        Recordset rs;
        EXPECT_TRUE(base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, v)) << sql.toStdString();
        for (; !rs.Eof(); rs.MoveNext()) total += Currency::desdeVariant(rs.valor(0)).redondeado(2);
        return total;
    }

    static QString pagina(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The total cell of an amount, as the page writes it.
    static QString celdaTotal(const Currency &c)
    {
        return QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>") + FmtMoneda(c.aTexto(4)) +
               QStringLiteral(" </TD>");
    }
    static bool totalFinalTiene(const QString &html, const Currency &c)
    {
        const qsizetype fin = html.indexOf(QStringLiteral("TOTAL FINAL"));
        return fin > 0 && html.mid(fin).contains(celdaTotal(c));
    }

    // The distinct field/value links of a page, in the order they stand.
    static QStringList enlaces(const QString &html)
    {
        static const QRegularExpression href(QStringLiteral("HREF=(%1[^>]*)>").arg(QChar(MarcaEnlace::Inicio)));
        QStringList r;
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString l = it.next().captured(1);
            if (l.size() > 1 && !r.contains(l)) r << l;
        }
        return r;
    }

    // A whole run of the engine; the page written.
    QString corre(const QString &clave, ResultadoPlanilla *resultado = nullptr, PlanPlanilla *plan = nullptr)
    {
        errores.clear();
        const ResultadoPlanilla r = IniciaPlanilla(base, clave, p, estado, entorno, plan);
        if (resultado) *resultado = r;
        EXPECT_TRUE(errores.isEmpty()) << clave.toStdString() << ": " << errores.join(u'|').toStdString();
        EXPECT_TRUE(r.completa) << clave.toStdString();
        return pagina(estado.ArchTemp);
    }

    static inline QTemporaryDir *carpetaDemo_ = nullptr;
    ContextoPrueba ctx{Esquema::Configuracion};
    QTemporaryDir carpeta;
    DLL_BaseDatos base;
    EstadoPlanilla estado;
    EntornoPlanilla entorno;
    ParametrosInforme p;
    QStringList errores, estados;
};
