#pragma once
// The page of a receipt (CB, CBFP, CBCT) or payment (PG, OPG, PGFP), as the
// receipt viewer shows it: the company and date block, the voucher type's
// title, the party, the payment detail (every line of the voucher's entry
// but the party's), the vouchers it settles (each a link), the total with
// the amount in words, the concept, the discounts and withholdings, the
// action history, the business unit and the link to the entry.
//
// `EsVenta` reads the party from the sales vouchers (with its withholdings
// and discounts) or from the purchase vouchers. The purchase vouchers keep
// no withholdings: a purchase-side page shows its four discount amounts
// added up, and no withholding.

#include "vouchers/viewer/pagina_detalle.h"

#include <QString>

struct PedidoPaginaRecibo {
    QString iTc, iSucursal, iNumero, iLetra;   // as the link gave them
    bool EsVenta = true;
};

class PaginaRecibo : public PaginaDetalle {
public:
    PaginaRecibo(DLL_BaseDatos &base, PedidoPaginaRecibo pedido);

    bool hayParte() const { return !parte_.vacia(); }

    Sentencia SentenciaParte() const;
    Sentencia SentenciaDetallePago() const;   // after the party is read
    Sentencia SentenciaAfectados() const;

protected:
    std::vector<Seccion> secciones() override;

private:
    void leeParte();
    void filasParte();
    void detallePago();
    void afectados();
    void total();
    void concepto();
    void descuentos();
    void historialRecibo();
    void unidad();
    void cierre();
    QVariant parte(const char *columna) const;

    PedidoPaginaRecibo pedido_;
    FilaCabecera parte_;   // the party row
};
