/*
 * Maps a table name to the columns its lookup needs, then shows the lookup dialog over them.
 * ColumnasDeTabla applies the fixed map, SentenciaDefinirConsulta joins the result into a
 * statement, and DefinirConsulta runs that statement through the shared DLL_Consulta object. The
 * column parameters work in both directions: they carry column names until the dialog closes, and
 * then the key, and in one path also the extra field, carries the chosen row's value.
 */
#include "ui/search/def_qconsulta.h"

#include "core/definiciones_busqueda.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "ui/search/consulta.h"

#include <QFileInfo>
#include <QStringList>

namespace {

bool igualDefQconsulta(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool empieza(const QString &a, const QString &b) { return a.startsWith(b, Qt::CaseInsensitive); }
bool enLista(const QString &t, std::initializer_list<const char *> lista)
{
    for (const char *x : lista)
        if (igualDefQconsulta(t, QLatin1StringView(x))) return true;
    return false;
}
// One final S (or s) dropped.
QString sinS(const QString &t) { return t.endsWith(u's', Qt::CaseInsensitive) ? t.chopped(1) : t; }

} // namespace

// Rules are tried from the most specific to the most general: whole names first, then derived
// keys, then the prefixes TA_, MA_, [MA and MV_. A new whole-name rule must stand above the prefix
// that would also match it; TA_USUARIOS, for example, would otherwise get DESCRIPCION and CODIGO
// from the TA_ rule.
bool ColumnasDeTabla(QString &Tabla, QString &CampoDescripcion, QString &CampoClave, QString &CampoExtra)
{
    // A copy of the name as it came in, so that the comparisons still see it after Tabla has been
    // replaced.
    const QString t = Tabla;
    // Sets the three columns at once and returns true, so that a rule can be written as a single
    // return.
    auto fija = [&](const QString &d, const QString &c, const QString &e) {
        CampoDescripcion = d;
        CampoClave = c;
        CampoExtra = e;
        return true;
    };
    auto ponMapa = [&]() -> bool {
        if (enLista(t, {"vt_proveedores", "vt_clientes"})) return fija("Razon_Social", "Codigo", "");
        if (enLista(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
            Tabla = QStringLiteral("VT_TA_Cpte");
            return fija("Descripcion", "Codigo", "");
        }
        if (igualDefQconsulta(t, "V_TA_PERCEPCION")) return fija("DESCRIPCION", "IDPERCEPCION", "");
        if (igualDefQconsulta(t, "V_TA_RETENCIONES")) return fija("DESCRIPCION", "IDRETENCION", "");
        if (igualDefQconsulta(t, "V_TA_UNIDADNEGOCIO")) return fija("DESCRIPCION", "CODIGO", "");
        if (igualDefQconsulta(t, "V_ta_PoliticaPrecios")) return fija("Descripcion", "codigo", "");
        if (igualDefQconsulta(t, "V_TA_CATEGORIAARTICULO")) return fija("DESCRIPCION", "idcategoria", "");
        if (igualDefQconsulta(t, "P_SINDICATOS")) return fija("Descripcion", "IdSindicato", "");
        if (igualDefQconsulta(t, "P_MA_Clientes")) return fija("RAZON_SOCIAL", "IDCLIENTE", "");
        if (igualDefQconsulta(t, "TA_Cpte")) return fija("DESCRIPCION", "CODIGO", "DESCRIPCION");
        if (igualDefQconsulta(t, "V_TA_VENDEDORES")) return fija("NOMBRE", "idvendedor", "NOMBRE");
        if (igualDefQconsulta(t, "V_MV_COTIZAR")) return fija("COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES");
        // MA_ARTICULOS derives its key: "MA_" is cut, the final S dropped and "ID" put in front,
        // which gives IDARTICULO. V_DESKORA has no such prefix and gets the same key as a
        // constant.
        if (enLista(t, {"V_DESKORA", "MA_ARTICULOS"})) {
            const QString clave = empieza(t, QStringLiteral("MA_")) ? QStringLiteral("ID") + sinS(t.mid(3))
                                                                    : QStringLiteral("IDARTICULO");
            return fija("DESCRIPCION", clave, "DESCRIPCION");
        }
        if (igualDefQconsulta(t, "MA_MODELOS")) return fija("NOMBRE", "NOMBRE", "NOMBRE");
        if (igualDefQconsulta(t, "MA_CHOFERES")) return fija("APELLIDO, NOMBRES", "CODIGO", "NOMBRES");
        if (igualDefQconsulta(t, "MA_DESTINATARIOS")) return fija("NOMBRE", "CODIGO", "NOMBRE");
        if (igualDefQconsulta(t, "MA_VEHICULOS")) return fija("PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO");
        if (igualDefQconsulta(t, "MV_EJERCICIOS")) return fija("DESCRIPCION", "PERIODO", "DESCRIPCION");
        if (igualDefQconsulta(t, "TA_USUARIOS")) return fija("NOMBRE", "NOMBRE", "");

        if (enLista(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                        "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                        "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
            // The key is "ID" plus the name after "V_TA_" without its final S, so V_TA_Bancos
            // gives IDBanco. The three tables below do not follow that pattern and replace the
            // derived key; V_TA_Cajas, for one, keeps its S.
            QString clave = QStringLiteral("ID") + sinS(t.mid(5));
            if (igualDefQconsulta(t, "V_TA_CPRA_VTA")) clave = QStringLiteral("IDCOND_CPRA_VTA");
            else if (igualDefQconsulta(t, "V_TA_TipoArticulo")) clave = QStringLiteral("IDTIPO");
            else if (igualDefQconsulta(t, "V_TA_Cajas")) clave = QStringLiteral("IDCajas");
            return fija(igualDefQconsulta(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"), clave, "");
        }
        if (enLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                        "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                        "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                        "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
            const QString resto = t.mid(5);
            // P_TA_Areas keeps its S (IDAreas), while P_TA_Grupos gives IDGrupo. Cutting five
            // characters also suits P_MA_Empresas, whose prefix has the same length.
            const QString clave = QStringLiteral("ID") + (igualDefQconsulta(t, "P_TA_Areas") ? resto : sinS(resto));
            return fija(igualDefQconsulta(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
                        clave, "");
        }
        if (igualDefQconsulta(t, "P_TA_Funciones")) return fija("DESCRIPCION", QStringLiteral("ID") + t.mid(5), "");
        if (enLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros", "TA_CPRA_VTA"})) {
            // Same derivation after a three-letter prefix: TA_Rubros gives IDRubro.
            QString clave = QStringLiteral("ID") + sinS(t.mid(3));
            if (igualDefQconsulta(t, "TA_CPRA_VTA")) clave = QStringLiteral("IDCOND_CPRA_VTA");
            else if (igualDefQconsulta(t, "TA_TipoArticulo")) clave = QStringLiteral("IDTIPO");
            return fija("DESCRIPCION", clave, "");
        }

        if (empieza(t, QStringLiteral("TA_"))) return fija("DESCRIPCION", "CODIGO", "DESCRIPCION");
        if (empieza(t, QStringLiteral("MA_"))) {
            // The first six letters choose the family, so a name such as MA_PROVEEDORES falls
            // under MA_PRO. Only MA_CLI has the branch code as its extra column, and the remaining
            // MA_ tables use Descripcion.
            const QString seis = t.left(6).toUpper();
            if (enLista(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
                return fija("Razon_Social", "Codigo", "Razon_Social");
            if (seis == u"MA_CLI") return fija("Razon_Social", "Codigo", "Codigo_sucursal");
            return fija("Descripcion", "Codigo", "Descripcion");
        }
        if (empieza(t, QStringLiteral("[MA"))) {
            if (igualDefQconsulta(t.left(6), "[MA_CA")) return fija("nombre", "Codigo", "nombre");
            return false;
        }
        if (empieza(t, QStringLiteral("MV_"))) {
            if (igualDefQconsulta(t.left(6), "MV_PRO")) return fija("ASUNTO", "ID", "ASUNTO");
            return false;
        }
        return false;
    };
    bool hecho = ponMapa();
    // This name also starts with TA_, so the map has already given it DESCRIPCION and CODIGO; this
    // line must come after the map to replace them.
    if (igualDefQconsulta(t, "ta_codigospostales")) hecho = fija("LOCALIDAD", "cp", "LOCALIDAD");
    return hecho;
}

// The pieces are joined as they come, with no quoting or checking, so the caller must pass valid
// names and a complete Where, including its keyword. An empty Where only leaves a trailing blank.
QString SentenciaDefinirConsulta(const QString &Tabla, const QString &CampoDescripcion, const QString &CampoClave,
                                 const QString &Where)
{
    return QStringLiteral("select ") + CampoDescripcion + u',' + CampoClave + QStringLiteral(" from ") + Tabla + u' ' +
           Where;
}

void DefinirConsulta(QString &Tabla, QString &CampoDescripcion, QString &CampoClave, QString &CampoExtra, bool Mostrar,
                     const QString &Where)
{
    // The result is not needed here: when no rule names the table, the columns passed by the
    // caller stay in place and are used below.
    ColumnasDeTabla(Tabla, CampoDescripcion, CampoClave, CampoExtra);

    const QString programa = Contexto().sesion.gNombrePrograma;
    const bool excluido = igualDefQconsulta(programa, "rumbel") || igualDefQconsulta(programa, "zvb") || igualDefQconsulta(programa, "virizor");
    DLL_Consulta &consulta = gConsulta();
    // The user's definitions file, which the start-up prepares.
    const QString archivo =
        consulta.ArchivoConsultas.isEmpty() ? RutaDefinicionesBusqueda() : consulta.ArchivoConsultas;
    // An excluded program behaves as if the definitions file did not exist, and so depends on
    // Mostrar for a dialog.
    const bool conDefiniciones = !excluido && QFileInfo(archivo).isFile();

    if (conDefiniciones) {
        if (igualDefQconsulta(Tabla, "VT_CLIENTES") || igualDefQconsulta(Tabla, "VT_PROVEEDORES")) CampoClave = QStringLiteral("CODIGO");
        const QString sql = SentenciaDefinirConsulta(Tabla, CampoDescripcion, CampoClave, Where);
        // From here CampoClave is still a column name; it tells the dialog which column of the
        // chosen row to return.
        consulta.CampoDevuelto = CampoClave;
        if (!CampoExtra.isEmpty()) consulta.CamposDevueltos << CampoExtra;
        consulta.MuestraConsulta(Tabla, &consulta.CamposDevueltos, {}, {}, Where, sql, 0, {});
        // An empty value counts as a closed dialog. Both fields are then cleared, because they
        // still hold column names that the caller could take for a chosen key.
        if (!consulta.ValorDevuelto.isEmpty()) {
            CampoClave = consulta.ValorDevuelto;
            if (!consulta.ValoresDevueltos.isEmpty()) CampoExtra = consulta.ValoresDevueltos.first();
        } else {
            CampoClave.clear();
            CampoExtra.clear();
        }
        return;
    }
    // With neither file nor Mostrar the caller gets only the column names, and no dialog opens.
    if (!Mostrar) return;
    // A table without a description column lists all its columns, since the statement becomes
    // "select  * ,<key> from ...".
    if (CampoDescripcion.trimmed().isEmpty()) CampoDescripcion = QStringLiteral(" * ");
    consulta.CampoDevuelto = CampoClave;
    consulta.MuestraConsulta(SentenciaDefinirConsulta(Tabla, CampoDescripcion, CampoClave, Where), nullptr, {}, {}, {},
                             {}, 0, {});
    // Empty when nothing was chosen. In this path CampoExtra keeps its column name, as no further
    // columns are asked for.
    CampoClave = consulta.ValorDevuelto;
}
