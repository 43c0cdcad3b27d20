#pragma once
// The page of a stock movement (in practice a reception report, IR), as the
// stock-movement viewer shows it: the company and date block, the voucher
// type's title, the movement's date and deposit, its items (with a banner
// when it is annulled), the vouchers it applies and those that apply to it
// (each a link), the reception reports of a purchase order, the action
// history, the business unit and the link to its accounting entry.

#include "vouchers/viewer/pagina_detalle.h"

struct PedidoPaginaStock {
    QString iTc, iSucursal, iNumero, iLetra;   // as the link gave them
    bool EsVenta = true;                       // the history of the movement's complement only
};

class PaginaStock : public PaginaDetalle {
public:
    PaginaStock(DLL_BaseDatos &base, PedidoPaginaStock pedido);

    bool hayMovimiento() const { return !cabecera_.vacia(); }

    Sentencia SentenciaCabecera() const;
    Sentencia SentenciaItems() const;
    Sentencia SentenciaHistorial() const;   // after the header row is read

protected:
    std::vector<Seccion> secciones() override;

private:
    void fechaDeposito();
    void items();
    ClaveComprobante clave() const { return {pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra}; }
    QVariant cabecera(const char *columna) const;

    PedidoPaginaStock pedido_;
    FilaCabecera cabecera_;   // the movement's first row
};
