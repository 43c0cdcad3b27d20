#pragma once
// The demo database opened for the voucher print tables: the builder's
// environment under a workstation of its own, the authority's pictures and
// the demo's logo in place, and the questions the tests ask of the rows.

#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "printing/voucher_tables/imagenes_autoridad.h"

#include <QFile>
#include <gtest/gtest.h>

// The builder's identity keeps the names' own case; the session's is in
// capitals.
const QString kPuesto = QStringLiteral("PUESTO1|O'Neill");
const QString kPuestoSesion = QStringLiteral("PUESTO1|O'NEILL");

using Fila = QVariantMap;

class TablasDemo : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        abreBase();
        ASSERT_TRUE(base().Conectado());
        ctx.sesion.gIdentidadPuesto = kPuestoSesion;
        ctx.sesion.gCantidadDecimales = QStringLiteral("2");
        // The authority's pictures in the data folder.
        QString error;
        ASSERT_TRUE(EscribeImagenesAutoridad(DLL_Sistema::CarpetaDatos(), &error)) << error.toStdString();
        // The demo's logo, where its setting looks: "datos/imagenes" of the
        // program folder.
        QDir().mkpath(dir.filePath(QStringLiteral("datos/imagenes")));
        ASSERT_TRUE(QFile::copy(plantilla_->filePath(QStringLiteral("imagenes/logo.jpg")),
                                dir.filePath(QStringLiteral("datos/imagenes/logo.jpg"))));
        entorno = EntornoImpresionSesion();
        entorno.identidad = kPuesto;
    }

    DLL_BaseDatos &base() { return ctx.gBase(); }

    // Opens the demo copy on the session's connection (again, after a
    // workbench run used the file).
    void abreBase()
    {
        DLL_BaseDatos &b = ctx.gBase();
        b.Servidor = QStringLiteral("SQLITE");
        b.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        b.OpenServerADODB(blanco, 3, QString());
    }

    // The sending form's call for one voucher.
    QString construye(const char *tc, const char *numero, const char *letra, const QString &tarea = {},
                      bool noBorrar = false, const EntornoImpresion *otro = nullptr)
    {
        PedidoComprobantes p;
        p.TC = QLatin1StringView(tc);
        p.Sucursal = QStringLiteral("0093");
        p.Numero = QLatin1StringView(numero);
        p.Letra = QLatin1StringView(letra);
        p.IdComplementoDesde = QStringLiteral("0");
        p.FilasTitulo = 3;
        p.IdTarea = tarea;
        p.NoBorrar = noBorrar;
        GeneraAuxiliarComprobantes(p, otro ? *otro : entorno);
        return p.TC;
    }

    QVector<Fila> filas(const QString &puesto = kPuesto)
    {
        QVector<Fila> r;
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"), rs,
                                         Cursor::SoloAdelante, Bloqueo::SoloLectura, {puesto}));
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) {
            Fila f;
            for (int i = 0; i < rs.FieldCount(); ++i) f.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
            r << f;
        }
        return r;
    }

    // The kinds of this workstation's rows, in ID order.
    QStringList tipos(const QString &puesto = kPuesto)
    {
        QStringList r;
        for (const Fila &f : filas(puesto)) r << f["TIPO"].toString();
        return r;
    }

    Fila filaQR(const QString &tc, const QString &id)
    {
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                         rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {tc, id}));
        Fila f;
        if (rs.estaAbierto() && !rs.vacio())
            for (int i = 0; i < rs.FieldCount(); ++i) f.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
        return f;
    }

    QString texto(const QString &sql, const QVariantList &valores = {})
    {
        return DLL_Utilidades::ValorNoNulo(valor(sql, valores)).toString();
    }

    void dato(const QString &clave, const QString &valor)
    {
        base().EjecutaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
        if (!valor.isNull())
            base().EjecutaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ?, ?)"),
                              {clave, valor});
        InvalidaCacheCfg();
    }

    QByteArray archivo(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString logo()
    {
        return RutaAbsoluta(texto(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RUTAIMAGENES'")))
               + QStringLiteral("logo.jpg");
    }

    EntornoImpresion entorno;
};
