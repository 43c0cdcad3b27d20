#pragma once
// The lookup dialog component (gConsulta): a modal pick list over the rows of
// one statement, run on the session's database through the data layer. The
// caller names the column whose value comes back (CampoDevuelto) and, in a
// collection, further columns whose values come back too.

#include "ui/search/modelo_consulta.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DLL_BaseDatos;

class DLL_Consulta {
public:
    // Set once at start-up: the main connection's text, whether lookups may
    // be shown, and the lookup definitions file (CONSULTAS.KVZ).
    QString CadenaConexion;
    bool Habilitada = false;
    QString ArchivoConsultas;

    // The column whose value the chosen row hands back (empty: the first).
    QString CampoDevuelto;
    // Further columns to hand back; callers add names before a showing. The
    // collection is emptied after each showing, so what one lookup added never
    // shifts the values of the next one.
    QStringList CamposDevueltos;

    // Several rows may be chosen; kept for the next showings until a caller
    // sets it again.
    bool SeleccionMultiple = false;
    // The suite's second selection switch; it carries nothing here.
    bool OpcionSeleccion = false;

    // After a showing: the chosen row's value of CampoDevuelto, "" when the
    // operator closed the list; and the chosen row's values of the further
    // columns passed, in their order ("" for a column the rows lack). When
    // several rows may be chosen: ValorDevuelto is the first chosen row's
    // value, ValoresDevueltos the value of CampoDevuelto of every chosen row,
    // in the order shown (empty when none was chosen).
    QString ValorDevuelto;
    QStringList ValoresDevueltos;

    // Shows the rows of the statement and returns when the operator has chosen
    // a row or closed the list. `origen` is a SELECT, or a table name: then
    // `seleccion` is the statement, or when it is empty every column of the
    // table under `condicion`. `campos` is the collection of further columns
    // (or none). The other arguments are the suite's and carry nothing here.
    // A statement the database rejects raises ErrorEjecucion to the caller.
    void MuestraConsulta(const QString &origen, QStringList *campos, const QString &texto1 = {},
                         const QString &texto2 = {}, const QString &condicion = {}, const QString &seleccion = {},
                         int opcion = 0, const QString &texto3 = {});

    // Values bound to the "?" of the next showing's statement (a value a
    // caller takes from the operator); emptied after each showing.
    QVariantList Parametros;

    // The statement of the last showing, as it was given.
    QString UltimaSentencia;

    // Who lets the operator choose: given the rows and the returned column,
    // the chosen row or -1. Empty: the lookup dialog (FrmConsulta), or no
    // choice where no window can be shown. Tests put a script here.
    using Presentador = std::function<int(ModeloConsulta &filas, const QString &campoDevuelto)>;
    Presentador presentador;
    // The same when several rows may be chosen: the chosen rows, none for no
    // choice. Empty: the lookup dialog, or `presentador`'s one row.
    using PresentadorVarios = std::function<QList<int>(ModeloConsulta &filas, const QString &campoDevuelto)>;
    PresentadorVarios presentadorVarios;

    // The database the lookups run on; null: the session's (gBase).
    DLL_BaseDatos *base = nullptr;

    // Rows read at most per showing.
    static constexpr int kMaximoFilas = 20000;
};

// The statement a showing runs (see MuestraConsulta). A table name that is
// not a plain name raises ErrorEjecucion.
QString SentenciaMuestraConsulta(const QString &origen, const QString &condicion, const QString &seleccion);

// The lookup component of the current context (Contexto()), created on first
// use and released with the context.
DLL_Consulta &gConsulta();

// The start-up step's set-up of the component: the connection text, enabled,
// the definitions file; gives back the file it will use. Hand it to
// ServiciosArranque::configuraConsulta.
QString ConfiguraConsulta(const QString &cadenaConexion, const QString &archivoConsultas);
