#pragma once
// The command links of the detail viewers' pages (the voucher, entry and
// receipt pages): how they are written and how a followed one is read back.
//
// Three shapes, each a marker and then its values:
// - voucher: "_TC_" type "_SUCURSAL_" branch "_NUMERO_" number "_LETRA_"
//   letter, and on the older voucher page "_CUENTA_" and the page's account;
// - entry:   "_VER_ASIENTOTC_" type, the same three parts, and on the older
//   voucher page "_CABCUENTA_" and the account;
// - article: "ARTICULO_" and the article code;
// - account: "CUENTA_" and the account code (the account pages).
// Markers are read without regard to letter case.
//
// Values are encoded as the field/value links encode theirs (enlaces.h), and
// "_" inside a value is encoded as well: no value can hold a marker, so the
// parts are cut at the markers' first occurrences and nothing a value holds
// can move a part or turn one link into another.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace MarcaVisor {
inline const QString Comprobante = QStringLiteral("_TC_");
inline const QString Asiento = QStringLiteral("_VER_ASIENTOTC_");
inline const QString Sucursal = QStringLiteral("_SUCURSAL_");
inline const QString Numero = QStringLiteral("_NUMERO_");
inline const QString Letra = QStringLiteral("_LETRA_");
inline const QString Cuenta = QStringLiteral("_CUENTA_");
inline const QString CabCuenta = QStringLiteral("_CABCUENTA_");
inline const QString Articulo = QStringLiteral("ARTICULO_");
inline const QString CuentaSola = QStringLiteral("CUENTA_");
}

// A voucher link; `cuenta` given (even empty) adds "_CUENTA_" and it.
QString LinkVisorComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                             const QString &letra);
QString LinkVisorComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                             const QString &letra, const QString &cuenta);
// An entry link ("[VER ASIENTO]"); `cuenta` given adds "_CABCUENTA_" and it.
QString LinkVisorAsiento(const QString &tc, const QString &sucursal, const QString &numero, const QString &letra);
QString LinkVisorAsiento(const QString &tc, const QString &sucursal, const QString &numero, const QString &letra,
                         const QString &cuenta);
QString LinkVisorArticulo(const QString &codigo);
// An account link of the account pages: "CUENTA_" and the account code.
QString LinkVisorCuenta(const QString &codigo);
// A link of markers, each followed by its value: the pages whose links no
// viewer reads yet (the credit-note entries list) write theirs so.
QString LinkVisorMarcas(const QList<QPair<QString, QString>> &partes);

// What a followed viewer link says.
struct EnlaceVisor {
    enum Tipo {
        Ninguno,       // none of the viewer links
        Comprobante,   // "_TC_"
        Asiento,       // "_VER_ASIENTOTC_"
        Articulo,      // "ARTICULO_"
        Cuenta,        // "CUENTA_": `cuenta`
    };
    Tipo tipo = Ninguno;
    // Every marker of the link stands where it should (a voucher or entry
    // link without one of its parts, or with them out of order, carries no
    // values).
    bool completo = false;
    QString tc, sucursal, numero;
    QString letra;         // up to the account marker, or to the end
    QString restoLetra;    // everything after "_LETRA_", account marker included
    bool conCuenta = false;
    QString cuenta;        // after "_CUENTA_" (voucher) or "_CABCUENTA_" (entry)
    QString articulo;
    QString texto;         // the link as received (its last path segment)
};

// Reads a link as the browser reports it (resolved against the page's
// folder) or as its bare text.
EnlaceVisor LeeEnlaceVisor(const QUrl &url);
EnlaceVisor LeeTextoEnlaceVisor(QStringView texto);
