/*
 * Reads and writes the suite's settings, which are table rows found by key and sometimes by group.
 * Cfg asks the values fixed for this run first, then the session's cache in the programs that use
 * one, then the table; Cfg2 and CfgAux never use the cache, and CfgQx and GrabaCfgQx work on the
 * statistics database. The cache lives in the session state and is filled by single reads or by
 * one preload of the whole table. GrabaDfg drops the entry it has written, so that the next Cfg
 * reads the table again.
 */
#include "core/configuracion.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/dialecto_sql.h"

#include <QStringList>

namespace {

const QString kTablaEstadisticas = QStringLiteral("TA_CONFIGURACION");
// The most bytes a VALOR or VALORAUX may have for the preload to cache its row; a longer one is
// read when Cfg first asks for it.
constexpr int kTopeBytes = 8000;

// The group kGrupoDatos stands for "any group": the statements built here leave out the group
// condition for it.
bool esGrupoDatos(const QString &grupo) { return grupo.compare(kGrupoDatos, Qt::CaseInsensitive) == 0; }

bool esClaveFecha(const QString &clave)
{
    return clave.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0
           || clave.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0;
}

// A table name cannot be a bound parameter and is joined into the SQL text, so anything but a
// valid identifier raises an error before a statement is built.
QString tablaValida(const QString &tabla)
{
    if (!DialectoSql::esIdentificadorValido(tabla))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("Nombre de tabla de configuracion invalido: %1").arg(tabla));
    return tabla;
}

QString texto(const Recordset &rs, int i) { return DLL_Utilidades::ValorNoNulo(rs.valor(i)).toString(); }

struct Consulta {
    QString sql;
    QVariantList parametros;
};

// "SELECT <columnas> FROM <tabla> with(nolock)  WHERE CLAVE = ?" and, when
// given, the group or value condition. The date keys are asked in capitals.
Consulta lectura(const QString &columnas, const QString &tabla, const QString &clave, const QString *grupo,
                 const QString *valor)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tablaValida(tabla)
            + QStringLiteral(" with(nolock)  WHERE CLAVE = ?");
    c.parametros << clave.trimmed();
    if (grupo && !esGrupoDatos(*grupo)) {
        c.sql += QStringLiteral(" AND GRUPO = ?");
        c.parametros << *grupo;
    }
    // An empty value means no condition, not a search for rows whose VALOR is empty.
    if (valor && !valor->isEmpty()) {
        c.sql += QStringLiteral(" AND VALOR = ?");
        c.parametros << *valor;
    }
    if (esClaveFecha(clave.trimmed())) {
        c.sql = c.sql.toUpper();
        // The bound values are put in capitals along with the statement, so a group or value
        // condition is affected too, not just the key.
        for (QVariant &p : c.parametros) p = p.toString().toUpper();
    }
    return c;
}

void abre(DLL_BaseDatos &base, const Consulta &c, Recordset &rs, int cursor, int bloqueo)
{
    // AbreRecordset reports a failure by its result; raising it here lets the step runner of the
    // calling routine deal with it.
    if (!base.AbreRecordset(c.sql, rs, cursor, bloqueo, c.parametros)) LanzaErrorBase(base);
}

// The shared body of Cfg, Cfg2 and CfgQx: value and auxiliary value of the
// first row, " " when none, the THEME rule, and optionally the cache.
QString leeValor(const QString &rutina, DLL_BaseDatos &base, const QString &tabla, const QString &Clave,
                 QString *ValorAux, const QString *grupo, AlReintentar alReintentar, bool cache)
{
    Recordset rs;
    QString resultado, aux;
    const bool completo = EjecutaPasos(rutina, {
        [&] { abre(base, lectura(QStringLiteral("VALOR, valoraux"), tabla, Clave, grupo, nullptr), rs,
                   Cursor::SoloAdelante, Bloqueo::SoloLectura); },
        [&] {
            if (rs.vacio()) {
                // A missing row gives one blank and not an empty text. With the cache on, this
                // answer is stored too, so asking again for a key that does not exist costs no
                // second query.
                resultado = QStringLiteral(" ");
                aux.clear();
            } else {
                resultado = texto(rs, 0);
                aux = texto(rs, 1);
            }
            if (ValorAux) *ValorAux = aux;
        },
        [&] { rs.Close(); },
        [&] {
            // A missing, empty or blank THEME is answered as "1". This has to come before the
            // caching step, or later reads from the cache would give the blank value.
            if (Clave.trimmed().compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0
                && resultado.trimmed().isEmpty())
                resultado = QStringLiteral("1");
        },
        [&] {
            // Without a group the entry would go under kGrupoDatos.
            if (cache) GuardaCacheCfg(Clave, resultado, aux, grupo ? *grupo : kGrupoDatos);
        },
    }, alReintentar);
    // Closes the recordset also when the steps ended before reaching the closing one.
    rs.Close();
    // An incomplete run gives an empty text even if a value had already been read.
    return completo ? resultado : QString();
}

// The shared body of GrabaDfg and GrabaCfgQx. The row is looked up with
// the key as it is stored (trimmed), so a key typed with blanks around it
// updates its row instead of colliding with it.
bool grabaFila(DLL_BaseDatos &base, const QString &tabla, const QString &Clave, const QVariant &Valor,
               const QString &ValorAux, bool PoliticaNegocio, const QString &Grupo, bool porGrupo, bool Recortar,
               bool recortarAux, bool Borrar)
{
    Recordset rs;
    // escrita is the whole result: it turns true only after Delete or Update has succeeded.
    bool borrada = false, escrita = false;
    EjecutaIgnorandoErrores({
        [&] {
            Consulta c;
            c.sql = QStringLiteral("SELECT * FROM ") + tablaValida(tabla) + QStringLiteral(" with(nolock)  WHERE CLAVE = ?");
            c.parametros << Clave.trimmed();
            if (porGrupo && !esGrupoDatos(Grupo)) {
                c.sql += QStringLiteral(" AND GRUPO = ?");
                c.parametros << Grupo;
            }
            // The row is changed through this recordset, so it needs an updatable cursor and lock,
            // unlike the forward-only, read-only one of the reads.
            abre(base, c, rs, Cursor::Dinamico, Bloqueo::Optimista);
        },
        [&] {
            if (rs.vacio()) {
                rs.AddNew();
            } else if (Borrar) {
                if (!rs.Delete()) LanzaErrorBase(base);
                borrada = escrita = true;
            }
        },
        [&] {
            // After a deletion there is no current row to fill in, so this step and the next do
            // nothing.
            if (borrada) return;
            // Currency is the suite's own type and is turned into text by its own method; other
            // types use QVariant's conversion.
            QString valor = Valor.typeId() == qMetaTypeId<Currency>() ? Valor.value<Currency>().aTexto(4)
                                                                      : Valor.toString();
            if (Recortar) valor = valor.trimmed();
            rs.Fields(QStringLiteral("Grupo")) = Grupo;
            // The key is stored trimmed and in capitals: " theme " becomes "THEME".
            rs.Fields(QStringLiteral("Clave")) = Clave.trimmed().toUpper();
            rs.Fields(QStringLiteral("valor")) = valor;
            rs.Fields(QStringLiteral("PoliticaNegocio")) = PoliticaNegocio;
            // An empty auxiliary value leaves the column as it was, so an update cannot clear it
            // by passing an empty text.
            if (!ValorAux.isEmpty())
                rs.Fields(QStringLiteral("ValorAux")) = recortarAux ? ValorAux.trimmed() : ValorAux;
        },
        [&] {
            if (borrada) return;
            if (!rs.Update()) LanzaErrorBase(base);
            escrita = true;
        },
    });
    rs.Close();
    return escrita;
}

EstadoSesion &sesion() { return Contexto().sesion; }

// A value fixed for this run, if the key has one (whatever its group).
const QString *datoFijado(const QString &Clave)
{
    // Keys are looked up trimmed and in capitals, so gDatosFijados must be filled with keys in
    // that form. The pointer returned refers into that table and holds only until it changes; the
    // callers copy the text at once.
    const QHash<QString, QString> &fijados = sesion().gDatosFijados;
    if (fijados.isEmpty()) return nullptr;
    const auto it = fijados.constFind(Clave.trimmed().toUpper());
    return it == fijados.constEnd() ? nullptr : &*it;
}

} // namespace

// ---- reading --------------------------------------------------------------

QString Cfg(const QString &Clave, QString *ValorAux, const QString &Grupo)
{
    ContextoAplicacion &ctx = Contexto();
    // Comes before the connection check, so a fixed value is answered even without a database. It
    // has no auxiliary value and does not enter the cache.
    if (const QString *fijado = datoFijado(Clave)) {
        if (ValorAux) ValorAux->clear();
        return *fijado;
    }
    DLL_BaseDatos &base = ctx.gBase();
    // Without a connection the answer is an empty text, and the cache is not asked either.
    if (!base.Conectado()) return {};
    const QString tabla = ctx.sesion.tablaConfiguracion();
    const bool cache = UsaCacheCfg();
    if (cache) {
        QString valor, aux;
        if (LeeCacheCfg(Clave, valor, aux, Grupo)) {
            if (ValorAux) *ValorAux = aux;
            return valor;
        }
    }
    return leeValor(QStringLiteral("Cfg"), base, tabla, Clave, ValorAux, &Grupo, AlReintentar::Sale, cache);
}

QString Cfg(const QString &Clave, const QString &Grupo) { return Cfg(Clave, nullptr, Grupo); }

QString Cfg2(const QString &Clave, QString *ValorAux)
{
    ContextoAplicacion &ctx = Contexto();
    if (const QString *fijado = datoFijado(Clave)) {
        if (ValorAux) ValorAux->clear();
        return *fijado;
    }
    // No group is given, so the first row with the key counts, whatever its group.
    return leeValor(QStringLiteral("Cfg2"), ctx.gBase(), ctx.sesion.tablaConfiguracion(), Clave, ValorAux, nullptr,
                    AlReintentar::Sale, false);
}

QString CfgQx(const QString &Clave, QString *ValorAux)
{
    // Values fixed for this run do not apply here, and this is the one reader that asks for Repite
    // instead of Sale.
    return leeValor(QStringLiteral("CfgQx"), Contexto().gBaseEstadisticas(), kTablaEstadisticas, Clave, ValorAux,
                    nullptr, AlReintentar::Repite, false);
}

QString CfgAux(const QString &Clave, const QString &Valor)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    const QString tabla = ctx.sesion.tablaConfiguracion();
    Recordset rs;
    QString resultado;
    // Returns the auxiliary value of the row, a blank when there is none. Valor narrows the search
    // where one key has several rows; fixed values and the cache are not consulted.
    const bool completo = EjecutaPasos(QStringLiteral("CfgAux"), {
        [&] { abre(base, lectura(QStringLiteral("VALOR, valoraux"), tabla, Clave, nullptr, &Valor), rs,
                   Cursor::SoloAdelante, Bloqueo::SoloLectura); },
        [&] { resultado = rs.vacio() ? QStringLiteral(" ") : texto(rs, 1); },
    }, AlReintentar::Sale);
    rs.Close();
    return completo ? resultado : QString();
}

// ---- writing --------------------------------------------------------------

bool GrabaDfg(const QString &Clave, const QVariant &Valor, const QString &ValorAux, bool PoliticaNegocio,
              const QString &Grupo, bool Recortar, bool Borrar)
{
    ContextoAplicacion &ctx = Contexto();
    const bool escrita = grabaFila(ctx.gBase(), ctx.sesion.tablaConfiguracion(), Clave, Valor, ValorAux,
                                   PoliticaNegocio, Grupo, true, Recortar, Recortar, Borrar);
    // Done whether or not the write succeeded: at worst the next Cfg has to read the table once
    // more.
    InvalidaCacheCfg(Clave, Grupo);
    return escrita;
}

bool GrabaCfgQx(const QString &Clave, const QVariant &Valor, const QString &ValorAux, bool PoliticaNegocio,
                const QString &Grupo, bool Recortar)
{
    // The row is found by key alone; Grupo is stored in it but not searched by. CfgQx keeps
    // nothing in the cache, so there is no entry to drop.
    return grabaFila(Contexto().gBaseEstadisticas(), kTablaEstadisticas, Clave, Valor, ValorAux, PoliticaNegocio,
                     Grupo, false, Recortar, true, false);
}

// ---- cache ----------------------------------------------------------------

bool UsaCacheCfg()
{
    static const QStringList programas = {
        QStringLiteral("V_BRUNDEL"),     QStringLiteral("FS_V_BRUNDEL"),   QStringLiteral("FS_V_BRUNDELH"),
        QStringLiteral("V_BRUNDELPDV"),  QStringLiteral("V_BRUNDELPDVG"),  QStringLiteral("V_BRUNDELPDVGEP"),
        QStringLiteral("V_QUINTAROSA")};
    // Only these programs cache settings; in the others Cfg queries the table at each call.
    return programas.contains(sesion().gNombrePrograma.trimmed(), Qt::CaseInsensitive);
}

QString ClaveCacheCfg(const QString &Clave, const QString &Grupo)
{
    // The table is part of the key, so a session that changes its settings table does not get
    // values of the former one. Table TA_X, group "g1" and key " theme " give "TA_X|G1|THEME".
    return sesion().tablaConfiguracion().trimmed().toUpper() + u'|' + Grupo.trimmed().toUpper() + u'|'
           + Clave.trimmed().toUpper();
}

void CreaCacheCfg()
{
    EstadoSesion &s = sesion();
    // An existing cache is kept with its entries; only a missing one is created.
    if (!s.gCacheCfg) s.gCacheCfg.emplace();
}

bool LeeCacheCfg(const QString &Clave, QString &Valor, QString &ValorAux, const QString &Grupo)
{
    const EstadoSesion &s = sesion();
    if (!s.gCacheCfg) return false;
    const auto it = s.gCacheCfg->constFind(ClaveCacheCfg(Clave, Grupo));
    // On a miss Valor and ValorAux stay untouched.
    if (it == s.gCacheCfg->constEnd()) return false;
    Valor = it->first;
    ValorAux = it->second;
    return true;
}

void GuardaCacheCfg(const QString &Clave, const QString &Valor, const QString &ValorAux, const QString &Grupo)
{
    CreaCacheCfg();
    sesion().gCacheCfg->insert(ClaveCacheCfg(Clave, Grupo), {Valor, ValorAux});
}

void InvalidaCacheCfg(const QString &Clave, const QString &Grupo)
{
    EstadoSesion &s = sesion();
    if (!s.gCacheCfg) return;
    // A blank key empties the whole cache and clears the loaded mark, so the next preload reads
    // the table again.
    if (Clave.trimmed().isEmpty()) {
        s.gCacheCfg->clear();
        s.gCacheCfgCargada = false;
        return;
    }
    // The loaded mark stays set: the preload will not bring this entry back, but the next Cfg
    // reads it from the table and stores it.
    s.gCacheCfg->remove(ClaveCacheCfg(Clave, Grupo));
}

QString SentenciaPrecargaCfg(const QString &tabla)
{
    const QString tope = QString::number(kTopeBytes);
    // An oversized text is replaced by NULL on the server and does not travel; Excedido tells it
    // from a real NULL. 8000 bytes still pass, 8001 do not. CfgCachePrecargarConfiguracion reads
    // CLAVE, VALOR and VALORAUX by position (0, 2 and 3), so the column order must stay.
    return QStringLiteral("SELECT CLAVE, GRUPO,") + QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ") + tope
           + QStringLiteral(" THEN NULL ELSE VALOR END AS VALOR,") + QStringLiteral(" CASE WHEN DATALENGTH(VALORAUX) > ")
           + tope + QStringLiteral(" THEN NULL ELSE VALORAUX END AS VALORAUX,")
           + QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ") + tope + QStringLiteral(" OR DATALENGTH(VALORAUX) > ")
           + tope + QStringLiteral(" THEN 1 ELSE 0 END AS Excedido,")
           + QStringLiteral(" DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux")
           + QStringLiteral(" FROM ") + tabla + QStringLiteral(" with(nolock)");
}

void CfgCachePrecargarConfiguracion(bool Forzar)
{
    ContextoAplicacion &ctx = Contexto();
    if (!UsaCacheCfg() || !ctx.gBase().Conectado()) return;
    EstadoSesion &s = ctx.sesion;
    const QString tabla = s.tablaConfiguracion();
    CreaCacheCfg();
    if (s.gCacheCfgCargada && !Forzar) return;
    // Removes entries left by single reads or by a load that broke off, so that rows deleted since
    // do not survive.
    s.gCacheCfg->clear();
    Recordset rs;
    try {
        DLL_BaseDatos &base = ctx.gBase();
        if (!base.AbreRecordset(SentenciaPrecargaCfg(tablaValida(tabla)), rs)) LanzaErrorBase(base);
        while (!rs.Eof()) {
            QString grupo = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("GRUPO"))).toString().trimmed();
            // Rows without a group are filed under kGrupoDatos, where a Cfg call for that group
            // finds them.
            if (grupo.isEmpty()) grupo = kGrupoDatos;
            // An oversized row must not be stored: its NULL would later be served as the setting's
            // value.
            if (rs.valor(QStringLiteral("Excedido")).toInt() != 1)
                GuardaCacheCfg(texto(rs, 0), texto(rs, 2), texto(rs, 3), grupo);
            rs.MoveNext();
        }
    } catch (const std::exception &) {
        // Stops at the first error; the cache stays as far as it got, not loaded.
        return;
    }
    // Reached only after the last row, so a first load that broke off is tried again at the next
    // call.
    s.gCacheCfgCargada = true;
}
