/*
 * Turns filter parameters into SQL with bound values, and holds the steps that the page writers
 * share. The filtered statements gather their conditions apart from the SELECT, so that
 * AgregaCondicion can tell the first (WHERE) from the rest (AND), and then join texts and values
 * in the order of the question marks. EjecutaPagina runs a writer's steps in order: write the
 * head, run the query, write the rows, close. If a step fails, the error is reported once and an
 * open page is marked and closed. EscribeResumenHTML is a complete writer on this pattern.
 */
#include "pages/paginas_clientes.h"

#include "core/configuracion.h"
#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/listado_comprobantes.h"   // NumeroConCeros
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"


namespace {

// The conditions of one statement while they are gathered: s.texto holds only the WHERE part,
// without the SELECT, and s.parametros its values in the same order.
struct Donde {
    SentenciaSQL s;
    void agrega(const QString &texto, const QVariantList &valores = {}) { AgregaCondicion(s, texto, valores); }
};

bool EsPatronPaginasClientes(const QString &t) { return t.contains(u'*') || t.contains(u'%'); }

// A name or user filter: a pattern ("*" read as "%") or an exact value.
void AgregaNombre(Donde &d, const QString &columna, const QString &valor)
{
    if (valor.isEmpty()) return;
    // The replacement works on a copy: ab* becomes ab% and the filter itself stays as given.
    // Without * or % the value is compared with =, where an underscore is only an underscore; in a
    // pattern it matches one character.
    if (EsPatronPaginasClientes(valor)) d.agrega(QStringLiteral("  ") + columna + QStringLiteral(" like ?"), {QString(valor).replace(u'*', u'%')});
    else d.agrega(QStringLiteral("  ") + columna + QStringLiteral(" = ?"), {valor});
}

void AgregaRangos(Donde &d, const QString &prefijo, const QString &Fecha_Desde, const QString &Fecha_Hasta,
                  const QString &Cuenta_Desde, const QString &Cuenta_Hasta)
{
    // The first argument decides the overload: with d.s this reaches the SentenciaSQL version and
    // does not call itself.
    AgregaRangos(d.s, prefijo, Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
}

// A range of two optional bounds on one column, in parentheses when both
// are there: " (col >= ? AND col <= ?)".
void AgregaEntre(Donde &d, const QString &columna, const QVariant &desde, const QVariant &hasta)
{
    if (desde.isValid() && hasta.isValid())
        d.agrega(QStringLiteral("(") + columna + QStringLiteral(" >= ? AND ") + columna + QStringLiteral(" <= ?)"),
                 {desde, hasta});
    else if (desde.isValid()) d.agrega(columna + QStringLiteral(" >= ?"), {desde});
    else if (hasta.isValid()) d.agrega(columna + QStringLiteral(" <= ?"), {hasta});
}

QVariant DiaLigado(const QDate &d, const QTime &hora)
{
    // An invalid date gives an invalid QVariant, which AgregaEntre takes as no bound.
    return d.isValid() ? QVariant(teska::fechaIso(QDateTime(d, hora))) : QVariant();
}

} // namespace

void AgregaCondicion(SentenciaSQL &s, const QString &texto, const QVariantList &valores)
{
    // The text may hold conditions only: whatever is there already makes the next one start with
    // AND, so a SELECT in it would be left without its WHERE. The new condition must carry one
    // question mark for each entry of valores, as values are matched by position.
    s.texto += (s.texto.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + texto;
    s.parametros += valores;
}

void AgregaRangos(SentenciaSQL &s, const QString &prefijo, const QString &Fecha_Desde, const QString &Fecha_Hasta,
                  const QString &Cuenta_Desde, const QString &Cuenta_Hasta)
{
    // Both ends are inclusive and each bound stands alone: with only Fecha_Desde the period is
    // open at the end. The prefix, such as "a." in SentenciaDeuda, qualifies the columns in
    // statements that join.
    if (!Fecha_Desde.isEmpty()) AgregaCondicion(s, QStringLiteral(" ") + prefijo + QStringLiteral("FECHA>=?"), {FechaLigada(Fecha_Desde)});
    if (!Fecha_Hasta.isEmpty()) AgregaCondicion(s, QStringLiteral("  ") + prefijo + QStringLiteral("FECHA<=?"), {FechaLigada(Fecha_Hasta)});
    if (!Cuenta_Desde.isEmpty()) AgregaCondicion(s, QStringLiteral("  ") + prefijo + QStringLiteral("CUENTA>=?"), {Cuenta_Desde});
    if (!Cuenta_Hasta.isEmpty()) AgregaCondicion(s, QStringLiteral("  ") + prefijo + QStringLiteral("CUENTA<=?"), {Cuenta_Hasta});
}

void AbreSentencia(DLL_BaseDatos &base, Recordset &rs, const SentenciaSQL &s)
{
    if (!base.AbreRecordset(s.texto, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.parametros)) LanzaErrorBase(base);
}

QVariant FechaLigada(const QString &texto)
{
    // A text that cannot be read as a date is bound as typed, which leaves the decision about it
    // to the server.
    const QDateTime d = teska::leeFechaServidor(texto, 103);
    return d.isValid() ? QVariant(teska::fechaIso(d)) : QVariant(texto);
}

QString TablaListaComprobantes(const QString &Tc_Origen, bool clientes)
{
    // PG and OPG are read from the V_ table for suppliers too; their other types come from the C_
    // one.
    if (clientes || Tc_Origen == u"PG" || Tc_Origen == u"OPG") return QStringLiteral("V_MV_CPTE");
    return QStringLiteral("C_MV_CPTE");
}

// The type filter has four cases: CB also takes CBFP, CPTES takes every non-empty type, an empty
// value sets no condition, and another value must match exactly. OC changes the columns after the
// amount, and clsConsCptesVtas::writeHTML reads them by position.
SentenciaSQL SentenciaListaComprobantes(const ParametrosListaComprobantes &p, bool clientes)
{
    const QString T = TablaListaComprobantes(p.Tc_Origen, clientes);
    Donde d;
    AgregaRangos(d, QString(), p.Fecha_Desde, p.Fecha_Hasta, p.Cuenta_Desde, p.Cuenta_Hasta);
    AgregaNombre(d, QStringLiteral("nombre"), p.NombreLike);
    if (p.Tc_Origen == u"CB")
        d.agrega(QStringLiteral("  (") + T + QStringLiteral(".tc='CB' OR ") + T + QStringLiteral(".tc='CBFP' ) "));
    else if (p.Tc_Origen == u"CPTES")
        d.agrega(QStringLiteral("  ") + T + QStringLiteral(".tc <>''"));
    else if (!p.Tc_Origen.isEmpty())
        d.agrega(QStringLiteral("  ") + T + QStringLiteral(".tc=?"), {p.Tc_Origen});
    // The id is 4 characters of branch, 8 of number and 1 of letter; SQL counts from 1, so the
    // slices start at 1, 5 and 13. Branch and number are brought to the width of their slice
    // before they are compared.
    if (!p.Suc_Origen.isEmpty())
        d.agrega(QStringLiteral("  substring(") + T + QStringLiteral(".IDCOMPROBANTE,1,4)=?"), {NumeroConCeros(p.Suc_Origen, 4)});
    if (!p.Numero_Origen.isEmpty())
        d.agrega(QStringLiteral(" substring(") + T + QStringLiteral(".IDCOMPROBANTE,5,8)=?"), {NumeroConCeros(p.Numero_Origen, 8)});
    if (!p.Letra_Origen.isEmpty())
        d.agrega(QStringLiteral("  substring(") + T + QStringLiteral(".IDCOMPROBANTE,13,1)=?"), {p.Letra_Origen});
    AgregaNombre(d, QStringLiteral("USUARIO"), p.Usuario);

    const QString anulada = QStringLiteral("CONVERT(INT,") + T + QStringLiteral(".ANULADA)");
    // An NC changes sign here, so adding the column up subtracts it: 100 and an NC of 30 make 70.
    const QString importe = QStringLiteral(" CASE TC when  'NC' THEN importe * -1 ELSE IMPORTE END AS importe ");
    const QString orden = QStringLiteral(" order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    // Nothing is summed: grouping by all the selected columns only folds rows that are equal in
    // every one of them. A column added to a SELECT list must go into its GROUP BY as well.
    SentenciaSQL s;
    if (p.Tc_Origen == u"OC")
        s.texto = QStringLiteral("Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,") + importe + QStringLiteral(", USUARIO, ") +
                  anulada + QStringLiteral(" AS ANULADA, fechaentrega,fecharecepcion from ") + T + u' ' + d.s.texto +
                  QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,USUARIO,") + anulada +
                  QStringLiteral(" , fechaentrega,fecharecepcion") + orden;
    else
        s.texto = QStringLiteral("Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,") + importe + QStringLiteral(",moneda, USUARIO, ") +
                  anulada + QStringLiteral(" AS ANULADA from ") + T + u' ' + d.s.texto +
                  QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,") + anulada +
                  u' ' + orden;
    s.parametros = d.s.parametros;
    return s;
}

SentenciaSQL SentenciaDetalleComprobante(const QString &tabla, const QString &tc, const QString &idComprobante)
{
    // Cuts the id at its fixed places, counted from 0: "000100001234A" gives sucursal "0001",
    // numero "00001234" and letra "A". A change to this list of types must be repeated in the
    // detail code of clsConsCptesVtas::writeHTML, which picks captions and columns by it.
    if (tc == u"PG" || tc == u"OPG" || tc == u"CB" || tc == u"CBCT")
        return {QStringLiteral("SELECT dbo.MV_ASIENTOS.CUENTA, dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.MedioDePago, "
                               "dbo.MV_ASIENTOS.NroComprobanteBancario, dbo.MV_ASIENTOS.FECHA, dbo.MV_ASIENTOS.IMPORTE, "
                               "dbo.MV_ASIENTOS.[DEBE-HABER], dbo.MV_ASIENTOS.MONEDA, dbo.MV_ASIENTOS.Cotizacion "
                               "FROM dbo.MV_ASIENTOS INNER JOIN dbo.MA_CUENTAS ON dbo.MV_ASIENTOS.CUENTA = dbo.MA_CUENTAS.CODIGO "
                               "where dbo.MV_ASIENTOS.tc = ? and dbo.MV_ASIENTOS.sucursal = ? "
                               "and dbo.MV_ASIENTOS.numero = ? and dbo.MV_ASIENTOS.Letra = ?"),
                {tc, idComprobante.left(4), idComprobante.mid(4, 8), idComprobante.mid(12, 1)}};
    // The table is one of the two voucher tables (TablaListaComprobantes).
    return {QStringLiteral("Select Tipo, codigo, Descripcion, IdUnidad, Cantidad, Importe, Total from ") + tabla +
                QStringLiteral("_detalle where tc = ? and idcomprobante = ? order by tipo"),
            {tc, idComprobante}};
}

SentenciaSQL SentenciaNovedades(const CondicionNovedades &c)
{
    SentenciaSQL s;
    s.texto = QStringLiteral("Select FechaHora, Para, Cuenta, IdTarea, Detalle, Usuario, Numero, CODIGOESTADO, id "
                             "from mv_agendanovedades ");
    Donde d;
    // Without a task, rows whose idtarea is null are still left out.
    if (!c.tarea.isEmpty()) d.agrega(QStringLiteral("idtarea = ?"), {c.tarea});
    else d.agrega(QStringLiteral("not idtarea is null"));
    // The upper bound is the last second of the day: with hasta on the 5th, an entry of the 5th at
    // 18:30 is included.
    AgregaEntre(d, QStringLiteral("FECHAHORA"), DiaLigado(c.desde, QTime(0, 0, 0)), DiaLigado(c.hasta, QTime(23, 59, 59)));
    if (!c.cuenta.isEmpty()) d.agrega(QStringLiteral("CUENTA = ?"), {c.cuenta});
    s.texto += d.s.texto;
    s.parametros = d.s.parametros;
    return s;
}

SentenciaSQL SentenciaCheques(const CondicionCheques &c, bool clientes)
{
    const QString vista = clientes ? QStringLiteral("V_CHEQUESRECIBIDOS") : QStringLiteral("V_ChequesEntregados");
    Donde d;
    if (!c.cuenta.isEmpty())
        d.agrega(clientes ? QStringLiteral("CUENTAORIGEN = ?") : QStringLiteral("CUENTADESTINO = ?"), {c.cuenta});
    // Both bounds are at midnight here, so a cheque dated on the last day matches when its FECHA
    // carries no time.
    AgregaEntre(d, QStringLiteral("FECHA"), DiaLigado(c.desde, QTime(0, 0)), DiaLigado(c.hasta, QTime(0, 0)));
    // The bank's name comes from a subquery, so a cheque whose bank is not in V_TA_BANCOS keeps
    // its row with a Null name; an inner join would drop it.
    return {QStringLiteral("SELECT fecha,IDBANCO,(SELECT DESCRIPCION FROM V_TA_BANCOS WHERE V_TA_BANCOS.IDBANCO = ") + vista +
                QStringLiteral(".IDBANCO ) AS DESCR_BANCO,NROCOMPROBANTEBANCARIO,IMPORTE,TC,CONCAT(SUCURSAL,NUMERO,LETRA) "
                               "as IDCOMPROBANTE ,DETALLE AS COMENTARIOS,VENCIMIENTO, CuentaOrigen, unegocio, clearing FROM ") +
                vista + u' ' + d.s.texto + QStringLiteral(" ORDER BY FECHA DESC"),
            d.s.parametros};
}

SentenciaSQL SentenciaTotalesPorTipo(const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                     const QString &Cuenta_Desde, const QString &Cuenta_Hasta)
{
    // The same bounds restrict the debit and the credit lines.
    Donde debe, haber;
    AgregaRangos(debe, QString(), Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
    // Copied before the D and H conditions are added, so the two sides differ in that alone.
    haber = debe;
    debe.agrega(QStringLiteral("([DEBE-HABER] = 'D') "));
    haber.agrega(QStringLiteral("([DEBE-HABER] = 'H') "));
    SentenciaSQL s;
    // Each inner SELECT gives one row per type with 0 in the other side's column, and the outer
    // sum folds them: (100, 0) and (0, 40) become 100 and 40.
    s.texto = QStringLiteral("SELECT TOP 100 PERCENT A.TC, dbo.VT_TA_Cpte.DESCRIPCION, SUM(A.TOTDEBE) AS TOTDEBE, "
                             "SUM(A.TOTHABER) AS TOTHABER FROM (SELECT     TC, SUM(IMPORTE) AS TOTDEBE, 0 AS TOTHABER "
                             "From dbo.MV_ASIENTOS  ") +
              debe.s.texto + QStringLiteral("GROUP BY TC Union SELECT     TC, 0 AS TOTDEBE, SUM(IMPORTE) AS TOTHABER "
                                            "From dbo.MV_ASIENTOS   ") +
              haber.s.texto + QStringLiteral("GROUP BY TC) A INNER JOIN dbo.VT_TA_Cpte ON A.TC = dbo.VT_TA_Cpte.CODIGO "
                                             "GROUP BY A.TC, dbo.VT_TA_Cpte.DESCRIPCION ORDER BY A.TC");
    // The debit part comes first in the text, so its values do too; with all four bounds given
    // there are eight.
    s.parametros = debe.s.parametros + haber.s.parametros;
    return s;
}

SentenciaSQL SentenciaDeuda(const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                            const QString &Cuenta_Hasta, const QString &Tipo)
{
    Donde d;
    // The statement joins a second table, hence the prefix. The join is inner, so it also drops
    // accounts that are not in vt_clientes.
    AgregaRangos(d, QStringLiteral("a."), Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
    // The rows of one account come together: the page groups by account.
    const QString orden = QStringLiteral(" order by a.Cuenta,a.FECHA,a.TC,a.COMPROBANTE");
    // For CCRES the balance stands in the place of IMPORTE and zero balances are left out. Both
    // statements return the same eight columns in the same order, so a page can read either.
    if (Tipo == u"CCRES") {
        d.agrega(QStringLiteral("  a.Saldo<> 0"));
        return {QStringLiteral("SELECT a.FECHA,a.TC, a.COMPROBANTE ,a.SALDO AS IMPORTE,a.DETALLE,a.VENCIMIENTO,a.IDVENDEDOR,"
                               "a.CUENTA FROM VE_CPTES_SALDOS_TODOS a inner join vt_clientes b on a.cuenta = b.codigo  ") +
                    d.s.texto + orden,
                d.s.parametros};
    }
    return {QStringLiteral("SELECT a.FECHA,a.TC,a.COMPROBANTE,a.IMPORTE,a.DETALLE,a.VENCIMIENTO,a.IDVENDEDOR, a.CUENTA "
                           "FROM VE_CTACTE a inner join vt_clientes b on a.cuenta = b.codigo ") +
                d.s.texto + orden,
            d.s.parametros};
}

SentenciaSQL SentenciaResumenCuentas(const ParametrosListaComprobantes &p)
{
    Donde d;
    AgregaRangos(d, QString(), p.Fecha_Desde, p.Fecha_Hasta, p.Cuenta_Desde, p.Cuenta_Hasta);
    AgregaNombre(d, QStringLiteral("nombre"), p.NombreLike);
    // EscribeResumenHTML builds its links from the first three columns, so cuenta, Mes and Anio
    // must stay in front.
    return {QStringLiteral("select cuenta,month(fecha) as Mes,year(fecha) as Anio,sum(total) as Total from vt_planilla_ventas ") +
                d.s.texto + QStringLiteral(" group by month(fecha),year(fecha),cuenta order by mes"),
            d.s.parametros};
}

// ---- what the writers share --------------------------------------------------

RangoCuentas LeeRangoCuentasDeuda()
{
    // Each bound falls back by itself: with only the lower one set, to 112010500, the range is
    // 112010500 to 112019999. Blanks count as not set.
    RangoCuentas r{Cfg(QStringLiteral("DEUDA_CUENTA_DESDE")).trimmed(), Cfg(QStringLiteral("DEUDA_CUENTA_HASTA")).trimmed()};
    if (r.desde.isEmpty()) r.desde = QStringLiteral("112010001");
    if (r.hasta.isEmpty()) r.hasta = QStringLiteral("112019999");
    return r;
}

QVariant ValorFecha(const QVariant &valor)
{
    // Only text is converted; other types and text that is no date come back unchanged, so callers
    // must check the type before they reckon with dates.
    if (valor.typeId() == QMetaType::QString) {
        const QDateTime d = teska::leeFechaServidor(valor.toString());
        if (d.isValid()) return d;
    }
    return valor;
}

bool EjecutaPagina(EscritorPagina &w, const EntornoPagina &entorno, const std::vector<Paso> &pasos)
{
    // One report, whatever the answer: the page ends there.
    const ReportaError reporta = [&](const ErrorEjecucion &e) {
        if (entorno.reporta) entorno.reporta(e);
        else MuestraError(e, EstiloCaja::Critico, QStringLiteral("Generar"));
        return Respuesta::Abortar;
    };
    if (EjecutaPasos(reporta, pasos)) return true;
    // The file may have failed to open, and then there is nothing to mark. The mark goes in before
    // closing, and an error while closing is ignored because the first one has already been
    // reported.
    if (w.abierto()) {
        w.Incompleta(QStringLiteral("se interrumpio por un error"));
        EjecutaIgnorandoErrores({[&] { w.Cierra(); }});
    }
    return false;
}

void EscribeTituloPagina(EscritorPagina &w, const QString &Titulo)
{
    w << u"<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"_html << Titulo
      << u"</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"_html;
    w.FinLinea();
}

void FilasDeTabla(EscritorPagina &w, Recordset &rs, const EntornoPagina &entorno, int &filas,
                  const std::function<void()> &celdas)
{
    if (rs.Eof()) return;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The callback is optional, hence the test; it runs before each row, so events are handled
        // during a long page.
        if (entorno.procesaEventos) entorno.procesaEventos();
        w << u"<TR>"_html;
        // The function writes only the cells of the current record; it must not move rs, which
        // this loop advances.
        celdas();
        w << u"</TR>"_html;
        w.FinLinea();
        // Counted after the row is complete and not reset here, so after an error the count tells
        // how many rows went out.
        ++filas;
    }
    w.Linea(u"</TABLE>"_html);
}

ResultadoPagina EscribeResumenHTML(DLL_BaseDatos &base, const QString &strNombreArchivo,
                                   const ParametrosListaComprobantes &p, const EntornoPagina &entorno)
{
    ResultadoPagina r;
    const SentenciaSQL s = SentenciaResumenCuentas(p);
    EscritorPagina w;
    Recordset rs;
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            w.Abre(strNombreArchivo);
            w.Linea(Marcado(CabeceraHTML(FamiliaCabecera::Ventana, QStringLiteral("C.R.M."), false)));
            EscribeTituloPagina(w, p.Titulo);
            w.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
        },
        [&] { AbreSentencia(base, rs, s); },
        [&] {
            if (rs.Eof()) return;
            w.Linea(u"<TR> "_html);
            // The captions are the field names of the result, so they can only be written once the
            // query is open.
            for (int i = 0; i < rs.FieldCount(); ++i) {
                w << u"<TD CLASS=TableCaption>"_html << rs.nombreCampo(i) << u"</TD>"_html;
                w.FinLinea();
            }
            w.Linea(u"</TR> "_html);
            for (; !rs.Eof(); rs.MoveNext()) {
                if (entorno.procesaEventos) entorno.procesaEventos();
                w.Linea(u"<TR>"_html);
                for (int i = 0; i < rs.FieldCount(); ++i) w << u"<TD CLASS=TableRow>"_html << rs.valor(i) << u"</TD>"_html;
                w.FinLinea();
                // "_TC_" + account, month, year: a link no handler takes.
                QStringList partes;
                for (int i = 0; i < 3; ++i) partes << CodificaTextoEnlace(TextoValor(rs.valor(i)));
                w.Linea(Marcado(QStringLiteral("<TD CLASS=TableRow2><A HREF=_TC_") + partes.join(u',') +
                                QStringLiteral("><B>Detalles</B></A></TD>")));
                w.Linea(u"</TR>"_html);
                ++r.filas;
            }
            w.Linea(u"</TABLE>"_html);
        },
        [&] {
            w.Linea(u"</body></html>"_html);
            w.Cierra();
        },
    });
    return r;
}
