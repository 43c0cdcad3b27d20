#pragma once
// The footer page of an e-mailed voucher, "PiePag.htm": the company's name
// (setting "NOMBRE") in bold between blank lines, which the sending form
// shows as the mail's message page. Written again on every call.

#include <QByteArray>
#include <QString>

// The folder of the page, with its trailing separator: the program's own
// temporary folder, readable by the user alone (the one QXERR.LOG goes to),
// whatever TEMP and TMP say.
QString CarpetaArchivoPie();

// The page's bytes: ten lines ended by CR LF, one byte per character
// (Latin-1); the company name's "&", "<" and ">" escaped, and a character
// outside Latin-1 written as a character reference.
QByteArray ContenidoArchivoPie(const QString &empresa);

// Writes the page under a name of its own and puts it in the page's place
// (a link found there is replaced, never followed), and, as its last step,
// puts its full path into `ruta`.
// A failure shows the error box under "GeneraArchivoPie": Retry repeats the
// failing step, Ignore goes on with the next one, any other answer leaves
// (the path then stays as it was).
void GeneraArchivoPie(QString &ruta);
