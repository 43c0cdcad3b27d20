#pragma once
// Level sizes of the hierarchical codes (chart of accounts and article
// families: six levels each, every level a configured number of digits) and
// the printed form of a voucher number.

#include <QString>
#include <QtGlobal>

// The level sizes, 0 until loaded. Each load reads the settings again, so a
// change of the settings reaches the readers at their next load. The part
// of level k of a code runs from the end of level k-1 plus one to the end of
// level k; a code as long as the end of level k is a level-k code.
struct NivelesCodigos {
    // Chart of accounts: digits per level and their total.
    qint16 gDigitosCapitulo = 0, gDigitosSubCapitulo = 0, gDigitosRubro = 0, gDigitosSubRubro = 0,
           gDigitosCuenta = 0, gDigitosSubCuenta = 0, gDigitosTotalCuentas = 0;
    // End position of each level and the length of a full account code.
    qint16 gPosCapitulo = 0, gPosSubCapitulo = 0, gPosRubro = 0, gPosSubRubro = 0, gPosCuenta = 0,
           gPosSubCuenta = 0, gLargoCuenta = 0;
    // Article families.
    qint16 gDigitosFlia1 = 0, gDigitosFlia2 = 0, gDigitosFlia3 = 0, gDigitosFlia4 = 0, gDigitosFlia5 = 0,
           gDigitosFlia6 = 0, gDigitosTotalFlias = 0;
    qint16 gPosFlia1 = 0, gPosFlia2 = 0, gPosFlia3 = 0, gPosFlia4 = 0, gPosFlia5 = 0, gPosFlia6 = 0,
           gLargoFlia = 0;

    // From the settings Digitos_Capitulo ... Digitos_SubCuenta, and
    // FLIA_NIVEL1 ... FLIA_NIVEL6 (group DATOS; the leading number of the
    // text, rounded halves to even; missing or not a number: 0). A value,
    // total or end outside -32768..32767 raises an overflow to the caller;
    // what was loaded before it keeps its new value.
    void CargaDigitosNivelesCuentas();
    void CargaPosicionesNivelesCuentas();
    void CargaDigitosNivelesFamilias();
    void CargaPosicionesNivelesFamilias();
};

// The voucher number as printed: branch (4 digits), "-", number (8 digits)
// and the letter in one character; a longer branch or number is written
// whole: 0001-00000123A.
QString FormateaNroComprobante(const QString &Sucursal, const QString &Numero, const QString &Letra);
