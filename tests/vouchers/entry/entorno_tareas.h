#pragma once
// A copy of the demo database as the session's, for the voucher picker and
// the task screens; settings fixed per test.

#include "core/demo_prueba.h"
#include "core/mas_usadas.h"
#include "platform/basedatos.h"
#include "vouchers/entry/frm_cons_comprobantes.h"

class DemoTareas : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        // The documents folder (printed PDF files) inside the test's folder.
        homeAnterior_ = qgetenv("HOME");
        qputenv("HOME", dir.path().toLocal8Bit());
        DLL_BaseDatos &base = ctx.gBase();
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(base.Conectado());
        ctx.sesion.gUsuarioSistema = QStringLiteral("ADMIN");
        cajas.llamadas.clear();
    }
    void TearDown() override
    {
        FrmConsComprobantes::presentador() = nullptr;
        qputenv("HOME", homeAnterior_);
        EntornoDemo::TearDown();
    }
    void fija(const QString &clave, const QString &valor) { ctx.sesion.gDatosFijados.insert(clave.toUpper(), valor); }
    QVariant consulta(const QString &sql, const QVariantList &p = {})
    {
        Recordset rs;
        if (!ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, p) || rs.vacio()) return {};
        return rs.valor(0);
    }
    QByteArray homeAnterior_;
    QStringList mensajes() const
    {
        QStringList m;
        for (const auto &l : cajas.llamadas) m << l.mensaje;
        return m;
    }
};
