#pragma once
// The page of one sales or purchase voucher, as the voucher viewers show it:
// the company and date block, the voucher type's title, the party header
// (with the voided banner of an annulled voucher), and the voucher's items,
// tasks and observations.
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
// The page is written as a list of sections (PaginaComprobante::Generar); the
// header row is read once and kept, so that later sections read its columns.

#include "core/errores.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class DLL_BaseDatos;
class EscritorPagina;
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

// The header row of the voucher, by column name (letter case ignored).
class FilaCabecera {
public:
    void carga(const Recordset &rs);
    bool vacia() const { return valores_.isEmpty(); }
    // The column's value; a column the query did not read raises error 3265.
    QVariant operator[](const QString &columna) const;

private:
    QHash<QString, QVariant> valores_;
};

class PaginaComprobante {
public:
    PaginaComprobante(DLL_BaseDatos &base, PedidoPaginaComprobante pedido);
    ~PaginaComprobante();

    // Writes the page into `ruta`, replacing what it held. A failure goes to
    // `reporta` (empty: MuestraError under "Generar"): Retry runs the failing
    // section again, Ignore goes on with the next one, any other answer ends
    // the page there. The file stays open while the operator is asked.
    // Returns false when an answer ended the page.
    bool Generar(const QString &ruta, const ReportaError &reporta = {});

    // The date the company block shows (the workstation's).
    QDate hoy = QDate::currentDate();

    // What the last run read.
    bool hayCabecera() const { return !cabecera_.vacia(); }
    const FilaCabecera &cabecera() const { return cabecera_; }

    // The statements, in the server's form, with their bound values.
    struct Sentencia {
        QString sql;
        QVariantList valores;
    };
    Sentencia SentenciaTitulo() const;
    Sentencia SentenciaCabecera() const;
    Sentencia SentenciaInsumos() const;      // after the header row is read
    Sentencia SentenciaTareas() const;
    Sentencia SentenciaObservaciones() const;

private:
    using Seccion = std::function<void()>;
    std::vector<Seccion> secciones();
    // The sections, in page order.
    void cabeceraHtml();
    void bloqueEmpresa();
    void tituloTipo();
    void leeCabecera();
    void encabezadoParte();
    void tablaInsumos();
    void tablaTareas();
    void tablaObservaciones();
    void cierre();
    void tabla(const Sentencia &s, const QString &titulo, const QString &encabezado,
               const std::function<void()> &fila);

    bool principal() const { return pedido_.escritor == EscritorComprobante::Principal; }
    QString idComprobante() const { return pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra; }
    Sentencia conClaveLineas(QString sql) const;
    Sentencia lineas(const QString &columnas, const QString &tablaVentas, const QString &tablaCompras) const;

    DLL_BaseDatos &base_;
    PedidoPaginaComprobante pedido_;
    FilaCabecera cabecera_;
    std::unique_ptr<EscritorPagina> w_;
    Recordset *filas_ = nullptr;   // the table being written
};

// The text of a number of minutes as hours, two decimals with the
// workstation's separator ("90" gives 1,50); a Null value gives "".
QString TextoHoras(const QVariant &minutos);
// The net amount of an item line: the amount without VAT times the
// quantity, as currency (a Null factor counts 0), in plain form.
QString TextoNeto(const QVariant &importeSinIva, const QVariant &cantidad);
