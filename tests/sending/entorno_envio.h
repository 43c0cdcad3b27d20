#pragma once
// The sending form on a copy of the demo database, offscreen, logged in as
// ADMIN: message boxes, lookups, the file dialog, the confirmation box and
// the preview browser are the test's; the form's instance goes after each
// test.

#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "platform/basedatos.h"
#include "sending/frm_enviar.h"
#include "support/navegador_prueba.h"
#include "ui/search/consulta.h"
#include "ui/search/modelo_consulta.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

class EntornoEnvio : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
        // The demo's document server is aimed at local ports: a test names its own.
        configura(QStringLiteral("DOC_FTP_SERVIDOR"), QString());
        fabrica_ = FrmEnviar::fabricaPanel();
        confirmacion_ = FrmEnviar::confirmacion();
        elegir_ = FrmEnviar::elegirArchivos();
        abre_ = FrmEnviar::abreArchivo();
        FrmEnviar::fabricaPanel() = [this](QWidget *) {
            auto p = std::make_unique<NavegadorPrueba>();
            panel = p.get();
            return p;
        };
        FrmEnviar::confirmacion() = [this](const QString &m, const QString &t, int espera) {
            confirmaciones << QStringLiteral("%1|%2|%3").arg(m, t).arg(espera);
        };
        FrmEnviar::elegirArchivos() = [this](QWidget *) { return archivosElegidos; };
        FrmEnviar::abreArchivo() = [this](const QString &a) {
            abiertos << a;
            return true;
        };
        DLL_Consulta &c = gConsulta();
        c.Habilitada = true;
        c.presentador = [this](ModeloConsulta &filas, const QString &campo) {
            consultas << gConsulta().UltimaSentencia;
            ultimasFilas = &filas;
            return eleccion(filas, campo);
        };
        c.presentadorVarios = [this](ModeloConsulta &filas, const QString &campo) {
            consultas << gConsulta().UltimaSentencia;
            return eleccionVarios(filas, campo);
        };
    }
    void TearDown() override
    {
        FrmEnviar::Descarta();
        FrmEnviar::fabricaPanel() = fabrica_;
        FrmEnviar::confirmacion() = confirmacion_;
        FrmEnviar::elegirArchivos() = elegir_;
        FrmEnviar::abreArchivo() = abre_;
        EntornoDemo::TearDown();
    }

    FrmEnviar &form() { return FrmEnviar::Instancia(); }
    // A setting written as the program writes it; a null value deletes it.
    static void configura(const QString &clave, const QString &valor, const QString &aux = {})
    {
        GrabaDfg(clave, valor, aux, false, kGrupoDatos, true, valor.isNull());
    }
    QStringList mensajes() const
    {
        QStringList r;
        for (const auto &l : cajas.llamadas) r << l.mensaje;
        return r;
    }
    // A page of the program's (Latin-1) in the test's folder.
    QString pagina(const QByteArray &latin1, const QString &nombre = QStringLiteral("pagina.htm"))
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(latin1);
        return ruta;
    }
    static void tecla(QWidget *w, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
    int filasLog() { return cuenta(QStringLiteral("V_MA_EMAILMOV")); }
    // The last row of the send log, column by column.
    QVariantMap ultimaFila()
    {
        Recordset rs;
        QVariantMap r;
        if (!ctx.gBase().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_EMAILMOV ORDER BY ID DESC LIMIT 1"), rs) ||
            rs.vacio())
            return r;
        for (int i = 0; i < rs.FieldCount(); ++i) r.insert(rs.nombreCampo(i), rs.valor(i));
        return r;
    }

    NavegadorPrueba *panel = nullptr;
    QStringList confirmaciones;
    std::optional<QStringList> archivosElegidos;
    QStringList abiertos;
    QStringList consultas;
    ModeloConsulta *ultimasFilas = nullptr;
    std::function<int(ModeloConsulta &, const QString &)> eleccion = [](ModeloConsulta &, const QString &) { return -1; };
    std::function<QList<int>(ModeloConsulta &, const QString &)> eleccionVarios =
        [](ModeloConsulta &, const QString &) { return QList<int>{}; };

private:
    FrmEnviar::FabricaPanel fabrica_;
    FrmEnviar::Confirmacion confirmacion_;
    FrmEnviar::EleccionArchivos elegir_;
    std::function<bool(const QString &)> abre_;
};
