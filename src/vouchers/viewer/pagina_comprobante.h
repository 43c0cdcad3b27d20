#pragma once
// The page of one sales or purchase voucher, as the voucher viewers show it:
// the company and date block, the voucher type's title, the party header
// (with the voided banner of an annulled voucher), the voucher's items,
// tasks and observations, the means of payment of a receipt, the totals
// footer, the vouchers it applies and those that apply to it (each a link),
// the work order of a budget, the reception reports of a purchase order,
// the action history, the business unit, the preparation of an order note,
// and the link to the voucher's accounting entry. The voucher viewer can
// also show a purchase request in its place.
//
// Two writers share the page: the voucher viewer's (opened from the main
// window) and the older voucher viewer's (opened from the viewers' links).
// They differ in a few points, told where they act: the head and its style
// sheet, the type table, the order of the header rows, the purchase
// columns, the voided banner, the remarks cells, the item columns and order.
//
// Every value goes to the database bound and to the page escaped. A purchase
// voucher's lines are those of the account of the header row shown, so that
// vouchers of two suppliers with the same type and number never mix; an
// empty account given to the older viewer leaves the account out of the
// header query instead of matching nothing.
//
// The page is written as a list of sections through the detail pages' frame
// (pagina_detalle.h); the header row is read once and kept, so that later
// sections read its columns.
//
// Where the older viewer is given no account, its statements leave the
// account out instead of matching nothing. The vouchers that apply to a
// sales voucher show each their own date.

#include "vouchers/viewer/pagina_detalle.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class DLL_BaseDatos;
class Recordset;

enum class EscritorComprobante {
    Principal,   // FrmConsCpteVtasDetalle
    Anterior,    // FrmControlDiferenciasCBTEDetalle
};

struct PedidoPaginaComprobante {
    EscritorComprobante escritor = EscritorComprobante::Principal;
    QString iTc, iSucursal, iNumero, iLetra;   // as the caller has them, never reformatted
    bool EsVenta = true;
    QString Cuenta;                            // older viewer: the supplier account, "" for none
};

class PaginaComprobante : public PaginaDetalle {
public:
    PaginaComprobante(DLL_BaseDatos &base, PedidoPaginaComprobante pedido);
    ~PaginaComprobante() override;

    // Generar (the frame's) writes the voucher page; this writes the
    // purchase request whose number is the branch, number and letter.
    bool GenerarSolicitudPNL(const QString &ruta, const ReportaError &reporta = {});

    // What the last run read.
    bool hayCabecera() const { return !cabecera_.vacia(); }
    const FilaCabecera &cabecera() const { return cabecera_; }

    // The statements, in the server's form, with their bound values.
    Sentencia SentenciaTitulo() const;
    Sentencia SentenciaCabecera() const;
    Sentencia SentenciaInsumos() const;      // after the header row is read
    Sentencia SentenciaTareas() const;
    Sentencia SentenciaObservaciones() const;
    Sentencia SentenciaMediosPago() const;
    Sentencia SentenciaAplicados() const;
    Sentencia SentenciaAplicantes() const;
    Sentencia SentenciaHistorial() const;    // after the header row is read
    Sentencia SentenciaPreparacion() const;

protected:
    std::vector<Seccion> secciones() override;

private:
    // The sections, in page order.
    void cabeceraPagina();
    void leeCabecera();
    void encabezadoParte();
    void tablaInsumos();
    void tablaTareas();
    void tablaObservaciones();
    void mediosPago();
    void moneda();
    void pieTotales();
    void aplicados();
    void aplicantes();
    void ordenTrabajo();
    void recepcion();
    void unidad();
    void preparacion();
    void cierre();
    // The purchase request's.
    void solicitud();
    void lineasSolicitud();

    bool principal() const { return pedido_.escritor == EscritorComprobante::Principal; }
    QString idComprobante() const { return pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra; }
    ClaveComprobante clave() const { return {pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra}; }
    // The older viewer's account, when it was given one.
    bool conCuenta() const { return !principal() && !pedido_.Cuenta.trimmed().isEmpty(); }
    // The voucher viewer's tables show the receipt, and no amount for an
    // applied delivery note; the older viewer's links carry its account.
    FormaAplicaciones formaAplicaciones(bool fecha) const;
    Sentencia conClaveLineas(QString sql) const;
    Sentencia deLaCuenta(Sentencia s) const;
    Sentencia lineas(const QString &columnas, const QString &tablaVentas, const QString &tablaCompras) const;

    PedidoPaginaComprobante pedido_;
    FilaCabecera cabecera_;
    QString moneda_;                 // the TOTAL caption's currency
    QString signoMoneda_;            // beside the discounts' amounts: "$", or a foreign currency's name
    bool solicitudPNL_ = false;
    bool haySolicitud_ = false;
};

// The text of a number of minutes as hours, two decimals with the
// workstation's separator ("90" gives 1,50); a Null value gives "".
QString TextoHoras(const QVariant &minutos);
// The net amount of an item line: the amount without VAT times the
// quantity, as currency (a Null factor counts 0), in plain form.
QString TextoNeto(const QVariant &importeSinIva, const QVariant &cantidad);
