/*
 * Runs a detail page as a list of steps: Generar takes the derived class's sections, puts opening
 * the file before them and closing it after them, and runs the whole under the error protocol. The
 * sections write through one shared writer, w_, which exists only during a run, and row callbacks
 * read the current record through filas_, which tabla sets for its loop. Order matters, because
 * tituloTipo normally leaves open a table that the later sections write into. The Sentencia
 * functions build bound queries, abre opens them, and the table functions turn their rows into
 * lines and voucher links.
 */
#include "vouchers/viewer/pagina_detalle.h"

#include "core/configuracion.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "pages/enlaces_visor.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

namespace {

// Marks text as finished markup so that the writer does not escape it. Give it fixed tags or links
// already built, not values from the database, which are streamed as they are and get escaped.
Marcado MPaginaDetalle(const QString &t) { return Marcado(t); }

const QString kAbreTabla = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
const QString kEspacio = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
const QString kAbreTitulo =
    QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>");
// The last row is left open on purpose: tituloTipo ends it in one of two ways, depending on
// whether the page's body goes inside this table.
const QString kCierraTitulo = QStringLiteral(
    "</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>"
    "<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");

} // namespace

// Right-aligned data cell.
const QString kDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

// ---- values -----------------------------------------------------------------

QVariant FechaPagina(const QVariant &v)
{
    // Text that does not parse as a server date falls through and is returned unchanged, so the
    // function can be applied to a column that may hold either; Null and real date values skip the
    // parsing.
    if (v.typeId() == QMetaType::QString && !v.isNull()) {
        const QDateTime d = teska::leeFechaServidor(v.toString());
        if (d.isValid()) return d;
    }
    return v;
}

QString TextoRecortado(const QVariant &v) { return TextoValor(v).trimmed(); }

QString TextoAccion(const QVariant &tipoAccion, bool bajaCorta)
{
    // The whole text must match apart from letter case: "b" gives BAJA/MODIF with bajaCorta, while
    // a longer text such as "AB" is returned as stored.
    const QString t = TextoValor(tipoAccion);
    if (t.compare(u"A", Qt::CaseInsensitive) == 0) return QStringLiteral("ALTA");
    if (t.compare(u"B", Qt::CaseInsensitive) == 0)
        return bajaCorta ? QStringLiteral("BAJA/MODIF") : QStringLiteral("BAJA/MODIFIC");
    if (t.compare(u"M", Qt::CaseInsensitive) == 0) return QStringLiteral("MODIFICACION");
    return t;
}

QString ClaveComprobante::designacion() const
{
    // Nothing is padded or checked: type "FC", branch "0001", number "00001234" and letter "A"
    // give "FC 000100001234 A".
    return tc + u' ' + sucursal + numero + u' ' + letra;
}

PartesId PartesIdComprobante(const QString &id)
{
    // Cuts by position: "000100001234A" gives "0001", "00001234" and "A". A short id such as
    // "0001000012" gives "0001", "000012" and an empty letter without failing, and whatever
    // follows the thirteenth character is dropped.
    return {id.left(4), id.mid(4, 8), id.mid(12, 1)};
}

void FilaCabecera::carga(const Recordset &rs)
{
    // Clearing first keeps columns of an earlier load, and values set with pon, from surviving
    // into the new row when a section is retried or the page is generated again.
    valores_.clear();
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString nombre = rs.nombreCampo(i).toLower();
        // When a join returns two columns of the same name, the first one wins. Keys are stored in
        // lower case, which operator[] and pon depend on.
        if (!valores_.contains(nombre)) valores_.insert(nombre, rs.valor(i));
    }
}

QVariant FilaCabecera::operator[](const QString &columna) const
{
    const auto it = valores_.constFind(columna.toLower());
    // A column that was read but holds Null is found and returned as it is; it is a missing name
    // that throws. On a row never loaded every name is missing, so callers test vacia() first
    // where a row may not exist.
    if (it == valores_.constEnd())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el campo %1").arg(columna));
    return it.value();
}

// ---- the frame ------------------------------------------------------------------

PaginaDetalle::PaginaDetalle(DLL_BaseDatos &base) : base_(base) {}

// Defined here rather than in the header because unique_ptr needs the complete EscritorPagina type
// to destroy it, and the header only declares it.
PaginaDetalle::~PaginaDetalle() = default;

bool PaginaDetalle::Generar(const QString &ruta, const ReportaError &reporta)
{
    // Each run gets a new writer, so the same page object can be generated more than once.
    w_ = std::make_unique<EscritorPagina>();
    // The list is built before the file is opened and outside the error protocol, so an exception
    // thrown here goes straight to the caller. Reading and writing belong inside the sections, not
    // in the code that lists them.
    const std::vector<Seccion> lista = secciones();
    std::vector<Paso> pasos;
    // Opening and closing are steps like the sections, so a failure in either is also reported and
    // can be retried.
    pasos.emplace_back([&] { w_->Abre(ruta); });
    for (const Seccion &s : lista) pasos.emplace_back(s);
    pasos.emplace_back([&] { w_->Cierra(); });
    const ReportaError porDefecto = [](const ErrorEjecucion &e) { return MuestraError(e, QStringLiteral("Generar")); };
    const bool ok = EjecutaPasos(reporta ? reporta : porDefecto, pasos);
    // A page ended by an answer keeps what it holds.
    EjecutaIgnorandoErrores({[&] { w_->Cierra(); }});
    // From here w() and fila() must not be used. filas_ is cleared as well because an exception
    // inside a row callback leaves tabla before its own reset, with the pointer still on a
    // recordset that has been destroyed.
    w_.reset();
    filas_ = nullptr;
    return ok;
}

std::vector<PaginaDetalle::Seccion> PaginaDetalle::inicio(FamiliaCabecera familia, const QString &titulo,
                                                         const ClaveComprobante &c, bool cierraSinTipo,
                                                         const std::function<void()> &alEmpezar)
{
    // The sections run after this function has returned, so they capture copies of the title, key
    // and callback; capturing by reference would leave them dangling. alEmpezar shares a section
    // with the head, so a retry of that section runs it again.
    return {
        [=, this] {
            if (alEmpezar) alEmpezar();
            cabeceraHtml(familia, titulo);
        },
        [this] { bloqueEmpresa(); },
        [=, this] { tituloTipo(SentenciaTipo(c.tc), c.tc, c.sucursal, c.numero, c.letra, cierraSinTipo); },
    };
}

PaginaDetalle::Seccion PaginaDetalle::si(const std::function<bool()> &condicion, const Seccion &s)
{
    // The condition is tested when the section's turn comes, not when the list is built, so it can
    // depend on what an earlier section has read, such as the header row. A retry tests it again.
    return [condicion, s] {
        if (condicion()) s();
    };
}

PaginaDetalle::Sentencia PaginaDetalle::SentenciaTipo(const QString &tc)
{
    // The type is bound exactly as given, whereas the history, application and reception
    // statements bind it through FormateaCodigo with width 4. The nolock hint avoids waiting for
    // writers, at the price of possibly reading uncommitted rows.
    return {QStringLiteral("SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO=?"), {tc}};
}

Recordset PaginaDetalle::abre(const Sentencia &s)
{
    Recordset rs;
    // The cursor moves forward only, so a result can be walked once and the first row must be used
    // before MoveNext. An empty result is not a failure; callers test vacio() themselves.
    if (!base_.AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores)) LanzaErrorBase(base_);
    return rs;
}

void PaginaDetalle::encabezadoTabla(const QString &titulo, const QString &encabezado)
{
    // The caption is escaped but the header row is written as markup, so it must be fixed text.
    // The inner table stays open: tabla closes it after the rows, and a caller using this heading
    // alone has to do the same.
    EscritorPagina &e = *w_;
    e << u"<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>"_html
      << u"<FONT SIZE=1 FACE=' Times New Roman '><B>"_html << titulo << u"</B>"_html << MPaginaDetalle(kAbreTabla) << MPaginaDetalle(encabezado);
    e.FinLinea();
}

void PaginaDetalle::encabezadoTrasTabla(int tamano, const std::function<void()> &titulo, const QString &encabezado)
{
    EscritorPagina &e = *w_;
    e << MPaginaDetalle(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=%1 "
                          "FACE=' Times New Roman '><B>")
               .arg(tamano));
    // The caption is a callback rather than a string so that it can mix markup with escaped
    // values; it writes directly between the open and closing B tags.
    titulo();
    e << u"</B>"_html << MPaginaDetalle(kAbreTabla) << MPaginaDetalle(encabezado);
    e.FinLinea();
}

void PaginaDetalle::tabla(const Sentencia &s, const QString &titulo, const QString &encabezado,
                          const std::function<void()> &celdas, const std::function<void()> &antes)
{
    // The query is opened before anything is written, so retrying after a failed query does not
    // repeat a heading.
    Recordset rs = abre(s);
    if (rs.vacio()) return;   // no rows: nothing at all
    // Set before antes runs, so that antes can read the first row through fila(). The callbacks
    // must not call tabla themselves: the inner call would reset filas_ to null and the outer
    // loop's next fila() would fail.
    filas_ = &rs;
    if (antes) antes();
    encabezadoTabla(titulo, encabezado);
    EscritorPagina &e = *w_;
    for (; !rs.Eof(); rs.MoveNext()) {
        e << u"<TR VALIGN=TOP>"_html;
        // The callback writes the cells of the current row and leaves the cursor alone; the loop
        // does the moving, and an extra MoveNext in a callback would skip a row.
        celdas();
        e << u"</TR>"_html;
        e.FinLinea();
    }
    // rs is local, so the pointer must not outlive this function.
    filas_ = nullptr;
    e.Linea(u"</TABLE>"_html);
}

void PaginaDetalle::tablaArticulos(const Sentencia &s, const QString &unidad, const QString &cantidad,
                                   const QString &importe, const std::function<void()> &antes)
{
    // IDARTICULO and DESCRIPCION are fixed names that the statement must return, and only the
    // other three columns are chosen by the caller. Capturing by reference is fine here because
    // tabla calls the lambda before returning.
    tabla(s, QStringLiteral("INSUMOS"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>"
                         "<TD CLASS=TableCABDetalle>DESCRIPCION</TD><TD CLASS=TableCABDetalle >UNIDAD</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>"),
          [&] {
              const Recordset &r = fila();
              EscritorPagina &e = *w_;
              e << u"<TD CLASS=TableROWDetalle>   <font color=BLACK>"_html
                << TextoRecortado(r.valor(QStringLiteral("IDARTICULO"))) << u"</TD>"_html;
              e << u"<TD CLASS=TableROWDetalle> <font color=BLACK>"_html
                << TextoRecortado(r.valor(QStringLiteral("DESCRIPCION"))) << u" </TD>"_html;
              // Unit, quantity and amount are streamed as raw values, leaving their format to the
              // writer, while code and description are turned into trimmed text first.
              e << u"<TD CLASS=TableROWDetalle>"_html << r.valor(unidad) << u"</TD>"_html;
              e << MPaginaDetalle(kDerecha) << r.valor(cantidad) << u"</TD>"_html;
              e << MPaginaDetalle(kDerecha) << r.valor(importe) << u"</TD>"_html;
          },
          antes);
}

void PaginaDetalle::cabeceraHtml(FamiliaCabecera familia, const QString &titulo)
{
    // hoy is set when the page object is built, so an object kept past midnight goes on showing
    // the earlier date unless the caller assigns a new one.
    w_->Linea(MPaginaDetalle(CabeceraHTML(familia, titulo, false, hoy)));
}

void PaginaDetalle::bloqueEmpresa()
{
    // This table is complete in itself and closed at the end of the line, unlike the title's table
    // that follows it. The name is read from the configuration on each run.
    EscritorPagina &e = *w_;
    e << MPaginaDetalle(kAbreTabla) << u"<TR VALIGN=TOP>"_html
      << u"<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>"_html
      << Cfg(QStringLiteral("NOMBRE"), kGrupoDatos) << u"</I></B></FONT></TD> "_html << u"<TD COLSPAN=15> </TD>"_html
      << u"<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>"_html << u"<TD> </TD> "_html
      << u"<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>"_html << QVariant(hoy)
      << u"</I></FONT></TD> "_html << u"</TR> "_html << u"<TR VALIGN=TOP> "_html << u"</TR> </TABLE>"_html;
    e.FinLinea();
}

void PaginaDetalle::tituloTipo(const Sentencia &s, const QString &tc, const QString &sucursal, const QString &numero,
                               const QString &letra, bool cierraSinTipo)
{
    Recordset rs = abre(s);
    EscritorPagina &e = *w_;
    e << MPaginaDetalle(kAbreTabla) << MPaginaDetalle(kEspacio) << MPaginaDetalle(kAbreTitulo);
    // What decides is whether a row exists, not whether it has text: a type found with an empty
    // description still takes the second form, and its title starts with " - ".
    if (rs.vacio()) e << ClaveComprobante{tc, sucursal, numero, letra}.designacion();
    else e << TextoValor(rs.valor(QStringLiteral("DESCRIPCION"))) + QStringLiteral(" - ") + sucursal + numero + u' ' + letra;
    e << MPaginaDetalle(kCierraTitulo);
    // Both branches finish the row that kCierraTitulo left open. With cierraSinTipo and no type
    // row, the sections that follow are written outside any title table.
    if (rs.vacio() && cierraSinTipo) {
        // A type the table does not hold: its code, and the table closed here.
        e << u"</TR></TABLE>"_html;
    } else {
        // Left open: the rest of the page lies inside it.
        e << u"<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>"_html
          << u"</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>"_html;
    }
    e.FinLinea();
}

// The link goes in unescaped and its attribute has no quotes, so it must arrive already encoded,
// without blanks or ">". The text is escaped.
void PaginaDetalle::celdaEnlace(const QString &link, const QString &texto)
{
    *w_ << MPaginaDetalle(QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") + link + u'>') << texto << u"</TD>"_html;
}

void PaginaDetalle::historial(const Sentencia &s, bool bajaCorta)
{
    // Walks its own recordset instead of using tabla, because its heading must first close the
    // table before it. filas_ is not set here, so fila() cannot be used in this loop.
    Recordset rs = abre(s);
    if (rs.vacio()) return;
    EscritorPagina &e = *w_;
    encabezadoTrasTabla(1, [&e] { e << u"HISTORIAL DE ACCIONES"_html; },
                        QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TIPO ACCION</TD>"
                                       "<TD CLASS=TableCABDetalle>COMENTARIO</TD><TD CLASS=TableCABDetalle>FECHA HORA</TD>"
                                       "<TD CLASS=TableCABDetalle>USUARIO</TD><TD CLASS=TableCABDetalle>PC</TD></TR>"));
    for (; !rs.Eof(); rs.MoveNext()) {
        e << u"<TR VALIGN=TOP>"_html;
        // The array follows the order of the headings, not that of the query: the COMENTARIO cell
        // is filled from SYSTEMUSER. Moving a heading means moving its value too.
        const QVariant valores[] = {TextoAccion(rs.valor(QStringLiteral("TIPO_ACCION")), bajaCorta),
                                    rs.valor(QStringLiteral("SYSTEMUSER")),
                                    FechaPagina(rs.valor(QStringLiteral("FECHAHORA"))),
                                    rs.valor(QStringLiteral("USUARIO")), rs.valor(QStringLiteral("PC"))};
        for (const QVariant &v : valores) e << u"<TD CLASS=TableRowDetalle>"_html << v << u"</TD>"_html;
        e << u"</TR>"_html;
        e.FinLinea();
    }
    e.Linea(u"</TABLE>"_html);
}

PaginaDetalle::Sentencia PaginaDetalle::SentenciaAcciones(const QString &tc, const QString &id,
                                                         const std::optional<QVariant> &complemento)
{
    Sentencia s{QStringLiteral("SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  "
                               "with(nolock) WHERE TC=? and IDCOMPROBANTE=?"),
                {DLL_Utilidades::FormateaCodigo(tc, 4), id}};
    // Absent and Null differ: without a complement the condition is left out, while a Null one is
    // bound to "=?", which under standard SQL comparison matches no row.
    if (complemento) {
        s.sql += QStringLiteral(" AND IDCOMPLEMENTO=?");
        // Values are bound by position, so this one must be appended last, just as its placeholder
        // is.
        s.valores << *complemento;
    }
    return s;
}

// Writes its label whatever the values are, so the caller decides whether the voucher has a unit
// to show.
void PaginaDetalle::unidadNegocio(const QVariant &codigo, const QVariant &descripcion)
{
    *w_ << u"<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  "_html << codigo
        << u" - "_html << descripcion << u"</b></font>"_html;
    w_->FinLinea();
}

void PaginaDetalle::enlaceAsiento(const QString &link)
{
    // As in celdaEnlace, the link is written unescaped and unquoted and must come ready for use.
    w_->Linea(MPaginaDetalle(QStringLiteral("<br> <HR NOSHADE> <A HREF=") + link + QStringLiteral("> [VER ASIENTO] <HR NOSHADE>")));
}

// ---- applications and reception reports ----------------------------------------

namespace {

bool esPaginaDetalle(const QString &tc, const char *codigo) { return tc.compare(QLatin1StringView(codigo), Qt::CaseInsensitive) == 0; }

QString valorNoNuloPaginaDetalle(const QVariant &v) { return TextoValor(DLL_Utilidades::ValorNoNulo(v)); }

// The headings must match the cells the two application tables write, in order: with fecha and
// recibo there are five columns (TC, COMPROBANTE, FECHA, RECIBO, IMPORTE), with neither there are
// three.
QString encabezadoAplicaciones(const FormaAplicaciones &f)
{
    QString r = QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>"
                               "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>");
    if (f.fecha) r += QStringLiteral("<TD CLASS=TableCABDetalle>FECHA</TD>");
    if (f.recibo) r += QStringLiteral("<TD CLASS=TableCABDetalle>RECIBO</TD>");
    return r + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
}

QString enlace(const FormaAplicaciones &f, const QVariant &tc, const QVariant &sucursal, const QVariant &numero,
               const QVariant &letra)
{
    // Presence decides, not content: an account that is set but empty still takes the form that
    // carries an account.
    if (!f.cuenta) return LinkVisorComprobante(TextoValor(tc), TextoValor(sucursal), TextoValor(numero), TextoValor(letra));
    return LinkVisorComprobante(TextoValor(tc), TextoValor(sucursal), TextoValor(numero), TextoValor(letra), *f.cuenta);
}

} // namespace

PaginaDetalle::Sentencia PaginaDetalle::SentenciaAplicadosPor(const ClaveComprobante &c, bool conRecibo)
{
    // In this table TC, SUCURSAL, NUMERO and LETRA hold the voucher that applies, and the ORIGEN
    // columns the one it is applied to. The page's voucher is the applying side here, so the
    // ORIGEN columns are read. conRecibo must agree with forma.recibo, since tablaAplicados then
    // reads the two PRINT columns.
    return {QStringLiteral("SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE") +
                (conRecibo ? QStringLiteral(", TC_PRINT, IDCOMPROBANTE_PRINT ") : QString()) +
                QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC=? and SUCURSAL=? and NUMERO=? and LETRA=?"),
            {DLL_Utilidades::FormateaCodigo(c.tc, 4), DLL_Utilidades::FormateaCodigo(c.sucursal, 4),
             DLL_Utilidades::FormateaCodigo(c.numero, 8), DLL_Utilidades::FormateaCodigo(c.letra, 4)}};
}

PaginaDetalle::Sentencia PaginaDetalle::SentenciaAplicantesA(const ClaveComprobante &c, bool conRecibo)
{
    // The same table read the other way round: the page's voucher is looked for in the ORIGEN
    // columns. Its id is the plain joining of the parts as given, so they must already have their
    // stored widths to match. FECHA is not selected, so a page that sets forma.fecha needs a
    // statement of its own.
    return {QStringLiteral("SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE") +
                (conRecibo ? QStringLiteral(", TC_PRINT, IDCOMPROBANTE_PRINT") : QString()) +
                QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen=? and idcomprobante_origen=?"),
            {DLL_Utilidades::FormateaCodigo(c.tc, 4), c.id()}};
}

PaginaDetalle::Sentencia PaginaDetalle::SentenciaRecepcion(const ClaveComprobante &c)
{
    // SECUENCIA = 1 keeps a movement of several lines from being listed once per line. Unlike
    // c.id(), the id bound here joins the parts after formatting them to widths 4, 8 and 4.
    return {QStringLiteral("SELECT V_PRASKO.FECHA, V_PRASKO.TC,V_PRASKO.IDCOMPROBANTE from V_PRASKO  with(nolock) "
                           "WHERE V_PRASKO.TC_ORIGEN=? and V_PRASKO.IDCOMPROBANTE_ORIGEN=? AND SECUENCIA = 1"),
            {DLL_Utilidades::FormateaCodigo(c.tc, 4),
             DLL_Utilidades::FormateaCodigo(c.sucursal, 4) + DLL_Utilidades::FormateaCodigo(c.numero, 8) +
                 DLL_Utilidades::FormateaCodigo(c.letra, 4)}};
}

void PaginaDetalle::tablaAplicados(const Sentencia &s, const ClaveComprobante &c, const FormaAplicaciones &forma)
{
    // fecha is forced to false because these rows write no date cell; passing forma whole would
    // add a heading and shift the ones after it.
    tabla(s, QStringLiteral("COMPROBANTES APLICADOS POR ") + c.designacion(),
          encabezadoAplicaciones({false, forma.recibo}), [&] {
              const Recordset &r = fila();
              const QVariant tc = r.valor(QStringLiteral("TCO_ORIGEN"));
              const QString link = enlace(forma, tc, r.valor(QStringLiteral("SUCURSAL_ORIGEN")),
                                          r.valor(QStringLiteral("NUMERO_ORIGEN")), r.valor(QStringLiteral("LETRA_ORIGEN")));
              celdaEnlace(link, TextoValor(tc));
              celdaEnlace(link, TextoValor(r.valor(QStringLiteral("IDCOMPROBANTE_ORIGEN"))));
              if (forma.recibo)
                  celdaEnlace(link, valorNoNuloPaginaDetalle(r.valor(QStringLiteral("TC_PRINT"))) + u' ' +
                                        valorNoNuloPaginaDetalle(r.valor(QStringLiteral("IDCOMPROBANTE_PRINT"))));
              // What a delivery note is applied carries no amount.
              if (forma.rmSinImporte && esPaginaDetalle(TextoValor(tc), "RM"))
                  *w_ << u"<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP> -- </TD>"_html;
              else *w_ << MPaginaDetalle(kDerecha) << r.valor(QStringLiteral("IMPORTE")) << u"</TD>"_html;
          });
}

void PaginaDetalle::tablaAplicantes(const Sentencia &s, const ClaveComprobante &c, const FormaAplicaciones &forma)
{
    // forma goes in whole because date and receipt cells are both written below under the same
    // flags. rmSinImporte is not consulted here, so a delivery note that applies to the voucher
    // shows its amount.
    tabla(s, QStringLiteral("COMPROBANTES QUE APLICAN A ") + c.designacion(), encabezadoAplicaciones(forma), [&] {
        const Recordset &r = fila();
        const QVariant tc = r.valor(QStringLiteral("TC"));
        const QString link = enlace(forma, tc, r.valor(QStringLiteral("SUCURSAL")), r.valor(QStringLiteral("NUMERO")),
                                    r.valor(QStringLiteral("LETRA")));
        celdaEnlace(link, TextoValor(tc));
        celdaEnlace(link, TextoValor(r.valor(QStringLiteral("IDCOMPROBANTE"))));
        if (forma.fecha) celdaEnlace(link, TextoValor(FechaPagina(r.valor(QStringLiteral("FECHA")))));
        if (forma.recibo)
            celdaEnlace(link, valorNoNuloPaginaDetalle(r.valor(QStringLiteral("TC_PRINT"))) + u' ' +
                                  valorNoNuloPaginaDetalle(r.valor(QStringLiteral("IDCOMPROBANTE_PRINT"))));
        *w_ << MPaginaDetalle(kDerecha) << r.valor(QStringLiteral("IMPORTE")) << u"</TD>"_html;
    });
}

void PaginaDetalle::informesRecepcion(const ClaveComprobante &c)
{
    tabla(SentenciaRecepcion(c), QStringLiteral("INFORMES DE RECEPCION"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD>"
                         "<TD CLASS=TableCABDetalle>COMPROBANTE</TD><TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>"),
          [&] {
              const Recordset &r = fila();
              *w_ << u"<TD CLASS=TableRowdETALLE>"_html << FechaPagina(r.valor(QStringLiteral("FECHA"))) << u"</TD>"_html;
              const QString tc = TextoValor(r.valor(QStringLiteral("TC")));
              const QString id = TextoValor(r.valor(QStringLiteral("IDCOMPROBANTE")));
              // The view gives only the joined id, so it is cut up for the link, while the caption
              // keeps it whole: "000100001234A" links with "0001", "00001234" and "A". These links
              // carry no account.
              const PartesId p = PartesIdComprobante(id);
              celdaEnlace(LinkVisorComprobante(tc, p.sucursal, p.numero, p.letra), tc + u' ' + id);
          });
}
