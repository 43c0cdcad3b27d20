#pragma once
// The demo company and its two years of business, written to an open SQLite
// connection whose schema is already in place. Everything comes from the seed
// and the last date: no clock, no container whose order depends on addresses.

#include "azar.h"
#include "lote_sqlite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace teska::demo {

struct Parametros {
    int64_t lineas = 0;        // voucher lines to make (already resolved, > 0)
    int64_t hasta = 0;         // last voucher day (days since 1970-01-01)
    uint64_t semilla = 0;
};

// "   1": a code of digits, right-aligned in 4 characters.
std::string cod4(int n);
// "00000123": zero-filled number.
std::string ceros(int64_t n, int ancho);

struct Cliente {
    std::string codigo, nombre, domicilio, localidad, cp, telefono, cuit, email, contacto;
    std::string condIva;   // "   1" RI, "   4" CF, "   5" Monotributo, "   3" Exento
    char letra = 'B';      // A for registered buyers
    int vendedor = 1;
    int unegocio = 1;
    int condVenta = 1;     // V_TA_CPRA_VTA code
    int dias = 0;          // payment days of that condition
    std::string tipovista; // "CL", "CM", "PE"
    int provincia = 1;
    int categoria = 1;
    int lista = 1;
    bool dolares = false;  // sometimes billed in dollars
    bool moroso = false;   // pays late or not at all
    std::string clasificacion;
};

struct Proveedor {
    std::string codigo, nombre, domicilio, localidad, cp, telefono, cuit;
    std::string condIva;
    char letra = 'A';
    int sucursal = 1;      // the supplier's own point of sale
    int dias = 30;
};

struct Articulo {
    std::string codigo, descripcion, familia, presentacion, codigoBarra, codigoProveedor;
    int rubro = 1, tipo = 1, unidad = 1, proveedor = 0;
    int ivaBp = 2100;      // VAT rate in hundredths of a percent
    int64_t precio = 0;    // list 1 price without VAT, cents
    int64_t costo = 0;     // cents
    bool servicio = false; // no stock
    bool usaLote = false;
    bool pesable = false;
};

// A voucher as the builder assembles it before writing it.
struct Linea {
    int articulo = 0;
    int64_t cantidad = 0;
    int64_t precio = 0;    // unit price without VAT, cents
    int64_t total = 0;     // cantidad * precio
    int ivaBp = 2100;
    std::string lote;
};

struct Cpte {
    std::string tc;        // "FC"
    char letra = 'X';
    int sucursal = 1;
    int64_t numero = 0;
    std::string id;        // sucursal 4 + numero 8 + letra
    int64_t dia = 0;
    int segundos = 0;
    int cuenta = 0;        // customer or supplier index
    bool compra = false;
    int unegocio = 1;
    int vendedor = 1;
    int moneda = 1;
    int64_t cotizacion = 10000;   // ten-thousandths
    std::vector<Linea> lineas;
    int64_t neto = 0, iva21 = 0, iva105 = 0, total = 0;
    std::string tcOrigen, idOrigen;
};

// Header data that does not come from the lines.
struct ExtrasCab {
    bool anulada = false, aprobado = true, finalizada = true;
    int64_t retGan = 0, retIva = 0, retIb = 0;
    int64_t fechaEntrega = -1, fechaRecepcion = -1;
    std::string observaciones, comentarios, nroOT, usuario;
};

// An invoice (or debit note, ticket, purchase invoice) that waits for payment.
struct Deuda {
    std::string tc, id;
    int sucursal = 0;
    int64_t numero = 0;
    char letra = 'A';
    int cuenta = 0;
    bool compra = false;
    int unegocio = 1, vendedor = 1, moneda = 1;
    int64_t cotizacion = 10000;          // ten-thousandths, the voucher's rate
    int64_t total = 0, saldo = 0;        // in the voucher's currency
    int64_t totalPesos = 0, saldoPesos = 0;   // as booked: in pesos
    int64_t dia = 0;
};

struct Cobro {
    int deuda;
    int porMil;   // part of the balance paid, 1000 = all
};

class Generador {
public:
    Generador(sqlite3 *db, const Parametros &p, Avisos &avisos);
    ~Generador();

    void construye();

private:
    // --- master data (maestros.cpp)
    void tablasBasicas();
    void cuentasContables();
    void clientesYProveedores();
    void articulosYPrecios();
    void tiposDeComprobante();
    void usuariosYConfiguracion();
    void otrasTablas();

    // --- vouchers (comprobantes.cpp)
    void comprobantes();
    void stockInicial();
    int64_t emiteVenta(const std::string &tc, int64_t dia, int64_t maxLineas);
    int64_t emiteCompra(const std::string &tc, int64_t dia, int64_t maxLineas);
    void emiteFacturaDeRemito(const Cpte &remito, int64_t dia);
    void emiteRemitoDePedido(const Cpte &pedido, int64_t dia);
    void programaFactura(const Cpte &remito, int64_t &porFacturar);
    void acumulaRanking(const Cpte &c, int signo);
    void emiteCobros(int64_t dia);
    void emitePagos(int64_t dia);
    void emiteAjusteStock(int64_t dia, bool positivo);
    void armaLineas(Cpte &c, int cuantas, bool compra);
    void calculaTotales(Cpte &c);
    void numera(Cpte &c);
    void escribeCabeceraVenta(const Cpte &c, const ExtrasCab &x);
    void escribeCabeceraCompra(const Cpte &c, const ExtrasCab &x);
    void escribeLineasVenta(const Cpte &c, int64_t porFacturar);
    void escribeLineasCompra(const Cpte &c);
    void escribeStock(const Cpte &c, int signo, int deposito, const std::string &motivo);
    void escribeAplicacion(const Cpte &aplica, const Deuda &origen, int64_t importe, bool conPrint);
    void escribeAsientoVenta(const Cpte &c, bool credito);
    void escribeAsientoCompra(const Cpte &c, bool credito);
    void agendaCobro(int deuda, int64_t dia, int porMil);
    int64_t cancelaDeuda(Deuda &d, int64_t importe);
    int registraDeuda(const Cpte &c);

    struct LineaAsiento;
    void escribeAsiento(const Cpte &c, const std::string &tipoReg, const std::vector<LineaAsiento> &lineas,
                        const std::string &cabCuenta, const std::string &cabNombre, int64_t cabImporte);

    // --- report sources filled from the base rows (derivados.cpp)
    void tablasDerivadas();
    void tablasPlanas();
    void rellenoGenerico(const std::string &tabla);

    // helpers
    int64_t cotizacionDolar(int64_t dia) const;
    int64_t cotizacionEuro(int64_t dia) const;
    const std::string &codigoCuenta(int cuenta, bool compra) const;
    Insercion &ins(const std::string &tabla, std::vector<std::string> columnas);

    sqlite3 *db_;
    Parametros p_;
    Avisos &avisos_;
    Azar azar_;
    int64_t desde_ = 0;

    std::vector<Cliente> clientes_;
    std::vector<Proveedor> proveedores_;
    std::vector<Articulo> articulos_;
    std::vector<int> articulosVenta_;   // indexes of articles sold with stock
    std::vector<int> servicios_;

    std::map<std::string, int64_t> numeros_;           // "TC|L|suc" -> last number
    std::map<std::string, int> asientos_;              // "periodo|mes|reg" -> last entry number
    std::vector<Deuda> deudas_;
    std::vector<std::vector<int>> deudasPorCliente_;
    std::map<int64_t, std::vector<Cobro>> cobros_;     // day -> payments due
    std::map<int64_t, std::vector<Cobro>> pagos_;      // day -> supplier payments due
    std::multimap<int64_t, Cpte> derivados_;           // day -> order to deliver / delivery note to invoice
    std::vector<std::vector<int>> deudasPorProveedor_;
    std::vector<std::vector<int>> articulosPorProveedor_;
    int64_t lineasHechas_ = 0;

    std::map<std::string, std::unique_ptr<Insercion>> inserciones_;
    // Statements of the busy tables, prepared once.
    Insercion *qVta_ = nullptr, *qVtaLin_ = nullptr, *qCpa_ = nullptr, *qCpaLin_ = nullptr, *qStk_ = nullptr,
              *qAsi_ = nullptr, *qApl_ = nullptr, *qTar_ = nullptr, *qDia_ = nullptr, *qPrep_ = nullptr,
              *qPrepDet_ = nullptr, *qCco_ = nullptr;
    int idPreparacion_ = 0;

    // Running figures for the report sources the suite keeps by its own processes.
    struct Acumulado {
        double cantidad = 0;
        int64_t costo = 0, venta = 0;
    };
    std::map<std::pair<int64_t, int>, Acumulado> ranking_;   // (first day of month, article)
    std::vector<double> stock_;                               // warehouse * articles + article
    std::map<std::pair<int64_t, int>, int64_t> cajaCobros_;   // (day, unit) -> cash received
    std::map<std::pair<int64_t, int>, int64_t> cajaPagos_;    // (day, unit) -> cash paid
    std::vector<Cpte> presupuestos_;                          // last budgets, for the quotation list
};

} // namespace teska::demo
