/*
 * Spells amounts by cutting the number into groups of three digits and looking their words up in
 * fixed tables. ImporteEnLetras splits the text at the decimal separator and adds currency and
 * cents; NumeroEnLetras parses the whole part and takes off the billions; palabrasHastaBillon and
 * palabrasGrupo spell what is left. The inner functions leave doubled blanks behind, and
 * NumeroEnLetras tidies them once at the end.
 */
#include "core/importe_letras.h"

#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

const PalabrasNumeros &CargaPalabrasNumeros()
{
    // Filled on the first call and shared by all later ones, so callers only get a const
    // reference.
    static const PalabrasNumeros p = [] {
        PalabrasNumeros t;
        t.unidades = {QString(), QStringLiteral("un"), QStringLiteral("dos"), QStringLiteral("tres"),
                      QStringLiteral("cuatro"), QStringLiteral("cinco"), QStringLiteral("seis"),
                      QStringLiteral("siete"), QStringLiteral("ocho"), QStringLiteral("nueve")};
        t.decenas = {QString(), QStringLiteral("diez"), QStringLiteral("veinte"), QStringLiteral("treinta"),
                     QStringLiteral("cuarenta"), QStringLiteral("cincuenta"), QStringLiteral("sesenta"),
                     QStringLiteral("setenta"), QStringLiteral("ochenta"), QStringLiteral("noventa")};
        // The joining text belongs to the entry: "dieci" + "seis" makes one word, while "treinta y
        // " + "dos" needs its final blank.
        t.decenasCompuestas = {QString(), QStringLiteral("dieci"), QStringLiteral("veinti"),
                               QStringLiteral("treinta y "), QStringLiteral("cuarenta y "),
                               QStringLiteral("cincuenta y "), QStringLiteral("sesenta y "),
                               QStringLiteral("setenta y "), QStringLiteral("ochenta y "),
                               QStringLiteral("noventa y ")};
        t.centenas = {QString(), QStringLiteral("ciento"), QStringLiteral("doscientos"),
                      QStringLiteral("trescientos"), QStringLiteral("cuatrocientos"), QStringLiteral("quinientos"),
                      QStringLiteral("seiscientos"), QStringLiteral("setecientos"), QStringLiteral("ochocientos"),
                      QStringLiteral("novecientos"), QStringLiteral("cien")};
        t.especiales = {QString()};
        // Places 1 to 10 are fillers that put "once" at index 11, so the table can be indexed with
        // the number itself. palabrasGrupo reads only 11 to 15.
        for (int i = 1; i <= 10; ++i) t.especiales.append(QString::number(i));
        t.especiales << QStringLiteral("once") << QStringLiteral("doce") << QStringLiteral("trece")
                     << QStringLiteral("catorce") << QStringLiteral("quince");
        return t;
    }();
    return p;
}

namespace {

// The words of one group of three digits, followed by a blank.
QString palabrasGrupo(int grupo)
{
    const PalabrasNumeros &p = CargaPalabrasNumeros();
    // For 121 this gives h = 1, t = 2, u = 1 and the text "ciento veintiun "; a zero digit picks
    // an empty entry.
    const int h = grupo / 100, t = (grupo / 10) % 10, u = grupo % 10, tu = grupo % 100;
    QString decena, unidad;
    if (u != 0 && tu >= 11 && tu <= 15) {
        decena = p.especiales[tu];
    } else if (u != 0) {
        unidad = p.unidades[u];
        decena = p.decenasCompuestas[t];
    } else {
        decena = p.decenas[t];
    }
    // Exactly 100 is "cien", kept at index 10; 101 to 199 use "ciento".
    const QString centena = grupo == 100 ? p.centenas[10] : p.centenas[h];
    return centena + u' ' + decena + unidad + u' ';
}

// The words of 0 <= v < 10^12, groups of thousands of millions down to units.
QString palabrasHastaBillon(long long v)
{
    const int g1 = int(v % 1000), g2 = int((v / 1000) % 1000), g3 = int((v / 1000000) % 1000),
              g4 = int((v / 1000000000) % 1000);
    QString r;
    if (g4 != 0) r += palabrasGrupo(g4) + QStringLiteral(" mil ");
    // The test is on the whole of v and not on g3, because 1000000000 has g3 = 0 and still needs
    // the word: "un mil millones". From 1000000 to 1999999 the singular is written instead.
    if (v > 1999999) {
        if (g3 != 0) r += palabrasGrupo(g3);
        r += QStringLiteral(" millones ");
    } else if (v > 999999) {
        r += QStringLiteral("un millon ");
    }
    if (g2 != 0) r += palabrasGrupo(g2) + QStringLiteral(" mil ");
    if (g1 != 0) r += palabrasGrupo(g1);
    return r;
}

double leeNumero(const QString &texto)
{
    bool ok = false;
    // The workstation's locale goes first, and only a text it rejects is tried with the decimal
    // point of the C locale.
    double v = QLocale().toDouble(texto.trimmed(), &ok);
    if (!ok) v = QLocale::c().toDouble(texto.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace

QString NumeroEnLetras(const QString &Numero)
{
    const double leido = leeNumero(Numero);
    const double v = std::fabs(leido);
    // Tested before the sign is looked at, so -0.5 gives plain "cero".
    if (v < 1) return QStringLiteral("cero");
    // The whole part only: the cents are written apart by the caller. From
    // one million millions up, the billions come first ("un billon",
    // "dos billones").
    const long long entero = v >= 9.0e18 ? 0 : static_cast<long long>(std::floor(v));
    // A million millions, the long-scale billion. 2000000000005 splits into 2 and 5 and reads "dos
    // billones cinco".
    constexpr long long kBillon = 1000000000000LL;
    QString r;
    const long long billones = entero / kBillon, resto = entero % kBillon;
    if (billones > 0) {
        r = billones == 1 ? QStringLiteral("un billon ")
                          : palabrasHastaBillon(billones) + QStringLiteral(" billones ");
    }
    r += palabrasHastaBillon(resto);
    r = r.simplified();
    if (leido < 0) r = (QStringLiteral("menos ") + r).trimmed();
    return r;
}

QString ImporteEnLetras(const QString &Importe, int Largo, const std::optional<QString> &Moneda, const QString &)
{
    // Finds the workstation's decimal separator by formatting a sample number; whatever is not a
    // comma counts as a point.
    const QString separador = QLocale().toString(25.5, 'f', 1).contains(u',') ? QStringLiteral(",") : QStringLiteral(".");
    QString importe = Importe;
    importe.remove(u' ');
    const QString medio = Moneda ? u' ' + Moneda->trimmed() + u' ' : QStringLiteral(" ");
    auto sinBlancosFinales = [](QString t) {
        while (t.endsWith(u' ')) t.chop(1);
        return t;
    };
    auto aLargo = [Largo](const QString &t) {
        if (Largo == 0) return t;
        // Raised on every path, since both returns go through aLargo.
        if (Largo < 0) throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Largo invalido"));
        return DLL_Utilidades::AlineaIzquierda(t, Largo);
    };
    const qsizetype pos = importe.indexOf(separador);
    // The suffix is added after the layout, so its characters come on top of Largo; with a
    // separator the cents are laid out together with the words.
    if (pos < 0) return aLargo(sinBlancosFinales(NumeroEnLetras(importe) + medio)) + QStringLiteral(" con 00/100");
    const QString entero = importe.left(pos);
    // The zeros pad short cents and the cut truncates long ones: "5" becomes "50" and "129"
    // becomes "12".
    const QString centavos = (importe.mid(pos + 1) + QStringLiteral("000")).left(2);
    static const QRegularExpression digitos(QStringLiteral("^\\d\\d$"));
    const int valorCentavos = digitos.match(centavos).hasMatch() ? centavos.toInt() : 0;
    QString r = NumeroEnLetras(entero) + medio;
    // "100,5" with Moneda "pesos" on a comma workstation gives "cien pesos con 50/100".
    if (valorCentavos >= 1) r += QStringLiteral("con ") + centavos + QStringLiteral("/100");
    return aLargo(sinBlancosFinales(r));
}
