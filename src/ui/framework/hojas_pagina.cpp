/*
 * Keeps the list of sheet files of one page and the index of the sheet shown, and searches those
 * files for text. Pon replaces the list as the page grows, and Mueve and MueveA change the index
 * within it; they return the file to show and load nothing themselves. The search reads each sheet
 * from disk and compares its text as TextoLeidoHtml extracts it.
 */
#include "ui/framework/hojas_pagina.h"

#include <QFile>

bool HojasPagina::Pon(const QString &pagina, const QStringList &hojas, bool completa)
{
    // Decided before hojas_ is overwritten: a page that had no sheets yet still counts as new when
    // its first ones arrive. Growing from 5 to 8 sheets keeps index 3; shrinking to 3 sheets sends
    // it back to 0.
    const bool nueva = pagina != pagina_ || hojas_.isEmpty();
    pagina_ = pagina;
    hojas_ = hojas;
    completa_ = completa;
    if (nueva || actual_ >= hojas_.size()) actual_ = 0;
    return nueva;
}

void HojasPagina::Quita()
{
    pagina_.clear();
    hojas_.clear();
    actual_ = 0;
    completa_ = false;
}

QString HojasPagina::texto() const
{
    if (!activa()) return {};
    QString t = QStringLiteral("Hoja %1 de %2").arg(actual_ + 1).arg(hojas_.size());
    if (!completa_) t += QStringLiteral(" (escribiendo...)");
    return t;
}

bool HojasPagina::puede(Ir a) const
{
    if (!activa()) return false;
    switch (a) {
    case Ir::Primera:
    case Ir::Anterior: return actual_ > 0;
    case Ir::Siguiente:
    case Ir::Ultima: return actual_ + 1 < hojas_.size();
    }
    return false;
}

std::optional<QString> HojasPagina::Mueve(Ir a)
{
    // Going to the first sheet while on it gives nullopt, whereas MueveA with the current index
    // returns that sheet again.
    if (!puede(a)) return std::nullopt;
    switch (a) {
    case Ir::Primera: return MueveA(0);
    case Ir::Anterior: return MueveA(actual_ - 1);
    case Ir::Siguiente: return MueveA(actual_ + 1);
    case Ir::Ultima: return MueveA(int(hojas_.size()) - 1);
    }
    return std::nullopt;
}

std::optional<QString> HojasPagina::MueveA(int indice)
{
    if (indice < 0 || indice >= hojas_.size()) return std::nullopt;
    actual_ = indice;
    return hojas_.at(indice);
}

int HojasPagina::indiceDe(const QUrl &url) const
{
    // toLocalFile drops any query or fragment; the rest must equal the stored path exactly.
    if (!url.isLocalFile()) return -1;
    return int(hojas_.indexOf(url.toLocalFile()));
}

QList<int> HojasPagina::hojasConTexto(const QString &texto, bool haciaAtras) const
{
    QList<int> r;
    // Blanks are collapsed here as TextoLeidoHtml does in the sheets, otherwise a double space
    // would never match.
    const QString buscado = texto.simplified();
    if (buscado.isEmpty() || !activa()) return r;
    const int n = int(hojas_.size());
    for (int paso = 1; paso <= n; ++paso) {
        // The added n keeps the index positive when going backwards: with 5 sheets and index 1,
        // step 2 gives -1, then 4. Step n lands on the current sheet, which is therefore tried
        // last.
        const int i = ((haciaAtras ? actual_ - paso : actual_ + paso) % n + n) % n;
        QFile f(hojas_.at(i));
        if (!f.open(QIODevice::ReadOnly)) continue;
        if (TextoLeidoHtml(f.readAll()).contains(buscado, Qt::CaseInsensitive)) r << i;
    }
    return r;
}

QString TextoLeidoHtml(const QByteArray &latin1)
{
    QString r;
    r.reserve(latin1.size() / 2);
    bool blanco = true;   // no blank at the start
    const auto agrega = [&](char32_t c) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0) {
            if (!blanco) r += u' ';
            blanco = true;
            return;
        }
        blanco = false;
        r += QString::fromUcs4(&c, 1);
    };
    const qsizetype n = latin1.size();
    for (qsizetype i = 0; i < n; ++i) {
        // An ISO-8859-1 byte equals its code point, but only as unsigned: a signed 0xE9 would turn
        // negative.
        const unsigned char c = static_cast<unsigned char>(latin1.at(i));
        if (c == '<') {
            const qsizetype fin = latin1.indexOf('>', i + 1);
            if (fin < 0) break;
            // A cell or a row apart reads as apart.
            agrega(u' ');
            i = fin;
            continue;
        }
        if (c == '&') {
            const qsizetype fin = latin1.indexOf(';', i + 1);
            // Takes names of 1 to 11 characters, so a loose ampersand far from a semicolon stays
            // plain text. For "&#233;" the name is "#233" and the value 233; an unlisted name is
            // kept as written.
            if (fin > i + 1 && fin - i <= 12) {
                const QByteArray nombre = latin1.mid(i + 1, fin - i - 1);
                char32_t valor = 0;
                bool ok = true;
                if (nombre.startsWith('#'))
                    valor = nombre.startsWith("#x") || nombre.startsWith("#X") ? nombre.mid(2).toUInt(&ok, 16)
                                                                               : nombre.mid(1).toUInt(&ok, 10);
                else if (nombre == "amp") valor = u'&';
                else if (nombre == "lt") valor = u'<';
                else if (nombre == "gt") valor = u'>';
                else if (nombre == "quot") valor = u'"';
                else if (nombre == "apos") valor = u'\'';
                else if (nombre == "nbsp") valor = u' ';
                else if (nombre == "laquo") valor = 0xAB;
                else if (nombre == "raquo") valor = 0xBB;
                else ok = false;
                if (ok && valor != 0) {
                    agrega(valor);
                    i = fin;
                    continue;
                }
            }
        }
        agrega(c);
    }
    // Leading blanks were never added; this removes the single one that may remain at the end.
    return r.trimmed();
}
