#pragma once
// Cuts a delimited list ("0001, 0002,0003") into its parts.

#include <QString>
#include <QStringList>

// Cuts `texto` at every occurrence of `delimitador` (letters compared without
// regard to case) into `partes`, rebuilt from scratch: the parts in order,
// not trimmed, then one empty element that ends the list, so that n parts
// give n + 1 elements (an empty text gives the single empty element). Two
// delimiters in a row give an empty part; a trailing delimiter gives no
// extra part. `texto` is consumed: it is empty on return. An empty
// delimiter takes the whole text as one part.
void SeparaCondiciones(QString &texto, const QString &delimitador, QStringList &partes);
