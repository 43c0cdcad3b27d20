#include "pages/escritor_pagina.h"

#include "platform/basedatos.h"   // Currency as a QVariant type
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QDateTime>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

// Writes `texto` escaped into `salida`, which takes ASCII bytes
// (append(const char *, n) and append(char)).
template <class Salida>
void escapa(QStringView texto, Salida &salida)
{
    const QChar *p = texto.data();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x20 && c < 0x7F) {
            switch (c) {
            case u'&': salida.append("&amp;", 5); break;
            case u'<': salida.append("&lt;", 4); break;
            case u'>': salida.append("&gt;", 4); break;
            case u'"': salida.append("&quot;", 6); break;
            case u'\'': salida.append("&#39;", 5); break;
            default: salida.append(char(c));
            }
            continue;
        }
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            salida.append(char(c));
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {   // controls
            salida.append("&#65533;", 8);
            continue;
        }
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(c, p[++i].unicode());
        else if (QChar::isSurrogate(c))
            cp = 0xFFFD;   // a lone half
        char numero[16];
        const int largo = std::snprintf(numero, sizeof numero, "&#%u;", unsigned(cp));
        salida.append(numero, largo);
    }
}

// A QString as an ASCII byte sink.
struct SalidaTexto {
    QString &t;
    void append(const char *s, qsizetype n) { t.append(QLatin1StringView(s, n)); }
    void append(char c) { t.append(QLatin1Char(c)); }
};

} // namespace

QString EscapaHtml(QStringView texto)
{
    QString r;
    r.reserve(texto.size() + texto.size() / 8);
    SalidaTexto salida{r};
    escapa(texto, salida);
    return r;
}

QString TextoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // At most 15 significant digits, as the number's default text: a sum
        // of amounts shows no binary noise (304324.20999999996 is 304324.21).
        QLocale local;
        local.setNumberOptions(QLocale::OmitGroupSeparator);
        return local.toString(valor.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime d = valor.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        if (valor.typeId() == qMetaTypeId<Currency>())
        {
            QString t = valor.value<Currency>().aTexto(2);
            return t.replace(u'.', QLocale().decimalPoint());
        }
        return valor.toString();
    }
}

QString TextoImporte(const Currency &importe)
{
    QString t = importe.aTexto(4);
    const qsizetype punto = t.indexOf(u'.');
    if (punto >= 0) {
        qsizetype fin = t.size();
        while (fin > punto + 1 && t.at(fin - 1) == u'0') --fin;
        if (fin == punto + 1) fin = punto;
        t.truncate(fin);
        if (fin > punto) t.replace(punto, 1, QLocale().decimalPoint());
    }
    return t;
}

Currency ImporteDeValor(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Currency::desdeVariant(v);
    default:
        if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>();
        return DLL_Utilidades::ConvierteMoneda(v.toString());
    }
}

EscritorPagina::~EscritorPagina()
{
    // A page left open by a failure is closed with what it holds.
    if (archivo_.isOpen()) {
        archivo_.write(linea_);
        archivo_.close();
    }
}

void EscritorPagina::Abre(const QString &archivo)
{
    Cierra();
    linea_.clear();
    linea_.reserve(kBufferPagina + 4096);
    archivo_.setFileName(archivo);
    if (!archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw ErrorEjecucion(ErrorPagina::AccesoArchivo,
                             QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(archivo),
                             QStringLiteral("EscritorPagina"));
}

void EscritorPagina::Cierra()
{
    if (!archivo_.isOpen()) return;
    const bool ok = linea_.isEmpty() || archivo_.write(linea_) == linea_.size();
    linea_.clear();
    archivo_.close();
    if (!ok || archivo_.error() != QFileDevice::NoError)
        throw ErrorEjecucion(ErrorPagina::DiscoLleno, QStringLiteral("No se pudo escribir %1").arg(archivo_.fileName()),
                             QStringLiteral("EscritorPagina"));
}

void EscritorPagina::exigeAbierto() const
{
    if (!archivo_.isOpen())
        throw ErrorEjecucion(ErrorPagina::ArchivoCerrado, QStringLiteral("Nombre o número de archivo incorrecto"),
                             QStringLiteral("EscritorPagina"));
}

void EscritorPagina::agrega(QStringView texto)
{
    exigeAbierto();
    // ISO-8859-1; a character beyond it (only markup can hold one) becomes a
    // character reference.
    const qsizetype inicio = linea_.size();
    linea_.resize(inicio + texto.size());
    char *d = linea_.data() + inicio;
    const QChar *p = texto.data();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    for (; i < n && p[i].unicode() <= 0xFF; ++i) d[i] = char(p[i].unicode());
    if (i == n) return;   // the usual case: all of it fits
    linea_.truncate(inicio + i);
    for (char32_t c : texto.mid(i).toUcs4()) {
        if (c <= 0xFF) linea_.append(char(c));
        else linea_.append(QByteArray("&#") + QByteArray::number(quint32(c)) + ';');
    }
}

// What EscapaHtml gives, written straight into the line: the leading run of
// characters that need no escaping (most values are all of it) is copied
// in one pass.
void EscritorPagina::agregaEscapado(QStringView texto)
{
    exigeAbierto();
    const qsizetype inicio = linea_.size();
    const qsizetype n = texto.size();
    linea_.resize(inicio + n);
    char *d = linea_.data() + inicio;
    const char16_t *p = texto.utf16();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x20 || c >= 0x7F || c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'') break;
        d[i] = char(c);
    }
    if (i == n) return;
    linea_.truncate(inicio + i);
    escapa(texto.mid(i), linea_);
}

void EscritorPagina::agregaTextoUtf8(QByteArrayView utf8)
{
    exigeAbierto();
    const qsizetype n = utf8.size();
    const char *p = utf8.data();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') break;
    }
    const qsizetype inicio = linea_.size();
    linea_.resize(inicio + i);
    std::memcpy(linea_.data() + inicio, p, size_t(i));
    if (i < n) escapa(QString::fromUtf8(p + i, n - i), linea_);
}

EscritorPagina &EscritorPagina::operator<<(const Marcado &marcado)
{
    agrega(marcado.texto());
    return *this;
}

EscritorPagina &EscritorPagina::operator<<(const QString &valor)
{
    agregaEscapado(valor);
    return *this;
}

EscritorPagina &EscritorPagina::operator<<(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QString) agregaEscapado(valor.toString());
    else agregaEscapado(TextoValor(valor));
    return *this;
}

// Hands the buffered lines to the file.
void EscritorPagina::vuelca()
{
    const qint64 n = archivo_.write(linea_);
    const bool ok = n == linea_.size();
    linea_.resize(0);   // keeps its room for the next lines
    if (!ok)
        throw ErrorEjecucion(ErrorPagina::DiscoLleno, QStringLiteral("No se pudo escribir %1").arg(archivo_.fileName()),
                             QStringLiteral("EscritorPagina"));
}

void EscritorPagina::FinLinea()
{
    exigeAbierto();
    const qsizetype n = linea_.size();
    linea_.resize(n + 2);
    char *d = linea_.data() + n;
    d[0] = '\r';
    d[1] = '\n';
    if (linea_.size() >= kBufferPagina) vuelca();
}

void EscritorPagina::Linea(const Marcado &marcado)
{
    *this << marcado;
    FinLinea();
}

void EscritorPagina::Lineas(const QStringList &lineas)
{
    for (const QString &l : lineas) Linea(Marcado(l));
}
