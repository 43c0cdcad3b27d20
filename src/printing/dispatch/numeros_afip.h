#pragma once
// The tax authority's data of a voucher as its QR code carries them: amounts
// as fixed-width digit strings, and the authority's numeric codes of voucher
// types, document types and currencies (from the authority's published code
// tables).

#include <QString>

// Valor (a number written in the workstation's number format, without
// thousands separators) as at least Enteros whole digits followed by exactly
// Decimales decimal digits, with no separator: the whole part padded with
// zeros in front (written in full when longer; "-" in front of the digits
// when negative; Enteros 0: no padding), the decimal part cut (not rounded)
// or filled with zeros. A text without the workstation's decimal separator
// is read with "." as its separator. Nothing readable gives zeros.
QString FormatearNumeroFijo(const QString &Valor, int Enteros, int Decimales);

// The authority's voucher-type code (tipoCmp) of a type code (any padding),
// its letter and the MiPyME credit-invoice flag: invoices, debit and credit
// notes, receipts and tickets of letters A, B, C, E and M; with EsFCE (or the
// type code "FCE") the MiPyME codes 201 to 213. 0 for a type the authority
// does not number.
int CodigoTipoCpteAfip(const QString &TC, const QString &Letra, bool EsFCE);

// The authority's document-type code (tipoDocRec) of a stored document type:
// its number when the stored type is one of the authority's codes ("  80"),
// the code of a document named by its abbreviation ("CUIT", "DNI", ...), and
// 99 (not identified) for an empty or unknown type.
int CodigoTipoDocAfip(const QString &TipoDocumento);

// True when the authority's voucher-type code (CodCpteAfip) is one of the
// MiPyME credit invoices, debit notes and credit notes (201 to 203, 206 to
// 208, 211 to 213).
bool EsCodigoFCE(const QString &CodCpteAfip);

// The authority's currency code (moneda) of a foreign currency, from its
// name ("Dolares" gives "DOL", "Euros" gives "060", "Real" gives "012");
// "DOL" when the name matches none of the authority's currencies.
QString CodigoMonedaAfip(const QString &Descripcion);
