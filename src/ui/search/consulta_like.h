#pragma once
// LIKE search through the lookup dialog: the operator types part of a name
// or code, one statement is built for the entity (customers, suppliers,
// articles, contacts, accounts, streets, localities, recipients, e-mail
// entries, cattle batches, technicians or any other table), the lookup
// dialog lists its rows and the chosen row's value comes back.
//
// Statements are written in the server's dialect. The typed text enters them
// as an escaped literal: apostrophes doubled and the LIKE wildcards "%", "_"
// and "[" put in brackets, so that they match themselves.

#include "core/definiciones_busqueda.h"

#include <QString>
#include <QStringList>
#include <QVector>

// ---- statement pieces --------------------------------------------------------

// Every "'" doubled.
QString EscapaComillas(const QString &texto);
// The text as a LIKE pattern that matches it literally, for a bound value:
// NUL characters dropped, "%", "_" and "[" in brackets.
QString PatronLikeLiteral(const QString &texto);
// The same inside a quoted literal: "'" doubled as well.
QString EscapaTextoLike(const QString &texto);
// The session options batch run before the article stock query.
QString OpcionesSesionSQL();

// True for STK_MA_ARTICULOS when the columns name none of DescFamilia,
// DescRubro, DescMarca and DescProveedor.
bool AdmiteConsultaConStock(const QString &Tabla, const QString &Campos);
// "STK_MA_ARTICULOS." and "V_DESKORA." become the alias "A.".
QString AliasTablaArticulos(const QString &texto);
// The select list of the stock query: the article columns under the alias A,
// Deposito, Stock and PuntoPedido from the stock view.
QString ArmaCamposSelectArticulos(const QString &Campos);
// The condition without its deposit term "(DEPOSITO ...)", and that term for
// the stock view's join (" AND (S.IdDeposito ...)", or "").
QString QuitaFiltroDeposito(const QString &Condicion);
QString ExtraeFiltroDeposito(const QString &Condicion);
// The article stock query over V_DESKORA and the stock view Stk_Stock_UDKG.
// `Contiene`: the text anywhere, its blanks as "%"; otherwise at the start.
QString ArmaConsultaArticulos(int Top, const QString &Campos, const QString &Joins, const QString &CampoBusqueda,
                              const QString &Texto, const QString &Condicion, bool Contiene);

// The price column that a price-list condition shows: the list's own price
// from the joined V_MA_Precios.
inline const QString kPrecioDeLista = QStringLiteral("V_MA_Precios.PRECIO1");

// ---- the plan of one search ------------------------------------------------

struct AjustesConsultaLike {
    bool conImagen = false;      // ConsultaArticuloConImagen is "SI"
    int top = 1000;              // TopConsArt
    bool usaLike = false;        // UsaConsultaLIKE is "SI": articles match anywhere
    QString tituloClientes;      // gTituloClientes, gTituloProveedores
    QString tituloProveedores;
    bool exigeClave = false;     // gExigeClaveConsultaLike
    bool mostrarStock = false;   // gMostrarStockenConsultas
};

// The row limit of a TopConsArt text: its number rounded half to even; 1000
// when that is 0, negative or out of range.
int TopDeAjuste(const QString &valor);

// What one search does.
struct PlanConsultaLike {
    // Shown first, with its style and the title "Aviso al Operador".
    QString mensaje;
    int estiloMensaje = 0;
    // Then, when set, the dialog over `sentencia`.
    bool muestraDialogo = false;
    QString sentencia;
    QString campoDevuelto;
    QStringList agregaCampos;       // added to the further-columns collection first
    bool pasaColeccion = false;     // the collection goes to the dialog
    bool opcionesSesion = false;    // the session options batch runs before
    enum class Devolucion { Valor, Ninguna, Destinatario, Tropa };
    Devolucion devolucion = Devolucion::Valor;
};

// The condition after the entity's definition: its Extra field X joins the
// caller's condition C as "X and C" (X alone when C is empty). `hallado`
// tells whether the entity has a record.
QString CondicionConExtra(const QVector<RegistroConsulta> &registros, const QString &entidad, const QString &Condicion,
                          bool *hallado = nullptr);

// The plan for an entity, the typed text, the code switch (articles), the
// condition as the definition left it, the settings and the definitions.
PlanConsultaLike PlanificaConsultaLike(const QString &Entidad, const QString &Texto, bool PorCodigo,
                                       const QString &Condicion, const AjustesConsultaLike &ajustes,
                                       const QVector<RegistroConsulta> &registros);

// ---- the search ------------------------------------------------------------

// Runs one search on the session: reads the settings and the definitions
// (adding the cattle-batch definitions on their first search), shows the
// lookup dialog and sets Valor (and Valor2 to Valor4 for recipients and
// cattle batches) from the chosen row. Errors go to MuestraError under
// "SubConsultaLike". The fourth argument is not used.
void SubConsultaLike(const QString &Entidad, const QString &Texto, QString &Valor, int sinUso = 0, int PorCodigo = 0,
                     const QString &Condicion = {}, QString *Valor2 = nullptr, QString *Valor3 = nullptr,
                     QString *Valor4 = nullptr);
