#pragma once
// The demo database for the start-up tests: built once per test program, and
// copied for each test into a folder of its own that serves as program
// folder, database folder, settings folder and temporary folder, and holds
// the user's data folder ("usuario/V_TESKA"). The test's
// context is the current one; message boxes, the banner and the connection
// dialog are scripted.

#include "core/arranque.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "demodb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The banner's calls, in order.
class CartelGrabador : public CartelEspera {
public:
    void CartelInicio(const QString &titulo, int permiteCancelar) override
    {
        eventos << QStringLiteral("inicio:%1:%2").arg(titulo).arg(permiteCancelar);
    }
    void CartelMostrar(bool &cancelado, const std::optional<QVariant> &l1, const std::optional<QVariant> &l2,
                       const std::optional<QVariant> &l3) override
    {
        cancelado = false;
        QStringList l;
        for (const auto *v : {&l1, &l2, &l3}) l << (v->has_value() ? (*v)->toString() : QStringLiteral("-"));
        eventos << QStringLiteral("mostrar:") + l.join(u'|');
    }
    void CartelCerrar() override { eventos << QStringLiteral("cerrar"); }
    QStringList eventos;
};

// Answers the connection dialog from a script and keeps what it was shown.
class DialogoGuionado : public DialogoAcceso {
public:
    struct Paso {
        Paso(bool c, QString u = {}, QString p = {}, QString b = {})
            : conectar(c), usuario(std::move(u)), password(std::move(p)), baseDeDatos(std::move(b)) {}
        bool conectar;
        QString usuario, password;
        QString baseDeDatos;   // empty: as shown
    };
    QList<Paso> guion;
    QList<DatosAcceso> mostrados;

    bool Muestra(DatosAcceso &datos) override
    {
        mostrados << datos;
        if (guion.isEmpty()) return false;
        const Paso p = guion.takeFirst();
        if (!p.conectar) return false;
        datos.usuario = p.usuario;
        datos.password = p.password;
        if (!p.baseDeDatos.isEmpty()) datos.baseDeDatos = p.baseDeDatos;
        return true;
    }
};

class EntornoDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plantilla_ = new QTemporaryDir;
        OpcionesDemo op;
        op.lineas = 300;
        op.hasta = QDate(2025, 6, 30);
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(plantilla_->filePath(QStringLiteral("DEMO.db")), op, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete plantilla_;
        plantilla_ = nullptr;
    }

    void SetUp() override
    {
        for (const char *nombre : {"DEMO.db", "QX_ESTADISTICAS.db"})
            ASSERT_TRUE(QFile::copy(plantilla_->filePath(QLatin1StringView(nombre)),
                                    dir.filePath(QLatin1StringView(nombre))));
        for (const char *variable : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"})
            qputenv(variable, dir.path().toLocal8Bit());
        // The user's data folder (lookup definitions, logs) of this test alone.
        datosAnteriores_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("usuario")).toLocal8Bit());
        // The demo's own session and audit rows are not the test's.
        {
            DLL_BaseDatos copia;
            copia.Servidor = QStringLiteral("SQLITE");
            copia.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
            bool blanco = false;
            copia.OpenServerADODB(blanco, 3, QString());
            ASSERT_TRUE(copia.EjecutaLote({QStringLiteral("DELETE FROM Control_Acceso"),
                                           QStringLiteral("DELETE FROM V_MV_CPTEACCIONES")}));
            copia.conexion().Close();
        }
        ctx.cajaMensajes = &cajas;
        FijaContexto(&ctx);
        servicios.cartel = &cartel;
        servicios.dialogo = dialogo;
    }
    void TearDown() override
    {
        FijaContexto(nullptr);
        for (const char *variable : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"}) qunsetenv(variable);
        if (datosAnteriores_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", datosAnteriores_);
    }

    // The settings file of the test's workstation ([Conexion] and the rest).
    void escribeIni(const QByteArray &contenido)
    {
        QFile ini(dir.filePath(QStringLiteral("hb725lt.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(contenido);
        ini.close();
        ctx.gIni().Olvida();
    }

    // Runs the start-up; the end of the program, when it comes, is returned.
    std::optional<FinPrograma> arranca(const QString &lanzamiento)
    {
        QString oracle;
        try {
            VerificaConexion(servicios, false, lanzamiento, oracle, 3);
        } catch (const FinPrograma &f) {
            return f;
        }
        return std::nullopt;
    }

    QVariant valor(const QString &sql, const QVariantList &parametros = {})
    {
        Recordset rs;
        if (!ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros) || rs.vacio())
            return {};
        return rs.valor(0);
    }
    int cuenta(const QString &tabla) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
    QString log() const
    {
        QFile f(RutaLogErrores());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static inline QTemporaryDir *plantilla_ = nullptr;
    QByteArray datosAnteriores_;
    QTemporaryDir dir;
    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas{{}, Respuesta::Aceptar};
    CartelGrabador cartel;
    std::shared_ptr<DialogoGuionado> dialogo = std::make_shared<DialogoGuionado>();
    ServiciosArranque servicios;
};

inline const QString kLanzamientoDemo =
    QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=admin; @Caja=1;");
