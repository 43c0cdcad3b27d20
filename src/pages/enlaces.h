#pragma once
// The command links of the generated pages: how they are written and how a
// followed link is read back. A link is not an address but a command: the
// browser pane hands every followed link to the main window, which reads it
// here and never lets the browser go there.
//
// Two families:
// - the field/value link `LinkCampoValor`: [254], then for each field its
//   name, [255], its value, [255] ([n] is the character of code n);
// - the marker links: "_TCorigen_" + type + "_CpteOrigen_" + voucher id,
//   "_MODIFICAR_" + type + "_CpteOrigen_" + id, "_Articulo_" + article code,
//   "_Bloquear_..._CpteOrigen_" + id, and the bare word "INSERTAR".
//
// Names and values are encoded so that no stored text can change what a
// link asks for: a blank becomes [253] and "/" becomes [252] (so a link is
// one path segment), and any character that is not plain in an address (the
// four marker characters themselves, "~", "%", "?", "#", "\", "&", "=",
// quotes, angle brackets, controls, letters beyond ISO-8859-1) becomes "~"
// and its four hexadecimal digits: the pages write links unquoted, where an
// "&" would start a character reference. Ordinary names and values therefore read as they are.
// A link is read by its shape, never by searching for a marker inside it:
// what a value holds cannot turn one command into another.

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace MarcaEnlace {
inline constexpr char16_t Barra = 252;       // "/" inside a link
inline constexpr char16_t Blanco = 253;      // " " inside a link
inline constexpr char16_t Inicio = 254;      // starts a field/value link
inline constexpr char16_t Separador = 255;   // ends a name and a value
inline const QString Comprobante = QStringLiteral("_TCorigen_");
inline const QString Modificar = QStringLiteral("_MODIFICAR_");
inline const QString CpteOrigen = QStringLiteral("_CpteOrigen_");
inline const QString Articulo = QStringLiteral("_Articulo_");
inline const QString Bloquear = QStringLiteral("_Bloquear_");
inline const QString Insertar = QStringLiteral("INSERTAR");
}

struct ParCampoValor {
    QString campo;
    QString valor;
    bool operator==(const ParCampoValor &) const = default;
};

// One name or value as it stands inside a link, and back.
QString CodificaTextoEnlace(QStringView texto);
QString DecodificaTextoEnlace(QStringView texto);

// The field/value link of the pairs (a Null value given as an empty text).
// No pairs: an empty text (the row gets no anchor).
QString LinkCampoValor(const QList<ParCampoValor> &pares);
// The pieces of that link, for a page that makes one per row in a text it
// keeps: MarcaEnlace::Inicio, then for each pair its name and its value,
// each as AgregaTextoEnlace writes it and followed by MarcaEnlace::Separador.
// Appends `texto` as it stands inside a link (CodificaTextoEnlace).
void AgregaTextoEnlace(QString &r, QStringView texto);
void AgregaTextoEnlace(QString &r, QLatin1StringView texto);

// The marker links.
QString LinkComprobante(const QString &tc, const QString &idComprobante);
QString LinkModificar(const QString &tc, const QString &idComprobante);
QString LinkArticulo(const QString &codigo);   // the code trimmed
QString LinkInsertar();

// What a followed link asks for.
struct ComandoEnlace {
    enum Tipo {
        Ninguno,      // not one of our commands (an ordinary address)
        CampoValor,   // a field/value link: `pares`
        Comprobante,  // open a voucher: `tc`, `idComprobante`
        Modificar,    // change a budget: `tc`, `idComprobante`
        Articulo,     // the sold-articles page of `articulo`
        Insertar,     // a new customer event
        Bloquear,     // lock an order note: `idComprobante`, `finalizado`
    };
    Tipo tipo = Ninguno;
    QString texto;                 // the link text as received (its last path segment)
    QList<ParCampoValor> pares;
    QString tc;
    QString idComprobante;
    QString articulo;
    bool finalizado = false;

    // The voucher id in its parts: branch (4), number (8) and letter (1).
    QString sucursal() const { return idComprobante.left(4); }
    QString numero() const { return idComprobante.mid(4, 8); }
    QString letra() const { return idComprobante.mid(12, 1); }
};

// The text of a followed link as the browser reports it (resolved against
// the page's folder): its last path segment; none for an address that is
// not a link of our pages.
std::optional<QString> TextoDeEnlace(const QUrl &url);

// Reads a link as the browser reports it or as its bare text.
ComandoEnlace LeeEnlace(const QUrl &url);
ComandoEnlace LeeTextoEnlace(QStringView texto);

// The value of the first field of that name (letter case ignored), trimmed;
// "" when the link has none.
QString ValorCampoEnlace(const QList<ParCampoValor> &pares, const QString &campo);
