#include "printing/dispatch/numeros_afip.h"

#include "core/formato.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Val: leading blanks skipped, an optional sign, then digits (blanks among
// them skipped); reading stops at the first other character. Gives the sign
// and the digits without leading zeros ("" for zero or nothing readable).
void LeeEntero(const QString &texto, bool &negativo, QString &digitos)
{
    negativo = false;
    digitos.clear();
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace()) ++i;
    if (i < texto.size() && (texto.at(i) == u'-' || texto.at(i) == u'+')) {
        negativo = texto.at(i) == u'-';
        ++i;
    }
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u' ') continue;
        if (c < u'0' || c > u'9') break;
        if (digitos.isEmpty() && c == u'0') continue;
        digitos += c;
    }
}

// The type code without its padding, in capitals.
QString Codigo(const QString &tc) { return tc.trimmed().toUpper(); }

} // namespace

QString FormatearNumeroFijo(const QString &Valor, int Enteros, int Decimales)
{
    qsizetype separador = Valor.indexOf(SeparadorDecimal());
    if (separador < 0) separador = Valor.indexOf(u'.');
    const QString textoEntero = separador >= 0 ? Valor.left(separador) : Valor;

    bool negativo = false;
    QString digitos;
    LeeEntero(textoEntero, negativo, digitos);
    QString entero = digitos.isEmpty() ? QStringLiteral("0") : digitos;
    if (Enteros > 0 && entero.size() < Enteros) entero = entero.rightJustified(Enteros, u'0');
    // A negative amount keeps its sign also when its whole part is zero
    // ("-0,50" is not 0,50).
    if (negativo) entero.prepend(u'-');

    QString decimal;
    if (Decimales > 0) {
        if (separador >= 0) {
            decimal = Valor.mid(separador + 1);
            const qsizetype largo = decimal.trimmed().size();
            if (largo < Decimales) decimal += QString(Decimales - largo, u'0');
            else decimal.truncate(Decimales);
        } else {
            decimal = QString(Decimales, u'0');
        }
    }
    return (entero + decimal).trimmed();
}

int CodigoTipoCpteAfip(const QString &TC, const QString &Letra, bool EsFCE)
{
    const QString tc = Codigo(TC);
    const QChar letra = Letra.trimmed().isEmpty() ? QChar() : Letra.trimmed().at(0).toUpper();
    // Invoice, debit note, credit note, receipt of each letter.
    struct Fila { QChar letra; int factura, debito, credito, recibo; };
    static const Fila comunes[] = {
        {u'A', 1, 2, 3, 4}, {u'B', 6, 7, 8, 9}, {u'C', 11, 12, 13, 15}, {u'E', 19, 20, 21, 0}, {u'M', 51, 52, 53, 54},
    };
    // MiPyME credit invoices (FCE): invoice, debit note, credit note.
    static const Fila mipyme[] = {{u'A', 201, 202, 203, 0}, {u'B', 206, 207, 208, 0}, {u'C', 211, 212, 213, 0}};

    const bool fce = EsFCE || tc == u"FCE";
    if (fce && (tc == u"FC" || tc == u"FCE" || tc == u"ND" || tc == u"NC")) {
        for (const Fila &f : mipyme) {
            if (f.letra != letra) continue;
            if (tc == u"ND") return f.debito;
            if (tc == u"NC") return f.credito;
            return f.factura;
        }
        return 0;
    }
    if (tc == u"TK" || tc == u"TKFC") {
        // Tique factura A, B, C, M; a ticket of any other letter: tique.
        static const QHash<QChar, int> tiques = {{u'A', 81}, {u'B', 82}, {u'C', 111}, {u'M', 118}};
        return tiques.value(letra, 83);
    }
    for (const Fila &f : comunes) {
        if (f.letra != letra) continue;
        if (tc == u"FC") return f.factura;
        if (tc == u"ND") return f.debito;
        if (tc == u"NC") return f.credito;
        if (tc == u"CB") return f.recibo;
        return 0;
    }
    return 0;
}

int CodigoTipoDocAfip(const QString &TipoDocumento)
{
    const QString t = TipoDocumento.trimmed().toUpper();
    if (t.isEmpty()) return 99;
    static const QRegularExpression numero(QStringLiteral("^\\d{1,3}$"));
    if (numero.match(t).hasMatch()) {
        const int n = t.toInt();
        // Identity cards of the federal police and the provinces (0 to 24),
        // migration certificate, CUIT, CUIL, CDI, ANSES register, LE, LC,
        // foreign identity card, in process, birth certificate, passport,
        // RNP identity card, DNI, not identified.
        if ((n >= 0 && n <= 24) || n == 30 || n == 80 || (n >= 86 && n <= 96) || n == 99) return n;
        return 99;
    }
    static const QHash<QString, int> nombres = {
        {QStringLiteral("CUIT"), 80}, {QStringLiteral("CUIL"), 86}, {QStringLiteral("CDI"), 87},
        {QStringLiteral("LE"), 89},   {QStringLiteral("LC"), 90},   {QStringLiteral("PAS"), 94},
        {QStringLiteral("PASAPORTE"), 94}, {QStringLiteral("DNI"), 96},
    };
    return nombres.value(t, 99);
}

bool EsCodigoFCE(const QString &CodCpteAfip)
{
    bool ok = false;
    const int n = CodCpteAfip.trimmed().toInt(&ok);
    if (!ok) return false;
    switch (n) {
    case 201: case 202: case 203: case 206: case 207: case 208: case 211: case 212: case 213:
        return true;
    default:
        return false;
    }
}

QString CodigoMonedaAfip(const QString &Descripcion)
{
    // The name in capitals, without accents, letters only.
    QString nombre;
    for (const QChar c : Descripcion.normalized(QString::NormalizationForm_D))
        if (c.isLetter() && c.unicode() < 128) nombre += c.toUpper();
    // The authority's currencies, the more particular names first: each
    // entry's words must all be in the name.
    struct Moneda { const char *codigo; std::initializer_list<const char *> palabras; };
    static const Moneda monedas[] = {
        {"018", {"DOLAR", "CANAD"}},   {"026", {"DOLAR", "AUSTRAL"}}, {"011", {"PESO", "URUGUA"}},
        {"033", {"PESO", "CHILE"}},    {"010", {"PESO", "MEJICAN"}},  {"010", {"PESO", "MEXICAN"}},
        {"031", {"PESO", "BOLIVIA"}},  {"032", {"PESO", "COLOMBIA"}}, {"060", {"EURO"}},
        {"012", {"REAL"}},             {"021", {"LIBRA"}},            {"019", {"YEN"}},
        {"009", {"FRANCO"}},           {"064", {"YUAN"}},             {"029", {"GUARANI"}},
        {"DOL", {"DOLAR"}},            {"PES", {"PESO"}},
    };
    for (const Moneda &m : monedas) {
        bool todas = true;
        for (const char *p : m.palabras) todas = todas && nombre.contains(QLatin1StringView(p));
        if (todas) return QLatin1StringView(m.codigo).toString();
    }
    return QStringLiteral("DOL");
}
