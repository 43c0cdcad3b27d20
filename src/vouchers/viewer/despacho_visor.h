#pragma once
// What a followed link of a detail viewer's page opens, decided without a
// window: which viewer of the family, with which arguments, and whether the
// link was ours at all. The four viewers read the links a little apart (the
// letter, the account, the type groups they know); the differences are here,
// in one place, as tables.

#include "pages/enlaces_visor.h"

#include <QString>

// Whose page the link was followed in.
enum class VisorDetalle {
    Comprobante,           // FrmConsCpteVtasDetalle, the voucher viewer of the main window
    ComprobanteAnterior,   // FrmControlDiferenciasCBTEDetalle, opened from the viewers' links
    Recibo,                // FrmControlDiferenciasRECIBODetalle
    Asiento,               // FrmControlDiferenciasCBTECTABLE
    Stock,                 // FrmControlDiferenciasTCSTOCK
    PopUp,                 // FrmControlDiferenciasPopUp, the account pages' viewer
};

// The group of a voucher type code (letter case ignored, blanks counted).
enum class GrupoTipo { Ninguno, Stock, Ventas, Compras, Recibos, SoloAsiento };
// `conOT`: the work order counts as a sales voucher (the voucher viewer's
// links only).
GrupoTipo GrupoDeTipo(const QString &tc, bool conOT);

// The voucher a viewer is asked to show, as the link gave it.
struct ArgumentosVisor {
    QString tc, sucursal, numero, letra;
    bool EsVenta = true;
    bool conCuenta = false;   // the account argument is given
    QString cuenta;
    bool operator==(const ArgumentosVisor &) const = default;
};

struct AccionEnlaceVisor {
    enum Destino {
        Navegar,               // not a viewer link: the page stays as it is
        Nada,                  // a viewer link that opens nothing
        Invalido,              // a viewer link whose values do not pass the checks
        ComprobanteAnterior,   // a new older voucher viewer
        Recibo,                // a new receipt viewer
        Stock,                 // a new stock-movement viewer
        Asiento,               // the shared accounting-entry viewer
        Articulo,              // the suite's article program
        Cuenta,                // an account of the account page: `args.cuenta`
    };
    Destino destino = Navegar;
    bool modal = false;        // the new window blocks the others until it closes
    bool compartida = false;   // the viewer's shared window, not a new one
    ArgumentosVisor args;
    QString articulo;
};

// Longest values a link may carry; longer ones make the link invalid.
namespace LargoEnlace {
inline constexpr int Tipo = 4, Sucursal = 4, Numero = 8, Letra = 1, Cuenta = 15, Articulo = 25, Resto = 40;
}

AccionEnlaceVisor DecideEnlaceVisor(VisorDetalle visor, const EnlaceVisor &enlace);
