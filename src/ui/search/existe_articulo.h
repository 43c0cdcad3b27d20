#pragma once
// Article lookup by what the operator typed or scanned on a voucher line:
// the article identifier, its barcode, box code (DUN) or one of four
// alternate barcodes, the supplier's own code, a quantity prefix ("3*code"),
// a batch part ("15A1234") and weighing-scale labels that carry an amount, a
// weight or a quantity inside the code.

#include "platform/basedatos.h"
#include "platform/currency.h"

#include <QString>
#include <QStringList>

#include <memory>

// The session values the lookup reads.
struct EntornoArticulo {
    QString programa = QStringLiteral("V_TESKA");   // the executable's name as the suite knows it
    QString gUNegocio = QStringLiteral("   1");     // the user's business unit
    bool gRazonSocialPorUneg = false;
    QString gUnidadKG;                               // code of the kilogram unit
    bool gAsignaLoteIng = false;
    bool gAsignaLoteIngOP = false;
    QString gMascaraBalanza;                         // active scale mask ("" = none)
    QString gDecimalesBalanza;                       // decimals of scale amounts ("" = 0)
};
// The values of the current session. No setting carries a scale mask yet:
// mask and decimals are empty, so scale labels only lose their minus sign.
EntornoArticulo EntornoArticuloSesion();

// ---- decoding, without the database ---------------------------------------

// The whole text is a number: optional sign, digits, "." and "," (blanks
// around allowed).
bool EsNumerico(const QString &texto);
// 10 raised to the decimals (0 to 4); 1 for anything else.
int FactorDecimal(const QString &decimales);

// Short codes, the quantity prefix and the batch split, in that order.
// `candidatoBalanza` goes off when a quantity prefix was taken.
void AplicaPrefijosArticulo(QString &Codigo, bool &ExactoPrimero, double &Cantidad, QString &Lote,
                            bool &candidatoBalanza, const EntornoArticulo &entorno);

// The scale steps: whether the code can be a scale label, its start position
// and sign (a leading "-" is dropped), and the mask's reading of the article
// code and of the amount, weight or quantity.
struct LecturaBalanza {
    bool esBalanza = false;
    int inicio = 2;
    int signo = 1;
};
LecturaBalanza LeeCodigoBalanza(QString &Codigo, bool &candidatoBalanza, double &Cantidad, Currency &Importe,
                                const QString &mascara, int factor);

// After the lookup: a weight read for an article whose base unit is not the
// kilogram goes to units (times 1000); a quantity becomes the sign.
void CorrigeUnidadBalanza(double &Cantidad, const QString &UdBase, const QString &unidadKG, const QString &mascara,
                          int signo);

// The attempts on V_DESKORA, each followed by the code in its 25-character form.
enum class IntentoArticulo {
    ExactoIdentificador, ExactoBarra,
    Identificador, Barra, Dun, Alternativo1, Alternativo2, Alternativo3, Alternativo4,
};
// The statement of an attempt; the code goes in as an escaped literal.
QString SentenciaIntentoArticulo(IntentoArticulo intento, const QString &Codigo);
// The main attempts in their order.
QList<IntentoArticulo> OrdenIntentosArticulo(bool ExactoPrimero);
// The supplier attempts: by the price list's supplier code, the article by
// identifier, and by the supplier code of the article master.
QString SentenciaProveedorLista(const QString &Codigo, const QString &ListaPrecios);
QString SentenciaArticuloPorId(const QString &IdArticulo);
QString SentenciaCodigoProveedor(const QString &Codigo, const QString &CuentaProveedor, bool anchoFijo = true);

// ---- the lookup ------------------------------------------------------------

// True when the article exists (and is not rejected for its business unit).
// On success Codigo is the article's identifier as stored; Rs is the last
// attempt's recordset (created when null), on the article's row after a hit.
// Errors go to MuestraError under "ExisteArticulo".
bool ExisteArticulo(QString &Codigo, std::unique_ptr<Recordset> &Rs, bool SoloLectura, bool &ExactoPrimero,
                    QString &Descripcion, const QString &CuentaProveedor, QString &UdBase, const QString &ListaPrecios,
                    double &Cantidad, Currency &Importe, QString &Lote, const QString &TipoComprobante,
                    int &ModoUnidadNegocio, const EntornoArticulo &entorno);
bool ExisteArticulo(QString &Codigo, std::unique_ptr<Recordset> &Rs, bool SoloLectura, bool &ExactoPrimero,
                    QString &Descripcion, const QString &CuentaProveedor, QString &UdBase, const QString &ListaPrecios,
                    double &Cantidad, Currency &Importe, QString &Lote, const QString &TipoComprobante,
                    int &ModoUnidadNegocio);
