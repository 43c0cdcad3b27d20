#pragma once
// A copy of the demo database for loading stored vouchers: the session of
// ADMIN in business unit "   1", the most-used settings loaded, settings
// fixed per test, and the three line grids in memory.

#include "core/demo_prueba.h"
#include "core/mas_usadas.h"
#include "demo_carga.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"

#include <sqlite3.h>

#include <memory>

struct OpcionesCarga {
    QString destino;
    QString letra;
    bool modificacion = false;
    bool convertir = false;
    bool compras = false;
    QString proveedor;
    qint16 reparto = 0;
};
struct GrillasCarga {
    GrillaMemoria tareas{2, ColTarea::Columnas};
    GrillaMemoria articulos{2, ColArticulo::Columnas};
    GrillaMemoria otros{2, ColOtroConcepto::Columnas};
    QString letra;
    qint16 reparto = 0;
};


class DemoCarga : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        DLL_BaseDatos &base = ctx.gBase();
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(base.Conectado());
        ctx.sesion.gUsuarioSistema = QStringLiteral("ADMIN");
        ctx.sesion.gUNegocio = QStringLiteral("   1");
        CfgMasUsadas();
        cajas.llamadas.clear();
    }

    // A setting for this test only (read again by the most-used settings).
    void fija(const QString &clave, const QString &valor)
    {
        // An empty value leaves the setting as the demo has it.
        if (valor.isEmpty()) ctx.sesion.gDatosFijados.remove(clave.toUpper());
        else ctx.sesion.gDatosFijados.insert(clave.toUpper(), valor);
        CfgMasUsadas();
    }

    // A statement run straight on the database file (a trigger's body holds
    // semicolons, which the data layer takes for a batch).
    void crudo(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("DEMO.db")).toUtf8().constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int r = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(r, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    static QString id(const char *numero, char letra)
    {
        return QString::fromLatin1(teska::demo::kSucursalCarga) + QString::fromLatin1(numero) + QChar::fromLatin1(letra);
    }

    using Opciones = OpcionesCarga;
    using Grillas = GrillasCarga;

    std::unique_ptr<Grillas> carga(const QString &tc, const QString &numero, const Opciones &op = {})
    {
        auto g = std::make_unique<Grillas>();
        g->articulos.setName(QStringLiteral("MSFlexGrid2"));
        g->letra = op.letra;
        g->reparto = op.reparto;
        cmn.AsignarDatosComprobante(tc, numero, op.compras ? QString() : QStringLiteral("0"), g->tareas, g->articulos,
                                    g->otros, {}, nullptr, op.compras, op.proveedor, &g->reparto, op.convertir, {},
                                    op.destino, &g->letra, op.modificacion, {});
        return g;
    }

    // The row of an article on the articles grid; -1 when it is not there.
    static int filaDe(const GrillaMemoria &g, const QString &articulo)
    {
        for (int f = 1; f < g.Rows(); ++f)
            if (g.TextMatrix(f, ColArticulo::Codigo).trimmed() == articulo) return f;
        return -1;
    }

    ClsCmnCptes cmn;
};
