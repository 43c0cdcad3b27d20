#pragma once
// The page of the accounting entry of a voucher, as the entry viewer shows
// it: the company and date block, the voucher type's title, the entry header
// (number, date, voucher, concept), the entry lines with their debit and
// credit columns, the sums of debits and credits, the voucher's action
// history and the entry's business unit. With an account, only the entry of
// the voucher that has a line on that account.
//
// The sums are exact: the debit sum adds the "D" lines and the credit sum
// the "H" lines (a line of any other side shows in neither column and adds
// to neither sum); both start at 0.

#include "vouchers/viewer/pagina_detalle.h"

#include <QString>
#include <QVariant>

#include "platform/currency.h"

struct PedidoPaginaAsiento {
    QString tc, sucursal, numero, letra;   // as the caller has them
    QString cuenta;                        // "" for every entry of the voucher
};

class PaginaAsiento : public PaginaDetalle {
public:
    PaginaAsiento(DLL_BaseDatos &base, PedidoPaginaAsiento pedido);

    // What the last run found: the entry chosen by the account, and the sums.
    bool hayAsiento() const { return !encabezado_.isEmpty(); }
    Currency debitos() const { return debe_; }
    Currency creditos() const { return haber_; }

    Sentencia SentenciaEncabezado() const;   // after the entry is chosen
    Sentencia SentenciaLineas() const;
    Sentencia SentenciaHistorial() const;

protected:
    std::vector<Seccion> secciones() override;

private:
    void eligeAsiento();
    void encabezado();
    void lineas();
    void sumas();
    void unidad();

    QString condicionAsiento(QVariantList &valores, const QString &numeroAsiento) const;

    PedidoPaginaAsiento pedido_;
    // The entry of the account's line: register, month and number (empty: none).
    QVariantList clave_;
    QVariantList encabezado_;   // fecha, detalle, number, month, unit, unit's description
    Currency debe_, haber_;
};
