#pragma once
// Amounts written out in Spanish words, lower case and without accents, as
// printed vouchers and receipts carry them.

#include <QString>
#include <QStringList>

#include <optional>

// The word tables, indexed from 0 (entries without a word are empty).
struct PalabrasNumeros {
    QStringList unidades, decenas, decenasCompuestas, centenas, especiales;
};
const PalabrasNumeros &CargaPalabrasNumeros();

// The words of the whole number in Numero (read with the workstation's
// separators): "cero" below 1, "menos " in front of a negative number.
// Never fails: a text that is not a number gives "cero".
QString NumeroEnLetras(const QString &Numero);

// The amount in words: the whole part, Moneda (when given), and "con nn/100"
// for the cents (truncated to two digits). Without a decimal separator the
// text ends in " con 00/100"; with cents 00 it has no cents suffix. Largo
// other than 0 lays the words out in exactly Largo characters. The fourth
// argument has no effect.
QString ImporteEnLetras(const QString &Importe, int Largo = 0, const std::optional<QString> &Moneda = std::nullopt,
                        const QString &Centavos = {});
