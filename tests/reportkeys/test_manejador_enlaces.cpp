// The link handler: the drill-down chain and the detail handler as tables of
// link texts, and every drill followed from a page written on the demo
// database, with a window of the test's own.

#include "core/menu_exes.h"
#include "core/sesion.h"
#include "planilla_demo.h"
#include "reportkeys/manejador_enlaces.h"
#include "reportkeys/tabla_consulta.h"

#include <QDir>

namespace {

// Turns link texts into decisions and then into pages, and checks both. The first two tests give
// texts straight to DecideDrill and DecideDetalle and compare the decision that comes back. The
// others run on a fixture that is at once the demo database and the window the handler calls:
// corre writes a page, a link is taken from its HTML, sigue hands it to the handler, and the
// window's methods write the next page or log the call. Panel, estado and modos are shared by the
// steps of a test, so their order matters. Row counts and totals are compared with SQL run
// directly on the same data.
const QChar I(MarcaEnlace::Inicio), S(MarcaEnlace::Separador), Bl(MarcaEnlace::Blanco);

// A field/value link of names and values, as the pages write it.
QString Link(std::initializer_list<std::pair<QStringView, QStringView>> pares)
{
    QList<ParCampoValor> l;
    // The pairs keep the order they are given in, and that order matters: several tests read a
    // link's values by position, such as pares.at(2) for the article.
    for (const auto &[c, v] : pares) l << ParCampoValor{c.toString(), v.toString()};
    return LinkCampoValor(l);
}

// Each row goes through LeeTextoEnlace and DecideDrill with its own mode, so no row depends on
// another. The action, the page key and cancela are compared for each row, the six values only
// where the row lists them.
TEST(DecideDrill, LaCadenaComoTabla)
{
    // An empty valores means that the values are not compared, not that they must be empty. The
    // key is UTF-16 text because several keys hold an ñ, as in ART_Año_MES_ARTICULO.
    struct Caso {
        QString texto;
        bool modo;   // ModoLinkArticulo
        DrillEnlace::Accion accion;
        const char16_t *clave;
        QStringList valores;   // anio, mes, dia, rubro, articulo, codigoTPV
        bool cancela;
    };
    using D = DrillEnlace;
    // Written out by hand to show the form: the start mark, then names and values by turns, each
    // followed by the separator. The values are unpadded on purpose: month 5 and day 7 must come
    // out as "05" and "07".
    const QString periodoDia = QString(I) + "Anio" + S + "2023" + S + "Mes" + S + "5" + S + "Dia" + S + "7" + S;
    const QString periodo = QString(I) + "Anio" + S + "2023" + S + "Mes" + S + "11" + S;
    // The fields present choose the key, and the mode then chooses between variants: Año, Mes and
    // Articulo give ART_Año_MES_ARTICULO, or its _PROF form with the mode on. CodigoTPV outweighs
    // the mode for an article (_FRANQUICIA even with it on) but not for a category, where the mode
    // still gives _PROF. Some values travel in a slot of another name: NetoGrav 100.5 arrives in
    // dia, and the account of a cuenta and nombre link in articulo.
    const Caso casos[] = {
        {periodoDia, false, D::Planilla, u"RES_ANIO_MES_DIA", {"2023", "05", "07", "", "", ""}, true},
        {periodo, true, D::Planilla, u"RES_ANIO_MES", {"2023", "11", "", "", "", ""}, true},
        {Link({{u"Anio", u"2024"}, {u"Mes", u"3"}, {u"NetoGrav", u"100.5"}}), false, D::Planilla,
         u"RES_LIBROIVA_ARTICULOS", {"2024", "03", "100.5", "", "", ""}, true},
        {Link({{u"Anio", u"2024"}, {u"Mes", u"3"}, {u"Articulo", u"ART 1"}}), false, D::Planilla,
         u"ART_Año_MES_ARTICULO", {"2024", "03", "", "", "ART 1", ""}, true},
        {Link({{u"Año", u"2024"}, {u"Mes", u"12"}, {u"Articulo", u"ART 1"}}), true, D::Planilla,
         u"ART_Año_MES_ARTICULO_PROF", {"2024", "12", "", "", "ART 1", ""}, true},
        // With IdRubro but neither Consumo nor CodigoTPV: an article link, its month read whole.
        {Link({{u"Anio", u"2024"}, {u"Mes", u"5"}, {u"IdRubro", u"   1"}, {u"Articulo", u"A9"}}), false, D::Planilla,
         u"ART_Año_MES_ARTICULO", {"2024", "05", "", "", "A9", ""}, true},
        {Link({{u"Año", u"2024"}, {u"Mes", u"5"}, {u"Articulo", u" A9 "}, {u"CodigoTPV", u"   3"}}), true, D::Planilla,
         u"ART_Año_MES_ARTICULO_FRANQUICIA", {"2024", "05", "", "", "A9", "   3"}, true},
        {Link({{u"cuenta", u"112010001"}, {u"nombre", u"Consumidor Final"}}), false, D::ClienteProforma,
         u"ART_DETALLE_LIBROIVA_PROFO_CLI", {"", "", "", "", "112010001", ""}, true},
        {Link({{u"Año", u"2025"}, {u"Mes", u"1"}, {u"IdRubro", u"   2"}, {u"CodigoTPV", u"   3"}}), false, D::Planilla,
         u"ART_Año_MES_RUBRO_FRANQUICIA", {"2025", "01", "", "2", "", "   3"}, true},
        {Link({{u"Año", u"2025"}, {u"Mes", u"1"}, {u"IdRubro", u"   2"}, {u"CodigoTPV", u"   3"}}), true, D::Planilla,
         u"ART_Año_MES_RUBRO_PROF", {"2025", "01", "", "2", "", "   3"}, true},
        {Link({{u"Anio", u"2025"}, {u"Mes", u"1"}, {u"IdRubro", u"2"}, {u"CodigoTPV", u"3"}, {u"Consumo", u"4"},
               {u"Articulo", u"A9"}}),
         false, D::Planilla, u"ART_Año_MES_RUBRO_DET", {"2025", "01", "", "2", "A9", "3"}, true},
        {Link({{u"Anio", u"2025"}, {u"Mes", u"10"}, {u"IdRubro", u"   2"}}), false, D::Planilla, u"ART_Año_MES_RUBRO",
         {"2025", "10", "", "2", "", ""}, true},
        {Link({{u"Año", u"2025"}, {u"Mes", u"10"}, {u"IdRubro", u"   2"}}), true, D::Planilla, u"ART_Año_MES_RUBRO_PROF",
         {"2025", "10", "", "2", "", ""}, true},
        {Link({{u"Anio", u"2025"}, {u"Mes", u"10"}, {u"IdRubro", u"2"}, {u"Consumo", u"3.5"}, {u"Articulo", u"A9"}}),
         true, D::Planilla, u"ART_Año_MES_RUBRO_PROF_DET", {"2025", "10", "", "2", "A9", ""}, true},
        {Link({{u"Anio", u"2025"}, {u"Mes", u"10"}, {u"IdRubro", u"2"}, {u"Consumo", u"3.5"}, {u"Articulo", u"A9"}}),
         false, D::Planilla, u"ART_Año_MES_RUBRO_DET", {"2025", "10", "", "2", "A9", ""}, true},
        // The marker links.
        {QStringLiteral("INSERTAR"), false, D::NuevaNovedad, u"", {}, false},
        {QStringLiteral("_Bloquear_@1_CpteOrigen_000100000005X"), false, D::BloqueoNP, u"", {}, false},
        {LinkArticulo(QStringLiteral("ABC 1")), false, D::ArticulosVendidos, u"", {"", "", "", "", "ABC 1", ""}, true},
        {LinkModificar(QStringLiteral("PR"), QStringLiteral("000100000007X")), false, D::ModificarPresupuesto, u"", {},
         false},
        {LinkComprobante(QStringLiteral("FC"), QStringLiteral("000100000012A")), false, D::DetalleComprobante, u"", {},
         true},
        // Not the chain's: left to the detail handler.
        {Link({{u"TC", u"FC"}, {u"IDCOMPROBANTE", u"000100000012A"}}), false, D::Ninguna, u"", {}, false},
        {Link({{u"Cuenta", u"112010001"}}), false, D::Ninguna, u"", {}, false},
        // Values never steer the chain.
        {Link({{u"Codigo", u"Anio Mes Dia"}, {u"Descripcion", u"INSERTAR cuenta Nombre"}}), false, D::Ninguna, u"", {},
         false},
        {QStringLiteral("CRMORVA.htm"), false, D::Ninguna, u"", {}, false},
    };
    for (const Caso &c : casos) {
        // Names the link text in a failure, since every row fails on the same lines.
        SCOPED_TRACE(c.texto.toStdString());
        const DrillEnlace d = DecideDrill(LeeTextoEnlace(c.texto), c.modo);
        EXPECT_EQ(d.accion, c.accion);
        EXPECT_EQ(d.clave, QString::fromUtf16(c.clave));
        EXPECT_EQ(d.cancela, c.cancela);
        if (c.valores.isEmpty()) continue;
        // The list must keep the order noted in the struct. It also fixes how values are cleaned:
        // IdRubro "   2" and Articulo " A9 " lose their blanks, while CodigoTPV "   3" keeps its
        // padding.
        EXPECT_EQ((QStringList{d.anio, d.mes, d.dia, d.rubro, d.articulo, d.codigoTPV}), c.valores);
    }
    // The marker links' own values.
    DrillEnlace d = DecideDrill(LeeTextoEnlace(QStringLiteral("_Bloquear_@1_CpteOrigen_000100000005X")), false);
    EXPECT_EQ(d.idComprobante, QStringLiteral("000100000005X"));
    // What stands between _Bloquear_ and _CpteOrigen_ tells the state of the note: "@1" reads as
    // finished. The locking test further down leaves that place empty for a note that can still be
    // changed.
    EXPECT_TRUE(d.finalizada);
    d = DecideDrill(LeeTextoEnlace(QStringLiteral("_TCorigen_fcc_CpteOrigen_000100000012A")), false);
    // The voucher type alone settles sale or purchase: fcc is a purchase, in lower case too, and
    // keeps its case in tc. FC is a sale, even with an "x" for a number.
    EXPECT_FALSE(d.esVenta);
    EXPECT_EQ(d.tc, QStringLiteral("fcc"));
    EXPECT_TRUE(DecideDrill(LeeTextoEnlace(LinkComprobante(QStringLiteral("FC"), QStringLiteral("x"))), false).esVenta);
    d = DecideDrill(LeeTextoEnlace(Link({{u"cuenta", u"112010001"}, {u"nombre", u"X"}})), false);
    // The account comes back in cuenta as well as in articulo, where the table's row for the same
    // kind of link expects it.
    EXPECT_EQ(d.cuenta, QStringLiteral("112010001"));

    // Only the link's own text counts: folders named like fields do not misroute.
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/dia/cuenta nombre/insertar/") + periodo);
    // The period text is put after the last slash, so it is the last segment of the path, and
    // LeeEnlace has to take it from a whole URL. If the folders counted, "dia" would make this a
    // day drill and "insertar" a new entry.
    d = DecideDrill(LeeEnlace(url), false);
    EXPECT_EQ(d.clave, QStringLiteral("RES_ANIO_MES"));
    EXPECT_TRUE(d.dia.isEmpty());
}

// The cases run in a fixed order over one state and one set of modes. A decision can change their
// flags, so a case moved elsewhere may meet other flags and give another result.
TEST(DecideDetalle, RamasYBanderas)
{
    EstadoPlanilla e;
    ModosTablaConsulta m;
    // The state and the modes are captured by reference, so what one call changes is there for the
    // next. The checks on TotalizarColumnas and LinkProcesado below rest on this.
    const auto decide = [&](const QString &texto) { return DecideDetalle(LeeTextoEnlace(texto), e, m); };
    using D = DetalleEnlace;

    DetalleEnlace d = decide(Link({{u"TC", u"FC"}, {u"IDCOMPROBANTE", u"000100012345A"}}));
    EXPECT_EQ(d.accion, D::Comprobante);
    EXPECT_EQ(d.tc, QStringLiteral("FC"));
    EXPECT_EQ(d.idComprobante, QStringLiteral("000100012345A"));
    // Field names match whatever their case, and "comprobante" serves as well as IDCOMPROBANTE.
    EXPECT_EQ(decide(Link({{u"tc", u"NC"}, {u"comprobante", u"000200000001B"}})).accion, D::Comprobante);

    d = decide(Link({{u"Cuenta", u"000123"}}));
    EXPECT_EQ(d.accion, D::CuentaCorriente);
    // The column name goes into the text and the value is bound apart from it, as a string, so
    // 000123 keeps its leading zeros. This is also why a name must be a known column before it
    // gets here: it cannot be bound.
    EXPECT_EQ(d.condicion.texto, QStringLiteral("Cuenta = ?"));
    EXPECT_EQ(d.condicion.valores, QVariantList{QStringLiteral("000123")});
    // "Cuentas" counts as an account link, but the movements have no such column.
    EXPECT_EQ(decide(Link({{u"Cuentas", u"000123"}})).accion, D::Ninguna);

    d = decide(Link({{u"IDArticulo", u"A 1"}}));
    EXPECT_EQ(d.accion, D::VentasArticulo);
    EXPECT_EQ(d.condicion.texto, QStringLiteral("IdArticulo = ?"));
    EXPECT_EQ(d.condicion.valores, QVariantList{QStringLiteral("A 1")});
    EXPECT_EQ(d.ultimo, QStringLiteral("A 1"));

    // A customer link of a crosstab page: the customer page, and then the
    // next plain link is an article again.
    d = decide(Link({{u"CabCuenta", u"000123"}}));
    // The flag is on after a CabCuenta link and stays on for the next call, which therefore runs
    // as on a crosstab page.
    EXPECT_TRUE(m.TotalizarColumnas);
    EXPECT_EQ(d.accion, D::VentasCliente);
    EXPECT_EQ(d.condicion.texto, QStringLiteral("CabCuenta = ?"));
    // Two fields give two bound values in the link's order. The date is read day first: 02/01/2025
    // is the second of January and is bound as 2025-01-02 with midnight as its time.
    EXPECT_EQ(decide(Link({{u"cuenta", u"000123"}, {u"fecha", u"02/01/2025"}})).condicion.valores,
              (QVariantList{QStringLiteral("000123"), QStringLiteral("2025-01-02 00:00:00")}));
    // Followed through the handler, a customer link ends with this flag off, as the sales pages
    // test checks. Here only the decision runs, so the test clears it for the cases that follow.
    m.TotalizarColumnas = false;

    // Names that are no column, and links with no pair: nothing.
    EXPECT_EQ(decide(Link({{u"IdArticulo", u"1"}, {u"x' or '1'='1", u"1"}})).accion, D::Ninguna);
    EXPECT_EQ(decide(QString(I)).accion, D::Ninguna);
    EXPECT_EQ(decide(QStringLiteral("INSERTAR")).accion, D::Ninguna);

    // The stops: a "Cantidad" field, a drill page, a rubro drill until a voucher.
    EXPECT_TRUE(decide(Link({{u"IdArticulo", u"1"}, {u"CANTIDAD", u"2"}})).detenido);
    // PlanillaDesdeLink stops even a voucher link, which LinkProcesado lets through. The two are
    // therefore tried one at a time, this one cleared before the other is set.
    e.PlanillaDesdeLink = true;
    EXPECT_TRUE(decide(Link({{u"TC", u"FC"}, {u"IDCOMPROBANTE", u"000100012345A"}})).detenido);
    e.PlanillaDesdeLink = false;
    e.LinkProcesado = true;
    // Being stopped does not use the flag up: it is still on after this account link. The voucher
    // link that follows gets through and is what turns it off.
    EXPECT_TRUE(decide(Link({{u"Cuenta", u"000123"}})).detenido);
    EXPECT_TRUE(e.LinkProcesado);
    EXPECT_EQ(decide(Link({{u"TC", u"FC"}, {u"IDCOMPROBANTE", u"000100012345A"}})).accion, D::Comprobante);
    EXPECT_FALSE(e.LinkProcesado);
}

// The demo database, with the test itself as the main window.
class Enlaces : public PlanillaDemo, public VentanaEnlaces {
protected:
    // Later checks count on what is set here: a panel period from 01/01/2026 to 30/06/2026, and
    // ADMIN as the user, whose name is written before each lock comment.
    void SetUp() override
    {
        PlanillaDemo::SetUp();
        primerSemestre();
        ctx.ctx.sesion.gUsuarioSistema = QStringLiteral("ADMIN");
        // Takes the place of the text box. It notes title, question and default text joined with
        // |, then gives the next queued answer. With no answer left it returns an empty optional,
        // which the handler takes as a cancelled box, so a test cancels simply by queuing nothing.
        manejador.pideTexto = [this](const QString &titulo, const QString &pregunta, const QString &defecto) {
            preguntas << titulo + u'|' + pregunta + u'|' + defecto;
            return respuestas.isEmpty() ? std::optional<QString>() : respuestas.takeFirst();
        };
        // Errors are only collected here; sigue then fails the test if there are any. The locking
        // test's refused update does not come this way: it is shown in a message box, so sigue
        // still finds this list empty.
        manejador.reporta = [this](const ErrorEjecucion &e) {
            errores << e.Descripcion;
            return 3;
        };
    }

    // ---- the window
    Panel PanelActual() const override
    {
        // The page shown is the last one written.
        return {p.panel.desde, p.panel.hasta, p.panel.cuenta.trimmed(), claveNodo, QStringLiteral("112010001"),
                estado.ArchTemp};
    }
    // Writes to the same panel that CorrePlanilla passes on, so an account set by the handler
    // before it asks for a page applies to that page, and stays on the panel afterwards.
    void PonCuenta(const QString &cuenta) override { p.panel.cuenta = cuenta; }
    // The page is written before this returns, so the row count and the path are ready as soon as
    // the handler comes back. The key is logged first, so a page that fails still leaves its call
    // in the list.
    void CorrePlanilla(const QString &clave) override
    {
        llamadas << QStringLiteral("planilla:") + clave;
        const ResultadoPlanilla r = IniciaPlanilla(base, clave, p, estado, entorno);
        EXPECT_TRUE(r.completa) << clave.toStdString();
        filasPagina = r.filasLeidas;
        ultimaPagina = estado.ArchTemp;
    }
    void MuestraTabla(const QString &titulo, const QString &sql, const QVariantList &valores) override
    {
        llamadas << QStringLiteral("tabla:") + titulo;
        // The call has just been added to the list, which is not cleared within a test, so each
        // table page gets a number of its own: a first call writes tabla1.htm, and a page written
        // later does not overwrite it.
        ultimaPagina = carpeta.filePath(QStringLiteral("tabla%1.htm").arg(llamadas.size()));
        filasPagina = writeHTML(base, ultimaPagina, titulo, sql, valores, modos, {}, [this](const ErrorEjecucion &e) {
            errores << e.Descripcion;
            return 3;
        });
    }
    // This window and the two after it open nothing. They join their arguments with | into one
    // entry, so a test compares a single string and sees a wrong order or a missing argument at
    // once.
    void AbreDetalleComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                                const QString &letra, bool esVenta) override
    {
        llamadas << QStringList{QStringLiteral("comprobante"), tc, sucursal, numero, letra,
                                esVenta ? QStringLiteral("venta") : QStringLiteral("compra")}
                        .join(u'|');
    }
    void AbreArticulosVendidos(const QString &cuentaDesde, const QString &cuentaHasta, const QString &fechaDesde,
                               const QString &fechaHasta, const QString &articulo) override
    {
        llamadas << QStringList{QStringLiteral("articulos"), cuentaDesde, cuentaHasta, fechaDesde, fechaHasta, articulo}
                        .join(u'|');
    }
    void AbreNuevaNovedad(const QString &cuenta, const QString &tarea) override
    {
        llamadas << QStringLiteral("novedad|") + cuenta + u'|' + tarea;
    }

    // Follows a link and gives the page it wrote ("" when none).
    QString sigue(const QString &link)
    {
        // Both results are reset before the link is followed. Otherwise a link that writes no page
        // would seem to have written the previous one, and its old row count would pass the
        // checks.
        ultimaPagina.clear();
        filasPagina = -1;
        manejador.Maneja(LeeTextoEnlace(link));
        EXPECT_TRUE(errores.isEmpty()) << errores.join(u'|').toStdString();
        return ultimaPagina.isEmpty() ? QString() : pagina(ultimaPagina);
    }
    // The first link of a page that names the field.
    static QString enlaceCon(const QString &html, const QString &campo)
    {
        // ValorCampoEnlace finds the field at any place, but a field with an empty value looks the
        // same as a missing one, since Qt holds null and empty strings equal. The second test
        // finds such a field by name when it is the first pair. For a link with no pairs value(0)
        // gives an empty pair, which matches no name.
        for (const QString &l : enlaces(html))
            if (ValorCampoEnlace(LeeTextoEnlace(l).pares, campo) != QString() ||
                LeeTextoEnlace(l).pares.value(0).campo.compare(campo, Qt::CaseInsensitive) == 0)
                return l;
        return {};
    }

    ModosTablaConsulta modos;
    // Works on the test's own state and modes, not on copies: tests set flags in them before a
    // link and read what the handler left after it. The test itself is passed as the window.
    ManejadorEnlaces manejador{base, estado, modos, *this};
    QString claveNodo;
    QStringList llamadas, preguntas;
    // Answers for the text box, used from the front, one for each time it is asked.
    QList<std::optional<QString>> respuestas;
    QString ultimaPagina;
    int filasPagina = -1;
};

// Goes down from the sales book's summary by month, by day and to the voucher, taking each link
// from the page just written. A link that a page writes wrongly therefore breaks the next step,
// even where the decision tables pass.
TEST_F(Enlaces, LibroDeIvaPorMesDiaYComprobante)
{
    const QString resumen = corre(QStringLiteral("RESUMEN_LIBROIVA"));
    // value() gives an empty string when the page has fewer than three links, so a short page
    // fails at the next check instead of reading past the end of the list.
    const QString mesLink = enlaces(resumen).value(2);
    ASSERT_FALSE(mesLink.isEmpty());
    const QList<ParCampoValor> mes = LeeTextoEnlace(mesLink).pares;

    const QString dias = sigue(mesLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:RES_ANIO_MES"));
    EXPECT_EQ(estado.LinkMes.size(), 2);
    // One row a day, as on the page, so the number of rows can be compared as well as the total.
    // SQLite's strftime gives text: the year is compared as text, while the month is cast to a
    // number and bound as one, so a link's "5" matches the "05" of the date.
    const QString directa = QStringLiteral("SELECT SUM(LIVA_TOTAL) FROM LibroIvaVentas WHERE strftime('%Y', fecha) = ? "
                                           "AND CAST(strftime('%m', fecha) AS INTEGER) = ? GROUP BY fecha");
    const QVariantList v{mes.at(0).valor, mes.at(1).valor.toInt()};
    ASSERT_GT(filasPagina, 0);
    EXPECT_EQ(filasPagina, filas(directa, v).size());
    EXPECT_TRUE(totalFinalTiene(dias, sumaRedondeada(directa, v)));

    const QString diaLink = enlaces(dias).value(0);
    const QString comprobantes = sigue(diaLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:RES_ANIO_MES_DIA"));
    EXPECT_EQ(estado.LinkDia.size(), 2);
    ASSERT_GT(filasPagina, 0);

    const QList<ParCampoValor> cpte = LeeTextoEnlace(enlaces(comprobantes).value(0)).pares;
    ASSERT_EQ(cpte.size(), 2);
    EXPECT_EQ(cpte.at(0).campo, QStringLiteral("Tc"));
    sigue(enlaces(comprobantes).value(0));
    // The window gets the number in three parts cut by position: 000100000012A would give branch
    // 0001, number 00000012 and letter A.
    const QString id = cpte.at(1).valor;
    EXPECT_EQ(llamadas.last(), QStringLiteral("comprobante|%1|%2|%3|%4|venta")
                                   .arg(cpte.at(0).valor, id.left(4), id.mid(4, 8), id.right(1)));
    // The link must lead to exactly one voucher of the sales book, so the type and the number
    // together have to be enough to find it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LibroIvaVentas WHERE TC = ? AND CONCAT(SUCURSAL, NUMERO, "
                                   "letra) = ?"),
                    {cpte.at(0).valor, id})
                  .toInt(),
              1);
}

TEST_F(Enlaces, RubroArticuloYComprobanteDelLibroDeIva)
{
    const QString resumen = corre(QStringLiteral("ART_RESUMEN_LIBROIVA"));
    const QString rubroLink = enlaces(resumen).value(0);
    const QList<ParCampoValor> rubro = LeeTextoEnlace(rubroLink).pares;
    // A precondition: the test is worth running only if this page names the year "Año", since the
    // other sales book test already covers the drill by period.
    ASSERT_EQ(rubro.value(0).campo, QStringLiteral("Año"));

    // "Año" drills as "Anio" does.
    const QString articulos = sigue(rubroLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_RUBRO"));
    EXPECT_FALSE(estado.LinkProcesado);   // the drill leaves no flag behind
    const QString directa = QStringLiteral("SELECT SUM(VALORVENTA) FROM VT_DETALLExLIBROIVA WHERE Año = ? AND Mes = ? "
                                           "AND IdRubro = ? GROUP BY Articulo, Descripcion");
    const QVariantList v{rubro.at(0).valor.toInt(), rubro.at(1).valor.toInt(), rubro.at(2).valor};
    ASSERT_GT(filasPagina, 0);
    EXPECT_EQ(filasPagina, filas(directa, v).size());
    EXPECT_TRUE(totalFinalTiene(articulos, sumaRedondeada(directa, v)));

    const QString articuloLink = enlaces(articulos).value(0);
    const QString comprobantes = sigue(articuloLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_ARTICULO"));
    ASSERT_GT(filasPagina, 0);
    // An article can stand on several lines of one voucher. The page has one row a voucher, so the
    // count groups by type and number instead of counting lines. Year and month are reused from
    // the category link above, as the drill stays within them.
    EXPECT_EQ(filasPagina, filas(QStringLiteral("SELECT 1 FROM VT_DETALLExLIBROIVA WHERE Año = ? AND Mes = ? AND "
                                                "Articulo = ? GROUP BY TC, IDCOMPROBANTE"),
                                 {v.at(0), v.at(1), LeeTextoEnlace(articuloLink).pares.at(2).valor})
                               .size());
    const QString cpteLink = enlaceCon(comprobantes, QStringLiteral("IDCOMPROBANTE"));
    ASSERT_FALSE(cpteLink.isEmpty());
    sigue(cpteLink);
    EXPECT_TRUE(llamadas.last().startsWith(QStringLiteral("comprobante|")));
    EXPECT_FALSE(estado.LinkProcesado);
}

TEST_F(Enlaces, RubroProformaConConsumoDaElDetalle)
{
    // Must be set before the links are followed: it is the mode DecideDrill gets, and without it
    // the same category link would give ART_Año_MES_RUBRO, without the _PROF ending.
    estado.ModoLinkArticulo = true;
    const QString resumen = corre(QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO"));
    const QString rubros = sigue(enlaces(resumen).value(0));
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_RUBRO_PROF"));
    ASSERT_GT(filasPagina, 0);
    const QString link = enlaces(rubros).value(0);
    // The Consumo field is what sends the link one level down, to the _DET page. Without it the
    // same category would open the category page again.
    ASSERT_TRUE(link.contains(QStringLiteral("Consumo")));
    sigue(link);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_RUBRO_PROF_DET"));
    // The article is the fifth pair, after year, month, category and consumption.
    EXPECT_EQ(estado.LinkArticulo, LeeTextoEnlace(link).pares.at(4).valor);
    EXPECT_GT(filasPagina, 0);
}

TEST_F(Enlaces, FranquiciaPorRubroYArticulo)
{
    const QString resumen = corre(QStringLiteral("ARTICULOS_FRANQUICIA2"));
    const QString link = enlaces(resumen).value(0);
    ASSERT_FALSE(link.isEmpty());
    const QString rubros = sigue(link);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_RUBRO_FRANQUICIA"));
    EXPECT_GT(filasPagina, 0);
    EXPECT_FALSE(estado.PlanillaDesdeLink);   // nothing left behind for later links
    // The point of sale is the fourth pair and is kept exactly as the link has it, padding
    // included; a trimmed code would not equal it.
    EXPECT_EQ(estado.LinkCodigoTPV, LeeTextoEnlace(link).pares.at(3).valor);
    sigue(enlaces(rubros).value(0));
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_ARTICULO_FRANQUICIA"));
    EXPECT_GT(filasPagina, 0);
    EXPECT_FALSE(estado.PlanillaDesdeLink);
}

TEST_F(Enlaces, ClienteProformaYCuentaCorriente)
{
    const QString clientes = corre(QStringLiteral("ART_RESUMEN_LIBROIVA_PROFO_CLI"));
    const QString link = enlaces(clientes).value(1);
    const QString cuenta = LeeTextoEnlace(link).pares.at(0).valor;
    sigue(link);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_DETALLE_LIBROIVA_PROFO_CLI"));
    // This drill passes its account through the panel, by PonCuenta, so the panel shows the
    // customer afterwards. The page is also limited to the panel's dates, hence the date bounds in
    // the count below.
    EXPECT_EQ(p.panel.cuenta, cuenta);
    EXPECT_EQ(estado.LinkArticulo, cuenta);
    EXPECT_EQ(filasPagina, filas(QStringLiteral("SELECT 1 FROM VT_DETALLEIVAPROFORMA_COSTOANT WHERE Cuenta = ? AND "
                                                "FECHA >= ? AND FECHA <= ? GROUP BY Articulo, Descripcion, TC, "
                                                "IDCOMPROBANTE"),
                                 {cuenta, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-06-30 00:00:00")})
                               .size());
    EXPECT_GT(filasPagina, 0);

    // The customer balances' account link: its movements, only its own.
    p.panel.cuenta.clear();
    // The drill above left its account on the panel, so that is cleared along with the dates. With
    // neither filter the balances page lists all customers, and the movements can be compared with
    // a count that has no date condition.
    p.panel.desde.clear();
    p.panel.hasta.clear();
    const QString saldos = corre(QStringLiteral("CTACTEx"));
    const QString cuentaLink = enlaces(saldos).value(0);
    const QString deLaCuenta = LeeTextoEnlace(cuentaLink).pares.at(0).valor;
    EXPECT_TRUE(saldos.contains(QStringLiteral(" Cliente: Todos")));
    const QString movimientos = sigue(cuentaLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:CCDET"));
    // Its heading names the account it lists, not the balances page's "Todos".
    EXPECT_TRUE(movimientos.contains(QStringLiteral(" Cliente: ") + deLaCuenta.trimmed())) << movimientos.left(600).toStdString();
    EXPECT_FALSE(movimientos.contains(QStringLiteral(" Cliente: Todos")));
    EXPECT_EQ(filasPagina, valor(QStringLiteral("SELECT COUNT(*) FROM VT_ASIENTOS_MONEDA WHERE cuenta = ? AND "
                                                "TipoVista = 'CL'"),
                                 {deLaCuenta})
                               .toInt());
    EXPECT_GT(filasPagina, 0);
    // The condition that limits the movements to one account lasts for that page only. If it
    // stayed, the next page written would be cut down to this account as well.
    EXPECT_TRUE(estado.WhereExtra.isEmpty());
    EXPECT_TRUE(estado.WhereExtraValores.isEmpty());
}

TEST_F(Enlaces, PaginasDeVentasDelArticuloYDelCliente)
{
    // The article with the most sales lines, so that the page cannot come out empty while the
    // table has any. The customer below is chosen in the same way, within the period.
    const QString articulo =
        valor(QStringLiteral("SELECT IdArticulo FROM PL_VENTASDIARIASDETALLE GROUP BY IdArticulo ORDER BY COUNT(*) DESC"))
            .toString();
    const QString html = sigue(Link({{u"IdArticulo", articulo}}));
    const QString descripcion =
        valor(QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"), {articulo}).toString();
    EXPECT_EQ(llamadas.last(), QStringLiteral("tabla:Detalle ventas articulo ") + articulo + QStringLiteral(" : ") + descripcion);
    // The article's page covers all dates: the count has no period, unlike the customer's count
    // further down, which has the panel's.
    EXPECT_EQ(filasPagina,
              valor(QStringLiteral("SELECT COUNT(*) FROM PL_VENTASDIARIASDETALLE WHERE IdArticulo = ?"), {articulo}).toInt());
    EXPECT_GT(filasPagina, 0);
    EXPECT_TRUE(html.contains(QStringLiteral("TOTALES")));
    EXPECT_FALSE(modos.TotalizarDetalle);

    // A crosstab page's customer: its sales of the panel's period.
    const QString cuenta = valor(QStringLiteral("SELECT CabCuenta FROM VT_planilla_ventas WHERE fecha >= ? GROUP BY "
                                                "CabCuenta ORDER BY COUNT(*) DESC"),
                                 {QStringLiteral("2026-01-01 00:00:00")})
                               .toString();
    // Set by hand, as a crosstab page would leave it. The handler must turn it off again, or the
    // next plain link would be taken for a customer's.
    modos.TotalizarColumnas = true;
    sigue(Link({{u"CabCuenta", cuenta}}));
    EXPECT_TRUE(llamadas.last().startsWith(QStringLiteral("tabla:Detalle ventas cliente ") + cuenta + QStringLiteral(" : ")));
    EXPECT_FALSE(modos.TotalizarColumnas);
    EXPECT_EQ(filasPagina, valor(QStringLiteral("SELECT COUNT(*) FROM VT_planilla_ventas WHERE CabCuenta = ? AND "
                                                "fecha >= ? AND fecha <= ?"),
                                 {cuenta, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-06-30 00:00:00")})
                               .toInt());
    EXPECT_GT(filasPagina, 0);
}

TEST_F(Enlaces, VentanasDeOtrasPartesYPresupuestos)
{
    claveNodo = QStringLiteral("NOVEDADES_   2");
    EXPECT_TRUE(sigue(QStringLiteral("INSERTAR")).isEmpty());
    claveNodo = QStringLiteral("novedades_todos");
    sigue(QStringLiteral("INSERTAR"));
    p.panel.cuenta = QStringLiteral("112010001");
    // The blank and the slash of the code have to come back unchanged from the link. The panel's
    // account serves as both ends of the account range.
    sigue(LinkArticulo(QStringLiteral("ART 1/2")));
    sigue(LinkComprobante(QStringLiteral("FCC"), QStringLiteral("000300000099A")));
    EXPECT_EQ(llamadas, (QStringList{QStringLiteral("novedad|112010001|   2"), QStringLiteral("novedad|112010001|"),
                                     QStringLiteral("articulos|112010001|112010001|01/01/2026|30/06/2026|ART 1/2"),
                                     QStringLiteral("comprobante|FCC|0003|00000099|A|compra")}));

    // The budgets program, started with the budget's number; and its absence said.
    QStringList iniciados;
    qint64 pid = 4321;
    LanzadorExes &l = Lanzador();
    const auto anterior = l.inicia;
    // Replaces the launcher's start function, so no program runs. pid is captured by reference and
    // decides the outcome: 4321 counts as started, and once it is set to 0 the same function
    // reports the program as not found.
    l.inicia = [&](const QString &programa, const QStringList &argumentos, const QStringList &) {
        iniciados << programa + u'|' + argumentos.join(u' ');
        return ProgramaIniciado{pid, pid ? QString() : QStringLiteral("No se encontró el archivo V_DORKA")};
    };
    sigue(LinkModificar(QStringLiteral("PR"), QStringLiteral("000100000007X")));
    ASSERT_EQ(iniciados.size(), 1);
    EXPECT_TRUE(iniciados.at(0).contains(QStringLiteral("V_DORKA")));
    EXPECT_TRUE(iniciados.at(0).contains(QStringLiteral("@ParametroAdicional=000100000007X |")));
    EXPECT_TRUE(ctx.cajas.llamadas.isEmpty());
    pid = 0;
    sigue(LinkModificar(QStringLiteral("PR"), QStringLiteral("000100000007X")));
    ASSERT_EQ(ctx.cajas.llamadas.size(), 1);
    EXPECT_TRUE(ctx.cajas.llamadas.at(0).mensaje.contains(QStringLiteral("V_DORKA")));
    // A number that could end the launch text's item starts nothing.
    sigue(LinkModificar(QStringLiteral("PR"), QStringLiteral("0001; @Server=otro")));
    // Still two: the start that worked and the one that failed, as both called the function. The
    // last link was turned down before reaching it, because its semicolon would begin a new item
    // in the launch text.
    EXPECT_EQ(iniciados.size(), 2);
    EXPECT_EQ(ctx.cajas.llamadas.last().mensaje, QStringLiteral("El enlace no trae un numero de presupuesto valido."));
    l.inicia = anterior;
}

TEST_F(Enlaces, BloqueoDeUnaNotaDePedidoIdaYVuelta)
{
    const QString np = valor(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'NP' ORDER BY ID")).toString();
    ASSERT_TRUE(EsIdComprobante(np));
    // Nothing stands between the two marks, so the note reads as not finished and may be locked.
    const QString link = QStringLiteral("_Bloquear__CpteOrigen_") + np;
    // Reads the row again at each call, so each check sees what the last link did. Nulls are
    // turned into 0 and an empty text, and a note never locked compares like an unlocked one.
    const auto fila = [&] {
        return filas(QStringLiteral("SELECT ifnull(BLOQUEADA, 0), ifnull(Observaciones, '') FROM V_MV_CPTE WHERE TC = "
                                    "'NP' AND IDCOMPROBANTE = ?"),
                     {np})
            .value(0);
    };
    ASSERT_EQ(fila().value(0), QStringLiteral("0"));

    // Lock, with a comment that holds quotes and markup: kept as typed.
    ctx.cajas.respuestas = {Respuesta::Si};
    // Two boxes follow one another: the yes or no question takes its answer from ctx.cajas, and
    // only after a yes does the comment box take this text.
    respuestas = {QStringLiteral("Falta de pago: O'Brien <script>x</script>")};
    sigue(link);
    ASSERT_EQ(ctx.cajas.llamadas.size(), 1);
    EXPECT_EQ(ctx.cajas.llamadas.at(0).mensaje, QStringLiteral("Desea bloquear la NP ") + np + QStringLiteral(" ?"));
    EXPECT_EQ(ctx.cajas.llamadas.at(0).titulo, QStringLiteral("ATENCION"));
    EXPECT_EQ(preguntas.last(), QStringLiteral("Bloqueo NP|Ingrese un comentario de por que del bloqueo: |"));
    // The comment is stored after the user's name and a colon. The quote arrives as typed, which
    // shows that the text did not end the SQL string early.
    EXPECT_EQ(fila(), (QStringList{QStringLiteral("1"), QStringLiteral("ADMIN:Falta de pago: O'Brien <script>x</script>")}));

    // Unlock, the comment box cancelled: the update still runs.
    ctx.cajas.respuestas = {Respuesta::Si};
    sigue(link);
    EXPECT_EQ(ctx.cajas.llamadas.last().mensaje, QStringLiteral("Desea desbloquear la NP ") + np + QStringLiteral(" ?"));
    // The stored comment is offered as the default, without the "ADMIN:" before it; otherwise each
    // change would add one more name.
    EXPECT_EQ(preguntas.last(), QStringLiteral("Bloqueo NP|Ingrese un comentario de por que del desbloqueo: |Falta de "
                                               "pago: O'Brien <script>x</script>"));
    // A cancelled comment box does not cancel the unlocking: the flag goes back to 0 and the old
    // comment is replaced by the user's name alone.
    EXPECT_EQ(fila(), (QStringList{QStringLiteral("0"), QStringLiteral("ADMIN:")}));

    // Answered "No": nothing changes. A finished note: only the message.
    ctx.cajas.respuestas = {Respuesta::No};
    const qsizetype preguntasAntes = preguntas.size();
    sigue(link);
    sigue(QStringLiteral("_Bloquear_@1_CpteOrigen_") + np);
    EXPECT_EQ(ctx.cajas.llamadas.last().mensaje,
              QStringLiteral("La NP ") + np + QStringLiteral(" se encuenta Finalizada.\nImposible cambiar su Estado."));
    EXPECT_EQ(ctx.cajas.llamadas.last().titulo, QStringLiteral("Aviso al Usuario"));
    // Neither the "No" nor the finished note gets as far as asking for a comment.
    EXPECT_EQ(preguntas.size(), preguntasAntes);
    EXPECT_EQ(fila().value(0), QStringLiteral("0"));

    // An id that is not one, or a note that does not exist: nothing is updated.
    const int bloqueadas = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE BLOQUEADA = 1")).toInt();
    const qsizetype antes = ctx.cajas.llamadas.size();
    sigue(QStringLiteral("_Bloquear__CpteOrigen_0001' OR '1'='1"));
    EXPECT_EQ(ctx.cajas.llamadas.last().mensaje, QStringLiteral("El enlace no trae un numero de NP valido."));
    sigue(QStringLiteral("_Bloquear__CpteOrigen_999999999999X"));
    // Only one more message for two links: the malformed number is refused with one, while the
    // well formed number of a note that does not exist does nothing and says nothing.
    EXPECT_EQ(ctx.cajas.llamadas.size(), antes + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE BLOQUEADA = 1")).toInt(), bloqueadas);

    // An update the database refuses is reported.
    ejecutaDirecto(QStringLiteral("CREATE TRIGGER no_bloquear BEFORE UPDATE ON V_MV_CPTE "
                                  "BEGIN SELECT RAISE(ABORT, 'bloqueo rechazado'); END"));
    // The first answer is for the question, the second for the error box that the trigger's
    // refusal brings up.
    ctx.cajas.respuestas = {Respuesta::Si, Respuesta::Abortar};
    respuestas = {QStringLiteral("x")};
    sigue(link);
    EXPECT_TRUE(ctx.cajas.llamadas.last().mensaje.contains(QStringLiteral("bloqueo rechazado")));
    // RAISE(ABORT) undoes the statement that fired the trigger, so the note keeps its earlier
    // state.
    EXPECT_EQ(fila().value(0), QStringLiteral("0"));
}

TEST_F(Enlaces, ValoresHostilesBajanBienYNoSiembranNada)
{
    // A category and an article whose codes and names hold quotes, markup
    // and the link's own marker characters.
    const QString rubroViejo = valor(QStringLiteral("SELECT IdRubro FROM VT_DETALLExLIBROIVA WHERE Año = 2026 AND Mes = 3 "
                                                    "GROUP BY IdRubro ORDER BY COUNT(*) DESC"))
                                   .toString();
    // The busiest article of the busiest category of March 2026, so each page on the way down has
    // rows.
    const QString articuloViejo = valor(QStringLiteral("SELECT Articulo FROM VT_DETALLExLIBROIVA WHERE Año = 2026 AND "
                                                       "Mes = 3 AND IdRubro = ? GROUP BY Articulo ORDER BY COUNT(*) DESC"),
                                        {rubroViejo})
                                      .toString();
    ASSERT_FALSE(articuloViejo.isEmpty());
    const QString marcas = QString(QChar(252)) + QChar(253) + QChar(254) + QChar(255);
    const QString rubro = QStringLiteral("'<") + QChar(255) + QChar(252);
    const QString articulo = QStringLiteral("X'\"<script>/ ") + marcas;
    const QString nombre = QStringLiteral("<script>alert('x')</script> ") + marcas;
    // Category and article are renamed in each table that refers to them, or the rows would no
    // longer join and the pages would be empty. The values go into the statement as text here, so
    // their single quotes are doubled. That is done on a copy, since replace changes the string it
    // is called on and the originals are compared later.
    ASSERT_TRUE(base.EjecutaLote({
        QStringLiteral("UPDATE V_TA_RUBROS SET IDRUBRO = '%1', DESCRIPCION = '%2' WHERE IDRUBRO = '%3'")
            .arg(QString(rubro).replace(u'\'', QStringLiteral("''")), QString(nombre).replace(u'\'', QStringLiteral("''")),
                 rubroViejo),
        QStringLiteral("UPDATE MA_ARTICULOS SET IDRUBRO = '%1' WHERE IDRUBRO = '%2'")
            .arg(QString(rubro).replace(u'\'', QStringLiteral("''")), rubroViejo),
        QStringLiteral("UPDATE MA_ARTICULOS SET IDARTICULO = '%1', DESCRIPCION = '%2' WHERE IDARTICULO = '%3'")
            .arg(QString(articulo).replace(u'\'', QStringLiteral("''")), QString(nombre).replace(u'\'', QStringLiteral("''")),
                 articuloViejo),
        QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IDARTICULO = '%1', DESCRIPCION = '%2' WHERE IDARTICULO = '%3'")
            .arg(QString(articulo).replace(u'\'', QStringLiteral("''")), QString(nombre).replace(u'\'', QStringLiteral("''")),
                 articuloViejo),
    }));
    // Counted after the renaming and before the first page, so a difference at the end can only
    // come from following the links.
    const int tablas = valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt();

    const QString resumen = corre(QStringLiteral("ART_RESUMEN_LIBROIVA"));
    EXPECT_FALSE(resumen.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(resumen.contains(QStringLiteral("&lt;script&gt;")));
    QString rubroLink;
    for (const QString &l : enlaces(resumen)) {
        const QList<ParCampoValor> pr = LeeTextoEnlace(l).pares;
        // The link is found by its decoded values: month 3 and the renamed category. That it is
        // found at all shows that the code survives being written into the page and read back.
        if (pr.value(1).valor == u"3" && pr.value(2).valor == rubro) rubroLink = l;
    }
    ASSERT_FALSE(rubroLink.isEmpty());
    // The category's code holds marker characters itself. They must be written in another form,
    // since a second start mark would be taken for the beginning of another link.
    EXPECT_EQ(rubroLink.count(QChar(MarcaEnlace::Inicio)), 1);
    // Rows are written with the link unquoted after HREF, where a blank or a closing angle bracket
    // would end it, and a slash would split the text when it is read as the last part of a path.
    for (const QChar c : {u'<', u'>', u'/', u' ', u'"'}) EXPECT_FALSE(rubroLink.contains(c)) << int(c.unicode());

    const QString articulos = sigue(rubroLink);
    EXPECT_EQ(estado.LinkRubro, rubro);
    ASSERT_GT(filasPagina, 0);
    EXPECT_FALSE(articulos.contains(QStringLiteral("<script>")));
    QString articuloLink;
    for (const QString &l : enlaces(articulos))
        if (LeeTextoEnlace(l).pares.value(2).valor == articulo) articuloLink = l;
    ASSERT_FALSE(articuloLink.isEmpty());

    const QString comprobantes = sigue(articuloLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_ARTICULO"));
    EXPECT_EQ(estado.LinkArticulo, articulo);
    EXPECT_EQ(filasPagina, filas(QStringLiteral("SELECT 1 FROM VT_DETALLExLIBROIVA WHERE Año = 2026 AND Mes = 3 AND "
                                                "Articulo = ? GROUP BY TC, IDCOMPROBANTE"),
                                 {articulo})
                               .size());
    EXPECT_GT(filasPagina, 0);
    sigue(enlaces(comprobantes).value(0));
    EXPECT_FALSE(estado.LinkProcesado);

    // The same texts in the detail handler's pages and in a voucher link.
    sigue(Link({{u"IdArticulo", articulo}}));
    EXPECT_GT(filasPagina, 0);
    EXPECT_FALSE(pagina(ultimaPagina).contains(QStringLiteral("<script>")));
    // A type and a number that are no voucher's at all: the number is still cut by position into
    // four, eight and one characters, and the window gets the pieces unchanged.
    sigue(LinkComprobante(nombre, articulo));
    EXPECT_EQ(llamadas.last(),
              QStringList({QStringLiteral("comprobante"), nombre, articulo.left(4), articulo.mid(4, 8), articulo.right(1),
                           QStringLiteral("venta")})
                  .join(u'|'));

    // Nothing was planted: no table, no change to the statement texts.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), tablas);
    QFile log(entorno.archivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Of each log line only the part after the first " | " and before the first "[" is looked at.
    // A value found there would mean that it had been written into the statement's text instead of
    // being bound.
    for (const QString &linea : QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_FALSE(linea.section(QStringLiteral(" | "), 1).section(u'[', 0, 0).contains(QStringLiteral("script")))
            << linea.toStdString();
}

}  // namespace

// A drill leaves no flag that silences the links of other pages: after a
// category drill, and after a point-of-sale drill, the account links of the
// balances page still run the account's movements.
TEST_F(Enlaces, UnDrillNoDejaMuertosLosEnlacesDeOtrasPaginas)
{
    const QString saldos = corre(QStringLiteral("CTACTEx"));
    // Taken once, before any drill, and followed again after each one, so a difference in the
    // result comes from what the drill left behind and not from another link.
    const QString cuentaLink = enlaceCon(saldos, QStringLiteral("Cuenta"));
    ASSERT_FALSE(cuentaLink.isEmpty());
    const struct {
        const char *pagina, *drill;
    } casos[] = {{"ART_RESUMEN_LIBROIVA", "planilla:ART_Año_MES_RUBRO"},
                 {"ARTICULOS_FRANQUICIA2", "planilla:ART_Año_MES_RUBRO_FRANQUICIA"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pagina);
        // The literals hold an ñ in UTF-8, hence fromUtf8: read as Latin-1, the expected keys
        // would not match.
        const QString resumen = corre(QString::fromUtf8(c.pagina));
        sigue(enlaces(resumen).value(0));
        ASSERT_EQ(llamadas.last(), QString::fromUtf8(c.drill));
        // The balances page is written again before its link is followed, as an operator would
        // come back to it. The state then belongs to that page, apart from whatever flag the drill
        // may have left.
        corre(QStringLiteral("CTACTEx"));
        sigue(cuentaLink);
        EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:CCDET"));
    }
}

// A drill agrees with the row it comes from: it runs with the filters its
// page was written with (dates, account, sellers), whatever the panel holds
// by the time the link is followed, and its heading says which account.
TEST_F(Enlaces, UnDrillCuadraConSuFila)
{
    // An account with rows from 15 March on, so that limiting a page to it would change the
    // figures without emptying them.
    const QString cuenta =
        valor(QStringLiteral("SELECT Cuenta FROM VT_DETALLExLIBROIVA WHERE Fecha >= '2026-03-15' GROUP BY Cuenta "
                             "ORDER BY COUNT(*) DESC"))
            .toString();
    ASSERT_FALSE(cuenta.isEmpty());
    // The summary by month and category reports every customer, even with an
    // account typed; from the 15th of March on.
    p.panel.cuenta = cuenta;
    p.panel.desde = QStringLiteral("15/03/2026");
    const QString resumen = corre(QStringLiteral("ART_RESUMEN_LIBROIVA"));
    EXPECT_TRUE(resumen.contains(QStringLiteral(" Cliente: Todos")));
    QString marzo;
    for (const QString &l : enlaces(resumen)) {
        const QList<ParCampoValor> v = LeeTextoEnlace(l).pares;
        // Compared as numbers, so the month matches whether the page writes it as 3 or 03.
        if (v.value(0).valor.toInt() == 2026 && v.value(1).valor.toInt() == 3) {
            marzo = l;
            break;
        }
    }
    ASSERT_FALSE(marzo.isEmpty());
    const QString rubro = LeeTextoEnlace(marzo).pares.at(2).valor;
    // Has the date limit of the page but no account, as the summary reports every customer. A
    // drill that wrongly took the account typed on the panel would give fewer rows or another
    // total.
    const QString directa = QStringLiteral("SELECT SUM(ValorVtaCIVA) FROM VT_DETALLExLIBROIVA WHERE Año = 2026 AND Mes = 3 "
                                           "AND IdRubro = ? AND Fecha >= '2026-03-15' GROUP BY Articulo, Descripcion");
    ASSERT_GT(filas(directa, {rubro}).size(), 0);
    // The operator changes the panel before following the link: the drill keeps the page's filters.
    p.panel.cuenta = QStringLiteral("112010001");
    // Now the panel disagrees with the page in both account and start date. A drill that read the
    // panel again would also take in sales from before 15 March and miss both the count and the
    // total.
    p.panel.desde = QStringLiteral("01/01/2026");
    const QString articulos = sigue(marzo);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_RUBRO"));
    EXPECT_TRUE(articulos.contains(QStringLiteral(" Cliente: Todos")));
    EXPECT_EQ(filasPagina, filas(directa, {rubro}).size());
    EXPECT_TRUE(totalFinalTiene(articulos, sumaRedondeada(directa, {rubro})));

    // One level further down, the article of that page: the same filters again.
    const QString articuloLink = enlaces(articulos).value(0);
    ASSERT_FALSE(articuloLink.isEmpty());
    const QString articulo = LeeTextoEnlace(articuloLink).pares.at(2).valor;
    // The filters have to pass through the page in between, which was itself written by a drill
    // and not from the panel.
    sigue(articuloLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:ART_Año_MES_ARTICULO"));
    EXPECT_EQ(filasPagina, filas(QStringLiteral("SELECT 1 FROM VT_DETALLExLIBROIVA WHERE Año = 2026 AND Mes = 3 AND "
                                                "Articulo = ? AND Fecha >= '2026-03-15' GROUP BY TC, IDCOMPROBANTE"),
                                 {articulo})
                               .size());

    // A page restricted to the account names it, and its drills keep to it.
    p.panel.cuenta = cuenta;
    // Unlike the summary by category, this page does keep to the typed account. The panel's start
    // date is 01/01/2026 again, so the period is made of whole months.
    const QString libro = corre(QStringLiteral("RESUMEN_LIBROIVA"));
    EXPECT_TRUE(libro.contains(QStringLiteral(" Cliente: ") + cuenta));
    const QString mesLink = enlaces(libro).value(0);
    ASSERT_FALSE(mesLink.isEmpty());
    const QList<ParCampoValor> mes = LeeTextoEnlace(mesLink).pares;
    // With the account gone from the panel, only the filters kept with the page can still limit
    // the drill to it.
    p.panel.cuenta.clear();
    const QString dias = sigue(mesLink);
    EXPECT_EQ(llamadas.last(), QStringLiteral("planilla:RES_ANIO_MES"));
    EXPECT_TRUE(dias.contains(QStringLiteral(" Cliente: ") + cuenta));
    // No date limit is needed here: the period holds whole months, so the month of the link is
    // complete. The account condition is what a drill that followed the empty panel would lack.
    EXPECT_EQ(filasPagina, filas(QStringLiteral("SELECT 1 FROM LibroIvaVentas WHERE strftime('%Y', fecha) = ? AND "
                                                "CAST(strftime('%m', fecha) AS INTEGER) = ? AND Cuenta = ? GROUP BY fecha"),
                                 {mes.at(0).valor, mes.at(1).valor.toInt(), cuenta})
                               .size());
}
