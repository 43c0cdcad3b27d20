#include "pages/escritor_pagina.h"

#include "core/formato.h"
#include "pages/archivo_pagina.h"

#include "platform/basedatos.h"   // Currency as a QVariant type
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <array>
#include <cmath>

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

// The bytes (and the characters below 256) that a value cannot keep as
// they are: controls, "&", "<", ">", '"', "'" and everything from 0x7F on.
constexpr std::array<bool, 256> kEscapables = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[size_t(c)] = c < 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    return t;
}();

// A QString as an ASCII byte sink.
struct SalidaTexto {
    QString &t;
    void append(const char *s, qsizetype n) { t.append(QLatin1StringView(s, n)); }
    void append(char c) { t.append(QLatin1Char(c)); }
};

// The lines that end a page cut short: whatever table was open is closed,
// and the notice stands where the operator sees it.
QByteArray avisoIncompleta(const QString &motivo)
{
    return "</TD></TR></TABLE>\r\n<P CLASS=TableSubcaption><B>PAGINA INCOMPLETA: " + motivo.toLatin1() +
           ".</B></P>\r\n</body></html>\r\n";
}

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
        return TextoDeNumero(valor.toDouble());
    }
    case QMetaType::QDate:
        return teska::textoFecha(valor.toDate());
    case QMetaType::QDateTime:
        return teska::textoFecha(valor.toDateTime());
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
    return FormatoImporte(2, true)(importe);
}

QString TextoMostrado(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        if (!std::isfinite(d) || std::abs(d) >= 9e14) return TextoValor(valor);
        return TextoImporte(Currency::desdeDouble(d));
    }
    default:
        if (valor.typeId() == qMetaTypeId<Currency>()) return TextoImporte(valor.value<Currency>());
        return TextoValor(valor);
    }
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

ImporteEnPagina::ImporteEnPagina(int decimales, bool miles) : n_(decimales), miles_(miles)
{
    const QLocale l;
    miles_b_ = EscapaHtml(l.groupSeparator()).toLatin1();
    decimal_b_ = EscapaHtml(l.decimalPoint()).toLatin1();
    // A sign, 19 digits with their separators, the decimal separator and the decimals.
    largoMaximo_ = 1 + 19 + 6 * miles_b_.size() + decimal_b_.size() + n_;
}

// FormatoImporte::operator(): rounded half to even to the decimals (exact
// up to 4, zeros after), the thousands grouped when asked.
qsizetype ImporteEnPagina::escribe(const Currency &importe, char *destino) const
{
    const int exactos = std::min(n_, 4);
    const int64_t v = importe.redondeado(exactos).diezmilesimos();
    const uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char digitos[24];
    const int largo = int(std::to_chars(digitos, digitos + sizeof digitos, a / uint64_t(Currency::kEscala)).ptr - digitos);
    char *d = destino;
    if (v < 0) *d++ = '-';
    for (int i = 0; i < largo; ++i) {
        if (miles_ && i > 0 && (largo - i) % 3 == 0) {
            std::memcpy(d, miles_b_.constData(), size_t(miles_b_.size()));
            d += miles_b_.size();
        }
        *d++ = digitos[i];
    }
    if (n_ > 0) {
        std::memcpy(d, decimal_b_.constData(), size_t(decimal_b_.size()));
        d += decimal_b_.size();
        int fraccion = int(a % uint64_t(Currency::kEscala));
        for (int i = 0; i < n_; ++i) {
            if (i < 4) {
                *d++ = char('0' + fraccion / 1000);
                fraccion = fraccion % 1000 * 10;
            } else {
                *d++ = '0';
            }
        }
    }
    return d - destino;
}

EscritorPagina::~EscritorPagina()
{
    // A page left open by a failure is closed with what it holds.
    if (archivo_.isOpen()) {
        try {
            Cierra();
        } catch (const ErrorEjecucion &) {
        }
    }
}

void EscritorPagina::Abre(const QString &archivo, Contenido contenido)
{
    if (archivo_.isOpen()) Cierra();
    linea_.clear();
    linea_.reserve(kBufferPagina + 4096);
    enPagina_ = 0;
    contenido_ = contenido;
    fallida_ = false;
    motivoIncompleta_.clear();
    retenido_ = -1;
    conHojas_ = opcionesHojas_.filasPorHoja > 0 && contenido == Contenido::Pagina;
    cabeceraLista_ = false;
    hojas_.clear();
    filasHoja_ = 0;
    enHoja_ = 0;
    cabeceraHoja_.clear();
    contextoHoja_.clear();
    cierreHoja_.clear();
    inicioContexto_ = -1;
    contextoNuevo_.clear();
    archivo_.setFileName(archivo);
    // Read and write: a page cut short by a full disk is read back to end it
    // at a whole line. The file is emptied only when it holds something: the
    // page's name is reserved by an empty file, and emptying a file (even an
    // empty one) has ext4 write the whole page out to the disk when it
    // closes, as it does for a file replaced in place.
    const auto abre = [this](QIODevice::OpenMode modo) {
        if (!archivo_.open(modo | QIODevice::Unbuffered)) return false;
        if (archivo_.size() == 0 || archivo_.resize(0)) return true;
        archivo_.close();
        return false;
    };
    if (!abre(QIODevice::ReadWrite) && !abre(QIODevice::WriteOnly))
        throw ErrorEjecucion(ErrorPagina::AccesoArchivo,
                             QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(archivo),
                             QStringLiteral("EscritorPagina"));
    escribible_ = true;
}

void EscritorPagina::Incompleta(const QString &motivo)
{
    if (motivoIncompleta_.isEmpty()) motivoIncompleta_ = motivo;
}

void EscritorPagina::Cierra()
{
    if (!archivo_.isOpen()) return;
    escribible_ = false;
    bool nueva = false;   // a failure not raised before
    retenido_ = -1;
    if (!fallida_) {
        if (contenido_ == Contenido::Pagina && !motivoIncompleta_.isEmpty()) linea_ += avisoIncompleta(motivoIncompleta_);
        const QByteArrayView resto = QByteArrayView(linea_).sliced(std::min(enPagina_, linea_.size()));
        const bool ok = resto.isEmpty() || archivo_.write(resto.data(), resto.size()) == resto.size();
        if (!ok || archivo_.error() != QFileDevice::NoError) {
            fallida_ = nueva = true;
            if (motivoIncompleta_.isEmpty()) motivoIncompleta_ = QStringLiteral("no se pudo escribir el resto en el disco");
        }
    }
    if (fallida_ && contenido_ == Contenido::Pagina) terminaIncompleta();
    // A page cut early for its short first sheet that ended within one
    // sheet's rows has no sheets after all: it is shown whole, as any page
    // of one sheet.
    const int primera = opcionesHojas_.filasPrimeraHoja;
    const bool retira = hoja_.isOpen() && !fallida_ && hojas_.size() == 1 && primera > 0 &&
                        primera < opcionesHojas_.filasPorHoja && primera + filasHoja_ <= opcionesHojas_.filasPorHoja;
    if (retira) {
        dejaHojas();
        PaginasCorrida::RegistraHojas(archivo_.fileName(), {});
    }
    if (hoja_.isOpen()) {
        // The last sheet ends as the page does.
        if (fallida_) cierraHoja(avisoIncompleta(motivoIncompleta_));
        else cierraHoja(QByteArrayView(linea_).sliced(std::min(enHoja_, linea_.size())));
    }
    linea_.clear();
    enPagina_ = enHoja_ = 0;
    archivo_.close();
    if (opcionesHojas_.filasPorHoja > 0 && contenido_ == Contenido::Pagina) avisaHojas(true);
    conHojas_ = false;
    if (nueva)
        throw ErrorEjecucion(ErrorPagina::DiscoLleno, QStringLiteral("No se pudo escribir %1").arg(archivo_.fileName()),
                             QStringLiteral("EscritorPagina"));
}

// The end of a page whose writing failed: what reached the file is cut back
// to a whole line, far enough to free room for the notice, which then closes
// the page. On a device where nothing can be written the page stays as it is.
void EscritorPagina::terminaIncompleta()
{
    const QByteArray aviso = avisoIncompleta(motivoIncompleta_);
    if (!archivo_.isReadable()) return;
    for (qint64 retroceso : {qint64(0), qint64(8192), qint64(65536), qint64(1 << 20)}) {
        const qint64 tamano = archivo_.size();
        if (tamano <= 0) return;
        qint64 corte = std::max<qint64>(0, tamano - retroceso - aviso.size());
        // Back to the end of a whole line.
        const qint64 desde = std::max<qint64>(0, corte - 4096);
        if (!archivo_.seek(desde)) return;
        const QByteArray cola = archivo_.read(corte - desde);
        const qsizetype fin = cola.lastIndexOf("\r\n");
        corte = fin >= 0 ? desde + fin + 2 : desde;
        archivo_.unsetError();
        if (!archivo_.resize(corte) || !archivo_.seek(corte)) return;
        if (archivo_.write(aviso) == aviso.size()) return;
        archivo_.unsetError();
    }
}

void EscritorPagina::falla()
{
    fallida_ = true;
    escribible_ = false;
    linea_.clear();
    enPagina_ = enHoja_ = 0;
    inicioContexto_ = -1;
    retenido_ = -1;
    if (motivoIncompleta_.isEmpty()) motivoIncompleta_ = QStringLiteral("no se pudo escribir el resto en el disco");
    throw ErrorEjecucion(ErrorPagina::DiscoLleno, QStringLiteral("No se pudo escribir %1").arg(archivo_.fileName()),
                         QStringLiteral("EscritorPagina"));
}

bool EscritorPagina::exigeAbiertoLento() const
{
    if (fallida_ && archivo_.isOpen()) return false;
    if (!archivo_.isOpen())
        throw ErrorEjecucion(ErrorPagina::ArchivoCerrado, QStringLiteral("Nombre o número de archivo incorrecto"),
                             QStringLiteral("EscritorPagina"));
    return true;
}

EscritorPagina::PuntoControl::PuntoControl(EscritorPagina &w) : w_(w)
{
    if (w_.retenido_ >= 0) {
        activo_ = false;   // inside another: that one decides
        return;
    }
    w_.retenido_ = w_.linea_.size();
}

EscritorPagina::PuntoControl::~PuntoControl()
{
    if (!activo_) return;
    if (w_.retenido_ >= 0) {
        w_.linea_.truncate(w_.retenido_);
        // A sheet context begun in what is taken back is not one.
        if (w_.inicioContexto_ > w_.retenido_) w_.inicioContexto_ = -1;
    }
    w_.retenido_ = -1;
}

void EscritorPagina::PuntoControl::Confirma()
{
    if (!activo_) return;
    activo_ = false;
    w_.retenido_ = -1;
    if (w_.linea_.size() >= kBufferPagina && !w_.fallida_ && w_.archivo_.isOpen()) w_.vuelca();
}

void EscritorPagina::agrega(QStringView texto)
{
    if (!exigeAbierto()) return;
    // ISO-8859-1; a character beyond it (only markup can hold one) becomes a
    // character reference.
    const qsizetype inicio = linea_.size();
    const qsizetype n = texto.size();
    char *d = hueco(n);
    const char16_t *p = texto.utf16();
    // Copied in one pass that asks nothing per character (the compiler
    // makes it a few wide moves); whether any went beyond ISO-8859-1 is
    // seen at the end.
    char16_t fuera = 0;
    for (qsizetype i = 0; i < n; ++i) {
        fuera |= p[i] & 0xFF00;
        d[i] = char(p[i]);
    }
    if (!fuera) return;   // the usual case: all of it fits
    qsizetype i = 0;
    while (p[i] <= 0xFF) ++i;
    linea_.truncate(inicio + i);
    for (char32_t c : texto.mid(i).toUcs4()) {
        if (c <= 0xFF) linea_.append(char(c));
        else linea_.append(QByteArray("&#") + QByteArray::number(quint32(c)) + ';');
    }
}

void EscritorPagina::agrandaLinea(qsizetype n)
{
    linea_.reserve(std::max(linea_.size() + n + 1, 2 * linea_.capacity()));
}

// What EscapaHtml gives, written straight into the line: the leading run of
// characters that need no escaping (most values are all of it) is copied
// in one pass.
void EscritorPagina::agregaEscapado(QStringView texto)
{
    if (!exigeAbierto()) return;
    const qsizetype inicio = linea_.size();
    const qsizetype n = texto.size();
    char *d = hueco(n);
    const char16_t *p = texto.utf16();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x7F || kEscapables[c]) break;
        d[i] = char(c);
    }
    if (i == n) return;
    linea_.truncate(inicio + i);
    escapa(texto.mid(i), linea_);
}

void EscritorPagina::agregaTextoUtf8(QByteArrayView utf8)
{
    if (!exigeAbierto()) return;
    const qsizetype n = utf8.size();
    const char *p = utf8.data();
    qsizetype i = 0;
    while (i < n && !kEscapables[static_cast<unsigned char>(p[i])]) ++i;
    std::memcpy(hueco(i), p, size_t(i));
    if (i < n) escapa(QString::fromUtf8(p + i, n - i), linea_);
}

bool EscritorPagina::agregaFechaIso(QByteArrayView iso)
{
    // What teska::leeFechaIso takes: its lengths, digits and separators,
    // a day QDate holds (years 1 to 9999) and a time QTime holds.
    const qsizetype n = iso.size();
    if (n != 10 && n != 16 && n != 19 && n != 23) return false;
    const char *t = iso.data();
    const auto digitos = [t](int desde, int cuantos, int &valor) {
        int v = 0;
        for (int i = desde; i < desde + cuantos; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        valor = v;
        return true;
    };
    int a, m, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!digitos(0, 4, a) || t[4] != '-' || !digitos(5, 2, m) || t[7] != '-' || !digitos(8, 2, d)) return false;
    if (n > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || !digitos(11, 2, h) || t[13] != ':' || !digitos(14, 2, mi)) return false;
        if (n > 16 && (t[16] != ':' || !digitos(17, 2, s))) return false;
        if (n > 19 && (t[19] != '.' || !digitos(20, 3, ms))) return false;
    }
    static constexpr int kDiasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = a % 4 == 0 && (a % 100 != 0 || a % 400 == 0);
    if (a < 1 || m < 1 || m > 12 || d < 1 || d > kDiasMes[m - 1] + (m == 2 && bisiesto ? 1 : 0)) return false;
    if (h > 23 || mi > 59 || s > 59) return false;
    if (!exigeAbierto()) return true;
    const bool conHora = h != 0 || mi != 0 || s != 0 || ms != 0;
    char *b = hueco(conHora ? 19 : 10);
    const char dia[10] = {t[8], t[9], '/', t[5], t[6], '/', t[0], t[1], t[2], t[3]};
    std::memcpy(b, dia, 10);
    if (conHora) {
        const char hora[9] = {' ', t[11], t[12], ':', t[14], t[15], ':', char(n > 16 ? t[17] : '0'), char(n > 16 ? t[18] : '0')};
        std::memcpy(b + 10, hora, 9);
    }
    return true;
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
    else agregaEscapado(TextoMostrado(valor));
    return *this;
}

qsizetype EscritorPagina::finAlineado(qint64 escrito, qsizetype desde, qsizetype hasta)
{
    const qint64 fin = (escrito + (hasta - desde)) / kPaginaCache * kPaginaCache;
    return fin <= escrito ? desde : desde + qsizetype(fin - escrito);
}

// Hands the buffered lines to the page file and the sheet, each up to the
// end of its file's last whole page of cache; what follows stays, at the
// front of the buffer, for the next time.
void EscritorPagina::vuelca()
{
    const qsizetype n = linea_.size();
    const qsizetype finPagina = finAlineado(archivo_.pos(), std::min(enPagina_, n), n);
    const QByteArrayView aPagina = QByteArrayView(linea_).sliced(enPagina_, finPagina - enPagina_);
    const bool ok = aPagina.isEmpty() || archivo_.write(aPagina.data(), aPagina.size()) == aPagina.size();
    qsizetype sale = finPagina;   // what both files have now
    if (hoja_.isOpen()) {
        const qsizetype desde = std::min(enHoja_, n);
        const qsizetype finHoja = finAlineado(hoja_.pos(), desde, n);
        if (escribeHoja(QByteArrayView(linea_).sliced(desde, finHoja - desde))) {
            enHoja_ = finHoja;
            sale = std::min(sale, finHoja);
        } else {
            dejaHojas();
        }
    }
    if (inicioContexto_ >= 0) {
        if (inicioContexto_ < sale) {
            contextoNuevo_ += QByteArrayView(linea_).sliced(inicioContexto_, sale - inicioContexto_);
            inicioContexto_ = 0;
        } else {
            inicioContexto_ -= sale;
        }
    }
    // What stays goes to the front (the buffer keeps its room).
    if (sale > 0) {
        char *d = linea_.data();
        std::memmove(d, d + sale, size_t(n - sale));
        linea_.resize(n - sale);
    }
    enPagina_ = finPagina - sale;
    enHoja_ = hoja_.isOpen() ? std::max<qsizetype>(0, enHoja_ - sale) : 0;
    if (!ok) falla();
}

void EscritorPagina::FinLinea()
{
    if (!exigeAbierto()) return;
    char *d = hueco(2);
    d[0] = '\r';
    d[1] = '\n';
    // A control point keeps its lines until it is settled.
    if (linea_.size() >= kBufferPagina && retenido_ < 0) vuelca();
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

// ---- sheets -------------------------------------------------------------------

QString EscritorPagina::ArchivoHoja(const QString &pagina, int numero)
{
    const qsizetype barra = pagina.lastIndexOf(u'/');
    const qsizetype punto = pagina.lastIndexOf(u'.');
    const bool conExtension = punto > barra + 1;
    const QString raiz = conExtension ? pagina.left(punto) : pagina;
    return raiz + QStringLiteral("_hoja") + QString::number(numero) +
           (conExtension ? pagina.mid(punto) : QStringLiteral(".htm"));
}

std::optional<QByteArray> EscritorPagina::leePagina()
{
    const qint64 fin = archivo_.pos();
    if (fin == 0) return QByteArray();
    if (!archivo_.isReadable() || !archivo_.seek(0)) return std::nullopt;
    const QByteArray r = archivo_.read(fin);
    if (!archivo_.seek(fin) || r.size() != fin) return std::nullopt;
    return r;
}

void EscritorPagina::FinCabeceraHoja()
{
    if (!conHojas_ || fallida_ || !archivo_.isOpen()) return;
    const std::optional<QByteArray> escrito = leePagina();
    if (!escrito) {
        conHojas_ = false;   // the page cannot be read back: it is shown whole
        return;
    }
    cabeceraHoja_ = *escrito;
    cabeceraHoja_ += QByteArrayView(linea_).sliced(std::min(enPagina_, linea_.size()));
    cabeceraLista_ = true;
}

void EscritorPagina::IniciaContextoHoja()
{
    if (!conHojas_) return;
    inicioContexto_ = linea_.size();
    contextoNuevo_.clear();
}

void EscritorPagina::FinContextoHoja(const Marcado &cierre)
{
    if (!conHojas_ || inicioContexto_ < 0) return;
    contextoHoja_ = contextoNuevo_;
    contextoHoja_ += QByteArrayView(linea_).sliced(std::min(inicioContexto_, linea_.size()));
    contextoNuevo_.clear();
    inicioContexto_ = -1;
    cierreHoja_ = cierre.texto().toLatin1() + "\r\n";
}

void EscritorPagina::InicioFila()
{
    if (!conHojas_) return;
    const int primera = opcionesHojas_.filasPrimeraHoja;
    const int limite = hojas_.isEmpty() && primera > 0 && primera < opcionesHojas_.filasPorHoja
                           ? primera
                           : opcionesHojas_.filasPorHoja;
    if (filasHoja_ >= limite && cabeceraLista_ && retenido_ < 0 && !fallida_ &&
        archivo_.isOpen())
        cortaHoja();
    ++filasHoja_;
}

// The links of sheet `numero` to the sheets before and after it, centred
// in a line of their own.
QByteArray EscritorPagina::enlacesHoja(int numero, bool anterior, bool siguiente) const
{
    const auto href = [&](int n) {
        const QString ruta = ArchivoHoja(archivo_.fileName(), n);
        return QUrl::toPercentEncoding(ruta.mid(ruta.lastIndexOf(u'/') + 1));
    };
    QByteArray r = "<P CLASS=TableSubcaption ALIGN=center>";
    if (anterior) r += "<A CLASS=BotonEnabled HREF=\"" + href(numero - 1) + "\">&laquo; Hoja anterior</A> &nbsp; ";
    r += "Hoja " + QByteArray::number(numero);
    if (siguiente) r += " &nbsp; <A CLASS=BotonEnabled HREF=\"" + href(numero + 1) + "\">Hoja siguiente &raquo;</A>";
    return r + "</P>\r\n";
}

bool EscritorPagina::escribeHoja(QByteArrayView bytes)
{
    return bytes.isEmpty() || hoja_.write(bytes.data(), bytes.size()) == bytes.size();
}

// Ends the current sheet with `final`, closes it and tells it.
void EscritorPagina::cierraHoja(QByteArrayView final)
{
    const bool ok = escribeHoja(final) && hoja_.flush();
    hoja_.close();
    if (!ok || hoja_.error() != QFileDevice::NoError) {
        dejaHojas();
        return;
    }
    hojas_ << hoja_.fileName();
}

// The sheet ends here, before a row: what the page holds so far that is not
// in a sheet yet closes it, and the next one opens.
void EscritorPagina::cortaHoja()
{
    const int numero = int(hojas_.size()) + 1;
    if (numero == 1) {
        // The first sheet is what the page holds so far.
        const std::optional<QByteArray> escrito = leePagina();
        hoja_.setFileName(ArchivoHoja(archivo_.fileName(), 1));
        if (!escrito || !hoja_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
            !escribeHoja(*escrito)) {
            dejaHojas();
            return;
        }
        // Then what the page has not written yet.
        enHoja_ = enPagina_;
    }
    if (!escribeHoja(QByteArrayView(linea_).sliced(std::min(enHoja_, linea_.size())))) {
        dejaHojas();
        return;
    }
    enHoja_ = linea_.size();
    cierraHoja(cierreHoja_ + enlacesHoja(numero, numero > 1, true) + "</body></html>\r\n");
    if (!conHojas_) return;
    avisaHojas(false);
    hoja_.setFileName(ArchivoHoja(archivo_.fileName(), numero + 1));
    if (!hoja_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        !escribeHoja(cabeceraHoja_ + enlacesHoja(numero + 1, true, false) + contextoHoja_)) {
        dejaHojas();
        return;
    }
    filasHoja_ = 0;
}

// The sheets cannot be written: they go, and the page is shown whole.
void EscritorPagina::dejaHojas()
{
    if (hoja_.isOpen()) hoja_.close();
    hoja_.remove();
    for (const QString &h : std::as_const(hojas_)) QFile::remove(h);
    hojas_.clear();
    conHojas_ = false;
}

void EscritorPagina::avisaHojas(bool completa)
{
    if (!hojas_.isEmpty()) PaginasCorrida::RegistraHojas(archivo_.fileName(), hojas_);
    if (opcionesHojas_.aviso) opcionesHojas_.aviso({archivo_.fileName(), hojas_, completa});
}
