#pragma once
// The demo database (one copy per test) for the stock module and the stock
// entries: the session of ADMIN in period 2025, business unit "   1", cash
// box 1, the most-used settings of the demo (reference units) loaded, and
// articles grids made from a few lines.

#include "core/mas_usadas.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/numbering/demo_numeracion_prueba.h"

class DemoStock : public DemoNumeracion {
protected:
    void SetUp() override
    {
        DemoNumeracion::SetUp();
        ctx.sesion.gPeriodo = 2025;
        ctx.sesion.gUNegocio = QStringLiteral("   1");
        ctx.sesion.gCaja = QStringLiteral("1");
        CfgMasUsadas();
        cajas.llamadas.clear();
    }

    // One line of an articles grid: article, quantity, unit cost (column
    // 41) and unit price without VAT (column 20).
    struct Linea {
        const char *codigo, *cantidad, *costo, *precio = "";
    };
    static std::unique_ptr<GrillaMemoria> grilla(std::initializer_list<Linea> lineas,
                                                 const QString &nombre = QStringLiteral("MSFlexGrid2"))
    {
        auto g = std::make_unique<GrillaMemoria>(int(lineas.size()) + 1, ColArticulo::Columnas);
        g->setName(nombre);
        int f = 1;
        for (const Linea &l : lineas) {
            g->setTextMatrix(f, ColArticulo::Codigo, QString::fromLatin1(l.codigo));
            g->setTextMatrix(f, ColArticulo::Cantidad, QString::fromLatin1(l.cantidad));
            g->setTextMatrix(f, ColArticulo::Costo, QString::fromLatin1(l.costo));
            g->setTextMatrix(f, ColArticulo::PrecioSinIva, QString::fromLatin1(l.precio));
            ++f;
        }
        return g;
    }

    // The debit and the credit stored for a voucher.
    std::pair<Currency, Currency> sumas(const QString &tc, const QString &numero)
    {
        auto suma = [&](const char *lado) {
            return Currency::desdeVariant(valor(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC = ? AND "
                                                               "NUMERO = ? AND [DEBE-HABER] = ?"),
                                                {tc, numero, QString::fromLatin1(lado)}));
        };
        return {suma("D"), suma("H")};
    }
};
