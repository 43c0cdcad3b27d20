#pragma once
// The demo database (one copy per test) for the accounting-entry class: its
// session user ADMIN, the current period 2025 (vouchers up to 30/06/2025),
// and the manual entries of the general journal that the demo adds.

#include "vouchers/entry/lbc_asiento.h"
#include "vouchers/numbering/demo_numeracion_prueba.h"

class DemoAsiento : public DemoNumeracion {
protected:
    // A column of the first row of a query.
    QString texto(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toString(); }
    qint64 entero(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toLongLong(); }

    // Month and number of the entry of a manual voucher "AS 0001 <numero> X".
    std::pair<int, int> asientoManual(const QString &numero)
    {
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(QStringLiteral("SELECT Mes_Operativo, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                                        "WHERE TC = 'AS' AND NUMERO = ?"),
                                         rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {numero}));
        if (rs.vacio()) return {0, 0};
        return {rs.valor(0).toInt(), rs.valor(1).toInt()};
    }
    // The titles of the error boxes shown so far (and forget them).
    QStringList titulos()
    {
        QStringList l;
        for (const auto &c : cajas.llamadas) l << c.titulo;
        cajas.llamadas.clear();
        return l;
    }
};
