/*
 * Turns a search request (entity name, typed text, condition) into a SELECT, shows its rows in the
 * lookup dialog and hands the chosen row back to the caller. Planning is kept apart from running:
 * PlanificaConsultaLike works on its arguments and fills a PlanConsultaLike with the statement,
 * the returned column, a possible message and the way to read the result. SubConsultaLike gathers
 * the settings and definitions, asks for the plan, carries it out and splits the answer, in
 * ordered steps that share local variables. The typed text is escaped before it enters a
 * statement; conditions, table names and column lists go in as SQL text, so they must be valid SQL
 * already.
 */
#include "ui/search/consulta_like.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/search/consulta.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Both names are accepted as the articles entity and both become the alias A in
// AliasTablaArticulos, but the statement with the stock join is used for STK_MA_ARTICULOS alone.
const QString kArticulos = QStringLiteral("V_DESKORA");
const QString kStock = QStringLiteral("STK_MA_ARTICULOS");
const QString kTitulo = QStringLiteral("Aviso al Operador");

// Case is ignored but blanks count, so entity names are trimmed before they come here.
bool igualConsultaLike(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool contiene(const QString &a, const QString &b) { return a.contains(b, Qt::CaseInsensitive); }
QString reemplaza(const QString &texto, const QString &busca, const QString &por)
{
    return DLL_Utilidades::ReemplazaTexto(texto, busca, por);
}

// " AND " / " WHERE " before a condition that is not blank.
QString andSi(const QString &cond) { return cond.trimmed().isEmpty() ? QString() : QStringLiteral(" AND "); }
QString whereSi(const QString &cond) { return cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE "); }

QString sinColumnas(const QString &entidad)
{
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + entidad;
}

// The deposit term "(DEPOSITO ... )": start and end (inclusive); end -1 when
// it does not close, start -1 when there is none.
std::pair<qsizetype, qsizetype> terminoDeposito(const QString &cond)
{
    // The term ends at the first closing parenthesis after its start, so it must hold no inner
    // parentheses. "(DEPOSITO = 3) AND X = 1" gives {0, 13}.
    const qsizetype p = cond.indexOf(QStringLiteral("(DEPOSITO"), 0, Qt::CaseInsensitive);
    if (p < 0) return {-1, -1};
    return {p, cond.indexOf(u')', p)};
}

// The column list with the returned column in it: a list that lacks it
// gets it at the end (qualified by `tabla` when given), so the chosen row
// can hand its value back. Every column ("*") has it already.
QString conColumnaDevuelta(const QString &campos, const QString &columna, const QString &tabla = {})
{
    // An empty list is given back empty: appending to it would leave a leading comma, as in
    // ",CODIGO".
    if (columna.trimmed().isEmpty() || campos.trimmed() == u"*" || campos.trimmed().isEmpty()) return campos;
    static const QRegularExpression alias(QStringLiteral(R"(\s+AS\s+)"), QRegularExpression::CaseInsensitiveOption);
    // Commas inside a function call split too, but the piece after the last one still carries the
    // alias: "ISNULL(X,0) AS Stock" yields "0) AS Stock", which is recognised as Stock.
    for (const QString &parte : campos.split(u',')) {
        QString nombre = parte.trimmed();
        const QStringList conAlias = nombre.split(alias);
        // An alias wins over the column name, because the rows carry the alias. Without one the
        // table prefix is cut: "A.CODIGO" gives CODIGO, and a name with no dot stays whole, since
        // lastIndexOf gives -1 and the cut starts at 0.
        nombre = conAlias.size() > 1 ? conAlias.last().trimmed() : nombre.mid(nombre.lastIndexOf(u'.') + 1);
        if (igualConsultaLike(nombre, columna.trimmed())) return campos;
    }
    // The table prefix matters where the statement joins a second table with the same column:
    // IdArticulo exists in V_MA_Precios as well, and unqualified it would be ambiguous. "NOMBRE"
    // becomes "NOMBRE,V_DESKORA.IDARTICULO".
    return campos + u',' + (tabla.isEmpty() ? columna : tabla + u'.' + columna);
}

} // namespace

// ---- statement pieces --------------------------------------------------------

QString EscapaComillas(const QString &texto)
{
    // Works on a copy because replace changes the string in place. A doubled quote stays inside
    // the SQL literal instead of ending it.
    QString r = texto;
    return r.replace(u'\'', QStringLiteral("''"));
}

// Makes the LIKE wildcards match themselves by putting each in a bracket class: "50%_A" becomes
// "50[%][_]A". A single pass builds a new string, so the brackets it adds are not escaped again. A
// closing bracket needs no treatment, as it means nothing without an opening one. Null characters
// are dropped.
QString PatronLikeLiteral(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case 0: break;
        case u'%': r += QStringLiteral("[%]"); break;
        case u'_': r += QStringLiteral("[_]"); break;
        case u'[': r += QStringLiteral("[[]"); break;
        default: r += c;
        }
    }
    return r;
}

// The result is meant to stand between single quotes after LIKE: "5%'A" becomes "5[%]''A". Apply
// it once per text; a second pass would escape the brackets and quotes added by the first.
QString EscapaTextoLike(const QString &texto)
{
    return EscapaComillas(PatronLikeLiteral(texto));
}

// SQL Server requires these settings in the session for a query that uses an indexed view, and the
// NOEXPAND hint in ArmaConsultaArticulos asks for one. SubConsultaLike sends them just before the
// showing when the plan sets opcionesSesion.
QString OpcionesSesionSQL()
{
    return QStringLiteral("SET QUOTED_IDENTIFIER ON; SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; "
                          "SET ARITHABORT ON; SET CONCAT_NULL_YIELDS_NULL ON; SET NUMERIC_ROUNDABORT OFF; ");
}

// Decides whether ArmaConsultaArticulos may build the statement. The columns are tested as
// substrings, so a qualified or aliased DescMarca rules the list out too, and the planner falls
// back to its plain SELECT.
bool AdmiteConsultaConStock(const QString &Tabla, const QString &Campos)
{
    if (!igualConsultaLike(Tabla.trimmed(), kStock)) return false;
    for (const char *c : {"DescFamilia", "DescRubro", "DescMarca", "DescProveedor"})
        if (contiene(Campos, QLatin1StringView(c))) return false;
    return true;
}

// Once a table has an alias, SQL Server no longer accepts its own name as a prefix in that
// statement, so every piece placed there passes through here. The dot is part of the searched
// text, which leaves a bare table name alone: "V_DESKORA.PRECIO" becomes "A.PRECIO".
QString AliasTablaArticulos(const QString &texto)
{
    return reemplaza(reemplaza(texto, kStock + u'.', QStringLiteral("A.")), kArticulos + u'.', QStringLiteral("A."));
}

// Rewrites a column list for the statement with aliases A (articles) and S (stock). "DESCRIPCION,
// STOCK" gives "A.DESCRIPCION" followed by the ISNULL expression named Stock.
QString ArmaCamposSelectArticulos(const QString &Campos)
{
    QStringList lista;
    for (const QString &parte : Campos.split(u',')) {
        QString c = AliasTablaArticulos(parte.trimmed());
        // Blank pieces are dropped so that a doubled or trailing comma does not reach the SELECT.
        if (c.isEmpty()) continue;
        // These comparisons match bare names; a column that came with a prefix keeps it and passes
        // unchanged. Deposit and stock are read from S, and as S is a LEFT JOIN, an article
        // without a stock row shows 0 rather than null.
        if (igualConsultaLike(c, QStringLiteral("DEPOSITO")))
            c = QStringLiteral("S.IdDeposito AS Deposito");
        else if (igualConsultaLike(c, QStringLiteral("STOCK")))
            c = QStringLiteral("ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock");
        else if (igualConsultaLike(c, QStringLiteral("PUNTOPEDIDO")))
            c = QStringLiteral("A.PuntoPedido AS PuntoPedido");
        else if (!c.contains(u'(') && !c.contains(u'.'))
            c = QStringLiteral("A.") + c;
        lista << c;
    }
    return lista.join(u',');
}

// Gives the condition for the WHERE, without the deposit term that ExtraeFiltroDeposito moves to
// the join. "SUSPENDIDO = 0 AND (DEPOSITO = 3)" first leaves "SUSPENDIDO = 0 AND", then the
// dangling AND is cut, leaving "SUSPENDIDO = 0".
QString QuitaFiltroDeposito(const QString &Condicion)
{
    QString r = Condicion;
    const auto [p, q] = terminoDeposito(Condicion);
    if (p >= 0) {
        // A term that does not close stays in the condition; ExtraeFiltroDeposito returns nothing
        // for it, so it is not used twice.
        if (q >= 0) r = (Condicion.left(p) + Condicion.mid(q + 1)).trimmed();
        if (r.startsWith(QStringLiteral("AND "), Qt::CaseInsensitive)) r = r.mid(4).trimmed();
        if (r.endsWith(QStringLiteral(" AND"), Qt::CaseInsensitive)) r = r.chopped(4).trimmed();
    }
    return AliasTablaArticulos(r);
}

// The term goes into the ON clause and not the WHERE, so articles with no stock in that deposit
// stay in the list with stock 0. "(DEPOSITO = 3)" gives " AND (S.IdDeposito = 3)".
QString ExtraeFiltroDeposito(const QString &Condicion)
{
    const auto [p, q] = terminoDeposito(Condicion);
    if (p < 0 || q < 0) return {};
    // The word boundaries keep a longer name such as IdDeposito from being rewritten in its
    // middle.
    static const QRegularExpression palabra(QStringLiteral(R"(\bDeposito\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString termino = Condicion.mid(p, q - p + 1);
    termino.replace(palabra, QStringLiteral("S.IdDeposito"));
    return QStringLiteral(" AND ") + termino;
}

QString ArmaConsultaArticulos(int Top, const QString &Campos, const QString &Joins, const QString &CampoBusqueda,
                              const QString &Texto, const QString &Condicion, bool Contiene)
{
    // Every piece is brought to the aliases A and S before the text is joined, and the condition
    // is split in two: dep for the ON clause, resto for the WHERE.
    const QString lista = ArmaCamposSelectArticulos(Campos);
    const QString j = AliasTablaArticulos(Joins);
    const QString resto = QuitaFiltroDeposito(Condicion);
    const QString dep = ExtraeFiltroDeposito(Condicion);
    const QString tt = EscapaTextoLike(Texto.trimmed());
    QString c = AliasTablaArticulos(CampoBusqueda);
    // The search column needs a prefix because A and S share the article key, and a bare name
    // could be ambiguous.
    if (!c.contains(u'.')) c = QStringLiteral("A.") + c;
    // Blanks turn into wildcards after the escaping, so these stay active while a typed % does
    // not. "tor gal" searches LIKE '%tor%gal%' with Contiene, and LIKE 'tor gal%' without it,
    // which matches the start of the column.
    const QString coincide = Contiene ? c + QStringLiteral(" LIKE '%") + QString(tt).replace(u' ', u'%') + QStringLiteral("%'")
                                      : c + QStringLiteral(" LIKE '") + tt + QStringLiteral("%'");
    QString sql = QStringLiteral("SELECT TOP ") + QString::number(Top) + u' ' + lista +
                  QStringLiteral(" FROM V_DESKORA A WITH(NOLOCK) ") + j +
                  QStringLiteral(" LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo") + dep +
                  QStringLiteral(" WHERE ") + coincide;
    if (!resto.trimmed().isEmpty()) sql += QStringLiteral(" AND ") + resto;
    return sql;
}

// Rounds the setting to a whole row limit: 249.6 gives 250, while 0.4 rounds to 0 and falls back
// to 1000.
int TopDeAjuste(const QString &valor)
{
    const double n = std::nearbyint(ValorNumerico(valor.trimmed()));
    // Written as a negated comparison so that NaN also gets the default. The upper bound is
    // checked before the cast, because converting a double outside the int range is undefined.
    if (!(n > 0) || n > double(std::numeric_limits<int>::max())) return 1000;
    return int(n);
}

// ---- the plan --------------------------------------------------------------

QString CondicionConExtra(const QVector<RegistroConsulta> &registros, const QString &entidad, const QString &Condicion,
                          bool *hallado)
{
    // The extra condition of the entity's record goes before the caller's: "TIPO = 1" and "ZONA =
    // 2" give "TIPO = 1 and ZONA = 2". No parentheses are added, so a side that contains OR must
    // bring its own. hallado separates a missing record from a record with no extra condition,
    // which the returned text alone cannot show.
    const int i = BuscaRegistroConsulta(registros, entidad);
    if (hallado) *hallado = i >= 0;
    if (i < 0) return Condicion;
    const QString x = ExtraDeRegistro(registros[i]);
    if (Condicion.isEmpty()) return x;
    if (!x.isEmpty()) return x + QStringLiteral(" and ") + Condicion;
    return Condicion;
}

// Compares the entity with the known names in turn, and the first match returns its plan; the last
// block takes any other table. A typical branch sets the returned column, loads the column list
// and search column, makes sure the returned column is in the list, and then builds one statement
// with text and one without. Nothing is run or shown here.
PlanConsultaLike PlanificaConsultaLike(const QString &Entidad, const QString &TextoDado, bool PorCodigo,
                                       const QString &Condicion, const AjustesConsultaLike &ajustes,
                                       const QVector<RegistroConsulta> &registros)
{
    using D = PlanConsultaLike::Devolucion;
    PlanConsultaLike plan;
    // This limit goes into the statements of every entity except delivery recipients.
    const QString top = QString::number(ajustes.top);
    const QString nombre = Entidad;
    QString texto = TextoDado;
    // Text equal to one of the two configured titles counts as no text, so the search lists rows
    // instead of looking for the title.
    if (igualConsultaLike(texto, ajustes.tituloClientes) || igualConsultaLike(texto, ajustes.tituloProveedores)) texto.clear();
    const bool conTexto = !texto.isEmpty();
    const QString tt = EscapaTextoLike(texto.trimmed());
    QString cond = Condicion;
    QString campos, busqueda;
    // Fills campos and busqueda through the captured references. Branches that force their own
    // search column or add columns do so after this call, so that their values stand.
    auto definicion = [&](const QString &tabla) {
        ArmaCamposConStock(registros, tabla, campos, busqueda, ajustes.mostrarStock);
    };
    // Changes the shared plan and also returns a copy of it. The customers branch uses just the
    // first effect and then goes on to dialogo.
    auto mensajeFin = [&](const QString &m) {
        plan.mensaje = m;
        plan.estiloMensaje = EstiloCaja::Critico + EstiloCaja::Aceptar;
        plan.muestraDialogo = false;
        return plan;
    };
    // Leaves plan.mensaje as it is, so a plan may carry both a message and a statement.
    auto dialogo = [&](const QString &sql) {
        plan.sentencia = sql;
        plan.muestraDialogo = true;
        return plan;
    };
    // The trimmed name serves the comparisons; several statements put the entity into FROM as it
    // was given.
    const QString e = Entidad.trimmed();

    // Customers.
    if (igualConsultaLike(e, QStringLiteral("VT_CLIENTES")) || igualConsultaLike(e, QStringLiteral("VT_CLIENTESvs"))) {
        // Customers get this filter in addition to the caller's condition: "ZONA = 2" becomes
        // "ZONA = 2 and Dada_De_Baja = 0".
        cond = cond.trimmed().isEmpty() ? QStringLiteral("Dada_De_Baja = 0") : cond + QStringLiteral(" and Dada_De_Baja = 0");
        plan.campoDevuelto = QStringLiteral("CODIGO");
        // VT_CLIENTESvs shares the definition of VT_CLIENTES, while FROM keeps the name given, so
        // the defined columns must exist in both.
        definicion(QStringLiteral("VT_CLIENTES"));
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        // With no columns chosen, the operator gets the message and then still sees the list,
        // without text or condition. Ninguna makes SubConsultaLike leave the caller's value
        // untouched.
        if (campos == u"*") {
            mensajeFin(sinColumnas(QStringLiteral("Clientes")));
            plan.devolucion = D::Ninguna;
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM VT_CLIENTES  with(nolock) "));
        }
        // The parentheses hold the two LIKE tests together. AND binds tighter than OR, so without
        // them the condition would apply to the document number alone.
        if (conTexto)
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + nombre +
                           QStringLiteral(" with(nolock)  WHERE (") + busqueda + QStringLiteral(" LIKE '%") + tt +
                           QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + tt + QStringLiteral("%') ") + andSi(cond) + cond);
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + nombre +
                       QStringLiteral(" with(nolock)  ") + whereSi(cond) + cond);
    }

    // Suppliers.
    if (igualConsultaLike(e, QStringLiteral("VT_PROVEEDORES"))) {
        // Unlike customers, a caller's condition here replaces the default filter instead of being
        // joined to it.
        if (cond.trimmed().isEmpty()) cond = QStringLiteral("Dada_De_Baja = 0");
        plan.campoDevuelto = QStringLiteral("CODIGO");
        definicion(QStringLiteral("VT_PROVEEDORES"));
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        if (campos == u"*") return mensajeFin(sinColumnas(QStringLiteral("Proveedores")));
        if (conTexto)
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos +
                           QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE ") + busqueda + QStringLiteral(" LIKE '%") +
                           tt + QStringLiteral("%'") + andSi(cond) + cond);
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) ") +
                       whereSi(cond) + cond);
    }

    // Articles.
    if (igualConsultaLike(e, kArticulos) || igualConsultaLike(e, kStock)) {
        const QString t = nombre;
        // Text made of blanks counts as missing too. The plan ends with the message and carries no
        // statement.
        if (ajustes.exigeClave && texto.trimmed().isEmpty()) {
            plan.mensaje = QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al consultar se debe "
                                          "ingresar al menos parte de la clave...");
            plan.estiloMensaje = EstiloCaja::Pregunta + EstiloCaja::Aceptar;
            return plan;
        }
        plan.campoDevuelto = QStringLiteral("IDARTICULO");
        plan.pasaColeccion = true;
        // A condition that mentions idlista needs V_MA_Precios in the statement; otherwise the
        // join is left out.
        const bool conLista = contiene(cond, QStringLiteral("idlista"));
        const QString precio = conLista ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + t +
                                              QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                                        : QString();
        // Follows the style of the list: where the columns carry the STK_MA_ARTICULOS prefix, the
        // image column gets it too. The leading comma relies on columns being there already, so
        // this runs after definicion.
        auto imagen = [&] {
            if (ajustes.conImagen)
                campos += contiene(campos, kStock) ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                                                   : QStringLiteral(",RutaImagen ");
        };
        // Swaps the article's own price for the price-list expression, under either table name.
        // That expression is used only when precio has added the join.
        auto precioDeLista = [&] {
            if (!conLista) return;
            campos = reemplaza(campos, kStock + QStringLiteral(".PRECIO"), kPrecioDeLista).trimmed();
            campos = reemplaza(campos, kArticulos + QStringLiteral(".PRECIO"), kPrecioDeLista).trimmed();
        };
        if (conTexto && PorCodigo) {
            // The search by code puts this condition in place of the caller's. conLista and precio
            // were worked out earlier, from the caller's one.
            cond = QStringLiteral("SUSPENDIDO = 0");
            definicion(t);
            imagen();
            campos = conColumnaDevuelta(campos, plan.campoDevuelto, t);
            // Set after definicion, so the code is searched in IdArticulo whatever the definition
            // names.
            busqueda = QStringLiteral("IdArticulo");
            // For the code "12", usaLike finds it anywhere ('%12%'); otherwise the code must begin
            // with it ('12%').
            if (ajustes.usaLike)
                return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + t +
                               QStringLiteral(" with(nolock)  ") + precio + QStringLiteral(" WHERE ") + busqueda +
                               QStringLiteral(" LIKE '%") + tt + QStringLiteral("%' ") + andSi(cond) + cond);
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + t +
                           QStringLiteral("  with(nolock) ") + precio + QStringLiteral(" WHERE ") + busqueda +
                           QStringLiteral(" LIKE '") + tt + QStringLiteral("%' ") + andSi(cond) + cond);
        }
        definicion(t);
        imagen();
        precioDeLista();
        // Comes after the image and price changes, so the check and the stock test below both see
        // the final list.
        campos = conColumnaDevuelta(campos, plan.campoDevuelto, t);
        if (conTexto) {
            if (AdmiteConsultaConStock(t, campos)) {
                plan.opcionesSesion = true;
                // Passes the raw text and not tt, because ArmaConsultaArticulos escapes it itself
                // and a second escaping would change what is searched.
                return dialogo(ArmaConsultaArticulos(ajustes.top, campos, precio, busqueda, texto, cond, ajustes.usaLike));
            }
            // Here blanks become wildcards, so the words may stand apart in the column; the search
            // by code keeps them as typed.
            if (ajustes.usaLike)
                return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + t +
                               QStringLiteral(" with(nolock)  ") + precio + QStringLiteral(" WHERE ") + busqueda +
                               QStringLiteral(" LIKE '%") + QString(tt).replace(u' ', u'%') + QStringLiteral("%' ") +
                               andSi(cond) + cond);
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + t +
                           QStringLiteral("  with(nolock) ") + precio + QStringLiteral(" WHERE ") + busqueda +
                           QStringLiteral(" LIKE '") + tt + QStringLiteral("%' ") + andSi(cond) + cond);
        }
        QString sql = QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + t +
                      QStringLiteral("  with(nolock) ") + precio;
        if (!cond.trimmed().isEmpty()) sql += QStringLiteral(" where ") + cond;
        return dialogo(sql);
    }

    // Contacts.
    if (igualConsultaLike(e, QStringLiteral("MA_CONTACTOS"))) {
        plan.campoDevuelto = QStringLiteral("idContacto");
        definicion(QStringLiteral("MA_CONTACTOS"));
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        if (campos == u"*") return mensajeFin(sinColumnas(QStringLiteral("Contactos")));
        if (conTexto)
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM MA_CONTACTOS  with(nolock) WHERE ") +
                           busqueda + QStringLiteral(" LIKE '%") + tt + QStringLiteral("%'") + andSi(cond) + cond);
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM MA_CONTACTOS  with(nolock) ") +
                       whereSi(cond) + cond);
    }

    // Accounts, streets and localities share their statements.
    auto comoCuentas = [&] {
        // Captures by reference and reads campos, busqueda and cond as they are at the call, so
        // each branch must finish setting them before calling it.
        if (conTexto)
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + nombre +
                           QStringLiteral("  with(nolock)   WHERE ") + busqueda + QStringLiteral(" LIKE '%") + tt +
                           QStringLiteral("%'") + andSi(cond) + cond);
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + nombre +
                       QStringLiteral("  with(nolock) ") + whereSi(cond) + cond);
    };
    if (igualConsultaLike(e, QStringLiteral("MA_CUENTAS"))) {
        plan.campoDevuelto = QStringLiteral("CODIGO");
        definicion(nombre);
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        if (campos == u"*") return mensajeFin(sinColumnas(QStringLiteral("Cuentas")));
        return comoCuentas();
    }
    if (igualConsultaLike(e, QStringLiteral("VT_MAPINFO_CALLES"))) {
        plan.campoDevuelto = QStringLiteral("STREET");
        definicion(nombre);
        // These defaults keep the statement valid when the definition gives no search column or
        // list. A "*" is replaced as well, so streets and localities do not end in the message
        // about missing columns.
        if (busqueda.isEmpty()) busqueda = QStringLiteral(" STREET ");
        if (campos.isEmpty() || campos == u"*") campos = QStringLiteral(" STREET ");
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        return comoCuentas();
    }
    if (igualConsultaLike(e, QStringLiteral("MAPINFO_LOCALIDADES"))) {
        plan.campoDevuelto = QStringLiteral("LOCALIDAD");
        definicion(nombre);
        if (busqueda.isEmpty()) busqueda = QStringLiteral(" LOCALIDAD ");
        // LOCALIDAD is already in this list, so conColumnaDevuelta adds nothing to it.
        if (campos.isEmpty() || campos == u"*") campos = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        return comoCuentas();
    }

    // Delivery recipients: the key is customer (4), code (16) and branch (6).
    if (igualConsultaLike(e, QStringLiteral("MA_DESTINATARIOS"))) {
        plan.campoDevuelto = QStringLiteral("ID");
        plan.pasaColeccion = true;
        plan.devolucion = D::Destinatario;
        // Each part is padded with blanks and cut to its width, which gives a key of 26
        // characters. CONCAT treats null as empty text, so a null part still fills its places.
        // SubConsultaLike cuts the key at positions 0, 4 and 20; the widths must change in both
        // places together. The columns are fixed, so no definition is read.
        const QString cabeza = QStringLiteral(
            "SELECT  Nombre, Domicilio, CONCAT(LEFT(CONCAT(Cliente, SPACE(4)), 4), LEFT(CONCAT(Codigo, SPACE(16)), 16), "
            "LEFT(CONCAT(Sucursal, SPACE(6)), 6)) AS Id From ma_destinatarios ");
        if (conTexto)
            return dialogo(cabeza + QStringLiteral("WHERE Nombre LIKE '%") + tt + QStringLiteral("%'  ") + andSi(cond) + cond);
        return dialogo(cabeza + whereSi(cond) + cond);
    }

    // E-mail entries.
    if (igualConsultaLike(e, QStringLiteral("V_MA_EMAIL"))) {
        plan.campoDevuelto = QStringLiteral("EVENTO");
        definicion(QStringLiteral("V_MA_EMAIL"));
        // An entry without chosen columns lists Evento instead of ending in a message.
        if (campos == u"*") campos = QStringLiteral("Evento");
        if (busqueda.isEmpty()) busqueda = QStringLiteral("Evento");
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        if (conTexto)
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM V_MA_EMAIL  with(nolock) WHERE ") +
                           busqueda + QStringLiteral(" LIKE '%") + tt + QStringLiteral("%'") + andSi(cond) + cond);
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM V_MA_EMAIL  with(nolock) ") +
                       whereSi(cond) + cond);
    }

    // Cattle batches.
    if (igualConsultaLike(e, QStringLiteral("V_MV_TROPA"))) {
        plan.campoDevuelto = QStringLiteral("DTE");
        // The order counts: SubConsultaLike reads the second returned value as the id. Both
        // statements below add id to the columns, so the rows have it even when the definition
        // does not name it.
        plan.agregaCampos = {QStringLiteral("DTE"), QStringLiteral("id")};
        plan.pasaColeccion = true;
        plan.devolucion = D::Tropa;
        definicion(QStringLiteral("V_MV_TROPA"));
        busqueda = QStringLiteral("DTe");
        campos = conColumnaDevuelta(campos, plan.campoDevuelto);
        if (campos == u"*") return mensajeFin(sinColumnas(QStringLiteral("Tropas")));
        if (conTexto)
            return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(", id FROM ") + nombre +
                           QStringLiteral("  with(nolock) WHERE ") + busqueda + QStringLiteral(" LIKE '%") + tt +
                           QStringLiteral("%'") + andSi(cond) + cond);
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(",id FROM ") + nombre +
                       QStringLiteral("  with(nolock) ") + whereSi(cond) + cond);
    }

    // Technicians and any other table.
    const bool tecnicos = igualConsultaLike(e, QStringLiteral("V_TA_TECNICOS"));
    // For other tables no returned column is named; conColumnaDevuelta then leaves the list alone
    // and the lookup hands back the first column.
    if (tecnicos) plan.campoDevuelto = QStringLiteral("IDTECNICO");
    definicion(nombre);
    campos = conColumnaDevuelta(campos, plan.campoDevuelto);
    if (campos == u"*") return mensajeFin(sinColumnas(tecnicos ? QStringLiteral("Tecnicos") : e));
    if (conTexto)
        return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + nombre +
                       QStringLiteral(" with(nolock)    WHERE ") + busqueda + QStringLiteral(" LIKE '%") + tt +
                       QStringLiteral("%'") + andSi(cond) + cond);
    return dialogo(QStringLiteral("SELECT top ") + top + u' ' + campos + QStringLiteral(" FROM ") + nombre +
                   QStringLiteral(" with(nolock)  ") + whereSi(cond) + cond);
}

// ---- the search ------------------------------------------------------------

void SubConsultaLike(const QString &Entidad, const QString &Texto, QString &Valor, int, int PorCodigo,
                     const QString &Condicion, QString *Valor2, QString *Valor3, QString *Valor4)
{
    // These locals carry the work from one step to the next: settings, records and condition feed
    // the plan, and the plan drives the showing and the reading of the result.
    AjustesConsultaLike ajustes;
    QVector<RegistroConsulta> registros;
    QString cond;
    PlanConsultaLike plan;
    DLL_Consulta &consulta = gConsulta();
    using D = PlanConsultaLike::Devolucion;

    EjecutaPasos(QStringLiteral("SubConsultaLike"), {
        [&] {
            ajustes.conImagen = LecturaCfg::SwitchSi(Cfg(QStringLiteral("ConsultaArticuloConImagen")));
            ajustes.top = TopDeAjuste(Cfg(QStringLiteral("TopConsArt")));
            ajustes.usaLike = LecturaCfg::SwitchSi(Cfg(QStringLiteral("UsaConsultaLIKE")));
            const ValoresMasUsados &m = MasUsadas();
            ajustes.tituloClientes = m.gTituloClientes;
            ajustes.tituloProveedores = m.gTituloProveedores;
            ajustes.exigeClave = m.gExigeClaveConsultaLike;
            ajustes.mostrarStock = m.gMostrarStockenConsultas;
        },
        [&] {
            // The entity's extra condition; a cattle-batch view gets its
            // definition on its first search.
            const QString entidad = igualConsultaLike(Entidad.trimmed(), kStock) ? kArticulos : Entidad;
            // Set before the early return, so that without a definitions file the search still
            // runs with the caller's condition and no records.
            cond = Condicion;
            const QString archivo = consulta.ArchivoConsultas;
            if (archivo.isEmpty() || !QFileInfo::exists(archivo)) return;
            // The definitions this search reads name only tables and columns
            // the database has; one that does not is left out, and said so.
            QStringList tablas{Entidad.trimmed(), entidad.trimmed()};
            // The planner reads the VT_CLIENTES definition for this entity, so that table's
            // records must be loaded too.
            if (igualConsultaLike(Entidad.trimmed(), QStringLiteral("VT_CLIENTESvs"))) tablas << QStringLiteral("VT_CLIENTES");
            // Lives outside lee so that a second reading does not repeat a message the operator
            // has already seen.
            QStringList avisados;
            auto lee = [&] {
                QStringList omitidos;
                // Checks against the same database the lookup will run on: the component's own if
                // set, otherwise the session's.
                registros = RegistrosVerificados(consulta.base ? *consulta.base : Contexto().gBase(),
                                                 LeeRegistrosConsulta(archivo), tablas, &omitidos);
                for (const QString &m : omitidos) {
                    if (avisados.contains(m)) continue;
                    avisados << m;
                    Cajas().Muestra(m, EstiloCaja::Exclamacion, kTitulo);
                }
            };
            lee();
            bool hallado = false;
            cond = CondicionConExtra(registros, entidad, Condicion, &hallado);
            // When AgregaConsultaTropa reports true, the file is read again and the condition
            // worked out anew, since registros still holds the earlier reading.
            if (!hallado && AgregaConsultaTropa(QFileInfo(archivo).absolutePath(), entidad)) {
                lee();
                cond = CondicionConExtra(registros, entidad, Condicion);
            }
        },
        [&] {
            plan = PlanificaConsultaLike(Entidad, Texto, PorCodigo != 0, cond, ajustes, registros);
            // The message comes before the dialog, as a plan may have both.
            if (!plan.mensaje.isEmpty()) Cajas().Muestra(plan.mensaje, plan.estiloMensaje, kTitulo);
            // A plan without a dialog has no statement, and the steps below depend on one.
            if (!plan.muestraDialogo) SaleDeRutina();
        },
        [&] {
            // Its outcome is not checked: the embedded engine has nothing to set.
            if (plan.opcionesSesion) Contexto().gBase().EjecutaSQL(OpcionesSesionSQL());
        },
        [&] {
            consulta.CampoDevuelto = plan.campoDevuelto;
            // Appended to the names already in the collection. The batch result reads index 1,
            // which is the id when the collection was empty before this line.
            consulta.CamposDevueltos << plan.agregaCampos;
            consulta.MuestraConsulta(plan.sentencia, plan.pasaColeccion ? &consulta.CamposDevueltos : nullptr, {}, {},
                                     {}, {}, 0, {});
        },
        [&] {
            // Closing the list leaves an empty value, which is written to Valor in every case
            // except Ninguna.
            const QString k = consulta.ValorDevuelto.trimmed();
            switch (plan.devolucion) {
            case D::Ninguna:
                break;
            case D::Valor:
                Valor = k;
                break;
            case D::Tropa:
                Valor = k;
                // value(1) gives an empty string when the list is shorter, so a closed dialog
                // clears Valor2 instead of reading out of range.
                if (Valor2) *Valor2 = consulta.ValoresDevueltos.value(1);
                break;
            case D::Destinatario:
                Valor = k;
                // With no choice, Valor is emptied and the other outputs keep what the caller had
                // in them.
                if (!k.isEmpty()) {
                    // Split before trimming: a customer code right-aligned in
                    // its 4 characters keeps the parts in their places.
                    const QString clave = consulta.ValorDevuelto;
                    // For customer "12", code "ABC" and branch "3", the key is "12" plus 2 blanks,
                    // "ABC" plus 13, and "3" plus 5. The cuts give Valor4 "12", Valor "ABC" and
                    // Valor2 "3".
                    if (Valor4) *Valor4 = clave.mid(0, 4).trimmed();
                    Valor = clave.mid(4, 16).trimmed();
                    if (Valor2) *Valor2 = clave.mid(20, 6).trimmed();
                    if (Valor3) Valor3->clear();
                }
                break;
            }
        },
    });
}
