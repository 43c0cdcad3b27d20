#pragma once
// The locale the program writes and reads numbers in.

#include <QLocale>

// The system's locale, or, when the system names none (C or POSIX, no
// choice made), es_AR, the suite's own ("1.234,56").
QLocale LocaleNumeros(const QLocale &sistema);
// Makes LocaleNumeros(QLocale::system()) the program's default locale.
void FijaLocaleNumeros();
