#include "pages/escritor_pagina.h"

#include "platform/basedatos.h"   // Currency as a QVariant type
#include "platform/error_ejecucion.h"

#include <QDateTime>
#include <QLocale>

namespace {

void referencia(QString &r, char32_t c)
{
    r += QStringLiteral("&#") + QString::number(quint32(c)) + u';';
}

} // namespace

QString EscapaHtml(QStringView texto)
{
    QString r;
    r.reserve(texto.size() + texto.size() / 8);
    for (char32_t c : texto.toUcs4()) {
        switch (c) {
        case U'&': r += QStringLiteral("&amp;"); break;
        case U'<': r += QStringLiteral("&lt;"); break;
        case U'>': r += QStringLiteral("&gt;"); break;
        case U'"': r += QStringLiteral("&quot;"); break;
        case U'\'': r += QStringLiteral("&#39;"); break;
        case U'\t':
        case U'\r':
        case U'\n': r += QChar(char16_t(c)); break;
        default:
            if (c >= 0x20 && c < 0x7F) r += QChar(char16_t(c));
            else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) r += QStringLiteral("&#65533;");   // controls
            else referencia(r, c);
        }
    }
    return r;
}

QString TextoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale local;
        local.setNumberOptions(QLocale::OmitGroupSeparator);
        return local.toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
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
    archivo_.setFileName(archivo);
    if (!archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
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

void EscritorPagina::agrega(const QString &texto)
{
    exigeAbierto();
    // ISO-8859-1; a character beyond it (only markup can hold one) becomes a
    // character reference.
    const QChar *p = texto.constData();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && p[i].unicode() <= 0xFF) ++i;
    if (i == n) {                       // the usual case: all of it fits
        linea_.append(texto.toLatin1());
        return;
    }
    for (char32_t c : QStringView(texto).toUcs4()) {
        if (c <= 0xFF) linea_.append(char(c));
        else linea_.append(QByteArray("&#") + QByteArray::number(quint32(c)) + ';');
    }
}

EscritorPagina &EscritorPagina::operator<<(const Marcado &marcado)
{
    agrega(marcado.texto());
    return *this;
}

EscritorPagina &EscritorPagina::operator<<(const QString &valor)
{
    agrega(EscapaHtml(valor));
    return *this;
}

EscritorPagina &EscritorPagina::operator<<(const QVariant &valor)
{
    agrega(EscapaHtml(TextoValor(valor)));
    return *this;
}

void EscritorPagina::FinLinea()
{
    exigeAbierto();
    linea_.append("\r\n");
    const qint64 n = archivo_.write(linea_);
    const bool ok = n == linea_.size();
    linea_.clear();
    if (!ok)
        throw ErrorEjecucion(ErrorPagina::DiscoLleno, QStringLiteral("No se pudo escribir %1").arg(archivo_.fileName()),
                             QStringLiteral("EscritorPagina"));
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
