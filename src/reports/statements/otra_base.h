#pragma once
// Statement rows from a further database. When the file BasesMar.txt names
// a registered connection (BASES.TXT, where its password is kept in stored
// form), a statement run read from AUX_MAYORES also builds this
// workstation's rows in that database, on a connection of its own, marks
// them there with the cost centre "1" and copies them into the main
// AUX_MAYORES, where the report shows them beside the main rows.
//
// The main connection and the session's values are never switched: the
// further database is opened apart, and the copy reads it in one statement
// on the main connection (on the embedded engine through the file attached
// for the statement; on a server through the four-part name of the linked
// server). A further database that cannot be opened, that does not know the
// application user, or whose build fails, is told to the operator and left
// out: the main rows stay as they were.

#include "reports/statements/auxiliar_ctacte.h"

#include <QString>

#include <optional>

class DLL_BaseDatos;

// BasesMar.txt: the user's configuration folder's, else the program folder's
// (its name in any letter case); empty when there is none.
QString ArchivoBasesMar(const QString &carpetaUsuario = {}, const QString &carpetaPrograma = {});
// The registered connection's name the file gives: its first field (fields
// end at a comma or a line end; a field in double quotes may hold commas).
// nullopt when there is no file; an empty text when it names nothing.
std::optional<QString> NombreOtraBase(const QString &archivo);

// The copy statement: every column of AUX_MAYORES but its identity, from
// the further database's rows of the workstation (bound as the only
// parameter) into the main table. On a server the source is
// "[servidor].base.dbo.aux_mayores"; on the embedded engine the attached
// schema `esquema`. Empty when the server or database name could change
// what the statement does (the names are identifiers, not values).
QString GeneraSQLInsert(const QString &Db, const QString &SR, bool embebido, const QString &esquema = {});

// The schema name the further file is attached under for the copy.
inline const QString kEsquemaOtraBase = QStringLiteral("OTRABASE");

struct ResultadoOtraBase {
    bool intentada = false;   // a further database was named
    bool copiada = false;     // its rows are in the main table
    int filas = 0;            // rows copied
    QString base;             // the registered connection's name
};

// The whole step for a run whose main build took `p` (its dates, accounts,
// class, options and vendors; IncluirProforma as the main build left it):
// the same build in the further database, the mark, the copy. The further
// build's failure flag is its own: `p` is not changed. `carpetaConexiones`
// is where BASES.TXT is read (the user's configuration folder by default).
ResultadoOtraBase AgregaOtraBase(const ParametrosCtaCte &p, const EntornoCtaCte &principal,
                                 const QString &archivoBasesMar, const QString &carpetaConexiones = {});
