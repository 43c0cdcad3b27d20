#pragma once
// The lookup definitions file (consultas.kvz in the user's data folder): records
// of exactly 1202 bytes, one byte a character, each the definition's name
// (100), its table or view (100), the column list "|COL1|COL2|" whose first
// column is searched (500), an extra condition (500) and CR LF (2).
//
// Beside it, CONSULTASLEN.KVZ keeps the list-column widths of some queries,
// one line per query: "name","w1|w2|...|" ended by CR LF.

#include <QByteArray>
#include <QString>
#include <QVector>

struct RegistroConsulta {
    QString Nombre;
    QString Tabla;
    QString Campos;
    QString Extra;

    static constexpr int kLargoNombre = 100;
    static constexpr int kLargoTabla = 100;
    static constexpr int kLargoCampos = 500;
    static constexpr int kLargoExtra = 500;
    static constexpr int kLargo = 1202;
    // Record numbers are 16-bit: a file holds at most this many records.
    static constexpr int kMaximoRegistros = 32767;

    // The 1202 bytes of the record: each text left-aligned, padded with
    // blanks or cut to its field, then CR LF.
    QByteArray aBytes() const;
    // A record read back; the fields keep their padding.
    static RegistroConsulta desdeBytes(const QByteArray &bytes);
};

// The eleven default definitions, in their order.
QVector<RegistroConsulta> DefinicionesBusquedaPorDefecto();

// Appends the default definitions after the last whole record of the file at
// `ruta`, creating it when missing. The file is replaced as a whole (a new
// file, readable by the user alone, written beside it, then renamed over it),
// so a failure leaves the old one intact. Errors are raised (ErrorEjecucion)
// to the caller's trap.
void CargaDefinicionesBusqueda(const QString &ruta);

// The user's definitions file: "consultas.kvz" in the user's data folder.
QString RutaDefinicionesBusqueda();
// Makes the user's definitions file at `ruta`: a copy of the one shipped in
// the program folder when there is one, else the default definitions. The
// file is readable by the user alone. Errors are raised (ErrorEjecucion).
void PreparaDefinicionesBusqueda(const QString &ruta, const QString &carpetaPrograma);

// Appends records the same way.
void AgregaRegistrosConsulta(const QString &ruta, const QVector<RegistroConsulta> &registros);

// Every whole record of the file (none when it is missing).
QVector<RegistroConsulta> LeeRegistrosConsulta(const QString &ruta);

// ---- reading definitions ---------------------------------------------------

// A fixed-length field's text without its padding: cut at the first NUL
// character, trailing blanks dropped.
QString QuitaNulos(const QString &texto);

// The table (or the extra condition) of a record as readers compare it:
// characters 0 and 255 removed, trimmed.
QString TablaDeRegistro(const RegistroConsulta &r);
QString ExtraDeRegistro(const RegistroConsulta &r);

// Position of the first record whose table equals `tabla` (both trimmed,
// letter case ignored); -1 when none.
int BuscaRegistroConsulta(const QVector<RegistroConsulta> &registros, const QString &tabla);

// The comma-separated column list and the searched column of the definition
// of `Tabla`. Articles: a request for STK_MA_ARTICULOS is served by the first
// V_DESKORA record (unless its own record comes first), with every column
// prefixed by the table's name and the stock columns appended
// (",Deposito,Stock,PuntoPedido" with `mostrarStock`, else ",Deposito").
// No definition, or an empty list: Campos "*" and an empty CampoBusqueda.
// A list of one column searches that column.
void ArmaCamposConStock(const QVector<RegistroConsulta> &registros, const QString &Tabla, QString &Campos,
                        QString &CampoBusqueda, bool mostrarStock);
// The same over the file at `ruta` (a missing file: no definitions).
void ArmaCamposConStock(const QString &ruta, const QString &Tabla, QString &Campos, QString &CampoBusqueda,
                        bool mostrarStock);

// ---- checking definitions against the database ---------------------------

// The columns of a record's list, in order, each trimmed.
QStringList ColumnasDeRegistro(const RegistroConsulta &r);

// Whether the record names only what the database has: its table a plain
// name (letters, digits and "_") of a table or view in the catalogue, and
// each column of its list a plain name among that table's columns. The
// reason, in the operator's words, when not. Raises ErrorEjecucion when the
// catalogue cannot be read.
class DLL_BaseDatos;
bool VerificaRegistroConsulta(DLL_BaseDatos &base, const RegistroConsulta &r, QString *motivo = nullptr);

// The records with those of the given tables checked: one that fails is
// left out, and a message naming it goes to `omitidos`. Records of other
// tables are kept as they are (the search does not read them).
QVector<RegistroConsulta> RegistrosVerificados(DLL_BaseDatos &base, const QVector<RegistroConsulta> &registros,
                                              const QStringList &tablas, QStringList *omitidos);

// The file of that name in the folder, found without regard to letter case
// (the suite's files come from a platform whose names ignore it); the name
// as given when there is none.
QString ArchivoEnCarpeta(const QString &carpeta, const QString &nombre);

// ---- cattle-batch definitions and column widths ---------------------------

// Appends the cattle-batch definition of V_MV_TROPA or V_MV_TROPA_STOCK (any
// letter case; the table stored as given) to CONSULTAS.KVZ in `carpeta` and
// records its column widths. Any other name does nothing. Never raises: true
// when the record was appended.
bool AgregaConsultaTropa(const QString &carpeta, const QString &Tabla);

// One line of CONSULTASLEN.KVZ, without its line end, and back.
QString LineaConsultasLen(const QString &nombre, const QString &anchos);
bool LeeLineaConsultasLen(const QString &linea, QString *nombre, QString *anchos);

// Sets the widths line of one query in CONSULTASLEN.KVZ of `carpeta`: the
// other queries' lines keep their order and the query's line goes last. The
// new file is written whole as CONSULTASLEN.AUX and renamed over the old one,
// so a failure leaves the old file as it was. Never raises: true when done.
bool ActualizaConsultasLen(const QString &carpeta, const QString &Nombre, const QString &Anchos);
