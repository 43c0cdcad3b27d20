#include "vouchers/viewer/despacho_visor.h"

#include <initializer_list>

namespace {

bool esUno(const QString &tc, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (tc.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A value a link may hand on: no control characters, at most `largo` long.
bool valorValido(const QString &v, int largo)
{
    if (v.size() > largo) return false;
    for (QChar c : v)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) return false;
    return true;
}

// An article code goes into the article program's arguments: one word.
bool articuloValido(const QString &codigo)
{
    if (codigo.trimmed().isEmpty() || !valorValido(codigo, LargoEnlace::Articulo)) return false;
    for (QChar c : codigo)
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'\\') return false;
    return true;
}

// How each viewer reads the links of its page.
struct LecturaDespachoVisor {
    bool articulos;        // tests "ARTICULO_" first
    bool asientos;         // knows the entry link
    bool letraCompleta;    // the letter is the rest of the link; else one character
    bool leeCuenta;        // reads the account after the letter
    bool conOT;            // the work order counts as a sales voucher
    bool stock;            // opens stock movements
    bool soloAsiento;      // opens the entry of an entry-only type
    bool ventasModal;      // sales vouchers open modally
    bool cuentaEnVoucher;  // hands an account argument to the older voucher viewer
    bool cuentas = false;  // account links first; shared windows; other types to the entry
};

LecturaDespachoVisor lectura(VisorDetalle v)
{
    switch (v) {
    case VisorDetalle::Comprobante: return {false, true, true, false, true, true, true, true, true};
    case VisorDetalle::ComprobanteAnterior: return {false, true, false, true, false, true, true, false, true};
    case VisorDetalle::Recibo: return {true, true, true, false, false, false, false, false, false};
    case VisorDetalle::Asiento: return {true, false, true, false, false, false, false, false, false};
    case VisorDetalle::Stock: return {false, true, true, false, false, false, true, false, false};
    case VisorDetalle::PopUp: return {false, false, true, false, false, false, true, false, true, true};
    }
    return {};
}

} // namespace

GrupoTipo GrupoDeTipo(const QString &tc, bool conOT)
{
    if (esUno(tc, {"IR"})) return GrupoTipo::Stock;
    if (esUno(tc, {"FC", "NC", "DBC", "ND", "NCFP", "FP", "TK", "TKFC", "RM", "NP"})) return GrupoTipo::Ventas;
    if (conOT && esUno(tc, {"OT"})) return GrupoTipo::Ventas;
    if (esUno(tc, {"FCC", "FPC", "NCC", "NDC", "NCCP", "OC", "RMC"})) return GrupoTipo::Compras;
    if (esUno(tc, {"CBFP", "CB", "CBCT", "PG", "OPG", "PGFP"})) return GrupoTipo::Recibos;
    if (esUno(tc, {"NCPE"})) return GrupoTipo::SoloAsiento;
    return GrupoTipo::Ninguno;
}

AccionEnlaceVisor DecideEnlaceVisor(VisorDetalle visor, const EnlaceVisor &e)
{
    const LecturaDespachoVisor l = lectura(visor);
    AccionEnlaceVisor a;
    if (l.cuentas && (e.tipo == EnlaceVisor::Cuenta || e.texto.contains(MarcaVisor::CuentaSola, Qt::CaseInsensitive))) {
        // Any link that names an account is an account link here; only one
        // that starts with the account gives its code.
        a.destino = AccionEnlaceVisor::Nada;
        if (e.tipo != EnlaceVisor::Cuenta || e.cuenta.isEmpty()) return a;
        a.destino = valorValido(e.cuenta, LargoEnlace::Cuenta) ? AccionEnlaceVisor::Cuenta : AccionEnlaceVisor::Invalido;
        if (a.destino == AccionEnlaceVisor::Cuenta) {
            a.args.conCuenta = true;
            a.args.cuenta = e.cuenta;
        }
        return a;
    }
    if (e.tipo == EnlaceVisor::Ninguno || e.tipo == EnlaceVisor::Cuenta ||
        (e.tipo == EnlaceVisor::Articulo && !l.articulos) || (e.tipo == EnlaceVisor::Asiento && !l.asientos))
        return a;   // not a link of this viewer

    if (e.tipo == EnlaceVisor::Articulo) {
        a.destino = articuloValido(e.articulo) ? AccionEnlaceVisor::Articulo : AccionEnlaceVisor::Invalido;
        a.articulo = e.articulo;
        return a;
    }
    a.destino = AccionEnlaceVisor::Nada;
    if (!e.completo) return a;

    ArgumentosVisor &g = a.args;
    g.tc = e.tc;
    g.sucursal = e.sucursal;
    g.numero = e.numero;
    g.letra = l.letraCompleta ? e.restoLetra : e.letra.left(1);
    const QString cuenta = l.leeCuenta && e.conCuenta ? e.cuenta : QString();
    if (!valorValido(g.tc, LargoEnlace::Tipo) || !valorValido(g.sucursal, LargoEnlace::Sucursal) ||
        !valorValido(g.numero, LargoEnlace::Numero) ||
        !valorValido(g.letra, l.letraCompleta ? LargoEnlace::Resto : LargoEnlace::Letra) ||
        !valorValido(cuenta, LargoEnlace::Cuenta)) {
        a.destino = AccionEnlaceVisor::Invalido;
        a.args = {};
        return a;
    }

    if (e.tipo == EnlaceVisor::Asiento) {
        a.destino = AccionEnlaceVisor::Asiento;
        g.conCuenta = true;
        g.cuenta = cuenta;
        return a;
    }

    a.compartida = l.cuentas;
    switch (GrupoDeTipo(g.tc, l.conOT)) {
    case GrupoTipo::Stock:
        if (l.stock) a.destino = AccionEnlaceVisor::Stock;
        else if (l.cuentas) a.destino = AccionEnlaceVisor::Asiento;
        break;
    case GrupoTipo::Ventas:
    case GrupoTipo::Compras:
        a.destino = AccionEnlaceVisor::ComprobanteAnterior;
        g.EsVenta = GrupoDeTipo(g.tc, l.conOT) == GrupoTipo::Ventas;
        a.modal = g.EsVenta && l.ventasModal;
        g.conCuenta = l.cuentaEnVoucher;
        g.cuenta = cuenta;
        break;
    case GrupoTipo::Recibos:
        a.destino = AccionEnlaceVisor::Recibo;
        break;
    case GrupoTipo::SoloAsiento:
        if (l.soloAsiento) a.destino = AccionEnlaceVisor::Asiento;
        break;
    case GrupoTipo::Ninguno:
        // The account pages' viewer opens the entry of any other voucher
        // but a trip.
        if (l.cuentas && !esUno(g.tc, {"VJ"})) a.destino = AccionEnlaceVisor::Asiento;
        break;
    }
    if (a.destino == AccionEnlaceVisor::Asiento && l.cuentas) {
        g.conCuenta = true;
        g.cuenta.clear();
    }
    if (a.destino == AccionEnlaceVisor::Nada) {
        a.args = {};
        a.compartida = false;
    }
    return a;
}
