/*
 * Changes the caller's text in place, one escape after another, and returns a copy: "d\eda"
 * becomes "dia".
 */
#include "printing/voucher_tables/texto_rtf.h"

QString QuitaAcentosRTF(QString &texto)
{
    static const struct { const char *escape; char16_t vocal; } escapes[] = {
        {"\\e1", u'a'}, {"\\e9", u'e'}, {"\\ed", u'i'}, {"\\f3", u'o'}, {"\\fa", u'u'},
    };
    for (const auto &e : escapes) texto.replace(QLatin1StringView(e.escape), QString(QChar(e.vocal)), Qt::CaseInsensitive);
    return texto;
}
