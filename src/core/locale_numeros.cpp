/*
 * Settles which locale later default-constructed QLocale objects use, replacing a C system locale
 * with es_AR.
 */
#include "core/locale_numeros.h"

QLocale LocaleNumeros(const QLocale &sistema)
{
    if (sistema.language() == QLocale::C) return QLocale(QLocale::Spanish, QLocale::Argentina);
    return sistema;
}

void FijaLocaleNumeros() { QLocale::setDefault(LocaleNumeros(QLocale::system())); }
