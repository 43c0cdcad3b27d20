#pragma once
// Report files of the printed vouchers: which definition a configured file
// stands for, the defaults of a report name and the local copy kept of
// each definition.
//
// A report file is written as the suite writes it, "<folder>/<name>.rpt" or
// a bare name; it stands for the definition "<folder>/<name>.json" (a bare
// name for the one of the report folder, which plays the program folder).

#include <QString>

// The report folder with one trailing "/": where bare names are looked for.
QString CarpetaFormularios();
// The definition a report file stands for: "X.rpt" (any case) -> "X.json".
QString DefinicionDeArchivoReporte(const QString &archivo);
// The definition file of a report file as it lies on disk (its name in any
// letter case); empty when there is none.
QString RutaDefinicionFormulario(const QString &archivo);
// True when the report file has a definition.
bool ExisteFormulario(const QString &archivo);
// The folder of the local copies: "TVM_RPT_CACHE" in the user's own
// temporary folder.
QString CarpetaCacheReportes();

// The path the report output opens for a configured file of a report name
// (`Tipo`, as "FC-A"): an empty file takes the name's default (then the
// type's, then the purchases' form); a bare name is completed with the
// report folder; a missing file is replaced, after a warning, by the
// name's default. The result is the local copy of the definition, copied
// again whenever the source changed; a missing source is never served from
// the copies. Errors of the database or the file system are passed over.
QString ResuelveArchivoReporte(const QString &ArchivoIndicado, const QString &Tipo);
