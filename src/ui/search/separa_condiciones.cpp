/*
 * Splits a text from the front: each pass fills the empty last element and appends another, so
 * "a,b" with "," ends as "a", "b", "".
 */
#include "ui/search/separa_condiciones.h"

void SeparaCondiciones(QString &texto, const QString &delimitador, QStringList &partes)
{
    partes = QStringList{QString()};
    while (!texto.isEmpty()) {
        const qsizetype p = delimitador.isEmpty() ? -1 : texto.indexOf(delimitador, 0, Qt::CaseInsensitive);
        const QString parte = p < 0 ? texto : texto.left(p);
        partes.last() = parte;
        texto = p < 0 ? QString() : texto.mid(parte.size() + delimitador.size());
        partes.append(QString());
    }
}
