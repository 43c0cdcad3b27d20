#pragma once
// Formatting helpers: amounts, switches, dates, hours, value lists and
// multi-value conditions, as the suite writes and reads them. Numbers are
// written with the workstation's separators (the default QLocale).

#include "platform/currency.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

// The number at the start of a text ("." as decimal separator), 0 when
// there is none: " 12.5 kg" gives 12.5.
double ValorNumerico(const QString &texto);

// A number as the grids and the running totals write it: the workstation's
// decimal separator, no thousands separator, only the decimals it has
// ("2.5" or "2,5", "3", "-0.25"); a double with up to 15 significant digits.
QString NumeroATexto(const Currency &numero);
QString NumeroATexto(double numero);
// The number in such a text, or in one typed by the operator: "." or the
// workstation's decimal separator; 0 for an empty text or one that is not
// a number.
Currency TextoANumero(const QString &texto);

// Decimales codes of FmtMoneda besides a plain count.
namespace DecimalesMoneda {
inline constexpr int SinCambio = -3;      // the value as given
inline constexpr int Ninguno = -2;        // no decimals
inline constexpr int DeLaSesion = -1;     // gCantidadDecimales
inline constexpr int DeLaMoneda = 0;      // the workstation's currency decimals
}

// The amount in Valor (read with ConvierteMoneda) rounded half to even to
// the decimals Decimales gives, with the workstation's decimal separator,
// its thousands separator when Miles, right-aligned in Ancho characters
// (at most 25) when Ancho > 0; a wider amount is kept whole. Reports errors
// under "FmtMoneda".
QString FmtMoneda(const QString &Valor, int Decimales = DecimalesMoneda::DeLaSesion, int Miles = 1, int Ancho = 0);
// The workstation's currency decimals (2 when they cannot be read).
int DecimalesMonedaLocal();

// FmtMoneda without width for amounts already read, for pages that format
// many of them: the decimals and the separators are settled once, when it
// is made (and an invalid count raises error 5 there).
class FormatoImporte {
public:
    FormatoImporte(int Decimales, bool Miles);
    QString operator()(const Currency &importe) const;
    int decimales() const { return n_; }

private:
    int n_ = 0;
    bool miles_ = true;
    QString separadorMiles_, separadorDecimal_;
};

// A switch as the suite writes it. An empty Texto becomes "0" (here and in
// the caller). With PorDefecto true only FALSE, FALSO, 0, NO and N are
// false; otherwise only TRUE, VERDADERO, -1, 1, SI and S are true. Not trimmed.
bool TextoABooleano(QString &Texto, const QVariant &PorDefecto = false);

// Patterns for QDateTime::toString: "dd/MM/yy HH:mm", "dd/MM/yy", "HH:mm".
QString FormatoFechaHora();
QString FormatoFecha();
QString FormatoHora();

// Hours and minutes of a time text ("hh:mm", hours alone, fractional hours),
// or of Horas and Minutos when Valor is blank, as minutes.
double HorasAMinutos(const QString &Valor, const QString &Horas = {}, const QString &Minutos = {}, int EsHora = 0);
// Minutes as "hh:mm" (hours in at least two digits; Horas and Min receive
// them) or, with the setting SeparadorHora ".", as decimal hours ".98".
QString FormatoHoraDecimal(double Minutos, long &Horas, long &Min, int EsHora = 0);

// "," or ".", as the workstation writes 10/3.
QString SeparadorDecimal();

// Numbers in cells and in the texts handed between routines, one pair:
// TextoDeNumero writes a number as the workstation writes it (no thousands
// separator, the locale's decimal separator, at most four decimals, no
// trailing zeros: 1050.25 gives "1050,25" where the separator is a comma,
// 3 gives "3"); DLL_Utilidades::ConvierteMoneda reads such a text back,
// taking "." as well as the locale's separator. The workstation's number
// format is Qt's default locale (QLocale::setDefault sets it).
QString TextoDeNumero(const Currency &numero);
// The same for a number that is not an amount (a rate of six decimals): at
// most 15 significant digits.
QString TextoDeNumero(double numero);

// Days of the month (28 to 31). A month or year that is not a number
// raises a type-mismatch error.
int DiasDelMes(const QString &Mes, const QString &Anio);

// The caption of the progress bar: Texto, a blank, the percentage ("" for
// 0) and "%".
QString TextoProgreso(double Porcentaje, const QString &Texto);
// Draws the caption centred on the surface and a box of Color from the left
// edge to Porcentaje % of the width, both inverting what is under them, so
// the caption stays readable over the bar.
void DibujaProgreso(QImage &Superficie, double Porcentaje, const QColor &Color, const QString &Texto);

// Position in gTotalesPorClave of the first key equal to Clave (characters
// 255 and 0 removed, trimmed, any case); -1 when none.
int BuscaEnListaDelimitada(const QString &Clave);
// Texto without characters 0, 255 and line feeds, trimmed.
QString DecodificaListaDelimitada(const QVariant &Texto);

// Campo & Operador & Comilla & value & Comilla for each value, joined by
// Conector (empty values after the first skipped with OmitirVacios), and
// Conector & Campo & " is null " with IncluirNulos. A Comilla inside a value
// is doubled; with no Comilla every value must be a number (else a
// type-mismatch error is raised). "1=1" for an empty list.
QString ArmaCondicionWhere(const QString &Campo, const QString &Operador, const QStringList &Valores,
                           const QString &Conector, const QString &Comilla, const QVariant &IncluirNulos = false,
                           int OmitirVacios = 0);
