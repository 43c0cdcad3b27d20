#pragma once
// The footer page of an e-mailed voucher, "PiePag.htm": the company's name
// (setting "NOMBRE") in bold between blank lines, which the sending form
// shows as the mail's message page. Written again on every call.

#include <QByteArray>
#include <QString>

// The folder of the page, with its trailing separator: the value of TMP
// (trimmed) when TEMP is set, otherwise, or when that is empty, the user's
// temporary folder (the one QXERR.LOG goes to).
QString CarpetaArchivoPie();

// The page's bytes: ten lines ended by CR LF, one byte per character
// (Latin-1); the company name's "&", "<" and ">" escaped, and a character
// outside Latin-1 written as a character reference.
QByteArray ContenidoArchivoPie(const QString &empresa);

// Writes the page and, as its last step, puts its full path into `ruta`.
// A failure shows the error box under "GeneraArchivoPie": Retry repeats the
// failing step, Ignore goes on with the next one, any other answer leaves
// (the path then stays as it was).
void GeneraArchivoPie(QString &ruta);
