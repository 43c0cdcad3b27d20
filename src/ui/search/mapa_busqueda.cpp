/*
 * Turns a field's tag into a search: picks a row source and its columns, builds the SELECT over
 * them and formats the list rows. AplicaMapaBusqueda fills a PreparacionBusqueda from constant
 * tables: the tags named one by one, the prefix rules when no name matched, then the adjustments,
 * which look at the source left by the earlier rules and not at the tag. ArmaSentenciaBusqueda
 * reads that structure, so it runs after the map. Each "?" in a piece of SQL has its value in a
 * companion list, and both must keep the same order. The settings procedure at the end shares no
 * state with the search.
 */
#include "ui/search/mapa_busqueda.h"

#include "platform/basedatos.h"
#include "platform/dialecto_sql.h"
#include "platform/utilidades.h"
#include "ui/search/consulta_like.h"
#include "ui/search/existe_articulo.h"

#include <initializer_list>

namespace {

bool igualMapaBusqueda(const QString &a, QLatin1StringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// ---- the tags named one by one ------------------------------------------------

// How a rule names the code column: a fixed name, or "ID" followed by the
// tag after its first `salto` characters, less a final S unless `conS`.
struct ColumnaCodigo {
    // Wins over `salto` when set, since aplicaEtiqueta tests it first.
    const char *fija = nullptr;
    int salto = 0;
    bool conS = false;
};
constexpr ColumnaCodigo fija(const char *n) { return {n, 0, false}; }
constexpr ColumnaCodigo derivada(int salto, bool conS = false) { return {nullptr, salto, conS}; }

// What a matching tag does besides naming its source and columns: Telefonos replaces the source
// with a derived row set, Articulos obeys the switch that disables the article search, and
// Calendario only raises a flag.
enum class Especial { Ninguna, Telefonos, Articulos, Calendario };

struct ReglaEtiqueta {
    const char *etiqueta;
    const char *fuente;        // nullptr: the tag itself
    const char *descripcion;   // nullptr: unchanged
    ColumnaCodigo codigo;      // no name and no derivation: unchanged
    Especial especial = Especial::Ninguna;
};

constexpr ColumnaCodigo sinCambio{nullptr, 0, false};

// Searched from the top, the first equal tag winning, and always before the prefix rules. That
// order matters: "TA_Rubros" also begins with "TA_", and the prefix rule would give it the code
// column CODIGO instead of IDRubro. A new tag that needs its own columns therefore belongs here
// even when a prefix already covers it.
const ReglaEtiqueta kEtiquetas[] = {
    {"vt_clientes", nullptr, "Razon_Social", fija("Codigo")},
    {"vt_proveedores", nullptr, "Razon_Social", fija("Codigo")},
    {"VT_CLIENTES_TEL", nullptr, "TELEFONO", fija("CODIGO"), Especial::Telefonos},
    // One row per voucher type: the table holds one per numbering block.
    {"V_TA_Cpte", "VT_TA_CPTE", "Descripcion", fija("Codigo")},
    {"TA_COMPROBANTES", nullptr, "Descripcion", fija("Codigo")},
    {"V_TA_PERCEPCION", nullptr, "DESCRIPCION", fija("IDPERCEPCION")},
    {"V_TA_RETENCIONES", nullptr, "DESCRIPCION", fija("IDRETENCION")},
    {"V_TA_UNIDADNEGOCIO", nullptr, "DESCRIPCION", fija("CODIGO")},
    {"V_ta_PoliticaPrecios", nullptr, "Descripcion", fija("codigo")},
    {"V_TA_CATEGORIAARTICULO", nullptr, "DESCRIPCION", fija("idcategoria")},
    // The view group: the code column after "V_TA_".
    {"V_TA_ORIGEN", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_DESTINO", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_CATEGORIA", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_CPRA_VTA", nullptr, "DESCRIPCION", fija("IDCOND_CPRA_VTA")},
    {"V_TA_MotivoStock", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_Rubros", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_TipoArticulo", nullptr, "DESCRIPCION", fija("IDTIPO")},
    {"V_TA_Unidad", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_Tareas", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_Tecnicos", nullptr, "NOMBRE", derivada(5)},
    {"V_TA_Deposito", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_MotivoCpra", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_MotivoVta", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_Bancos", nullptr, "DESCRIPCION", derivada(5)},
    {"V_TA_Cajas", nullptr, "DESCRIPCION", fija("IDCajas")},
    // The staff group: the code column from the tag's sixth character on.
    {"P_TA_EstadoCivil", nullptr, "Descripcion", derivada(5)},
    {"P_TA_Parentesco", nullptr, "Descripcion", derivada(5)},
    {"P_TA_ESTADOPOSTULANTE", nullptr, "Descripcion", derivada(5)},
    {"P_TA_TITULOs", nullptr, "Descripcion", derivada(5)},
    {"P_TA_IDIOMAS", nullptr, "Descripcion", derivada(5)},
    {"P_TA_Areas", nullptr, "Descripcion", derivada(5, true)},
    {"P_TA_EstadoBusqueda", nullptr, "Descripcion", derivada(5)},
    {"P_TA_Grupos", nullptr, "Descripcion", derivada(5)},
    {"P_TA_MotivoEgreso", nullptr, "Descripcion", derivada(5)},
    {"P_TA_ObraSocial", nullptr, "Descripcion", derivada(5)},
    {"P_TA_ZONARESIDENCIA", nullptr, "Descripcion", derivada(5)},
    {"P_MA_Empresas", nullptr, "NombreEmpresa", derivada(5)},
    {"P_TA_FormasDePago", nullptr, "Descripcion", derivada(5)},
    {"P_TA_CentroMedico", nullptr, "Descripcion", derivada(5)},
    {"P_TA_Categorizacion", nullptr, "Descripcion", derivada(5)},
    {"P_TA_CONOCIMIENTOS", nullptr, "Descripcion", derivada(5)},
    {"P_TA_NIVELESTUDIO", nullptr, "Descripcion", derivada(5)},
    {"P_SINDICATOS", nullptr, "Descripcion", fija("IdSindicato")},
    {"P_TA_Funciones", nullptr, "DESCRIPCION", derivada(5, true)},
    // The table group: the code column after "TA_".
    {"TA_Rubros", nullptr, "DESCRIPCION", derivada(3)},
    {"TA_TipoArticulo", nullptr, "DESCRIPCION", fija("IDTIPO")},
    {"TA_MotivoStock", nullptr, "DESCRIPCION", derivada(3)},
    {"TA_Deposito", nullptr, "DESCRIPCION", derivada(3)},
    {"TA_Categoria", nullptr, "DESCRIPCION", derivada(3)},
    {"TA_CPRA_VTA", nullptr, "DESCRIPCION", fija("IDCOND_CPRA_VTA")},
    {"P_MA_Clientes", nullptr, "RAZON_SOCIAL", fija("IDCLIENTE")},
    {"TA_Cpte", nullptr, "DESCRIPCION", fija("CODIGO")},
    {"V_MA_MANTENIMIENTOS", nullptr, "DESCRIPCION", fija("CODIGO")},
    {"V_TA_VENDEDORES", nullptr, "NOMBRE", fija("idvendedor")},
    {"V_DESKORA", nullptr, "DESCRIPCION", fija("IDARTICULO"), Especial::Articulos},
    // The article field's tag: the article search.
    {"v_ma_articulos", "V_DESKORA", "DESCRIPCION", fija("IDARTICULO"), Especial::Articulos},
    {"V_MV_COTIZAR", nullptr, "COT_OBSERVACIONES", fija("IDARTICULO")},
    {"MA_ARTICULOS", nullptr, "DESCRIPCION", derivada(3)},
    {"MA_MODELOS", nullptr, "NOMBRE", fija("NOMBRE")},
    {"MA_CHOFERES", nullptr, "APELLIDO", fija("CODIGO")},
    {"MA_DESTINATARIOS", nullptr, "NOMBRE", fija("CODIGO")},
    // Vehicles are listed by model; the code is the plate.
    {"MA_VEHICULOS", nullptr, "MODELO", fija("PATENTE")},
    {"MV_EJERCICIOS", nullptr, "DESCRIPCION", fija("PERIODO")},
    {"TA_USUARIOS", nullptr, "NOMBRE", fija("NOMBRE")},
    {"SERIE", "VT_MP_PAGOS", "Descripcion", fija("CodigoOpcional")},
    {"MPAGO", "VT_MP_PAGOS", "Descripcion", fija("CodigoOpcional")},
    {"TC", "TA_COMPROBANTES", "DESCRIPCION", fija("CODIGO")},
    {"V_TA_MOTIVOS", nullptr, "DESCRIPCION", fija("CODIGO")},
    {"FECHA", nullptr, nullptr, sinCambio, Especial::Calendario},
};

// ---- the prefix rules -----------------------------------------------------------

// A tag that begins with `prefijo` (or has it at `posicion2`, 1-based, when
// not 0) searches itself, less `quita` at its start; its description column
// is the first of `porSeis` whose six-character start matches, else
// `descripcion`; `descripcion` null answers no.
struct ColumnaPorSeis {
    const char *seis;
    const char *descripcion;
    const char *codigo;
};
struct ReglaPrefijo {
    const char *prefijo;
    // Counted from 1, so 5 tests the characters from index 4 on: "FIS_TA_X" holds "TA_" there.
    int posicion2;
    const char *quita;
    const char *descripcion;
    const char *codigo;
    // An initializer_list does not own its elements. They live as long as the rule because
    // kPrefijos is an aggregate at namespace scope; a rule filled through a constructor would
    // leave this list dangling.
    std::initializer_list<ColumnaPorSeis> porSeis;
};

// The first rule that matches ends the search, even when it answers no. A null description as the
// default makes a family closed: "MV_PRO..." gets ASUNTO and ID, while any other "MV_" tag that
// kEtiquetas does not name is refused.
const ReglaPrefijo kPrefijos[] = {
    {"TA_", 5, "FIS_", "DESCRIPCION", "CODIGO", {}},
    {"MA_", 0, nullptr, "Descripcion", "Codigo",
     {{"MA_PRO", "Razon_Social", "Codigo"}, {"MA_VEN", "Razon_Social", "Codigo"}, {"MA_TRA", "Razon_Social", "Codigo"},
      {"MA_CON", "Razon_Social", "Codigo"}, {"MA_AGE", "Razon_Social", "Codigo"}, {"MA_CLI", "Razon_Social", "Codigo"}}},
    // Only these named sources of the "[MA" and "MV_" families are known.
    {"[MA", 0, nullptr, nullptr, nullptr, {{"[MA_CA", "nombre", "Codigo"}}},
    {"MV_", 0, nullptr, nullptr, nullptr, {{"MV_PRO", "ASUNTO", "ID"}}},
};

// ---- the adjustments by the resulting source ------------------------------------

enum class Resultado { SinCambio, Si };

// A change keyed by the source the rules produced. `filtro` is pasted after the closed LIKE block,
// so it must be empty or begin with "and". Resultado::Si makes the search available even if no
// rule knew the tag; SinCambio keeps the answer the rules gave.
struct Ajuste {
    const char *tabla;
    const char *nuevaTabla;    // nullptr: unchanged
    const char *filtro;
    Resultado resultado;
    const char *descripcion;   // nullptr: unchanged
    const char *codigo;
    bool restriccionVendedor = false;
};

// Only the first equal source applies, and a renamed source is not looked up again:
// MA_CUENTAS_CAJAYBANCO becomes MA_CUENTAS but does not also receive the condition of the
// MA_CUENTAS row. V_TA_FAMILIAS matches no tag or prefix rule, so its row here is what supplies
// its columns and makes it available.
const Ajuste kAjustes[] = {
    {"MA_CUENTAS_CAJAYBANCO", "MA_CUENTAS",
     "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1", Resultado::Si, nullptr, nullptr},
    {"MA_CUENTAS", nullptr, " and Dada_De_Baja = 0 ", Resultado::Si, nullptr, nullptr},
    {"MA_CUENTAS/SOLOIMPUTABLES", "MA_CUENTAS",
     " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR MEDIODEPAGO = 'RI' OR "
     "MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND Dada_De_Baja = 0 ",
     Resultado::Si, nullptr, nullptr},
    {"VT_PROVEEDORES", nullptr, "and Dada_De_Baja = 0", Resultado::SinCambio, nullptr, nullptr, true},
    {"VT_CLIENTES", nullptr, "and Dada_De_Baja = 0", Resultado::SinCambio, nullptr, nullptr, true},
    {"V_DESKORA", nullptr, "and SUSPENDIDO = 0", Resultado::Si, nullptr, nullptr},
    // The code-search view of the articles: its own columns.
    {"VT_MA_ARTICULOS", nullptr, "and SUSPENDIDO = 0", Resultado::Si, "DESCRIPCION", "IDARTICULO"},
    {"MA_CONTACTOS", nullptr, "", Resultado::Si, "Nombre_y_Apellido", "IdContacto"},
    {"V_TA_FAMILIAS", nullptr, "", Resultado::Si, "DESCRIPCION", "IDFAMILIA"},
};

// The customer and voucher phone numbers: no letters, at least six digits.
QString fuenteTelefonos()
{
    // The digits are counted as the length of the text less its length once the ten digits are
    // removed. "4567-8901" has length 9 and leaves "-", so 9 - 1 = 8 digits and the row passes;
    // "12-34" gives 5 - 1 = 4 and is dropped.
    const QString c = QStringLiteral(
        "TELEFONO IS NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' AND "
        "(LEN(TELEFONO) - LEN(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("
        "TELEFONO,'0',''),'1',''),'2',''),'3',''),'4',''),'5',''),'6',''),'7',''),'8',''),'9',''))) >= 6");
    // Shows the phone followed by " - " and the name, or the phone alone when the name is blank or
    // null: NULLIF turns a blank name into NULL so that one test covers both cases. Both "%1"
    // marks receive the same expression.
    const auto conNombre = [](const char *columna) {
        const QString n = QStringLiteral("NULLIF(LTRIM(RTRIM(%1)), '')").arg(QLatin1StringView(columna));
        return QStringLiteral("CONCAT(TELEFONO, CASE WHEN %1 IS NULL THEN '' ELSE CONCAT(' - ', %1) END)").arg(n);
    };
    // Both halves must yield the columns CODIGO and TELEFONO, which the VT_CLIENTES_TEL rule
    // names. The single "?" is the account, and aplicaEtiqueta supplies exactly one value for it;
    // another "?" here needs another entry in valoresTabla.
    return QStringLiteral("(SELECT CODIGO, ") + conNombre("RAZON_SOCIAL") +
           QStringLiteral(" AS TELEFONO FROM VT_CLIENTES WHERE ") + c +
           QStringLiteral(" UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO, ") + conNombre("NOMBRE") +
           QStringLiteral(" AS TELEFONO FROM V_MV_CPTE WHERE CUENTA = ? AND ") + c + QStringLiteral(") AS X");
}

// Works on the tag as the caller wrote it, so the letter case of the column follows the caller's.
// "V_TA_Rubros" with salto 5 gives "IDRubros" and then "IDRubro"; "P_TA_Areas" has conS and stays
// "IDAreas"; "V_TA_ORIGEN" has no final S to lose and gives "IDORIGEN".
QString codigoDerivado(const QString &tag, const ColumnaCodigo &c)
{
    QString resto = QStringLiteral("ID") + tag.mid(c.salto);
    if (!c.conS && resto.endsWith(u's', Qt::CaseInsensitive)) resto.chop(1);
    return resto;
}

// The rule of the tags named one by one; false when none names it.
bool aplicaEtiqueta(const QString &tag, PreparacionBusqueda &p, const EntornoMapaBusqueda &e,
                    ResultadoMapaBusqueda &r)
{
    for (const ReglaEtiqueta &regla : kEtiquetas) {
        if (!igualMapaBusqueda(tag, QLatin1StringView(regla.etiqueta))) continue;
        if (regla.fuente) p.Tabla = QString::fromLatin1(regla.fuente);
        if (regla.descripcion) p.CampoDesc = QString::fromLatin1(regla.descripcion);
        if (regla.codigo.fija) p.CampoCodigo = QString::fromLatin1(regla.codigo.fija);
        else if (regla.codigo.salto > 0) p.CampoCodigo = codigoDerivado(tag, regla.codigo);
        switch (regla.especial) {
        case Especial::Telefonos:
            p.Tabla = fuenteTelefonos();
            // Marks the source as derived for ArmaSentenciaBusqueda as well as binding the
            // account.
            p.valoresTabla = {e.Cuenta.trimmed()};
            break;
        case Especial::Articulos:
            // Source and columns are already set at this point. terminoAntes makes the caller skip
            // the adjustments, which matters because the V_DESKORA row there would turn disponible
            // back to true.
            if (e.DeshabilitarBCArticulos) {
                r.disponible = false;
                r.terminoAntes = true;
            }
            break;
        case Especial::Calendario: r.calendario = true; break;
        case Especial::Ninguna: break;
        }
        return true;
    }
    return false;
}

// Returns whether a prefix rule took charge of the tag, not whether the tag can be searched: a
// refused tag also returns true, with r.disponible set to false. The prefixes are tested on the
// tag, while the cuts are made on p.Tabla.
bool aplicaPrefijo(const QString &tag, PreparacionBusqueda &p, ResultadoMapaBusqueda &r)
{
    for (const ReglaPrefijo &regla : kPrefijos) {
        const QLatin1StringView prefijo(regla.prefijo);
        const bool alInicio = tag.startsWith(prefijo, Qt::CaseInsensitive);
        const bool enPosicion = regla.posicion2 > 0 &&
                                tag.mid(regla.posicion2 - 1, prefijo.size()).compare(prefijo, Qt::CaseInsensitive) == 0;
        if (!alInicio && !enPosicion) continue;
        // "FIS_TA_X" matches through position 5 and its source becomes "TA_X"; a tag that already
        // begins with "TA_" has nothing to cut.
        if (regla.quita && p.Tabla.startsWith(QLatin1StringView(regla.quita), Qt::CaseInsensitive))
            p.Tabla = p.Tabla.mid(int(qstrlen(regla.quita)));
        if (igualMapaBusqueda(p.Tabla, QLatin1StringView("TA_COMPROBANTES_1"))) p.Tabla = QStringLiteral("TA_COMPROBANTES");
        const QString seis = tag.left(6);
        const char *descripcion = regla.descripcion;
        const char *codigo = regla.codigo;
        // MA_CONTACTOS starts with "MA_CON" and gets Razon_Social and Codigo here, which its row
        // in kAjustes later replaces with Nombre_y_Apellido and IdContacto.
        for (const ColumnaPorSeis &s : regla.porSeis)
            if (igualMapaBusqueda(seis, QLatin1StringView(s.seis))) {
                descripcion = s.descripcion;
                codigo = s.codigo;
                break;
            }
        if (!descripcion) {
            r.disponible = false;
            return true;
        }
        p.CampoDesc = QString::fromLatin1(descripcion);
        p.CampoCodigo = QString::fromLatin1(codigo);
        return true;
    }
    return false;
}

void aplicaAjuste(PreparacionBusqueda &p, const EntornoMapaBusqueda &e, ResultadoMapaBusqueda &r)
{
    // Cleared before the lookup, so a source without an adjustment ends with no extra condition,
    // even when `p` was used before for another tag.
    p.FiltroExtra.clear();
    p.valoresFiltro.clear();
    for (const Ajuste &a : kAjustes) {
        if (!igualMapaBusqueda(p.Tabla, QLatin1StringView(a.tabla))) continue;
        if (a.nuevaTabla) p.Tabla = QString::fromLatin1(a.nuevaTabla);
        p.FiltroExtra = QString::fromLatin1(a.filtro);
        if (a.descripcion) p.CampoDesc = QString::fromLatin1(a.descripcion);
        if (a.codigo) p.CampoCodigo = QString::fromLatin1(a.codigo);
        if (a.resultado == Resultado::Si) r.disponible = true;
        const QString usuario = e.Usuario.trimmed();
        // The callback is tested because calling an empty std::function throws. The condition and
        // its value are added together, and only for a seller that is not empty, so the count of
        // "?" and of values stays equal.
        if (a.restriccionVendedor && !usuario.isEmpty() && e.vendedorDeUsuario) {
            const QString vendedor = e.vendedorDeUsuario(usuario);
            if (!vendedor.isEmpty()) {
                p.FiltroExtra += QStringLiteral(" and IDVENDEDOR = ?");
                p.valoresFiltro << vendedor;
            }
        }
        return;
    }
}

bool nombreSimple(const QString &n) { return !n.trimmed().isEmpty() && DialectoSql::esIdentificadorValido(n.trimmed()); }

} // namespace

// The tag counts as available until a rule refuses it or none recognises it, and an adjustment may
// still make it available after that. Columns are written only where a rule names them, so what
// the caller left in `p` can survive, as with "FECHA".
ResultadoMapaBusqueda AplicaMapaBusqueda(const QString &tag, PreparacionBusqueda &p, const EntornoMapaBusqueda &e)
{
    ResultadoMapaBusqueda r;
    r.disponible = true;
    p.Tabla = tag.trimmed();
    p.valoresTabla.clear();
    if (!aplicaEtiqueta(tag, p, e, r) && !aplicaPrefijo(tag, p, r)) r.disponible = false;
    // On this exit FiltroExtra and valoresFiltro keep whatever `p` held on entry, because only
    // aplicaAjuste clears them.
    if (r.terminoAntes) return r;
    aplicaAjuste(p, e, r);
    return r;
}

QStringList EtiquetasDelMapa()
{
    QStringList r;
    for (const ReglaEtiqueta &regla : kEtiquetas) r << QString::fromLatin1(regla.etiqueta);
    return r;
}

// The escaping comes first; done afterwards, it would also escape the "%" that stand for the
// blanks. "juan perez" becomes "%juan%perez%", which finds both words in that order with anything
// between them.
QString PatronBusqueda(const QString &buscar)
{
    QString p = PatronLikeLiteral(buscar);
    p.replace(u' ', u'%');
    return u'%' + p + u'%';
}

// Values are bound by position, so each list below follows the order of the "?" in its text.
// FiltroExtra comes after the parenthesised LIKE pair; without those parentheses its "and" would
// bind to the second LIKE alone.
SentenciaBusqueda ArmaSentenciaBusqueda(const PreparacionBusqueda &p, const QString &buscar, const QString &idLista)
{
    SentenciaBusqueda s;
    if (buscar.isEmpty() || p.Tabla.isEmpty() || igualMapaBusqueda(p.Tabla, QLatin1StringView("FECHA"))) return s;
    const QString patron = PatronBusqueda(buscar);
    const QString &x = p.FiltroExtra;
    if (!idLista.trimmed().isEmpty()) {
        s.sql = QStringLiteral("select top 100 DESCRIPCION, v_ma_articulos.IDarticulo from v_ma_articulos inner join "
                               "v_ma_precios on v_ma_articulos.idarticulo = v_ma_precios.idarticulo and idlista = ?   "
                               "where (v_ma_articulos.idarticulo like ? or Descripcion like ?)  ") +
                x + QStringLiteral(" order by DESCRIPCION ");
        // The list code is padded to four characters, a numeric "1" becoming three blanks and "1".
        // The order is list, two patterns, then the values of the extra condition.
        s.valores = QVariantList{FmtLeerCodigo(idLista, 4), patron, patron} + p.valoresFiltro;
        return s;
    }
    // Description and code are the same column here, so it is selected once, and the grouping
    // shows each name a single time.
    if (igualMapaBusqueda(p.Tabla, QLatin1StringView("MA_MODELOS"))) {
        s.sql = QStringLiteral("select top 100 NOMBRE from MA_MODELOS where NOMBRE like ?  GROUP BY NOMBRE ");
        s.valores = {patron};
        return s;
    }
    // The derived row sets are the map's own; any other source is a name.
    const bool derivada = !p.valoresTabla.isEmpty() || p.Tabla.startsWith(u'(');
    // Names cannot be bound as parameters and go into the text as they are, so each must pass as
    // an identifier first. The derived set is exempt because it is a whole SELECT, but its column
    // names are still checked.
    if ((!derivada && !nombreSimple(p.Tabla)) || !nombreSimple(p.CampoDesc) || !nombreSimple(p.CampoCodigo)) return s;
    const QString &d = p.CampoDesc;
    const QString &c = p.CampoCodigo;
    s.sql = QStringLiteral("select top 100 ") + d + u',' + c + QStringLiteral(" from ") + p.Tabla +
            QStringLiteral(" where (") + d + QStringLiteral(" like ? or ") + c + QStringLiteral(" like ? )  ") + x +
            QStringLiteral(" order by ") + d;
    // valoresTabla goes first because the source stands before the WHERE. For vt_clientes, "ana"
    // and a restricted user, the values are "%ana%", "%ana%" and the seller.
    s.valores = p.valoresTabla + QVariantList{patron, patron} + p.valoresFiltro;
    return s;
}

QString FilaBusqueda(const QString &descripcion, const QString &codigo)
{
    return descripcion + QString(50, u' ') + codigo;
}

// Undoes FilaBusqueda without knowing the code's length. "Tornillo", 50 blanks and "A10" make 61
// characters; the first 11 are the name and three blanks, which the trim removes. This holds for
// codes of up to 50 characters; a row of 50 or fewer gives "".
QString DescripcionDeFila(const QString &fila)
{
    return fila.left(qMax<qsizetype>(0, fila.size() - 50)).trimmed();
}

// With largo 4, "12" becomes two blanks and "12", and "12345" becomes "1234". With no length
// given, the width is that of the code before trimming, so blanks around a number still count.
QString FmtLeerCodigo(const QString &codigo, int largo)
{
    const int ancho = largo > 0 ? largo : int(codigo.size());
    if (!EsNumerico(codigo)) return codigo.trimmed();
    const QString t = codigo.trimmed();
    if (t.size() >= ancho) return t.left(ancho);
    return QString(ancho - t.size(), u' ') + t;
}

QString NombreTablaPlano(const QString &tabla)
{
    QString t = tabla;
    // The longer prefixes go first: "V_TA_Rubros" gives "Rubros", whereas removing "ta_" first
    // would leave "V_Rubros".
    for (const char *quita : {"v_ta_", "v_ma_", "ta_", "ma_"}) t.remove(QLatin1StringView(quita), Qt::CaseInsensitive);
    return t;
}

namespace {

// The columns are set before the query, so a key without a setting still gives a result with its
// two columns and no rows. A missing argument is read as an empty key. Only a failed query returns
// false, with the text in `error` when the caller passed one.
bool spGetCfg(DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &resultado, QString *error)
{
    resultado.columnas = {QStringLiteral("Valor"), QStringLiteral("ValorAux")};
    const QString campo = args.value(0).toString().trimmed();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT TOP 1 VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = ? "
                                           "ORDER BY CASE WHEN GRUPO = 'DATOS' THEN 0 ELSE 1 END, ID"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {campo})) {
        if (error) *error = base.Errors().descripciones();
        return false;
    }
    if (!rs.Eof()) resultado.filas.append({rs.valor(0), rs.valor(1)});
    return true;
}

} // namespace

void RegistraProcedimientosBusqueda()
{
    RegistroProcedimientos::registra(QStringLiteral("sp1_getCfg"), spGetCfg);
}
