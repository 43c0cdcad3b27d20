#pragma once
// The suite's utilities component: field values, fixed-width codes, text
// helpers, number conversion and the stored form of passwords.

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class Field;

class DLL_Utilidades {
public:
    // The value, with Null given back as an empty text.
    static QVariant ValorNoNulo(const QVariant &valor);
    static QVariant ValorNoNulo(const Field &campo);

    // The folder with exactly one trailing separator ("/" here; a trailing "\"
    // written by the suite's files counts as one).
    static QString CarpetaConBarra(const QString &carpeta);

    // A code in its stored fixed width: a code of digits only is right-aligned
    // with blanks ("   1"), any other code is left-aligned with trailing blanks
    // ("FC  "). A longer code is kept whole.
    static QString FormateaCodigo(const QString &codigo, int ancho);

    // Exactly `ancho` characters, cut or filled with blanks.
    static QString AlineaIzquierda(const QString &texto, int ancho);
    static QString AlineaDerecha(const QString &texto, int ancho);

    // The number in a text, as Currency. Accepts "," or "." as the decimal
    // separator and the other as thousands separator; a text that is not a
    // number gives 0.
    static Currency ConvierteMoneda(const QString &texto);
    // The same reading as a double; a text that is not a number gives 0.
    static double ConvierteDoble(const QString &texto);
    // The same reading rounded half to even to a whole number.
    static qint64 ConvierteEntero(const QString &texto);

    // The text without any occurrence of the given characters (up to three).
    static QString QuitaCaracteres(const QString &texto, const QString &c1,
                                   const QString &c2 = {}, const QString &c3 = {});
    // A cleaned copy of a text: control characters other than tab, carriage
    // return and line feed (NUL and the C1 controls included) and the byte-order and zero-width
    // marks taken out; blanks stay. With `quitaComillas` (the default) its
    // quoting goes too (apostrophes and double quotes), so that the copy can
    // stand between single quotes in a statement and a quoted code such as
    // "'FC  '" compares equal to the bare one; a mail body keeps its quotes.
    static QString LimpiaTexto(const QString &texto, bool quitaComillas = true);
    // The text of a fixed-width record field without its padding: cut at the
    // first NUL character, trailing blanks removed; a field never filled (or
    // Null) gives the empty text.
    static QString QuitaNulos(const QVariant &valor);
    // Every occurrence replaced, without regard to letter case.
    static QString ReemplazaTexto(const QString &texto, const QString &busca,
                                  const QString &reemplazo);
    // Every reference to a field ("cuenta", "mv_asientos.CUENTA") replaced by
    // another, without regard to letter case: whole names only (not inside a
    // longer name) and never inside a quoted text.
    static QString ReemplazaCampo(const QString &texto, const QString &campo, const QString &nuevo);
    // Words separated by blanks, tabs or line breaks.
    static int CuentaPalabras(const QString &texto);

    // Stored form of a password and back; each the inverse of the other.
    static QString CodificaClave(const QString &clave);
    static QString DecodificaClave(const QString &guardada);

    // True when the widget belongs to a control array (a "txtfields"-style
    // array: an object name ending in "_<index>" or an "index" property).
    static bool EsArregloControles(const QObject *control);
    // True when the value equals one element (texts without regard to case
    // and trailing blanks).
    static bool EstaEnLista(const QVariant &valor, const QVariantList &lista);

    // A full path split into its folder (with its trailing separator), its
    // file name with extension and the extension without its dot ("" when the
    // name has none); "/" and "\" both separate.
    static void DescomponeRuta(const QString &ruta, QString &carpeta, QString &archivo, QString &extension);
};
