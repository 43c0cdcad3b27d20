/*
 * Writes the links of the viewer pages and cuts followed ones back into an EnlaceVisor. Each link
 * is built from fixed markers with encoded values between them; valor also encodes "_", so a
 * marker found while reading was put there by the link's writer. Reading tests the starting marker
 * first, and for vouchers and entries cortaComprobante then looks for the inner markers from left
 * to right.
 */
#include "pages/enlaces_visor.h"

#include "pages/enlaces.h"

namespace {

// A value as it stands inside a viewer link: "_" encoded too.
QString valor(const QString &texto)
{
    // "_" is replaced last: done first, the "~" of its code would itself be encoded. "A_B" becomes
    // "A~005FB", which the common decoder reads back.
    return CodificaTextoEnlace(texto).replace(u'_', QStringLiteral("~005F"));
}

QString partesComprobante(const QString &marca, const QString &tc, const QString &sucursal, const QString &numero,
                          const QString &letra)
{
    // Gives for example "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A".
    return marca + valor(tc) + MarcaVisor::Sucursal + valor(sucursal) + MarcaVisor::Numero + valor(numero) +
           MarcaVisor::Letra + valor(letra);
}

qsizetype busca(QStringView texto, const QString &marca, qsizetype desde = 0)
{
    return texto.indexOf(marca, desde, Qt::CaseInsensitive);
}

// The parts of a voucher or entry link, after its starting marker.
void cortaComprobante(QStringView t, qsizetype inicio, const QString &marcaCuenta, EnlaceVisor &e)
{
    // Each search starts after the marker found before it, so a missing or misplaced marker ends
    // in -1. The function then returns with completo false and the values empty.
    const qsizetype s = busca(t, MarcaVisor::Sucursal, inicio);
    const qsizetype n = s < 0 ? -1 : busca(t, MarcaVisor::Numero, s + MarcaVisor::Sucursal.size());
    const qsizetype l = n < 0 ? -1 : busca(t, MarcaVisor::Letra, n + MarcaVisor::Numero.size());
    if (l < 0) return;
    e.completo = true;
    e.tc = DecodificaTextoEnlace(t.mid(inicio, s - inicio));
    const qsizetype is = s + MarcaVisor::Sucursal.size(), in = n + MarcaVisor::Numero.size();
    // In "_TC_FC_SUCURSAL_0001_NUMERO_..." the branch marker is at 6 and has 10 characters, so the
    // value runs from 16 up to the number marker at 20.
    e.sucursal = DecodificaTextoEnlace(t.mid(is, n - is));
    e.numero = DecodificaTextoEnlace(t.mid(in, l - in));
    const qsizetype il = l + MarcaVisor::Letra.size();
    e.restoLetra = DecodificaTextoEnlace(t.mid(il));
    const qsizetype c = busca(t, marcaCuenta, il);
    if (c < 0) {
        e.letra = e.restoLetra;
        return;
    }
    e.letra = DecodificaTextoEnlace(t.mid(il, c - il));
    // Set apart from the text because the account may be present and empty.
    e.conCuenta = true;
    e.cuenta = DecodificaTextoEnlace(t.mid(c + marcaCuenta.size()));
}

} // namespace

QString LinkVisorComprobante(const QString &tc, const QString &sucursal, const QString &numero, const QString &letra)
{
    return partesComprobante(MarcaVisor::Comprobante, tc, sucursal, numero, letra);
}

QString LinkVisorComprobante(const QString &tc, const QString &sucursal, const QString &numero, const QString &letra,
                             const QString &cuenta)
{
    // The marker is added even for an empty account, which reads back with conCuenta true.
    return LinkVisorComprobante(tc, sucursal, numero, letra) + MarcaVisor::Cuenta + valor(cuenta);
}

QString LinkVisorAsiento(const QString &tc, const QString &sucursal, const QString &numero, const QString &letra)
{
    return partesComprobante(MarcaVisor::Asiento, tc, sucursal, numero, letra);
}

QString LinkVisorAsiento(const QString &tc, const QString &sucursal, const QString &numero, const QString &letra,
                         const QString &cuenta)
{
    return LinkVisorAsiento(tc, sucursal, numero, letra) + MarcaVisor::CabCuenta + valor(cuenta);
}

QString LinkVisorArticulo(const QString &codigo)
{
    return MarcaVisor::Articulo + valor(codigo);
}

QString LinkVisorCuenta(const QString &codigo)
{
    return MarcaVisor::CuentaSola + valor(codigo);
}

QString LinkVisorMarcas(const QList<QPair<QString, QString>> &partes)
{
    QString r;
    // Only the values are encoded; an encoded marker would no longer be found by a reader.
    for (const auto &p : partes) r += p.first + valor(p.second);
    return r;
}

EnlaceVisor LeeTextoEnlaceVisor(QStringView texto)
{
    EnlaceVisor e;
    e.texto = texto.toString();
    // No starting marker is the beginning of another, so the order of these tests does not change
    // the result. A new marker has to keep to that.
    if (texto.startsWith(MarcaVisor::Articulo, Qt::CaseInsensitive)) {
        e.tipo = EnlaceVisor::Articulo;
        e.completo = true;
        e.articulo = DecodificaTextoEnlace(texto.mid(MarcaVisor::Articulo.size()));
    } else if (texto.startsWith(MarcaVisor::CuentaSola, Qt::CaseInsensitive)) {
        e.tipo = EnlaceVisor::Cuenta;
        e.completo = true;
        e.conCuenta = true;
        e.cuenta = DecodificaTextoEnlace(texto.mid(MarcaVisor::CuentaSola.size()));
    } else if (texto.startsWith(MarcaVisor::Asiento, Qt::CaseInsensitive)) {
        e.tipo = EnlaceVisor::Asiento;
        // The type is set before the parts are cut, so an entry or voucher link may have its type
        // and still be incomplete; callers need to look at completo as well.
        cortaComprobante(texto, MarcaVisor::Asiento.size(), MarcaVisor::CabCuenta, e);
    } else if (texto.startsWith(MarcaVisor::Comprobante, Qt::CaseInsensitive)) {
        e.tipo = EnlaceVisor::Comprobante;
        cortaComprobante(texto, MarcaVisor::Comprobante.size(), MarcaVisor::Cuenta, e);
    }
    return e;
}

EnlaceVisor LeeEnlaceVisor(const QUrl &url)
{
    if (const std::optional<QString> t = TextoDeEnlace(url)) return LeeTextoEnlaceVisor(*t);
    EnlaceVisor e;
    e.texto = url.toString();
    return e;
}
