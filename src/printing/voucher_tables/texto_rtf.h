#pragma once
// Rich texts stored by the suite as plain text (task descriptions, diary
// notes), as the printed vouchers carry them.

#include <QString>

// The text with the accent escapes of its vowels ("\e1", "\e9", "\ed",
// "\f3", "\fa", any case) replaced by the plain vowels, wherever they stand;
// everything else kept. The variable passed receives the result as well.
QString QuitaAcentosRTF(QString &texto);
