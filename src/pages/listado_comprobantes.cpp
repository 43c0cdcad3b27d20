/*
 * Turns the filters of the voucher listing into one parameterised SELECT and streams its rows into
 * an HTML page. CondicionListadoComprobantes gathers the WHERE fragments with their values,
 * SentenciaListadoComprobantes wraps them in the column list, grouping or join, and writeHTMLOrg
 * runs the statement and writes the table. The column list and the Col positions must stay in
 * step, since the rows are read by index. The page is written in reported steps, and its closing
 * lines are attempted even after a failure or a stop request, provided the writer is open.
 */
#include "pages/listado_comprobantes.h"

#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QStringList>

namespace {

// Marks text as ready HTML for the page writer, which escapes plain strings. Use it for tags and
// links built here, not for database text.
Marcado M(const QString &s) { return Marcado(s); }

bool EsPatron(const QString &t) { return t.contains(u'*') || t.contains(u'%'); }

// A leading comma, then a trailing one, dropped (one of each at most).
QString SinComasExtremas(QString t)
{
    // For example ",1,2," becomes "1,2", and ",5," becomes "5", which then counts as a single code
    // because no comma is left.
    if (t.startsWith(u',')) t.remove(0, 1);
    if (t.endsWith(u',')) t.chop(1);
    return t;
}

// Collects WHERE fragments and their values together, so that the nth "?" in the text always meets
// the nth value. Each agrega call must pass exactly as many values as its fragment has marks.
class Condicion {
public:
    void agrega(const QString &texto, const QVariantList &valores = {})
    {
        // The first fragment opens the condition with WHERE and later ones are joined with AND. A
        // fragment containing OR must therefore bring its own parentheses, as AgregaLista does, or
        // the OR would escape the other filters.
        s_.sql += (s_.sql.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + texto;
        s_.valores += valores;
    }
    SentenciaListado s_;
};

// A list of codes compared with one column: " (col=? or col=? … )".
void AgregaLista(Condicion &c, const QString &columna, const QStringList &piezas, bool aAncho)
{
    // Starts with the first comparison, so at least one piece is required; split on a text always
    // gives one. Three pieces give " (col=? or col=? or col=? )" and three values.
    QString t = QStringLiteral(" (") + columna + QStringLiteral("=?");
    QVariantList v;
    for (qsizetype i = 0; i < piezas.size(); ++i) {
        const QString p = piezas.at(i).trimmed();
        // aAncho decides whether a piece passes through FormateaCodigo with width 4 or is bound
        // merely trimmed.
        v << (aAncho ? DLL_Utilidades::FormateaCodigo(p, 4) : p);
        if (i > 0) t += QStringLiteral(" or ") + columna + QStringLiteral("=?");
    }
    c.agrega(t + QStringLiteral(" )"), v);
}

// Sign of the credit notes, both kinds.
QString Firmado(const QString &expr)
{
    // Multiplies by -1 for 'NC' and 'NCFP', so an amount of 100 comes out as -100 there and stays
    // 100 for other types. The expression is repeated in each branch, so it must not contain a
    // "?": one mark would become three.
    return QStringLiteral("CASE V_MV_CPTE.TC when 'NC' THEN ") + expr + QStringLiteral(" * -1 when 'NCFP' THEN ") + expr +
           QStringLiteral(" * -1 ELSE ") + expr + QStringLiteral(" END");
}

// Result columns, by position.
enum Col { cFecha, cTc, cId, cCuenta, cNombre, cVendedor, cMoneda, cImporte, cUsuario, cAnulada,
           // The order must equal that of the SELECT list. Positions are used because the detail
           // query returns two columns called importe: cImporte (7) from the voucher and
           // cImporteLinea (15) from the line. Those from cArticulo on exist only with ConDetalle.
           cArticulo, cDescripcion, cUnidad, cCantidad, cCosto, cImporteLinea, cTotal, cAlicIva };

}  // namespace

// The numeric pattern "0…0".
QString NumeroConCeros(const QString &t, int ancho)
{
    // With width 4, "12" becomes "0012" and "A12" stays as typed. A text already longer than the
    // width, such as "12345", is not cut. The empty text is returned empty instead of being filled
    // with zeros.
    bool digitos = !t.isEmpty();
    for (QChar c : t) digitos = digitos && c.isDigit();
    return digitos ? t.rightJustified(ancho, u'0') : t;
}

bool ListadoModoPresupuesto(const QString &Tc_Origen)
{
    // The whole text is compared, so a list such as "PR,NC" does not turn the mode on.
    return Tc_Origen.compare(QStringLiteral("PR"), Qt::CaseInsensitive) == 0;
}

SentenciaListado CondicionListadoComprobantes(const FiltrosListadoComprobantes &f)
{
    Condicion c;
    if (!f.Fecha_Desde.isEmpty()) {
        const QDateTime d = teska::leeFechaServidor(f.Fecha_Desde, 103);
        // A text that cannot be read as a date is bound as typed, leaving its interpretation to
        // the server.
        c.agrega(QStringLiteral(" V_MV_CPTE.FECHA>=?"), {d.isValid() ? QVariant(teska::fechaIso(d)) : QVariant(f.Fecha_Desde)});
    }
    if (!f.Fecha_Hasta.isEmpty()) {
        // A day given without a time takes in the whole day.
        const QDateTime d = teska::leeFechaServidor(f.Fecha_Hasta, 103);
        // "31/01/2024" becomes FECHA < 1 February 2024, which keeps vouchers stamped at any hour
        // of the 31st. With a time, such as 10:30, the bound is that moment, included. A typed
        // midnight cannot be told from a missing time and also takes in the whole day.
        if (d.isValid() && d.time() == QTime(0, 0))
            c.agrega(QStringLiteral("  V_MV_CPTE.FECHA<?"), {teska::fechaIso(d.date().addDays(1))});
        else
            c.agrega(QStringLiteral("  V_MV_CPTE.FECHA<=?"), {d.isValid() ? QVariant(teska::fechaIso(d)) : QVariant(f.Fecha_Hasta)});
    }
    if (!f.Cuenta_Desde.isEmpty()) c.agrega(QStringLiteral("  V_MV_CPTE.CUENTA>=?"), {f.Cuenta_Desde});
    if (!f.Cuenta_Hasta.isEmpty()) c.agrega(QStringLiteral("  V_MV_CPTE.CUENTA<=?"), {f.Cuenta_Hasta});
    if (!f.NombreLike.isEmpty()) {
        // Without a wildcard the comparison is an equality; with one, "*" is turned into the
        // server's "%", so "PEREZ*" is bound as "PEREZ%".
        if (EsPatron(f.NombreLike))
            c.agrega(QStringLiteral("  V_MV_CPTE.nombre like ?"), {QString(f.NombreLike).replace(u'*', u'%')});
        else
            c.agrega(QStringLiteral("  V_MV_CPTE.nombre = ?"), {f.NombreLike});
    }
    // An absent type filter and "CPTES" mean the same: everything except the three payment codes.
    // This fragment holds only AND terms, so it needs no parentheses.
    if (f.Tc_Origen.isEmpty() || f.Tc_Origen.compare(QStringLiteral("CPTES"), Qt::CaseInsensitive) == 0) {
        c.agrega(QStringLiteral("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'"));
    } else {
        const QString t = SinComasExtremas(f.Tc_Origen);
        if (t.contains(u','))
            AgregaLista(c, QStringLiteral("V_MV_CPTE.tc"), t.split(u','), false);
        else
            c.agrega(QStringLiteral(" V_MV_CPTE.tc=?"), {DLL_Utilidades::FormateaCodigo(t.trimmed(), 4)});
    }
    // The voucher id is read by fixed positions: 1 to 4 branch, 5 to 12 number, 13 letter. Branch
    // "1", number "123" and letter "A" together match "000100000123A", which is why the first two
    // are filled with zeros before comparing.
    if (!f.Suc_Origen.isEmpty())
        c.agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)=?"), {NumeroConCeros(f.Suc_Origen, 4)});
    if (!f.Numero_Origen.isEmpty())
        c.agrega(QStringLiteral(" substring(V_MV_CPTE.IDCOMPROBANTE,5,8)=?"), {NumeroConCeros(f.Numero_Origen, 8)});
    if (!f.Letra_Origen.isEmpty())
        c.agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)=?"), {f.Letra_Origen});
    if (!f.Usuario.isEmpty()) {
        if (EsPatron(f.Usuario))
            c.agrega(QStringLiteral("  V_MV_CPTE.USUARIO like ?"), {QString(f.Usuario).replace(u'*', u'%')});
        else
            c.agrega(QStringLiteral("  V_MV_CPTE.USUARIO = ?"), {f.Usuario});
    }
    if (!f.Vendedor.isEmpty()) {
        // The outer commas go first, so that a list with a leading or trailing comma yields no
        // empty codes at its ends.
        const QString v = SinComasExtremas(f.Vendedor);
        if (v.contains(u','))
            AgregaLista(c, QStringLiteral("V_MV_CPTE.IdVendedor"), v.split(u','), true);
        else
            c.agrega(QStringLiteral(" V_MV_CPTE.idvendedor=?"), {DLL_Utilidades::FormateaCodigo(v.trimmed(), 4)});
    }
    return c.s_;
}

SentenciaListado SentenciaListadoComprobantes(const FiltrosListadoComprobantes &f)
{
    SentenciaListado s = CondicionListadoComprobantes(f);
    // Only s.sql is replaced below. The values stay valid because the condition is the sole part
    // of the statement with "?" marks, and it is inserted once.
    const QString condicion = s.sql;
    const QString cabecera =
        QStringLiteral("Select V_MV_CPTE.fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,V_MV_CPTE.cuenta,V_MV_CPTE.nombre,"
                       "V_MV_CPTE.idvendedor,V_MV_CPTE.moneda, ") +
        Firmado(QStringLiteral("V_MV_CPTE.IMPORTE")) +
        QStringLiteral(" AS importe , V_MV_CPTE.USUARIO , CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA");
    // Without detail, the grouping folds identical view rows into one. Every selected column, or
    // the columns its expression uses, must appear in GROUP BY, so a column added to cabecera has
    // to be added there too.
    if (!f.ConDetalle) {
        s.sql = cabecera + QStringLiteral(" from V_MV_CPTE with(nolock) ") + condicion +
                QStringLiteral("  GROUP BY V_MV_CPTE.fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,V_MV_CPTE.cuenta,"
                               "V_MV_CPTE.nombre,V_MV_CPTE.IMPORTE,V_MV_CPTE.moneda,V_MV_CPTE.USUARIO,"
                               "V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA)"
                               " order by V_MV_CPTE.FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,V_MV_CPTE.cuenta,"
                               "V_MV_CPTE.nombre,V_MV_CPTE.USUARIO desc");
        return s;
    }
    // The LEFT OUTER JOIN keeps vouchers that have no article lines: they come back once, with
    // nulls in the line columns. A voucher with three lines gives three rows, each repeating the
    // voucher's own columns, its importe included.
    s.sql = cabecera +
            QStringLiteral(", V_MV_CpteInsumos.IDARTICULO, V_MV_CpteInsumos.DESCRIPCION, V_MV_CpteInsumos.IDUNIDAD, ") +
            Firmado(QStringLiteral("V_MV_CpteInsumos.CANTIDAD")) + QStringLiteral(" AS CANTIDAD, ") +
            Firmado(QStringLiteral("V_MV_CpteInsumos.COSTO")) + QStringLiteral(" AS COSTO, ") +
            Firmado(QStringLiteral("V_MV_CpteInsumos.IMPORTE")) + QStringLiteral(" AS IMPORTE, ") +
            Firmado(QStringLiteral("V_MV_CpteInsumos.TOTAL")) +
            QStringLiteral(" AS TOTAL, V_MV_CpteInsumos.AlicIva from V_MV_CPTE with(nolock) "
                           "LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_CPTE.TC = V_MV_CpteInsumos.TC AND "
                           "V_MV_CPTE.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE ") +
            condicion +
            QStringLiteral(" order by V_MV_CPTE.FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,V_MV_CPTE.cuenta,"
                           "V_MV_CPTE.nombre,V_MV_CPTE.USUARIO desc");
    return s;
}

ResultadoListado writeHTMLOrg(DLL_BaseDatos &base, const QString &archivo, const FiltrosListadoComprobantes &f,
                              const EntornoListado &entorno)
{
    ResultadoListado r;
    const bool presupuesto = ListadoModoPresupuesto(f.Tc_Origen);
    const SentenciaListado s = SentenciaListadoComprobantes(f);
    EscritorPagina w;
    Recordset rs;
    // The caller's reporter decides how a failed step continues; without one, the user is asked
    // through MuestraError.
    const auto reporta = [&](const ErrorEjecucion &e) {
        return entorno.reporta ? entorno.reporta(e) : MuestraError(e, QStringLiteral("Generar"));
    };
    // Captures rs by reference, so it reads whichever row is current at the moment of the call.
    const auto texto = [&](int i) { return TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(i))); };
    // A date the engine gives as text shows as the pages show dates.
    const auto fecha = [](const QVariant &v) {
        if (v.typeId() == QMetaType::QString) {
            const QDateTime d = teska::leeFechaServidor(v.toString());
            if (d.isValid()) return QVariant(d);
        }
        return v;
    };

    // The steps share w, rs and r by reference and run in this order. The statement opens after
    // the headings are written, so a query that fails still leaves a page with its title and
    // column captions.
    const bool ok = EjecutaPasos(reporta, {
        [&] {
            w.Abre(archivo);
            w.Linea(M(CabeceraHTML(FamiliaCabecera::Ventana, f.Titulo, false)));
            w << u"<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"_html
              << f.Titulo << u"</td><TD ALIGN=right ></td></TR>"_html;
            w.FinLinea();
            w.Linea(M(QStringLiteral("</TABLE>") + QString(50, u' ')));
            w.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
            w.Linea(u"<TR> "_html);
            w.Lineas({QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Tc</TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Numero</TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Vendedor</TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Usuario </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Anul </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Moneda </TD>")});
            if (presupuesto) w.Linea(u"<TD CLASS=TableCaption> Modificar </TD>"_html);
            if (f.ConDetalle)
                w.Lineas({QStringLiteral("<TD CLASS=TableCaption> Articulo </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption> Descripcion </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption> Unidad </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption> Cantidad </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption> Importe </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption> Total </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption> Alic.Iva </TD>")});
            w.Linea(u"</TR>"_html);
        },
        [&] {
            if (!base.AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores))
                LanzaErrorBase(base);
        },
        [&] {
            // Reached with a closed recordset when the operator ignored a failure to open it; the
            // table then simply has no rows.
            if (!rs.estaAbierto()) return;
            // There is no rewind before the loop, so running this step again after a failure goes
            // on from the row where the recordset stands.
            for (; !rs.Eof(); rs.MoveNext()) {
                // Events are handled before the flag is tested, so a stop request raised by them
                // takes effect before this row is written. *cancelar must stay valid throughout
                // the loop.
                if (entorno.procesaEventos) entorno.procesaEventos();
                if (entorno.cancelar && *entorno.cancelar) {
                    r.cancelado = true;
                    return;
                }
                const QVariant anul = rs.valor(cAnulada);
                const bool anulada = !anul.isNull() && anul.toInt() == 1;
                // Article cells need an ANULADA of exactly 0. A null gives neither flag: the row
                // takes the ordinary style but shows no line cells.
                const bool conLineas = f.ConDetalle && !anul.isNull() && anul.toInt() == 0;
                const QString clase = anulada ? QStringLiteral("TableRow2") : QStringLiteral("TableRow");
                const QString abre = QStringLiteral("<TD CLASS=") + clase + u'>';
                const QString abreBlanco = QStringLiteral("<TD CLASS=") + clase + QStringLiteral("> ");
                const QString tc = TextoValor(rs.valor(cTc));
                const QString id = TextoValor(rs.valor(cId));
                const QString enlace = QStringLiteral("<B><A HREF=") + LinkComprobante(tc, id) + u'>';
                // Asked of the database object for every row while rs is still being read.
                const QString moneda = TextoValor(
                    base.ObtieneValorCampo(QStringLiteral("TA_MONEDAS"), texto(cMoneda), QStringLiteral("Descripcion"),
                                           QStringLiteral("Codigo"), 8, QString()));

                w.Linea(u"<TR>"_html);
                w << M(abre) << fecha(rs.valor(cFecha)) << u"</TD>"_html;
                w << M(abre + enlace) << tc << u"</A></B></TD>"_html;
                w << M(abre + enlace) << id << u"</A></B></TD>"_html;
                w << M(abre) << rs.valor(cCuenta) << u"</TD>"_html;
                w << M(abre) << rs.valor(cNombre) << u"</TD>"_html;
                w << M(QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" align=right> ")) << rs.valor(cImporte)
                  << u"</TD>"_html;
                w << M(abreBlanco) << texto(cVendedor) << u"</TD>"_html;
                w << M(abreBlanco) << texto(cUsuario) << u"</TD>"_html;
                w << M(abreBlanco) << texto(cAnulada) << u"</TD>"_html;
                w << M(abreBlanco) << moneda << u"</TD>"_html;
                // Annulled vouchers get no cell here, not even an empty one. Their line cells are
                // left out as well, so nothing after it shifts under a wrong caption.
                if (presupuesto && !anulada)
                    w << M(QStringLiteral("<TD CLASS=TableRow><B><A HREF=") + LinkModificar(tc, id) +
                           QStringLiteral(">Modificar</A></B></TD>"));
                if (conLineas) {
                    w << u" "_html;
                    // These follow the caption order written above. cCosto is selected by the
                    // statement but not shown.
                    for (int i : {cArticulo, cDescripcion, cUnidad, cCantidad, cImporteLinea, cTotal, cAlicIva})
                        w << u"<TD CLASS=TableRow2>"_html << rs.valor(i) << u"</TD>"_html;
                }
                w << u"</TR> \r"_html;
                w.FinLinea();
                ++r.filas;
            }
        },
    });
    // The flag belongs to the caller; clearing it here, whatever the outcome, keeps an old stop
    // request from ending the next listing at its first row.
    if (entorno.cancelar) *entorno.cancelar = false;
    if (w.abierto()) {
        // The closing lines and Cierra are passed as separate steps, so a failed line need not
        // prevent the file from being closed.
        EjecutaIgnorandoErrores({
            [&] { w.Linea(u"</TABLE>"_html); },
            [&] { w.Linea(u"<BR>Se resaltan los comprobantes anulados<BR>"_html); },
            [&] { w.Linea(u"</body></html>"_html); },
            [&] { w.Cierra(); },
        });
    }
    // A stop request leaves its step by a plain return, which does not count as a failure, so ok
    // alone would not reveal it.
    r.completo = ok && !r.cancelado;
    return r;
}
