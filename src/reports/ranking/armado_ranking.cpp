/*
 * Turns what the ranking form holds into the plan of one report run: report file, numbered
 * formulas, selection formula and titles. ArmaRanking leads and the other functions mostly build
 * single pieces of it. It first settles dates and month mode, then the grouping and the report
 * name, then the selection, and the file name last, as each step reads what the earlier ones
 * decided. Formulas travel in one list indexed by slot, which several functions write into, so the
 * order of writing counts. A refused filter or a comparative report ends the plan early, with its
 * later fields not filled.
 */
#include "reports/ranking/armado_ranking.h"

#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "ui/framework/rango_fechas.h"

#include <QRegularExpression>

namespace Ranking {

// ---- the form's tables ------------------------------------------------------

std::optional<int> IndiceCampo(const QString &dataField)
{
    // Case is ignored, so "fecha_desde" and "FECHA_DESDE" reach the same entry; ArmaRanking uses
    // both spellings.
    for (const Campo &c : kCampos)
        if (dataField.compare(QLatin1StringView(c.dataField), Qt::CaseInsensitive) == 0) return c.indice;
    return std::nullopt;
}

QString CaptionAgrupable(int fila)
{
    // Short captions are padded to 17 characters and longer ones stay whole. The row is not
    // checked here: it must be a valid index of kCamposAgrupables.
    return QString::fromUtf8(kCamposAgrupables[fila].caption).leftJustified(17, u' ');
}

QString NombreClasePrecio(int n, const QString &nombreConfigurado)
{
    // A configured name made of blanks counts as none, so class 3 then shows as PRECIO3.
    const QString nombre = nombreConfigurado.trimmed();
    return nombre.isEmpty() ? QStringLiteral("PRECIO%1").arg(n) : nombre;
}

QString EstadoRanking::campo(const QString &dataField) const
{
    // An unknown field name reads as an empty text, the same as a field left blank, so a misspelt
    // name gives no error.
    const std::optional<int> i = IndiceCampo(dataField);
    return i ? campos.value(*i) : QString();
}

void EstadoRanking::ponCampo(const QString &dataField, const QString &texto)
{
    // An unknown name is dropped without notice and the state stays as it was.
    if (const std::optional<int> i = IndiceCampo(dataField)) campos[*i] = texto;
}

QString EstadoRanking::tagCriterio() const
{
    // An index outside the table, such as -1, gives an empty tag, and the file name is then built
    // without one.
    return criterio >= 0 && criterio < kCantidadCriterios ? QString::fromLatin1(kCriterios[criterio].tag) : QString();
}

namespace {

// Writes a field reference in the report's syntax: view X and field CUENTA give {X.CUENTA}.
QString tabla(const QString &t, const char *campo) { return u'{' + t + u'.' + QLatin1StringView(campo) + u'}'; }

std::optional<QDate> leeFecha(const QString &texto)
{
    // The time of day is dropped, so later comparisons work on whole days. Blank or unreadable
    // text ends as nullopt, and each caller decides what that means.
    const QDateTime d = teska::leeFechaServidor(texto.trimmed(), 103);
    if (!d.isValid()) return std::nullopt;
    return d.date();
}

QString textoFecha(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A whole number, with an optional sign and blanks around it.
bool esEntero(const QString &t)
{
    // Nine digits at most, so a toInt on an accepted text cannot overflow an int.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d{1,9}\\s*$"));
    return re.match(t).hasMatch();
}

// The number a text starts with, as the suite reads a level ("2 x" 2, "x" 0).
int numeroInicial(const QString &t)
{
    // Reading stops after nine digits to stay within an int: a longer run of digits gives the
    // number made by its first nine.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?\\d{1,9})"));
    const QRegularExpressionMatch m = re.match(t);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// SeparaCondiciones: the pieces between the commas, in order.
QStringList piezas(const QString &texto) { return texto.split(u','); }

} // namespace

// ---- dates ------------------------------------------------------------------

QString FechaNormalizada(const QString &texto)
{
    // Blank or unreadable text comes back unchanged, so what the operator typed is kept and the
    // functions that read dates later meet it as it was.
    if (texto.trimmed().isEmpty()) return texto;
    const std::optional<QDate> d = leeFecha(texto);
    return d ? textoFecha(*d) : texto;
}

bool EsMesCompleto(const QString &desde, const QString &hasta, const QDate &hoy)
{
    // True when Desde is the first day of a month and Hasta the last day of one, not necessarily
    // the same: 01/01/2024 to 31/03/2024 passes. 01/02/2024 to 28/02/2024 fails, since that
    // February has 29 days. A Hasta that is blank or unreadable is taken as `hoy`, while a Desde
    // without a date is always a no.
    const std::optional<QDate> d = leeFecha(desde);
    if (!d) return false;
    const QDate h = leeFecha(hasta).value_or(hoy);
    if (d->day() != 1) return false;
    return h.day() == h.daysInMonth();
}

QString RangosPeriodos(QString &desde, QString &hasta, const QString &t)
{
    // Both texts are also outputs: a readable date is rewritten as dd/MM/yyyy, one that cannot be
    // read stays as typed. Without a Desde there is no condition and the result is empty; without
    // a Hasta the range holds only the month of Desde.
    const std::optional<QDate> d = leeFecha(desde);
    const std::optional<QDate> h = leeFecha(hasta);
    if (d) desde = textoFecha(*d);
    if (h) hasta = textoFecha(*h);
    if (!d) return {};
    // The months from Desde's on, one more while Hasta is later than the
    // first day so reached (a day past a month's end falls on its last day),
    // as one range of year * 100 + month: the condition is the same length
    // for a month and for centuries.
    QDate f = *d, ultimo = *d;
    // For 01/01/2024 to 31/03/2024, f goes to 1 February and 1 March, both before Hasta, then to 1
    // April, which stops the loop with `ultimo` in March: 202401 to 202403. The comparison is
    // strict, so a Hasta equal to the day reached does not add that month.
    for (f = f.addMonths(1); h && *h > f; f = f.addMonths(1)) ultimo = f;
    const QString mes = u'{' + t + QStringLiteral(".ANIO} * 100 + {") + t + QStringLiteral(".MES}");
    // Year * 100 + month grows with time across a change of year: 202312 comes just before 202401,
    // with no month value between them.
    const auto numero = [](const QDate &x) { return QString::number(x.year() * 100 + x.month()); };
    return QStringLiteral("(") + mes + QStringLiteral(" in ") + numero(*d) + QStringLiteral(" to ") + numero(ultimo) + u')';
}

// ---- selection pieces -------------------------------------------------------

QString Citado(const QString &texto) { return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString FiltroFlia(const QString &desde, const QString &hasta)
{
    // Builds the condition on the family code, where a code stands for itself and for all codes
    // that begin with it. The result is a bracketed condition, or a lone "(" when the numeric
    // range is upside down; ArmaRanking tests for exactly that text, so the two must change
    // together.
    const QString campo = QStringLiteral("{v_ma_articulos.IDFAMILIA}");
    const auto patron = [&](const QString &texto) {
        return Citado(texto + u'*').prepend(campo + QStringLiteral(" LIKE "));
    };
    // Equal bounds mean one family and those under it: 0101 in both gives LIKE '0101*'. This test
    // also catches two blank bounds, which would select by '*' alone; ArmaRanking calls only when
    // at least one has text.
    if (hasta.trimmed().compare(desde.trimmed(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("( ") + patron(desde) + u')';
    // A typed asterisk is removed here, since patron adds its own and the numeric test below would
    // refuse it.
    const QString d = QString(desde).remove(u'*').trimmed(), h = QString(hasta).remove(u'*').trimmed();
    // One bound only: the families under it.
    if (d.isEmpty() || h.isEmpty()) return QStringLiteral("( ") + patron(d.isEmpty() ? h : d) + u')';
    // Codes that are no numbers: from the first up to the second, and the second's own families.
    if (!esEntero(d) || !esEntero(h) || d.toInt() > 32767 || h.toInt() > 32767)
        return QStringLiteral("((") + campo + QStringLiteral(" >= ") + Citado(d) + QStringLiteral(" and ") + campo +
               QStringLiteral(" < ") + Citado(h) + QStringLiteral(") or ") + patron(h) + u')';
    // A negative first bound counts as 0, while the second keeps its sign, so a negative second
    // bound falls into the upside-down case below.
    const int p = qMax(0, d.toInt()), q = h.toInt();
    // The width as typed counts, leading zeros included: "008" to "012" has w = 3 and stays one
    // range, from '008' to '012', while "8" to "12" has w = 1 and needs two.
    const int w = int(d.size());
    if (p > q) return QStringLiteral("(");
    // The codes that begin with a number from p to q written with at least w
    // digits, as a few ranges instead of one term per number: one per count
    // of digits (the numbers of w digits, then those of w + 1...). The codes
    // of one count that begin with a to b are those from a up to b, and b's
    // own.
    QStringList rangos;
    // Pads with zeros on the left up to the given number of digits: 8 with 3 digits gives 008.
    const auto texto = [](int k, int digitos) { return QStringLiteral("%1").arg(k, digitos, 10, QChar(u'0')); };
    // Becomes 10 to the power of w, the first number that needs more than w digits. A sign and
    // nine digits make w = 10, and 10^10 does not fit in an int, hence the 64 bits.
    qint64 tope = 1;
    for (int i = 0; i < w; ++i) tope *= 10;
    // With 8 to 12 and w = 1, the first pass takes 8 to 9 below tope = 10, and the second, with
    // two digits and tope = 100, takes 10 to 12. The loop header moves digitos and tope together,
    // which keeps tope equal to 10 to the power of digitos.
    for (int digitos = w, inicio = p; inicio <= q; ++digitos, tope *= 10) {
        if (inicio >= tope) continue;
        const int fin = int(qMin<qint64>(q, tope - 1));
        const QString a = texto(inicio, digitos), b = texto(fin, digitos);
        // Codes are compared as texts, so "below b" leaves out b and the longer codes that begin
        // with it; the LIKE on b brings them back. When a and b are the same, the LIKE alone is
        // enough.
        rangos << (a == b ? patron(b)
                          : QStringLiteral("((") + campo + QStringLiteral(" >= ") + Citado(a) + QStringLiteral(" and ") +
                                campo + QStringLiteral(" < ") + Citado(b) + QStringLiteral(") or ") + patron(b) + u')');
        inicio = fin + 1;
    }
    return QStringLiteral("( ") + rangos.join(QStringLiteral(" or ")) + u')';
}

QString FiltroListas(const EstadoRanking &e, const QString &t)
{
    // One code list of the form: the field it is typed in, the report field it filters, and the
    // width its codes are formatted to, with 0 for no second formatting.
    struct Lista {
        const char *dataField;
        QString campo;
        int ancho;
    };
    const Lista listas[] = {
        {"CLIENTE_DESDE", tabla(t, "CUENTA"), 0},
        {"PROVEEDOR_DESDE", QStringLiteral("{V_DESKORA.CUENTAPROVEEDOR}"), 0},
        {"VDOR_DESDE", tabla(t, "IDVENDEDOR"), 4},
    };
    QString r;
    for (const Lista &l : listas) {
        // A blank list adds nothing, so when all three are blank the result is empty and the
        // selection is not restricted by them.
        const QString texto = e.campo(QLatin1StringView(l.dataField)).trimmed();
        if (texto.isEmpty()) continue;
        QString grupo;
        for (const QString &pieza : piezas(texto)) {
            QString c = DLL_Utilidades::FormateaCodigo(pieza, 0).trimmed();
            if (l.ancho) c = DLL_Utilidades::FormateaCodigo(c, l.ancho);
            // The codes of one list are alternatives joined by "or", and the lists restrict one
            // another. Each group opens with " and (", ready to go behind an existing formula;
            // conListas in ArmaRanking cuts the first four characters when there is none, so this
            // opening must keep its length.
            grupo += (grupo.isEmpty() ? QStringLiteral(" and (") : QStringLiteral(" or ")) + l.campo + u'=' + Citado(c);
        }
        r += grupo + u')';
    }
    return r;
}

QVector<CondicionFiltro> CondicionesRanking(const EstadoRanking &e, const QString &t, bool filtroPorMes)
{
    constexpr qint16 kFecha = 7, kTexto = 129;
    // The list has fixed places: entry 0 stays as constructed, entry 1 is the date, and the ranges
    // are appended from entry 2 on. The entries from 1 on get SinRecorte = -1.
    QVector<CondicionFiltro> c(2);
    auto ponga = [&](CondicionFiltro f) {
        f.SinRecorte = -1;
        c << f;
    };
    CondicionFiltro fecha;
    fecha.Campo = tabla(t, "FECHA");
    // When filtering by month the date entry keeps its place but has no bounds and goes as text;
    // ArmaRanking then adds the months with RangosPeriodos. Filling the bounds here as well would
    // restrict by day on top of that.
    fecha.Tipo = filtroPorMes ? kTexto : kFecha;
    if (!filtroPorMes) {
        fecha.Desde = e.campo(QStringLiteral("FECHA_DESDE")).trimmed();
        fecha.Hasta = e.campo(QStringLiteral("FECHA_HASTA")).trimmed();
    }
    c[1] = fecha;
    c[1].SinRecorte = -1;
    // Adds one text range between two form fields. A width of 0 passes the trimmed texts as they
    // are; any other has both bounds formatted to that width, so that they are compared in the
    // same form.
    auto rango = [&](const QString &campo, const char *desde, const char *hasta, int ancho) {
        CondicionFiltro f;
        f.Campo = campo;
        f.Tipo = kTexto;
        const QString d = e.campo(QLatin1StringView(desde)).trimmed(), h = e.campo(QLatin1StringView(hasta)).trimmed();
        f.Desde = ancho ? DLL_Utilidades::FormateaCodigo(d, ancho) : d;
        f.Hasta = ancho ? DLL_Utilidades::FormateaCodigo(h, ancho) : h;
        ponga(f);
    };
    rango(QStringLiteral("{V_DESKORA.IdRUBRO}"), "RUBRO_DESDE", "RUBRO_HASTA", 4);
    rango(tabla(t, "IDARTICULO"), "ARTICULO_DESDE", "ARTICULO_HASTA", 25);
    // The province and zone bounds are read from the form only in the daily or monthly summary; in
    // other reports whatever was typed there has no effect on the selection.
    if (e.resumenDiario == 1 || e.resumenMensual == 1) {
        rango(QStringLiteral("{ma_cuentasadic.PROVINCIA}"), "PCIA_DESDE", "PCIA_HASTA", 0);
        rango(QStringLiteral("{ma_cuentasadic.ZONA}"), "ZONA_DESDE", "ZONA_HASTA", 0);
    }
    return c;
}

ClausulaUnidades ClausulaUnidadesNegocio(const QStringList &unidades, const QString &t, bool formulaVacia)
{
    ClausulaUnidades r;
    for (const QString &item : unidades) {
        // The first four characters of an item are its unit code; the rest of the item is not
        // used.
        const QString u = item.left(4);
        const QString termino = tabla(t, "UNEGOCIO") + QStringLiteral(" = ") + Citado(u) + u' ';
        // An empty clause marks the first unit. Units 0001 and 0002 give the title "
        // U.Neg.:0001-0002" and one bracketed group of two terms joined by OR, closed after the
        // loop.
        if (r.clausula.trimmed().isEmpty()) {
            r.titulo = QStringLiteral(" U.Neg.:") + u;
            r.clausula = QStringLiteral(" AND (") + termino;
        } else {
            r.clausula += QStringLiteral(" OR ") + termino;
            r.titulo += u'-' + u;
        }
    }
    if (!r.clausula.trimmed().isEmpty()) r.clausula += QStringLiteral(") ");
    // With no formula in front, the four characters of " AND" are cut and the bracketed group
    // stands alone. With no units the clause is empty and the cut leaves it empty.
    if (formulaVacia) r.clausula = r.clausula.mid(4);
    return r;
}

QString DescripcionFiltros(const EstadoRanking &e)
{
    QString r;
    // The bounds of "Todo" stand for no bound at all: the period is told by
    // its name, as the operator chose it.
    const bool todo = RangoFechas::EsTodo(e.campo(QStringLiteral("FECHA_DESDE")), e.campo(QStringLiteral("FECHA_HASTA")));
    for (const Campo &c : kCampos) {
        // The walk stops at the first entry with an index above 16, so whatever follows it in
        // kCampos is left out too: the order of that table matters here.
        if (c.indice > 16) break;
        const QString texto = e.campos.value(c.indice);
        if (texto.isEmpty()) continue;
        const QString dataField = QLatin1StringView(c.dataField);
        const QString t = texto.trimmed();
        if (todo && dataField.startsWith(QStringLiteral("FECHA_"), Qt::CaseInsensitive)) {
            if (dataField.compare(QStringLiteral("FECHA_DESDE"), Qt::CaseInsensitive) == 0) r += QStringLiteral("Periodo: Todo  ");
            continue;
        }
        // A family text of more than 20 characters is shortened to its first two and last two
        // characters: one that begins with 01 and ends with 24 shows as "01... a 24...".
        if (dataField.compare(QStringLiteral("flia_desde"), Qt::CaseInsensitive) == 0 && t.size() > 20)
            r += dataField + QStringLiteral(": ") + t.left(2) + QStringLiteral("... a ") + t.right(2) + QStringLiteral("...  ");
        else
            r += dataField + QStringLiteral(": ") + t + QStringLiteral("  ");
    }
    return r;
}

// ---- named formulas ---------------------------------------------------------

namespace {

// Slots of the formula list.
enum Slot : int {
    // Each number is the formula's position in the list, so two names must not share one. Slots 6
    // to 11 have no name here but are taken: FormulasRentabilidad writes its eight columns from
    // kCol1 on, in 4 to 11.
    kGrupoComparativo = 0, kMonedaOrigen = 1, kTCol1 = 2, kTCol2 = 3, kCol1 = 4, kCol2 = 5, kCantidades = 13,
    kImportes = 14, kEtiqueta = 15, kQueNivel = 16, kNomRep = 17, kGraficos = 18, kResumido = 19, kTop = 20,
    kAgrFamilia = 21, kSubTitulo = 22, kGrupo = 23, kResumenMensual = 24, kGrupoPrincipal = 25, kDetalleMensual = 26,
    kUtlPorc = 27, kUtlPesos = 28,
};

// One value column: cost or sale (item 0) or a price class, over the
// article's own prices or the chosen list's, in the spacing each text has.
struct Columna {
    QString nombre;          // "Col1", "Col2_3"...
    QString vista;           // "VT_RankingConsumo" or "VT_RankingConsumo_grupos"
    QString numero;          // "" or the group's digit
};

QString columnaValor(const Columna &c, bool primera)
{
    // Gives the cost in the first column and the sale in the second, with the sign turned by *-1.
    // In the currency of origin the amount is divided by the article's quotation, otherwise it
    // goes as it is: an amount of -500 at a quotation of 100 shows as 5 or as 500.
    const QString v = c.vista;
    const QString campo = primera ? QStringLiteral("ValorCosto") : QStringLiteral("ValorVenta");
    const QString cotizacion = QStringLiteral("tonumber({") + v + QStringLiteral(".ArtCotizacion})");
    const QString valor = u'{' + v + u'.' + campo + c.numero + QStringLiteral("}*-1");
    return c.nombre + QStringLiteral("=if {@MonedaOrigen} ") + (primera ? QStringLiteral("=1") : QStringLiteral("= 1")) +
           QStringLiteral(" then") + QStringLiteral(" tonumber((") + valor + QStringLiteral(") / ") + cotizacion +
           QStringLiteral(") ") + QStringLiteral(" Else ") + QStringLiteral(" tonumber(") + valor + u')' +
           (primera ? QString() : QStringLiteral(" "));
}

// `precios` "v_ma_articulos" or "v_ma_precios".
QString columnaPrecio(const Columna &c, bool primera, const QString &precios, int n)
{
    // Multiplies the price of class n by the consumption with its sign turned. The quotation works
    // the other way round than in columnaValor: in the currency of origin the price is used as it
    // stands, otherwise it is multiplied by the quotation. A price of 5, a consumption of -2 and a
    // quotation of 100 give 10 or 1000.
    const QString v = c.vista;
    const QString precio = u'{' + precios + QStringLiteral(".PRECIO") + QString::number(n) + u'}';
    const QString consumo = QStringLiteral("({") + v + QStringLiteral(".Consumo") + c.numero + QStringLiteral("}*-1)");
    const QString cotizacion = QStringLiteral("tonumber({") + v + QStringLiteral(".ArtCotizacion})");
    const bool lista = precios.compare(QStringLiteral("v_ma_precios"), Qt::CaseInsensitive) == 0;
    // The spacing of each text: " * " in the first column, "  *  " with the
    // base list and " *  " with a named list in the second.
    const QString por1 = primera ? QStringLiteral(" * ") : (lista ? QStringLiteral(" *  ") : QStringLiteral("  *  "));
    const QString por2 = primera ? QStringLiteral(" * ") : QStringLiteral(" *  ");
    return c.nombre + QStringLiteral("=if {@MonedaOrigen} ") + (primera ? QStringLiteral("=1") : QStringLiteral("= 1")) +
           QStringLiteral(" then ") + QStringLiteral(" tonumber(abs(") + precio + QStringLiteral("))") + por1 + consumo +
           u' ' + QStringLiteral(" Else ") + QStringLiteral(" tonumber(abs(") + precio + QStringLiteral(") * ") + cotizacion +
           u')' + por2 + consumo + (primera ? QString() : QStringLiteral(" "));
}

QString primeraColumna(const EstadoRanking &e, const Columna &c)
{
    // col1 = 0 means cost and any other value is the number of the price class, taken from the
    // article's own prices: the chosen list applies to the second column only.
    return e.col1 == 0 ? columnaValor(c, true) : columnaPrecio(c, true, QStringLiteral("v_ma_articulos"), e.col1);
}

QString segundaColumna(const EstadoRanking &e, const Columna &c)
{
    // The sale value comes before the list: with col2 = 0 the amount is read from the ranking view
    // and lista2 plays no part in it.
    if (e.col2 == 0) return columnaValor(c, false);
    return columnaPrecio(c, false, e.lista2 == 0 ? QStringLiteral("v_ma_articulos") : QStringLiteral("v_ma_precios"), e.col2);
}

void titulosColumnas(const EstadoRanking &e, QStringList &f)
{
    f[kTCol1] = QStringLiteral("TCol1=") + Citado(e.textoCol1);
    f[kTCol2] = QStringLiteral("TCol2=") + Citado(e.textoCol2);
}

// The business-unit group label of a grouping option; empty for 0, 2 and 8.
QString etiquetaUnidad(int opcion)
{
    // Starts each label with the unit in brackets, as in "(0001) -", followed by the description
    // that suits the grouping.
    const QString unidad = QStringLiteral("\"(\" & {VT_RANKINGCONSUMO.UNEGOCIO} & \") -\" & ");
    switch (opcion) {
    case 3:
        return QStringLiteral("PROVEEDOR= ") + unidad +
               QStringLiteral(" if isnull({V_DESKORA.CUENTAPROVEEDOR}) then \"Sin Proveedor Asociado\" Else  "
                              "{V_DESKORA.CUENTAPROVEEDOR} & \"   \" & {Vt_Proveedores.RAZON_SOCIAL} ");
    case 1:
    case 10:
    case 11: return QStringLiteral("RUBRO= ") + unidad + QStringLiteral("{V_DESKORA.IDRUBRO} & \" - \" & {V_TA_Rubros.Descripcion}");
    case 5:
        return QStringLiteral("RUBRO= ") + unidad +
               QStringLiteral("{V_DESKORA.IDTIPO} & \" - \" & {V_TA_tipoarticulo.Descripcion}");
    case 7:
    case 9: return QStringLiteral("RUBRO= ") + unidad + QStringLiteral(" {V_TA_UNIDADNEGOCIO.DESCRIPCION}");
    case 6:
        return QStringLiteral("RUBRO= ") + unidad +
               QStringLiteral("{V_DESKORA.idvendedor} & \" - \" & {V_TA_vendedores.nombre}");
    default: return {};
    }
}

// A value typed into a field that a formula takes as a number: the number
// itself, any other text as a quoted text.
QString comoNumero(const QString &texto)
{
    // Quoting keeps other text from being read as part of the formula: 3 stays 3, "3 x" becomes '3
    // x' and a blank field becomes ''.
    const QString t = texto.trimmed();
    return esEntero(t) ? t : Citado(t);
}

bool contiene(const QString &texto, const char *busca)
{
    return texto.contains(QLatin1StringView(busca), Qt::CaseInsensitive);
}

} // namespace

QString FormulaGraficos(const EstadoRanking &e)
{
    QString letras;
    // The letters come in the fixed order T, B, L: pie and lines give Graficos='TL', and no chart
    // gives an empty text between the quotes.
    if (e.torta == 1) letras += u'T';
    if (e.barras == 1) letras += u'B';
    if (e.lineas == 1) letras += u'L';
    return QStringLiteral("Graficos='") + letras + u'\'';
}

void FormulasColumnas(const EstadoRanking &e, QStringList &f)
{
    f[kCol1] = primeraColumna(e, {QStringLiteral("Col1"), kVista, {}});
    f[kCol2] = segundaColumna(e, {QStringLiteral("Col2"), kVista, {}});
}

void FormulasPorAgrupamiento(const EstadoRanking &e, int opcion, QStringList &f)
{
    titulosColumnas(e, f);
    // The label goes into kEtiqueta only in the monthly summary. ArmaRanking later writes
    // MUESTRAUNEGOCIO in that same slot, but only when resumenMensual is not 1, so neither
    // overwrites the other.
    if (e.resumenMensual == 1 && e.panelCantidadVisible && e.unidadNegocio == 1) {
        const QString etiqueta = etiquetaUnidad(opcion);
        // A grouping without a label leaves the slot untouched.
        if (!etiqueta.isEmpty()) f[kEtiqueta] = etiqueta;
    }
    if (opcion == kOpcionFamiliaNivel) f[kQueNivel] = QStringLiteral("QueNivel =") + comoNumero(e.campo(QStringLiteral("NivelDeFamilia")));
    FormulasColumnas(e, f);
}

void FormulasRentabilidad(const EstadoRanking &e, QStringList &f)
{
    titulosColumnas(e, f);
    // Each group g has a cost or price column in slots 4 to 7 and a sale or price column in 8 to
    // 11. For g = 2 these are Col1_2 in slot 5 and Col2_2 in slot 9, and both read fields of the
    // groups view that end in 2.
    for (int g = 1; g <= 4; ++g) {
        const QString n = QString::number(g);
        f[kCol1 + g - 1] = primeraColumna(e, {QStringLiteral("Col1_") + n, kVistaGrupos, n});
        f[kCol1 + 4 + g - 1] = segundaColumna(e, {QStringLiteral("Col2_") + n, kVistaGrupos, n});
    }
}

void FormulaGrupoComparativo(const EstadoRanking &e, int slot, QStringList &f)
{
    const QString rubro = QStringLiteral("Grupo={Vt_RankingConsumo.IdRubro} + ' ' +  {Vt_RankingConsumo.DescripcionRubro}");
    // Each ticked option overwrites the slot, so the last one with a case wins. Options without
    // one leave the slot as it was, which lets an existing Grupo formula survive in the
    // comparative report.
    for (int i = 0; i <= kOpcionUnegocioFecha; ++i) {
        if (!e.opciones[size_t(i)] || i == kOpcionRentabilidad || i == kOpcionRanking) continue;
        switch (i) {
        case 0: f[slot] = QStringLiteral("Grupo=ltrim({Vt_RankingConsumo.IdArticulo}) + ' ' + {Vt_RankingConsumo.DescripcionArt}"); break;
        case 1:
        case 5: f[slot] = rubro; break;
        case 2: f[slot] = QStringLiteral("Grupo={Vt_RankingConsumo.cuenta} "); break;
        case 3: f[slot] = QStringLiteral("Grupo={Vt_RankingConsumo.cuentaproveedor}"); break;
        case 6: f[slot] = QStringLiteral("Grupo={Vt_RankingConsumo.IdVendedor}"); break;
        case 7: f[slot] = QStringLiteral("Grupo={Vt_RankingConsumo.IdFamilia} + ' ' +  {Vt_RankingConsumo.Descripcion}"); break;
        case kOpcionFamiliaNivel: {
            int nivel = numeroInicial(e.campo(QStringLiteral("NivelFamilia")));
            // A level outside 1 to 6, or a text that does not begin with a number, falls back to
            // 3. The level fills both places of the text: 2 gives Id2 and Nivel2.
            if (nivel < 1 || nivel > 6) nivel = 3;
            f[slot] = QStringLiteral("Grupo={Vt_RankingConsumo.Id%1} + ' ' +  {Vt_RankingConsumo.Nivel%1}").arg(nivel);
            break;
        }
        case kOpcionUnegocioFecha: f[slot] = QStringLiteral("Grupo={Vt_RankingConsumo.UNegocio}"); break;
        default: break;
        }
    }
}

// ---- the warehouse groups ---------------------------------------------------

QVector<FilaDeposito> FilasGruposDepositos(const std::array<QString, 4> &grupos)
{
    QVector<FilaDeposito> r;
    for (int g = 0; g < 4; ++g) {
        const QStringList p = piezas(grupos[size_t(g)]);
        for (int i = 0; i < p.size(); ++i) {
            // Blank pieces are skipped but still counted, so a key keeps the place the operator
            // typed: "1,,3" in the second group gives STOCK_GRUPO2_DEPOSITOS_0 and
            // STOCK_GRUPO2_DEPOSITOS_2. Groups count from 1 and places from 0.
            if (p.at(i).trimmed().isEmpty()) continue;
            r.push_back({QStringLiteral("STOCK_GRUPO%1_DEPOSITOS_%2").arg(g + 1).arg(i),
                         DLL_Utilidades::FormateaCodigo(p.at(i), 4).trimmed()});
        }
    }
    return r;
}

bool EsClaveExpansionDeposito(const QString &clave)
{
    // Accepts the keys FilasGruposDepositos produces, with any number of digits at the end, so
    // that key format and this pattern must change together. The anchors refuse a key with
    // anything before or after.
    static const QRegularExpression re(QStringLiteral("^STOCK_GRUPO[1-4]_DEPOSITOS_[0-9]+$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(clave.trimmed()).hasMatch();
}

// ---- the report file ----------------------------------------------------------

QString ArchivoRanking(const EstadoRanking &e, const QString &nombreRep, const QString &carpeta)
{
    // Picks the file from the summary, the tab and the price list. The base list and a named one
    // test in a different order: with the base list the monthly summary comes before the ranking
    // tab, with a named list after it.
    const QString t1 = e.tagCriterio(), t2 = e.tagDescendente;
    const bool ranking = e.solapa == kSolapaRanking;
    QString nombre;
    if (e.lista2 == 0) {
        // Daily summaries of the two reports compared here share one file. The comparison works on
        // the plain name because ArmaRanking switches periodoMensual off for a daily summary, and
        // so adds no "Mes" to it.
        if (e.resumenDiario == 1)
            nombre = nombreRep.compare(QStringLiteral("RankingConsumoG"), Qt::CaseInsensitive) == 0 ||
                             nombreRep.compare(QStringLiteral("RankingConsumoFamiliaNIVEL"), Qt::CaseInsensitive) == 0
                         ? QStringLiteral("RankingConsumoGRD")
                         : nombreRep;
        else if (e.resumenMensual == 1) nombre = QStringLiteral("RankingConsumoGMesRM");
        else if (ranking) nombre = nombreRep + t1 + t2;
        else nombre = nombreRep + t2;
    } else {
        // Files for a named list carry "Pre" in their name: RankingConsumoG with the tag _desc_
        // gives RankingConsumoG_desc_Pre.RPT, where the base list gives RankingConsumoG_desc_.RPT.
        if (e.resumenDiario == 1) nombre = nombreRep + QStringLiteral("PreRM");
        else if (ranking) nombre = nombreRep + t1 + t2 + QStringLiteral("Pre");
        else if (e.resumenMensual == 1) nombre = nombreRep + t2 + QStringLiteral("PreDM");
        else nombre = nombreRep + t2 + QStringLiteral("Pre");
    }
    return carpeta + kCarpetaRpts + nombre + QStringLiteral(".RPT");
}

// ---- the plan -----------------------------------------------------------------

PlanRanking ArmaRanking(EstadoRanking &e, const QString &empresa, const QString &carpeta, const QDate &hoy)
{
    // The state is changed along the way, not only read: its two dates are normalised and
    // incluyeGrafico is recalculated. Callers must look at errorFiltro first, since a refused
    // filter returns a plan without a selection or a file.
    PlanRanking p;
    QStringList &f = p.formulas;
    f = QStringList(kSlotsFormulas);

    // Dates, whole months and the statistics to rebuild.
    e.ponCampo(QStringLiteral("FECHA_DESDE"), FechaNormalizada(e.campo(QStringLiteral("FECHA_DESDE"))));
    e.ponCampo(QStringLiteral("FECHA_HASTA"), FechaNormalizada(e.campo(QStringLiteral("FECHA_HASTA"))));
    // Grouping by date needs the single days, so it rules out the monthly statistics even when the
    // range covers whole months.
    p.agrupaFecha = e.opciones[kOpcionUnegocioFecha] || (e.opciones[kOpcionOtros] && e.fechaAgrupada);
    const bool mesCompleto = EsMesCompleto(e.campo(QStringLiteral("FECHA_DESDE")), e.campo(QStringLiteral("FECHA_HASTA")), hoy);
    p.periodoMensual = !p.agrupaFecha && mesCompleto;
    // Settled before the summary switches below change periodoMensual, so it depends on the dates
    // and the grouping alone.
    p.pasosReconstruccion = p.periodoMensual ? 2 : 1;

    // Summary switches, chart box, statistics view.
    if (e.comparativo != 0) p.periodoMensual = false;
    // The order decides between switches: a monthly summary turns month mode back on after the
    // comparative turned it off, and a daily one, tested last, wins over both.
    if (e.resumenMensual != 0) p.periodoMensual = p.filtroPorMes = true;
    if (e.resumenDiario != 0) p.periodoMensual = p.filtroPorMes = false;
    e.incluyeGrafico = e.torta == 1 || e.barras == 1 || e.lineas == 1 ? 1 : 0;
    p.tablaRanking = e.solapa == kSolapaRentabilidad ? kVistaGrupos : kVista;
    f[kGraficos] = FormulaGraficos(e);

    // The grouping.
    const bool sinResumen = e.resumenMensual == 0 && e.resumenDiario == 0;
    if (e.solapa == kSolapaEstadistica) {
        // The first ticked option of this list decides and the rest are ignored. With none ticked,
        // tipoAgrupamiento keeps its initial value and no column formulas are written.
        for (int i : {0, 1, 2, 3, 5, 6, 7, 9, 10, 11}) {
            if (!e.opciones[size_t(i)]) continue;
            FormulasPorAgrupamiento(e, i, f);
            p.tipoAgrupamiento = i;
            break;
        }
        if (sinResumen) f[kResumido] = QStringLiteral("RESUMIDO=") + QString::number(e.resumido);
        if (p.tipoAgrupamiento != 0) f[kAgrFamilia] = QStringLiteral("AgrFamilia=") + QString::number(e.familias);
    } else if (e.solapa == kSolapaRentabilidad) {
        if (sinResumen) f[kResumido] = QStringLiteral("RESUMIDO=") + QString::number(e.resumido);
        if (e.opciones[kOpcionRentabilidad]) {
            f[kGraficos] = FormulaGraficos(e);
            p.rentabilidad = true;
            FormulasRentabilidad(e, f);
            p.tipoAgrupamiento = kOpcionRentabilidad;
        }
    } else if (e.solapa == kSolapaRanking && e.opciones[kOpcionRanking]) {
        if (sinResumen) {
            const QString top = e.campo(QStringLiteral("TOP")).trimmed();
            // The text goes into the formula unquoted, so anything that is not a whole number
            // becomes 0.
            f[kTop] = QStringLiteral("TOP=") + (esEntero(top) ? top : QStringLiteral("0"));
            f[kGraficos] = FormulaGraficos(e);
        }
        FormulasPorAgrupamiento(e, kOpcionRanking, f);
        p.tipoAgrupamiento = kOpcionRanking;
    }

    // The report name and the grouping formulas.
    const Opcion &opcion = kOpciones[p.tipoAgrupamiento];
    const QString tag = QString::fromUtf8(opcion.tag);
    p.nombreRep = tag;
    // A tag that begins with "G:" holds a group expression after those two characters, and all
    // such groupings share the report RankingConsumoG. Any other tag is itself the report name.
    if (tag.startsWith(QStringLiteral("G:"), Qt::CaseInsensitive)) {
        // By business unit in the currency of origin, a unit's footer would
        // add dollars to pesos: the group is the unit and the currency.
        f[kGrupoPrincipal] =
            e.unidadNegocio == 0 ? QStringLiteral("GrupoPrincipal={VT_RankingConsumo.ArtMoneda} & ' ' & {TA_MONEDAS.DESCRIPCION}")
            : e.monedaOrigen == 1
                ? QStringLiteral("GrupoPrincipal= {VT_RankingConsumo.Unegocio} & ' ' & {VT_RankingConsumo.ArtMoneda} & ' ' & "
                                 "{TA_MONEDAS.DESCRIPCION}")
                : QStringLiteral("GrupoPrincipal= {VT_RankingConsumo.Unegocio} ");
        // Free grouping takes its title and expression from the state, where MarcaCampoAgrupable's
        // texts belong, and not from the option's tag.
        if (p.tipoAgrupamiento == kOpcionOtros) {
            f[kSubTitulo] = QStringLiteral("SubTitulo=") + Citado(e.textoOtro);
            f[kGrupo] = QStringLiteral("Grupo=") + e.grupoOtros;
        } else {
            f[kSubTitulo] = QStringLiteral("SubTitulo=") + Citado(QString::fromUtf8(opcion.caption));
            f[kGrupo] = QStringLiteral("Grupo=") + tag.mid(2);
        }
        p.nombreRep = QStringLiteral("RankingConsumoG");
        // Written after the grouping step so that RESUMIDO=1 and AgrFamilia=0 replace the
        // operator's choices set there. The monthly summary switches on DetalleMensual; the
        // formula called ResumenMensual is the one the daily summary switches on below.
        if (e.resumenMensual != 0) {
            f[kDetalleMensual] = QStringLiteral("DetalleMensual=1");
            f[kResumido] = QStringLiteral("RESUMIDO=1");
            f[kAgrFamilia] = QStringLiteral("AgrFamilia=0");
        } else {
            f[kDetalleMensual] = QStringLiteral("DetalleMensual=0");
        }
        if (e.resumenDiario == 1) {
            f[kResumenMensual] = QStringLiteral("ResumenMensual=1");
            f[kResumido] = QStringLiteral("RESUMIDO=1");
            f[kAgrFamilia] = QStringLiteral("AgrFamilia=0");
        } else {
            f[kResumenMensual] = QStringLiteral("ResumenMensual=0");
        }
    } else if (p.nombreRep == u"RankingConsumoFamiliaNIVEL") {
        f[kGrupo] = QStringLiteral("Grupo=trim({VT_FAMILIAS_NIVELES.IdFAMILIA}) + '-' + trim({VT_FAMILIAS_NIVELES.DESCRIPCION})");
    }
    // Only these four reports take the "Mes" suffix, and for them the filter goes by month as
    // well. This must come before CondicionesRanking, which leaves out the date bounds according
    // to filtroPorMes. Other reports keep the filter they had.
    if (p.periodoMensual) {
        for (const char *n : {"RANKINGCONSUMOG", "RankingConsumoFamiliaNIVELTotalizado", "RankingConsumoAnalisisRentabilidad",
                              "RankingConsumoReal"})
            if (p.nombreRep.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0) {
                p.nombreRep += QStringLiteral("Mes");
                p.filtroPorMes = true;
                break;
            }
    }

    // The selection formula: list clauses, ranges, family, months.
    const QString listas = FiltroListas(e, p.tablaRanking);
    p.condiciones = CondicionesRanking(e, p.tablaRanking, p.filtroPorMes);
    QString seleccion;
    ArmaFiltroCondiciones(p.condiciones, seleccion, p.errorFiltro);
    // Nothing beyond this point is filled in when the ranges are refused; the caller gets the
    // message and the formulas built so far.
    if (!p.errorFiltro.trimmed().isEmpty()) return p;
    const QString fliaDesde = e.campo(QStringLiteral("FLIA_DESDE")), fliaHasta = e.campo(QStringLiteral("FLIA_HASTA"));
    if (!fliaDesde.trimmed().isEmpty() || !fliaHasta.trimmed().isEmpty()) {
        const QString familia = FiltroFlia(fliaDesde, fliaHasta);
        // A range whose first family comes after the last selects nothing: refused as the other ranges are.
        if (familia == u"(") {
            p.errorFiltro = QStringLiteral("Desde Mayor que Hasta, Campo : {v_ma_articulos.IDFAMILIA}");
            return p;
        }
        seleccion += (seleccion.trimmed().isEmpty() ? QString() : QStringLiteral(" and ")) + familia;
    }
    if (p.filtroPorMes) {
        // Copies, because RangosPeriodos rewrites its arguments and the state must keep its own
        // dates.
        QString desde = e.campo(QStringLiteral("FECHA_DESDE")).trimmed(), hasta = e.campo(QStringLiteral("FECHA_HASTA")).trimmed();
        const QString meses = RangosPeriodos(desde, hasta, p.tablaRanking);
        // An empty result, from a Desde that cannot be read, adds nothing; an empty condition in
        // brackets would break the formula.
        if (!meses.isEmpty()) seleccion = seleccion.isEmpty() ? meses : seleccion + QStringLiteral(" and (") + meses + u')';
    }

    // Named formulas.
    p.titulos[0] = QStringLiteral("NombreEmpresa = ") + Citado(empresa);
    p.titulos[1] = QStringLiteral("IncluyeGrafico= '") + (e.incluyeGrafico == 1 ? QStringLiteral("-1") : QStringLiteral("0")) + u'\'';
    p.titulos[2] = QString();
    p.titulos[3] = QString();
    f[kMonedaOrigen] = QStringLiteral("MonedaOrigen=") + QString::number(e.monedaOrigen);
    if (e.panelCantidadVisible && (e.resumenDiario == 1 || e.resumenMensual == 1)) {
        f[kCantidades] = QStringLiteral("MUESTRACANTIDADES=") + QString::number(e.muestraCantidades);
        f[kImportes] = QStringLiteral("MUESTRAIMPORTES=") + QString::number(e.muestraImportes);
        f[kUtlPorc] = QStringLiteral("MUESTRAUTLPORC=") + QString::number(e.muestraUtlPorc);
        f[kUtlPesos] = QStringLiteral("MUESTRAUTLPESOS=") + QString::number(e.muestraUtlPesos);
        if (e.resumenMensual != 1) f[kEtiqueta] = QStringLiteral("MUESTRAUNEGOCIO=") + QString::number(e.unidadNegocio);
    }
    f[kNomRep] = QStringLiteral("NomRep=") + Citado(e.campo(QStringLiteral("TITULO")));

    // The comparative report's formulas and parameters.
    p.comparativo = e.comparativo != 0;
    if (p.comparativo) {
        bool grupo = false;
        int destino = kGrupoComparativo;
        // The comparative report reuses the list already built: a Grupo formula is rewritten in
        // its own slot and the formulas this report does not take are emptied. The test looks for
        // the text anywhere in the slot, ignoring case, so "Col1=" and "Col2=" also empty the
        // titles TCol1= and TCol2=. "GrupoPrincipal=" does not match "Grupo=".
        for (int i = 0; i < kSlotsFormulas; ++i) {
            if (contiene(f[i], "Grupo=")) {
                grupo = true;
                FormulaGrupoComparativo(e, i, f);
            }
            for (const char *quita : {"Col1=", "Col2=", "GrupoPrincipal=", "ResumenMensual="})
                if (contiene(f[i], quita)) f[i].clear();
            if (contiene(f[i], "DetalleMensual=")) {
                f[i].clear();
                destino = i;
            }
        }
        // A plan whose report has no Grupo formula of its own still gets one here.
        if (!grupo) FormulaGrupoComparativo(e, destino, f);
        p.archivoComparativo = carpeta + kCarpetaRpts +
                               (e.opciones[kOpcionFamiliaNivel] ? QStringLiteral("RankingConsumoComparativoNivel.RPT")
                                                                : QStringLiteral("RankingConsumoComparativo.RPT"));
        p.parametrosComparativo = {QStringLiteral("@FHD;") + e.campo(QStringLiteral("fecha_desde")) + QStringLiteral(";TRUE"),
                                   QStringLiteral("@FHH;") + e.campo(QStringLiteral("fecha_hasta")) + QStringLiteral(";TRUE")};
    }

    // Business units and the parameter description.
    const ClausulaUnidades unidades = ClausulaUnidadesNegocio(e.unidades, p.tablaRanking, seleccion.trimmed().isEmpty());
    seleccion += unidades.clausula;
    p.tituloUnidades = unidades.titulo;
    p.descripcionFiltros = DescripcionFiltros(e);
    p.titulos[4] = QStringLiteral("Parametros = ") + Citado(p.descripcionFiltros + u' ' + p.tituloUnidades);

    // The selection with the list clauses.
    auto conListas = [&](const QString &formula) {
        if (listas.trimmed().isEmpty()) return formula;
        return formula.isEmpty() ? listas.mid(4) : formula + listas;
    };
    if (p.comparativo) {
        const std::optional<QDate> d = leeFecha(e.campo(QStringLiteral("fecha_desde")));
        const std::optional<QDate> h = leeFecha(e.campo(QStringLiteral("fecha_hasta")));
        // Counts the days between the two dates, so 31 still passes: 01/01/2024 to 01/02/2024 is
        // accepted and 02/02/2024 exceeds it. A missing date counts as exceeded.
        p.periodoExcedido = !d || !h || d->daysTo(*h) > 31;
        // The comparative reads every field from its own view.
        static const QRegularExpression deskora(QStringLiteral("V_DESKORA"), QRegularExpression::CaseInsensitiveOption);
        p.seleccionComparativo = conListas(seleccion).replace(deskora, kVista);
        // A comparative plan ends here with its own selection and file; `seleccion` and `archivo`
        // are not filled.
        return p;
    }
    p.seleccion = conListas(seleccion);
    // A named list also restricts the selection to that list's name and to type V, added last and
    // in brackets when other conditions come first.
    if (e.lista2 != 0) {
        const QString lista = Citado(e.textoLista2);
        p.seleccion = p.seleccion.trimmed().isEmpty()
                          ? QStringLiteral(" {V_MELQUIN.NOMBRE}= ") + lista + QStringLiteral(" AND {V_MELQUIN.TIPOLISTA}='V'")
                          : p.seleccion + QStringLiteral(" and ({V_MELQUIN.NOMBRE}= ") + lista +
                                QStringLiteral(" AND {V_MELQUIN.TIPOLISTA}='V')");
    }
    // Done last because the name needs its final form, with the "Mes" suffix already decided.
    p.archivo = ArchivoRanking(e, p.nombreRep, carpeta);
    return p;
}

// ---- the form's own rules ---------------------------------------------------

void MarcaCampoAgrupable(int fila, bool marcado, QString &textoOtro, QString &grupoOtros)
{
    const QString caption = QString::fromUtf8(kCamposAgrupables[fila].caption).trimmed();
    const QString expresion = QString::fromUtf8(kCamposAgrupables[fila].expresion);
    // The caption and the expression are added as a pair, in the order of ticking. Fields A and B
    // give the title " A B" and the group A & ' ' & B, which puts a blank between the two values.
    if (marcado) {
        textoOtro = textoOtro + u' ' + caption;
        grupoOtros = grupoOtros.isEmpty() ? expresion : grupoOtros + QStringLiteral(" & ' ' & ") + expresion;
        return;
    }
    textoOtro = DLL_Utilidades::ReemplazaTexto(textoOtro.trimmed(), caption, QString());
    // Removes the field together with the joint before it: taking B out of A & ' ' & B leaves A.
    // The first field has no joint before it, so the next line removes its expression alone.
    grupoOtros = DLL_Utilidades::ReemplazaTexto(grupoOtros, QStringLiteral("& ' ' & ") + expresion, QString()).trimmed();
    grupoOtros = DLL_Utilidades::ReemplazaTexto(grupoOtros, expresion, QString()).trimmed();
    // Taking A out of A & ' ' & B leaves & ' ' & B, and cutting seven characters drops the joint
    // that now leads. The number is the length of that joint up to its second ampersand, so it
    // must follow any change in how expressions are joined.
    if (grupoOtros.startsWith(u'&')) grupoOtros = grupoOtros.mid(7);
    // With no captions left there is no grouping, so any remainder of the expression goes too.
    if (textoOtro.trimmed().isEmpty()) grupoOtros.clear();
}

QString TagDescendente(bool marcado, int solapa)
{
    // Without the mark the tag is empty and adds nothing to a name; with it, the ranking tab has
    // its own text and every other tab shares the second one.
    if (!marcado) return {};
    return solapa == kSolapaRanking ? QStringLiteral("Asc") : QStringLiteral("_desc_");
}

std::optional<AgrupamientoPedido> AgrupamientoDe(const QString &agrupar)
{
    static const std::pair<const char *, int> palabras[] = {
        {"Familia", kOpcionFamilia}, {"Rubro", 1}, {"Cliente", 2}, {"Articulo", 0}, {"Proveedor", 3}, {"Marca", 5}, {"Vendedor", 6},
    };
    // The whole word must match, ignoring case, so "Familia" is found here and "Familia3" goes on
    // to the levels below.
    for (const auto &[palabra, opcion] : palabras)
        if (agrupar.compare(QLatin1StringView(palabra), Qt::CaseInsensitive) == 0) return AgrupamientoPedido{opcion, {}};
    // "Familia3" gives the family-level grouping with level "3". "Familia7", like any unknown
    // word, ends in nullopt.
    for (int n = 1; n <= 6; ++n)
        if (agrupar.compare(QStringLiteral("Familia%1").arg(n), Qt::CaseInsensitive) == 0)
            return AgrupamientoPedido{kOpcionFamiliaNivel, QString::number(n)};
    return std::nullopt;
}

} // namespace Ranking
