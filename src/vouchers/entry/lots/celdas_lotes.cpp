/*
 * Reads and writes the numbers held in grid cells, adds up and sizes columns, and settles a
 * difference between the entered sum and the requested quantity. Numero and EsNumero share one
 * parser, so a text the check rejects is one the sums take as 0. Comparisons allow
 * kToleranciaCantidad, which keeps binary rounding in a sum from raising a question.
 */
#include "vouchers/entry/lots/celdas_lotes.h"

#include "vouchers/entry/modulo_stock.h"

#include "core/errores.h"
#include "core/formato.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace celdas_lotes {

namespace {

// The text with its decimal separator as ".", or nullopt when it is no number.
std::optional<double> leeCeldasLotes(const QString &texto)
{
    QString t = texto.trimmed();
    // A blank cell is a valid 0, so it passes EsNumero.
    if (t.isEmpty()) return 0.0;
    const QString separador = SeparadorDecimal();
    if (separador != QStringLiteral(".")) t.replace(separador, QStringLiteral("."));
    // With both marks turned into points, "12,5" reads as 12.5, while "1.234,5" ends with two
    // points and is no number.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The parser can accept texts such as "inf" and "nan", which would spoil a sum.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

double Numero(const QString &texto) { return leeCeldasLotes(texto).value_or(0.0); }
bool EsNumero(const QString &texto) { return leeCeldasLotes(texto).has_value(); }
QString Texto(double numero) { return NumeroATexto(numero); }
bool Iguales(double a, double b) { return std::fabs(a - b) <= kToleranciaCantidad; }
bool EsEntero(double v) { return std::fabs(v - std::round(v)) <= kToleranciaCantidad; }

double SumaColumna(const GrillaLineas &g, int columna, int menosCual)
{
    double s = 0;
    // Row 0 holds the headings, so passing 0 as menosCual leaves no data row out.
    for (int f = 1; f < g.Rows(); ++f)
        if (f != menosCual) s += Numero(g.TextMatrix(f, columna));
    return s;
}

QString Capitaliza(const QString &texto)
{
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar &c : r) {
        if (inicio && c.isLetter()) c = c.toUpper();
        // Only the character right after a space can be raised: "SAN JUAN" gives "San Juan", but
        // "3KG" gives "3kg".
        inicio = c.isSpace();
    }
    return r;
}

void AutoajustaColumnas(GrillaLineas &g)
{
    constexpr double kTwipsX = 120;
    for (int c = 0; c < g.Cols(); ++c) {
        qsizetype largo = 0;
        for (int f = 0; f < g.Rows(); ++f) largo = std::max(largo, g.TextMatrix(f, c).size());
        if (largo > 0) g.setColWidth(c, std::round(g.TwipsAUnidades(kTwipsX * double(largo))));
    }
}

QString MensajeSupera()
{
    return QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de "
                          "Datos\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
}

QString MensajeEsMenor()
{
    return QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga "
                          "de Datos\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
}

QString MensajeDebeAjustar(double cantidad)
{
    return QStringLiteral("Debe Ajustar la suma de las cantidades a :") + Texto(cantidad);
}

bool ConfirmaSuma(double suma, double &cantidad, bool mostrarForm, const QString &menorSinMostrar)
{
    if (Iguales(suma, cantidad)) return true;
    // A low sum without the dialog gets a notice and no question; a high sum is asked about either
    // way.
    if (suma < cantidad && !mostrarForm) {
        Cajas().Muestra(menorSinMostrar, EstiloCaja::Aceptar + EstiloCaja::Informacion, kTituloAvisoExcl);
        return false;
    }
    const QString pregunta = suma > cantidad ? MensajeSupera() : MensajeEsMenor();
    if (Cajas().Muestra(pregunta, EstiloCaja::SiNo + EstiloCaja::Pregunta, kTituloAvisoExcl) == Respuesta::Si) {
        // Only a Yes changes cantidad: with 12 entered for 10 it becomes 12, and after a No it
        // stays 10 and the notice names that figure.
        cantidad = suma;
        return true;
    }
    Cajas().Muestra(MensajeDebeAjustar(cantidad), EstiloCaja::Aceptar + EstiloCaja::Critico, kTituloAviso);
    return false;
}

} // namespace celdas_lotes
