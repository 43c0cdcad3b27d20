/*
 * Turns a voucher into the tax authority's QR picture and stores it, with the authority's picture
 * and the logo, as one row of AUX_MV_CPTEQR. AgregaDatosQR drives it: CamposQRComprobante gathers
 * the fields, JsonQR writes them as JSON and ContenidoQR wraps that as the text to draw. Amounts
 * travel as fixed-width digit strings and get their decimal point back in the JSON. An
 * ErrorEjecucion raised while gathering or drawing is caught in AgregaDatosQR, so the row is still
 * written. The voucher must have been through PreparaComprobante first, which fills fields read
 * here.
 */
#include "printing/voucher_tables/datos_qr.h"

#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/empresa.h"
#include "core/formato.h"
#include "platform/codigo_qr.h"
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "printing/dispatch/numeros_afip.h"
#include "printing/voucher_tables/tablas_impresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kClaveFechaArca = QStringLiteral("cfgFechaInicioeFacARCA");
const QString kFechaArcaPorDefecto = QStringLiteral("01/12/2024");
constexpr qint64 kBloque = 1024;

// A JSON text.
QString Texto(const QString &t)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : t) {
        if (c == u'"' || c == u'\\') r += u'\\';
        if (c.unicode() < 32) {
            r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            continue;
        }
        r += c;
    }
    return r + u'"';
}

// A text of digits as a JSON number (leading zeros dropped); any other text
// as a JSON text.
QString NumeroOTexto(const QString &t)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    // An empty text does not match either and would come out as a quoted empty text, which is why
    // JsonQR first puts "0" in place of an empty tax id, document number or code.
    if (!digitos.match(t).hasMatch()) return Texto(t);
    QString n = t;
    while (n.size() > 1 && n.startsWith(u'0')) n.remove(0, 1);
    return n;
}

// A fixed-width amount ("-" and digits, the last `decimales` of them the
// decimals) as a JSON number: 000000000001250 with 2 decimals is 12.5.
QString NumeroFijo(const QString &fijo, int decimales)
{
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d+)$"));
    const QRegularExpressionMatch m = forma.match(fijo);
    if (!m.hasMatch()) return Texto(fijo);
    QString digitos = m.captured(2);
    // Leaves at least one whole digit before the decimals: "5" with 2 decimals is padded to "005"
    // and ends as 0.05.
    if (digitos.size() <= decimales) digitos = digitos.rightJustified(decimales + 1, u'0');
    QString entero = digitos.left(digitos.size() - decimales), fraccion = digitos.right(decimales);
    while (entero.size() > 1 && entero.startsWith(u'0')) entero.remove(0, 1);
    while (fraccion.endsWith(u'0')) fraccion.chop(1);
    const QString n = fraccion.isEmpty() ? entero : entero + u'.' + fraccion;
    // A negative zero loses its sign: "-000" with 2 decimals gives 0, while "-150" gives -1.5.
    return (m.captured(1).isEmpty() || n == u"0") ? n : u'-' + n;
}

// The voucher's date.
QDate FechaComprobante(const ComprobanteImpresion &c)
{
    const QVariant v = c.fila.valor(QStringLiteral("fecha"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return teska::leeFechaServidor(v.toString()).date();
}

QString SinSeparadores(const QString &t)
{
    // The dots of the usual written form of a DNI ("28.456.789") as well:
    // the authority reads the field as a number.
    return DLL_Utilidades::QuitaCaracteres(t, QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("/")).remove(u'.');
}

// The first folder's file of that name.
QString BuscaImagen(const QStringList &carpetas, const QString &nombre)
{
    for (const QString &carpeta : carpetas) {
        // A blank entry is skipped because QDir takes an empty path as the working directory, and
        // a picture lying there would be picked up.
        if (carpeta.trimmed().isEmpty()) continue;
        const QString ruta = QDir(carpeta).filePath(nombre);
        if (QFileInfo(ruta).isFile()) return ruta;
    }
    return {};
}

} // namespace

QString JsonQR(const CamposQR &q)
{
    QStringList m;
    // Texts are joined on with + and not through arg(), so a "%1" inside one is not taken for a
    // placeholder. ctzFija tells how to read the rate: when set, its last six digits are decimals
    // (0000000001000500000 is 1000.5); when clear, it is a plain number such as the default 1.
    m << QStringLiteral("\"ver\":%1").arg(q.ver) << QStringLiteral("\"fecha\":") + Texto(q.fecha)
      << QStringLiteral("\"cuit\":") + NumeroOTexto(q.cuit.isEmpty() ? QStringLiteral("0") : q.cuit)
      << QStringLiteral("\"ptoVta\":%1").arg(q.ptoVta) << QStringLiteral("\"tipoCmp\":%1").arg(q.tipoCmp)
      << QStringLiteral("\"nroCmp\":%1").arg(q.nroCmp) << QStringLiteral("\"importe\":") + NumeroFijo(q.importe, 2)
      << QStringLiteral("\"moneda\":") + Texto(q.moneda)
      << QStringLiteral("\"ctz\":") + (q.ctzFija ? NumeroFijo(q.ctz, 6) : NumeroOTexto(q.ctz))
      << QStringLiteral("\"tipoDocRec\":%1").arg(q.tipoDocRec)
      << QStringLiteral("\"nroDocRec\":") + NumeroOTexto(q.nroDocRec.isEmpty() ? QStringLiteral("0") : q.nroDocRec)
      << QStringLiteral("\"tipoCodAut\":") + Texto(q.tipoCodAut)
      << QStringLiteral("\"codAut\":") + NumeroOTexto(q.codAut.isEmpty() ? QStringLiteral("0") : q.codAut);
    return u'{' + m.join(u',') + u'}';
}

QByteArray ContenidoQR(const CamposQR &campos)
{
    return QByteArrayLiteral("https://www.afip.gob.ar/fe/qr/?p=") + JsonQR(campos).toUtf8().toBase64();
}

CamposQR CamposQRComprobante(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    CamposQR q;
    q.fecha = FechaComprobante(c).toString(QStringLiteral("yyyy-MM-dd"));
    // The issuer's tax id: a business unit of a legal identity of its own
    // issues under its own (the one its vouchers print); any other under the company's.
    DatosEmpresa emisor;
    CargaDatosEmpresa(c.fila.texto(QStringLiteral("UNegocio")).trimmed(), emisor);
    const QString cuitUnidad = emisor.Cuit.trimmed();
    q.cuit = SinSeparadores(cuitUnidad.isEmpty() ? Cfg(QStringLiteral("CUIT")) : cuitUnidad);
    // The branch and the number are the parts of the id that PreparaComprobante split, so "0003"
    // becomes 3 here.
    q.ptoVta = int(ValorNumerico(c.Sucursal));
    q.tipoCmp = CodigoTipoCpteAfip(corrida.TC, c.Letra, c.EsFCE);
    q.nroCmp = int(ValorNumerico(c.Numero));
    q.importe = FormatearNumeroFijo(
        TextoDeNumero(Currency::desdeVariant(c.fila.valor(QStringLiteral("Importe")))), 13, 2);

    QString moneda = c.Moneda.trimmed();
    // PreparaComprobante has already made a blank code "1", but "0" arrives as it is and counts as
    // "1" too. Code 1 skips the lookups and keeps the defaults, "PES" and rate 1.
    if (moneda.isEmpty() || moneda == u"0") moneda = QStringLiteral("1");
    if (moneda != u"1") {
        const QString descripcion = DLL_Utilidades::ValorNoNulo(
            corrida.valor(QStringLiteral("SELECT Descripcion FROM ta_monedas WHERE Codigo = ?"),
                          {DLL_Utilidades::FormateaCodigo(moneda, 4)})).toString();
        q.moneda = CodigoMonedaAfip(descripcion);
        // The rate the voucher was issued (and authorised) at, which its sheet
        // prints; a voucher without one: the last rate entry of its day.
        const Currency propia = Currency::desdeVariant(c.fila.valor(QStringLiteral("Cotizacion")));
        if (propia > Currency()) {
            q.ctz = FormatearNumeroFijo(TextoDeNumero(propia), 13, 6);
            q.ctzFija = true;
        } else {
            const QDate dia = FechaComprobante(c);
            Recordset rs;
            // Both placeholders take the same day: the inner query finds that day's highest ID and
            // the outer one reads its row. A day without an entry, or with a null rate, leaves the
            // rate at its default.
            corrida.abre(QStringLiteral(
                             "SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ? "
                             "AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ? )"),
                         {dia, dia}, rs);
            if (!rs.vacio()) {
                // The rate is in a column named after the currency code, so code 2 reads MONEDA2.
                // A code without a column raises an error, and the voucher is then stored without
                // a QR.
                const int columna = rs.indiceCampo(QStringLiteral("MONEDA") + moneda);
                if (columna < 0)
                    throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                                         QStringLiteral("TA_COTIZACION no tiene la columna MONEDA") + moneda);
                const QVariant cotizacion = rs.valor(columna);
                if (!cotizacion.isNull()) {
                    q.ctz = FormatearNumeroFijo(TextoDeNumero(cotizacion.toDouble()), 13, 6);
                    q.ctzFija = true;
                }
            }
        }
    }

    q.tipoDocRec = CodigoTipoDocAfip(c.fila.texto(QStringLiteral("documentotipo")));
    q.nroDocRec = SinSeparadores(c.fila.texto(QStringLiteral("DOCUMENTONUMERO")));
    // Follows the CAE, which PreparaComprobante looks up for FC, NC, ND and FCE; while it is empty
    // the type is "A" and the code goes into the JSON as 0.
    q.tipoCodAut = c.CAE.isEmpty() ? QStringLiteral("A") : QStringLiteral("E");
    q.codAut = c.CAE;
    return q;
}

QString NombreImagenAutoridad(const QDate &fecha)
{
    QString desde = Cfg(kClaveFechaArca).trimmed();
    if (desde.isEmpty()) {
        desde = kFechaArcaPorDefecto;
        GrabaDfg(kClaveFechaArca, desde, QString(), false, kGrupoDatos, true, false);
    }
    const QDate dia = teska::leeFechaServidor(desde, 103).date();
    if (!dia.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("La fecha de %1 no es valida: %2").arg(kClaveFechaArca, desde));
    // The change-over day itself counts as ARCA: with the default date, a voucher of 30/11/2024
    // gets AFIP.PNG and one of 01/12/2024 gets ARCA.PNG.
    return dia <= fecha ? QStringLiteral("ARCA.PNG") : QStringLiteral("AFIP.PNG");
}

QByteArray CargaArchivoEnCampo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QVector<qint64> PartesArchivo(qint64 largo)
{
    QVector<qint64> partes;
    if (largo <= 0) return partes;
    // 2500 bytes give 452, 1024 and 1024; 1024 bytes give one block and no remainder. A length of
    // zero or less gives no parts.
    if (largo % kBloque != 0) partes << largo % kBloque;
    for (qint64 i = 0; i < largo / kBloque; ++i) partes << kBloque;
    return partes;
}

QByteArray CargaArchivoEnCampoPorPartes(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray campo;
    for (const qint64 parte : PartesArchivo(f.size())) {
        const QByteArray leido = f.read(parte);
        campo += leido;
        // A short read means the end of the file or an error, so the loop stops with the bytes
        // gathered so far.
        if (leido.size() < parte) break;
    }
    return campo;
}

void AgregaDatosQR(CorridaImpresion &corrida, const ComprobanteImpresion &c)
{
    // The QR code: a failure leaves the row without it and without the
    // authority's picture.
    QByteArray qr;
    try {
        const QByteArray contenido = ContenidoQR(CamposQRComprobante(corrida, c));
        qr = corrida.entorno.dibujaQR ? corrida.entorno.dibujaQR(contenido) : CodigoQR::Png(contenido);
    } catch (const ErrorEjecucion &e) {
        corrida.anota(e);
        qr.clear();
    }

    // Stays in force when the change-over date cannot be read; that failure is logged and does not
    // cost the voucher its QR.
    QString autoridad = QStringLiteral("AFIP.PNG");
    try {
        autoridad = NombreImagenAutoridad(FechaComprobante(c));
    } catch (const ErrorEjecucion &e) {
        corrida.anota(e);
    }

    const QString carpetaLogo = RutaAbsoluta(Cfg(QStringLiteral("RutaImagenes")));
    // The file name is joined on without a separator, so this relies on RutaAbsoluta returning a
    // folder that ends in one.
    QString logo = carpetaLogo.isEmpty() ? QString() : carpetaLogo + QStringLiteral("logo.jpg");
    if (!logo.isEmpty() && !PuedeAbrirArchivo(logo)) logo.clear();

    const QString muestraLogo = logo.isEmpty() ? PosicionLogo::Ninguno : corrida.LogoFormulario;
    // A picture that is not set goes into the insert as a null value. The authority's picture is
    // loaded just when there is a QR, and the logo just when the form shows one.
    QVariant imagenQR, imagenAutoridad, imagenLogo;
    if (!qr.isEmpty()) {
        imagenQR = qr;
        const QString ruta = BuscaImagen(corrida.entorno.carpetasImagenes, autoridad);
        if (!ruta.isEmpty()) imagenAutoridad = CargaArchivoEnCampoPorPartes(ruta);
    }
    if (!logo.isEmpty() && muestraLogo.trimmed() != PosicionLogo::Ninguno)
        imagenLogo = CargaArchivoEnCampoPorPartes(logo);

    const QString id = c.idComprobante();
    // The clearing by user in GeneraAuxiliarComprobantes covers Aux_MV_Cpte alone, so this DELETE
    // is what keeps a voucher printed twice from having two rows here.
    corrida.ejecuta(QStringLiteral("DELETE AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ?"), {corrida.TC, id});
    corrida.ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTEQR (Usuario, TC, idcomprobante, muestra_logo, QR_AFIP, "
                                   "IMG_AFIP, LOGO_EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {corrida.entorno.identidadSesion, corrida.TC, id, muestraLogo, imagenQR, imagenAutoridad, imagenLogo});
}
