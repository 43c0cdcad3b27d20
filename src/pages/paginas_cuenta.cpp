// The account pages of the customer browser: agenda events (writeHTML2),
// cheques (writeHTML3), totals by voucher type (writeHTML5) and the debt
// detail (writeHTML6).

#include "pages/cls_cons_cptes_vtas.h"

#include "core/consultas.h"
#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QHash>

namespace {

// Text wrapped here reaches the page as markup, unlike the cell values, which are escaped. Pass it
// only tags, captions and links built in code; a value read from a row goes to the writer
// unwrapped.
Marcado MPaginasCuenta(const QString &s) { return Marcado(s); }

// A lookup of one table, asked once per key of a page.
class Busqueda {
public:
    // The parameters go table, result column, key column, while the query in operator() wants the
    // result before the key. The database is held by reference, so it has to outlive the object.
    Busqueda(DLL_BaseDatos &base, QString tabla, QString resultado, QString clave)
        : base_(base), tabla_(std::move(tabla)), resultado_(std::move(resultado)), clave_(std::move(clave)) {}
    QString operator()(const QVariant &valor)
    {
        // The key is the text of the value after Null is replaced, so Null rows share one entry
        // and the same text serves the map and the query.
        const QString k = TextoValor(DLL_Utilidades::ValorNoNulo(valor));
        auto it = vistos_.constFind(k);
        // Only a key not yet in the map reaches the database, and its answer is kept even when it
        // is empty, so a failed match is not asked again. A page of 200 rows over 3 accounts makes
        // 3 queries.
        if (it == vistos_.constEnd()) it = vistos_.insert(k, TextoValor(base_.ObtieneValorCampo(tabla_, k, resultado_, clave_, 8)));
        return *it;
    }

private:
    DLL_BaseDatos &base_;
    QString tabla_, resultado_, clave_;
    // Lives as long as the object, which each page method creates anew, so a description changed
    // between two pages shows on the next one.
    QHash<QString, QString> vistos_;
};


// A cell: its opening, the value (escaped), "</TD>".
void CeldaPaginasCuenta(EscritorPagina &w, const QString &abre, const QVariant &valor)
{
    // `abre` goes in as markup, so it must hold complete tags. No line end is written: the event
    // and cheque pages run their cells together, while the totals and debt pages call FinLinea
    // after the cell.
    w << MPaginasCuenta(abre) << valor << u"</TD>"_html;
}

// The caption table of the totals and debt pages, which opens the data table.
void TablaTitulo(EscritorPagina &w, const QString &caption)
{
    // The caption goes in between tags as it stands; both callers pass literals. The last line
    // leaves a table open, into which the caller writes its rows and which its final step closes.
    w.Lineas({QStringLiteral("<TABLE WIDTH=100%>"), QStringLiteral("<TR> "),
              QStringLiteral("<TD CLASS=TableCaption> ") + caption + QStringLiteral(" </TD>"), QStringLiteral("</TR> "),
              QStringLiteral("</TABLE>"), QStringLiteral("<TABLE WIDTH=100%>")});
}

// The start of a one-line-per-row page: the head, the title band, the
// table and its caption row.
void AbreTabla(EscritorPagina &w, const clsConsCptesVtas &c, const QString &archivo, const QString &Titulo,
               const QStringList &antesDeCaptions, std::initializer_list<const char *> captions)
{
    // The file is opened first because everything after it writes to it. The data table stays open
    // on return, for FilasDeTabla to fill.
    w.Abre(archivo);
    w.Linea(MPaginasCuenta(c.getCabeceraHTML(QStringLiteral("C.R.M."), false)));
    EscribeTituloPagina(w, Titulo);
    w.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
    // Full rows placed above the captions, such as the insert link of the events page; the cheques
    // page passes none.
    w.Lineas(antesDeCaptions);
    w.Linea(u"<TR> "_html);
    // The captions set the column order: the cells written for a row must follow the same
    // sequence, since nothing else ties a value to its heading.
    for (const char *t : captions)
        w.Linea(MPaginasCuenta(QStringLiteral("<TD CLASS=TableCaption>") + QLatin1StringView(t) + QStringLiteral("</TD>")));
    w.Linea(u"</TR>"_html);
}

// Stands in for the rows when a result is empty. It writes two rows into the table TablaTitulo
// left open and does not close it, so the caller's last step is still needed.
void NoRegistra(EscritorPagina &w, const QString &caption)
{
    w.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> ") + caption + QStringLiteral(" </TD>"),
              QStringLiteral("</TR> "), QStringLiteral("<TR><TD CLASS=TableRow2> NO REGISTRA </TD></TR>")});
}

} // namespace

// The steps capture the writer, the recordset, the lookups and the result by reference and run in
// the listed order inside EjecutaPagina. `filas` grows as rows are written, so after a failure
// halfway it still tells how many got out, with `completo` false.
ResultadoPagina clsConsCptesVtas::writeHTML2(const QString &strNombreArchivo, const QString &Titulo, const QString &,
                                             const CondicionNovedades &Where)
{
    DLL_BaseDatos &db = baseDatos();
    const SentenciaSQL s = SentenciaNovedades(Where);
    Busqueda cuenta(db, QStringLiteral("MA_CUENTAS"), QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    Busqueda tarea(db, QStringLiteral("V_TA_TAREAS"), QStringLiteral("DESCRIPCION"), QStringLiteral("IDTAREA"));
    Busqueda estado(db, QStringLiteral("V_TA_STATUS"), QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGOESTADO"));
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            AbreTabla(w, *this, strNombreArchivo, Titulo,
                      {QStringLiteral("<TR><TD CLASS=TableRow2><B><A HREF=") + LinkInsertar() +
                       QStringLiteral(">  INSERTAR</A></B></TD></TR>")},
                      {" Fecha ", " Asignado a", " Cuenta", " Novedad ", " Detalle ", " Usuario ", " Numero ", " Estado ",
                       " ID "});
        },
        [&] { AbreSentencia(db, rs, s); },
        [&] {
            // Result columns are read by position, 0 to 8, in the same order as the nine captions;
            // a change to the select list of SentenciaNovedades has to be matched here.
            FilasDeTabla(w, rs, entorno, r.filas, [&] {
                // Only a value that became a date and time is formatted, so 5 March 2024 at
                // 14:07:09 shows as "05/03/2024 14:07:09"; anything else is shown as it came, with
                // Null replaced.
                const QVariant fecha = ValorFecha(rs.valor(0));
                const QVariant estadoCodigo = DLL_Utilidades::ValorNoNulo(rs.valor(7));
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"),
                      fecha.typeId() == QMetaType::QDateTime
                          ? QVariant(fecha.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))
                          : DLL_Utilidades::ValorNoNulo(fecha));
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), DLL_Utilidades::ValorNoNulo(rs.valor(1)));
                // The row holds the account code, but the cell shows only its description; the
                // task in the next cell is treated the same way.
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), cuenta(rs.valor(2)));
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), tarea(rs.valor(3)));
                for (int i : {4, 5, 6}) CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), DLL_Utilidades::ValorNoNulo(rs.valor(i)));
                // Here the code stays visible before its description: code "3" described as
                // "Cerrada" shows "3 Cerrada".
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), TextoValor(estadoCodigo) + u' ' + estado(estadoCodigo));
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), DLL_Utilidades::ValorNoNulo(rs.valor(8)));
            });
        },
        [&] { w.Cierra(); },
    });
    return r;
}

ResultadoPagina clsConsCptesVtas::writeHTML3(const QString &strNombreArchivo, const QString &Titulo, const QString &,
                                             const CondicionCheques &Where)
{
    DLL_BaseDatos &db = baseDatos();
    // `pClientes` picks the customer or the supplier side of the cheques; the columns and the
    // layout below are the same for both.
    const SentenciaSQL s = SentenciaCheques(Where, pClientes);
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    // Result columns, by position.
    enum { cFecha, cBanco, cDescrBanco, cNumero, cImporte, cTc, cId, cComentarios, cVencimiento, cCuenta, cUnegocio, cClearing };
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            AbreTabla(w, *this, strNombreArchivo, Titulo, {},
                      {" Fecha ", " Vencimiento ", " Banco", " Nro.Cheque", " Importe ", " Clr ", " Tipo ", " Comprobante ",
                       " Detalle ", " Cuenta ", " U.Neg "});
        },
        [&] { AbreSentencia(db, rs, s); },
        [&] {
            FilasDeTabla(w, rs, entorno, r.filas, [&] {
                // Dates are converted before Null is replaced. It can serve any column, because
                // ValorFecha leaves values that are not dates alone.
                const auto v = [&](int i) { return DLL_Utilidades::ValorNoNulo(ValorFecha(rs.valor(i))); };
                const QString tc = TextoValor(rs.valor(cTc));
                const QString id = TextoValor(rs.valor(cId));
                // One opening serves two cells, so the type and the number both lead to the same
                // voucher. It leaves TD, B and A open, and the two writes below must close them in
                // reverse order.
                const QString enlace = QStringLiteral("<TD CLASS=TableRow><B><A HREF=") + LinkComprobante(tc, id) + u'>';
                // The cells follow the captions, not the result: the due date is column 8 but is
                // written second. Column 1, `cBanco`, is read by no cell; the bank shows through
                // `cDescrBanco`.
                for (int i : {int(cFecha), int(cVencimiento), int(cDescrBanco), int(cNumero)})
                    CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), v(i));
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), v(cImporte));
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), v(cClearing));
                w << MPaginasCuenta(enlace) << tc << u"</A></B></TD>"_html;
                w << MPaginasCuenta(enlace) << id << u"</A></B></TD>"_html;
                for (int i : {int(cComentarios), int(cCuenta), int(cUnegocio)})
                    CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow> "), v(i));
            });
        },
        [&] { w.Cierra(); },
    });
    return r;
}

// Unlike the event and cheque pages, this one loops over the rows itself, because it has to add
// them up and close with a totals row.
ResultadoPagina clsConsCptesVtas::writeHTML5(const QString &strNombreArchivo, const QString &Titulo, const QString &,
                                             const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                             const QString &Cuenta_Desde, const QString &Cuenta_Hasta)
{
    DLL_BaseDatos &db = baseDatos();
    const SentenciaSQL s = SentenciaTotalesPorTipo(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    Currency debe, haber;
    // Takes the raw value rather than a Currency, since only the raw value can tell Null (empty
    // cell) from a real zero (printed as an amount).
    const auto importe = [](EscritorPagina &w, const QVariant &v) {
        // An amount, whatever type the engine gives its sum; Null shows an empty cell.
        w << u"<TD CLASS=TableRow align=right>"_html << (v.isNull() ? QString() : TextoImporte(ImporteDeValor(v)))
          << u"</TD>"_html;
        w.FinLinea();
    };
    const auto total = [](EscritorPagina &w, const Currency &c) {
        w << u"<TD CLASS=TableRow3 align=right>"_html << TextoImporte(c) << u"</TD>"_html;
        w.FinLinea();
    };
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            w.Abre(strNombreArchivo);
            w.Linea(MPaginasCuenta(getCabeceraHTML(QStringLiteral("C.R.M."), false)));
            EscribeTituloPagina(w, Titulo);
            TablaTitulo(w, QStringLiteral("TOTAL POR COMPROBANTES"));
        },
        [&] { AbreSentencia(db, rs, s); },
        [&] {
            // An empty result is not a failure: the step returns normally, the closing step still
            // runs, and the page ends complete with `filas` at 0.
            if (rs.Eof()) {
                NoRegistra(w, QStringLiteral("TOTAL COMPROBANTES"));
                return;
            }
            w.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableCaption> TC </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Comprobante </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Debe </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Haber </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Saldo </TD>"), QStringLiteral("</TR> ")});
            for (; !rs.Eof(); rs.MoveNext()) {
                // The callback is optional, and calling an empty std::function would throw and end
                // the page.
                if (entorno.procesaEventos) entorno.procesaEventos();
                // A Null total counts 0 and shows an empty cell.
                const Currency d = ImporteDeValor(rs.valor(2));
                const Currency h = ImporteDeValor(rs.valor(3));
                w.Linea(u"<TR> "_html);
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), DLL_Utilidades::ValorNoNulo(rs.valor(0)));
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), DLL_Utilidades::ValorNoNulo(rs.valor(1)));
                w.FinLinea();
                // The row's own values go here, not `d` and `h`, to keep Null visible as an empty
                // cell. With a Null debit and a credit of 150 the row shows an empty cell, 150 and
                // a balance of -150.
                importe(w, rs.valor(2));
                importe(w, rs.valor(3));
                w << u"<TD CLASS=TableRow align=right>"_html << TextoImporte(d - h) << u"</TD>"_html;
                w.FinLinea();
                w.Linea(u"</TR> "_html);
                debe += d;
                haber += h;
                ++r.filas;
            }
            w.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableRow3>----</TD>"),
                      QStringLiteral("<TD CLASS=TableRow3>Totales</TD>")});
            total(w, debe);
            total(w, haber);
            // Equals the sum of the row balances: rows of 100/40 and 50/80 show 60 and -30, and
            // the totals are 150, 120 and 30.
            total(w, debe - haber);
            w.Linea(u"</TR> "_html);
        },
        [&] {
            // Both branches of the step before leave the data table open, so it is closed here,
            // ahead of the end of the page.
            w.Lineas({QStringLiteral("</TABLE>"), QStringLiteral("<BR> ")});
            w.Cierra();
        },
    });
    return r;
}

// Rows are grouped by account in a single pass: a change of account closes the previous group with
// its subtotal and opens a new heading. This rests on SentenciaDeuda ordering by account first.
ResultadoPagina clsConsCptesVtas::writeHTML6(const QString &strNombreArchivo, const QString &Titulo, const QString &,
                                             const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                             const QString &Cuenta_Desde, const QString &Cuenta_Hasta,
                                             const QString &Tipo)
{
    DLL_BaseDatos &db = baseDatos();
    // A bound made only of blanks takes its default too.
    const RangoCuentas defecto = rangoCuentasDeuda ? rangoCuentasDeuda() : LeeRangoCuentasDeuda();
    // Each bound falls back on its own: a blank start with an end of "112015000" runs from the
    // default start to "112015000". A bound that is not blank is passed on untrimmed.
    const QString desde = Cuenta_Desde.trimmed().isEmpty() ? defecto.desde : Cuenta_Desde;
    const QString hasta = Cuenta_Hasta.trimmed().isEmpty() ? defecto.hasta : Cuenta_Hasta;
    const SentenciaSQL s = SentenciaDeuda(Fecha_Desde, Fecha_Hasta, desde, hasta, Tipo);
    // Read once, before the rows, so that the days overdue on the whole page are counted to the
    // same day.
    const QDate hoy = entorno.hoy ? entorno.hoy() : FechaServidor().date();
    Busqueda nombre(db, QStringLiteral("ma_cuentas"), QStringLiteral("descripcion"), QStringLiteral("Codigo"));
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    // `subtotal` gathers the current account; `general` receives it only when that account is
    // closed, so during the loop it lacks the account in progress.
    Currency subtotal, general;
    enum { cFecha, cTc, cComprobante, cImporte, cDetalle, cVencimiento, cVendedor, cCuenta };
    // Fills the nine columns of the table: two dashes, the label, the amount under the fourth
    // caption, and five more dashes. Adding or removing a column means adjusting these counts.
    const auto bloqueTotal = [&](const QString &rotulo, const Currency &importe) {
        w.Lineas({QStringLiteral("<TR> "), QStringLiteral("<TD CLASS=TableRow3>----</TD>"),
                  QStringLiteral("<TD CLASS=TableRow3>----</TD>"),
                  QStringLiteral("<TD CLASS=TableRow3>") + rotulo + QStringLiteral("</TD>")});
        w << u"<TD CLASS=TableRow3 align=right>"_html << TextoImporte(importe) << u"</TD>"_html;
        w.FinLinea();
        for (int i = 0; i < 5; ++i) w.Linea(u"<TD CLASS=TableRow3>----</TD>"_html);
        w.Linea(u"</TR> "_html);
    };
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            w.Abre(strNombreArchivo);
            w.Linea(MPaginasCuenta(getCabeceraHTML(QStringLiteral("C.R.M."), false)));
            EscribeTituloPagina(w, Titulo);
            TablaTitulo(w, QStringLiteral("Detalle de Deuda"));
        },
        [&] { AbreSentencia(db, rs, s); },
        [&] {
            if (rs.Eof()) {
                NoRegistra(w, QStringLiteral("Detalle de Deuda"));
                return;
            }
            w.Linea(u"<TR> "_html);
            // The fourth caption depends on an exact, case-sensitive match with "CCRES", the key
            // for open balances; another key lists movements and shows "Importe".
            for (const QString &c : {QStringLiteral("Fecha"), QStringLiteral("Tc"), QStringLiteral("Comprobante"),
                                     Tipo == u"CCRES" ? QStringLiteral("Saldo Cpte") : QStringLiteral("Importe"),
                                     QStringLiteral("Detalle"), QStringLiteral("Vencimiento"), QStringLiteral("Atraso"),
                                     QStringLiteral("Vendedor"), QStringLiteral("Cuenta")})
                w.Linea(MPaginasCuenta(QStringLiteral("<TD CLASS=TableCaption> ") + c + QStringLiteral(" </TD>")));
            w.Linea(u"</TR> "_html);
            // `anterior` starts empty, so it cannot by itself mark the start: a first account with
            // empty text would look unchanged and get no heading. `primera` covers that case.
            QString anterior;
            bool primera = true;
            for (; !rs.Eof(); rs.MoveNext()) {
                if (entorno.procesaEventos) entorno.procesaEventos();
                const QString cuenta = TextoValor(rs.valor(cCuenta));
                // Compares with the previous row only. An account whose rows were not adjacent
                // would get a second heading and a second subtotal.
                if (primera || cuenta != anterior) {
                    if (!primera) {
                        bloqueTotal(QStringLiteral("TOTAL"), subtotal);
                        general += subtotal;
                        // Without the reset the next account would carry this one's amount, and
                        // `general` would count it twice.
                        subtotal = Currency();
                    }
                    w.Linea(u"<TR>"_html);
                    w << u"<TD CLASS=TableCaption><B>"_html << cuenta + u' ' + nombre(cuenta) << u"</B> </TD>"_html;
                    w.FinLinea();
                    w.Linea(u"</TR>"_html);
                    anterior = cuenta;
                    primera = false;
                }
                const QString tc = TextoValor(rs.valor(cTc));
                const QString comprobante = TextoValor(rs.valor(cComprobante));
                const QVariant vencimiento = ValorFecha(rs.valor(cVencimiento));
                QString atraso;
                // Positive once the due date has passed: due on the 10th with today the 15th gives
                // 5, due on the 20th gives -5. The time of day is dropped first, and a due date
                // that is no date leaves the cell empty.
                if (vencimiento.typeId() == QMetaType::QDateTime)
                    atraso = QString::number(vencimiento.toDateTime().date().daysTo(hoy));
                w.Linea(u"<TR> "_html);
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), DLL_Utilidades::ValorNoNulo(ValorFecha(rs.valor(cFecha))));
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), tc);
                w.FinLinea();
                w << MPaginasCuenta(QStringLiteral("<TD CLASS=TableRow><B><A HREF=") + LinkComprobante(tc, comprobante) + u'>')
                  << comprobante << u"</A></B></TD>"_html;
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow align=right>"), rs.valor(cImporte));
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), rs.valor(cDetalle));
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), vencimiento);
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), atraso);
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), rs.valor(cVendedor));
                w.FinLinea();
                CeldaPaginasCuenta(w, QStringLiteral("<TD CLASS=TableRow>"), cuenta);
                w.FinLinea();
                w.Linea(u"</TR> "_html);
                // A Null amount counts 0.
                subtotal += ImporteDeValor(rs.valor(cImporte));
                // Counts movements only, not the account headings or the total rows.
                ++r.filas;
            }
            // The last account has no following row to close it, so it is closed here. With 100
            // and 50 for one account and 30 for the next, the loop prints 150, this prints 30, and
            // the general total is 180.
            bloqueTotal(QStringLiteral("TOTAL"), subtotal);
            general += subtotal;
            bloqueTotal(QStringLiteral("TOTAL GENERAL"), general);
        },
        [&] {
            // Reached after the totals and after the empty notice alike. When an earlier step
            // fails, this one is skipped and EjecutaPagina closes the table and the page itself.
            w.Lineas({QStringLiteral("</TABLE>"), QStringLiteral("<BR> ")});
            w.Cierra();
        },
    });
    return r;
}
