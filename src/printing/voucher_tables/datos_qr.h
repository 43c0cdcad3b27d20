#pragma once
// The tax authority's QR data of a voucher and its row in AUX_MV_CPTEQR:
// the QR code of the thirteen fields of the authority's published QR format
// for electronic vouchers (version 1), the authority's picture (AFIP, or
// ARCA for vouchers dated from the change-over day) and the company logo.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

class CorridaImpresion;
struct ComprobanteImpresion;

// The thirteen fields, in the authority's order, as they are gathered:
// amounts as fixed-width digit strings (FormatearNumeroFijo).
struct CamposQR {
    int ver = 1;
    QString fecha;            // "yyyy-MM-dd"
    QString cuit;             // the issuer's tax id, digits
    int ptoVta = 0;
    int tipoCmp = 0;
    int nroCmp = 0;
    QString importe;          // 13 whole digits and 2 decimals, no separator
    QString moneda = QStringLiteral("PES");
    QString ctz = QStringLiteral("1");   // 1, or 13 whole digits and 6 decimals (ctzFija)
    bool ctzFija = false;
    int tipoDocRec = 99;
    QString nroDocRec;        // digits
    QString tipoCodAut = QStringLiteral("A");
    QString codAut;           // the CAE, or empty
};

// The fields as the authority's JSON object, in its order: numbers as
// numbers (the fixed-width amounts with their decimal point), texts quoted.
QString JsonQR(const CamposQR &campos);
// What the QR code holds: the authority's address,
// "https://www.afip.gob.ar/fe/qr/?p=", and the JSON in base64.
QByteArray ContenidoQR(const CamposQR &campos);

// The fields of the voucher being built (reads the settings "CUIT" and
// the day's exchange rate of a foreign currency).
CamposQR CamposQRComprobante(CorridaImpresion &corrida, const ComprobanteImpresion &c);

// "AFIP.PNG", or "ARCA.PNG" for a voucher dated on or after the setting
// "cfgFechaInicioeFacARCA" (day/month/year; created with "01/12/2024"
// when missing).
QString NombreImagenAutoridad(const QDate &fecha);

// The whole file as one byte array; empty when it cannot be read.
QByteArray CargaArchivoEnCampo(const QString &ruta);
// The sizes of the chunks in which a file of that length is appended: the
// remainder of 1024 first (when there is one), then each block of 1024.
QVector<qint64> PartesArchivo(qint64 largo);
// The file appended chunk by chunk (PartesArchivo): its bytes in file
// order; what could be read when reading stops short.
QByteArray CargaArchivoEnCampoPorPartes(const QString &ruta);

// The QR step of a voucher: replaces the voucher's row of AUX_MV_CPTEQR
// (keyed by type code and 13-character id, whoever wrote it) with the
// session's identity, the logo switch and the three pictures. A QR code
// that cannot be made leaves the QR and the authority's picture empty; a
// logo that cannot be read turns the switch to "NO".
void AgregaDatosQR(CorridaImpresion &corrida, const ComprobanteImpresion &c);
