// Line counts, the printed-lines limit, the control totals and the small
// grid helpers of the voucher screens.

#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <cmath>

namespace {

// Colours of the control-totals rows (0x00BBGGRR).
constexpr qint64 kColorResumen = 0xC0FFFF;     // light yellow: a tab's summary
constexpr qint64 kColorApertura = 0xC0E0FF;    // light orange: an articles breakdown row
constexpr qint64 kColorUltima = 0xFF0000;      // blue: the empty last row

// Both sides are trimmed and case is ignored, so " ab1" matches "AB1". A blank code matches a
// blank cell.
bool mismoCodigo(const QString &celda, const QString &codigo)
{
    return celda.trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) == 0;
}

// Rows 1 to the last, but FilaIgnorar, whose column 0 holds the code.
bool lineaRepetida(const GrillaLineas &g, const QString &codigo, int FilaIgnorar, int *FilaEncontrada)
{
    // The topmost match wins. A FilaIgnorar of 0 or less excludes nothing, because the scan starts
    // at 1, and a blank codigo finds the first row whose column 0 is blank.
    for (int f = 1; f < g.Rows(); ++f) {
        if (f == FilaIgnorar) continue;
        if (mismoCodigo(g.TextMatrix(f, 0), codigo)) {
            if (FilaEncontrada) *FilaEncontrada = f;
            return true;
        }
    }
    // FilaEncontrada is not touched here, so the caller may read it only after a true result.
    return false;
}

// Hours and minutes of a task total, minutes carried into hours: "2:10".
QString textoHoras(qint64 minutos)
{
    // The sign is taken off first because / and % would each carry it: -130 must give "-2:10", not
    // "-2:-10".
    const QString signo = minutos < 0 ? QStringLiteral("-") : QString();
    const qint64 m = std::llabs(minutos);
    return signo + QString::number(m / 60) + u':' + QString::number(m % 60);
}

} // namespace

// ---- printed-lines limit and item counts ------------------------------------

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString &TC, const QString &Letra, const GrillaLineas *MSFlexGrid1,
                                           const GrillaLineas *MSFlexGrid2, const GrillaLineas *MSFlexGrid3,
                                           int *CantLineas, int *CantLineasUsadas, qint32 Agragarle,
                                           int LineasAnteriores) const
{
    // Either pointer may be null; the locals then stand in. Through the references the caller's
    // own values are read as well as written, which matters when the limit is not read from the
    // table.
    int limiteLocal = 0, usadasLocal = 0;
    int &limite = CantLineas ? *CantLineas : limiteLocal;
    int &usadas = CantLineasUsadas ? *CantLineasUsadas : usadasLocal;
    bool cabe = false;
    const bool completo = EjecutaPasos(QStringLiteral("ValidaCantidadLineasCpte"), {
        [&] {
            // An electronic voucher has no printed-lines limit: it reports a limit of 0 and fits
            // whatever the grids hold.
            if (!esElectronica) return;
            limite = 0;
            cabe = true;
            SaleDeRutina();
        },
        [&] {
            // With -1 the table is not read and the limit already held by the caller's CantLineas
            // is used. The return ends just this step, so the checks below still apply to that
            // limit; without a CantLineas it is 0.
            if (LineasAnteriores == -1) return;
            DLL_BaseDatos &base = Contexto().gBase();
            Recordset rs;
            if (!base.AbreRecordset(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC = ? AND LETRA = ?"
                                                   " ORDER BY ID"),
                                    rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, Letra}))
                LanzaErrorBase(base);
            // No configuration row for this type and letter means 0, which the next step takes as
            // no limit. When there are several rows, the one with the lowest ID counts.
            if (rs.vacio()) {
                limite = 0;
            } else {
                const QString valor = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("CantLineas"))).toString();
                const qint64 n = DLL_Utilidades::ConvierteMoneda(valor).redondeado(0).diezmilesimos() / Currency::kEscala;
                // The limit is held inside the 16-bit range before it is narrowed to int: a
                // configured 40000 becomes 32767.
                limite = int(qBound(qint64(-32768), n, qint64(32767)));
            }
            base.CierraRecordset(rs);
        },
        [&] {
            // A limit of 0 means unlimited. The used lines are not counted in that case, so
            // CantLineasUsadas keeps what the caller had in it.
            if (limite != 0) return;
            cabe = true;
            SaleDeRutina();
        },
        [&] {
            // The count may be the caller's variable with an earlier result in it, so it starts
            // again from zero before the three grids are added.
            usadas = 0;
            usadas += CuentaLineasUsadas(MSFlexGrid1);
            usadas += CuentaLineasUsadas(MSFlexGrid2);
            usadas += CuentaLineasUsadas(MSFlexGrid3);
        },
        [&] { cabe = qint64(usadas) + Agragarle <= limite; },
    });
    // The added lines may fill the limit exactly: with a limit of 20 and 18 used, 2 more fit and 3
    // do not. The sum is made in 64 bits so that a large Agragarle cannot overflow it.
    return completo && cabe;
}

// Returns the used lines of the three grids together and hands out each count, plus the units of
// the articles grid, through whichever pointers are not null.
qint32 ClsCmnCptes::CuentaItems(const GrillaLineas *MSFlexGrid1, const GrillaLineas *MSFlexGrid2,
                                const GrillaLineas *MSFlexGrid3, qint32 *CantTareas, qint32 *CantArticulos,
                                qint32 *CantOtrosConceptos, Currency *TotUnidades) const
{
    // The steps fill these locals and the caller's variables are written once at the end, so no
    // old value of theirs enters the sums.
    qint32 tareas = 0, articulos = 0, otros = 0;
    Currency unidades;
    auto publica = [&] {
        if (CantTareas) *CantTareas = tareas;
        if (CantArticulos) *CantArticulos = articulos;
        if (CantOtrosConceptos) *CantOtrosConceptos = otros;
        if (TotUnidades) *TotUnidades = unidades;
    };
    const bool completo = EjecutaPasos(QStringLiteral("CuentaItems&"), {
        [&] { tareas = CuentaLineasUsadas(MSFlexGrid1); },
        [&] {
            // Without an articles grid both the article count and the units stay at zero.
            if (!MSFlexGrid2) return;
            for (int f = 1; f < MSFlexGrid2->Rows(); ++f) {
                if (!EsLineaUsada(*MSFlexGrid2, f)) continue;
                ++articulos;
                unidades += TextoANumero(MSFlexGrid2->TextMatrix(f, ColArticulo::Cantidad).trimmed());
            }
        },
        [&] { otros = CuentaLineasUsadas(MSFlexGrid3); },
    });
    publica();
    // When the steps do not complete the result is 0, although the pointers have received whatever
    // was counted until then.
    return completo ? tareas + articulos + otros : 0;
}

// ---- the current line in the status bar ---------------------------------------

void ClsCmnCptes::MuestraDetalle(const QString &Detalle, BarraEstado &StatB, int Columna) const
{
    StatB.setTextoPanel(Columna, Detalle);
}

void ClsCmnCptes::MuestraDetalleTareas(const GrillaLineas &MSFlexGrid1, BarraEstado &StatB) const
{
    // The line shown is the grid's current row, as "code - description", so the grid's Row must be
    // on the wanted line before the call.
    const int f = MSFlexGrid1.Row();
    MuestraDetalle(MSFlexGrid1.TextMatrix(f, ColTarea::Codigo).trimmed() + QStringLiteral(" - ")
                       + MSFlexGrid1.TextMatrix(f, ColTarea::Descripcion).trimmed(),
                   StatB);
}

void ClsCmnCptes::MuestraDetalleArticulos(const GrillaLineas &MSFlexGrid2, BarraEstado &StatB, int Columna) const
{
    // Showing a line is a convenience: it runs with errors ignored, and the text and the stock
    // figure are separate steps.
    EjecutaIgnorandoErrores({
        [&] {
            const int f = MSFlexGrid2.Row();
            MuestraDetalle(MSFlexGrid2.TextMatrix(f, ColArticulo::Codigo).trimmed() + QStringLiteral(" - ")
                               + MSFlexGrid2.TextMatrix(f, ColArticulo::Descripcion).trimmed(),
                           StatB, Columna);
        },
        [&] {
            // Panels are numbered from 1 and found by key, not by position. The first "Stock"
            // panel is written and the search ends; a bar without one is left as it is.
            for (int p = 1; p <= StatB.CantidadPaneles(); ++p) {
                if (StatB.ClavePanel(p).compare(QLatin1StringView("Stock"), Qt::CaseInsensitive) != 0) continue;
                // The cell goes through a number and back so that the panel shows the common
                // number format instead of the raw cell text.
                const Currency stock =
                    TextoANumero(MSFlexGrid2.TextMatrix(MSFlexGrid2.Row(), ColArticulo::StockDisponible));
                StatB.setTextoPanel(p, QStringLiteral("Stock: ") + NumeroATexto(stock));
                break;
            }
        },
    });
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(const GrillaLineas &MSFlexGrid3, BarraEstado &StatB) const
{
    MuestraDetalle(MSFlexGrid3.TextMatrix(MSFlexGrid3.Row(), ColOtroConcepto::Detalle).trimmed(), StatB);
}

// ---- control totals -------------------------------------------------------------

void ClsCmnCptes::TotalizadorControl(const GrillaLineas &MSFlexGrid1, const GrillaLineas &MSFlexGrid2,
                                     const GrillaLineas &MSFlexGrid3, GrillaLineas &MSFlexGrid4,
                                     const PestanasLineas &SSTab1, bool AbiertoPorRubro, bool AbiertoPorTipo) const
{
    GrillaLineas &t = MSFlexGrid4;
    // A tab whose visibility gives no value counts as hidden and gets no rows.
    auto visible = [&](int pestana) { return SSTab1.PestanaVisible(pestana).value_or(false); };
    // The current row is always the last; writing it ends by adding another.
    auto escribe = [&](int col, const QString &texto) { t.setTextMatrix(t.Rows() - 1, col, texto); };
    // The row is painted before the next one is added, because both this and escribe find the
    // current row as Rows() - 1. Every column of a row must therefore be written before it is
    // closed.
    auto cierraFila = [&](qint64 color) {
        PintarFila(t.Rows() - 1, t, color);
        t.setRows(t.Rows() + 1);
    };

    // Adds the durations of the used task lines as minutes and closes one summary row with the
    // tab's title, the number of lines and the total in hours.
    auto tareas = [&] {
        qint64 minutos = 0;
        int cuenta = 0;
        for (int f = 1; f < MSFlexGrid1.Rows(); ++f) {
            if (!EsLineaUsada(MSFlexGrid1, f)) continue;
            // Each line's duration in whole minutes; the total carries them
            // into hours.
            const double m = HorasAMinutos(MSFlexGrid1.TextMatrix(f, ColTarea::Cantidad), QStringLiteral("HHHH"),
                                           QStringLiteral("MM"), 1);
            // Halves go to the even minute, so 2.5 adds 2 and 3.5 adds 4. A duration that is not
            // finite adds nothing, but its line is still counted.
            if (std::isfinite(m)) minutos += std::llround(std::nearbyint(m));
            ++cuenta;
        }
        escribe(ColTotal::Descripcion, SSTab1.TituloPestana(PestanaLineas::Tareas));
        escribe(ColTotal::CantidadItems, QString::number(cuenta));
        escribe(ColTotal::Cantidad, textoHoras(minutos));
        cierraFila(kColorResumen);
    };

    // Writes the summary row of the articles tab and then one row per entry of the totals list,
    // keyed by article code, by rubro or by type.
    auto articulos = [&] {
        // The totals live in the session, not in a local: BuscaEnListaDelimitada receives just the
        // key, and the index it returns is used on this list. It must be refilled here before the
        // first search.
        QVector<CampoValor> &totales = Contexto().sesion.gTotalesPorClave;
        totales = {CampoValor{}};
        bool hayLineas = false;
        int cuenta = 0;
        Currency total;
        int colClave = ColArticulo::Codigo;
        QString tabla, campoClave;
        // When both breakdowns are asked for, the one by rubro wins.
        if (AbiertoPorRubro) {
            colClave = ColArticulo::RubroArticulo;
            tabla = QStringLiteral("V_ta_Rubros");
            campoClave = QStringLiteral("IdRubro");
        } else if (AbiertoPorTipo) {
            colClave = ColArticulo::TipoArticulo;
            tabla = QStringLiteral("V_ta_TipoArticulo");
            campoClave = QStringLiteral("Tipo");
        }
        for (int f = 1; f < MSFlexGrid2.Rows(); ++f) {
            const QString clave = MSFlexGrid2.TextMatrix(f, colClave).trimmed();
            if (!EsLineaUsada(MSFlexGrid2, f)) continue;
            hayLineas = true;
            const Currency cantidad = TextoANumero(MSFlexGrid2.TextMatrix(f, ColArticulo::Cantidad));
            // An index of -1 means a new key. Lines A 2, B 1 and A 3 give the entries A 5 and B 1,
            // a total of 6 and a count of 3. The running sum is kept as text, so it is parsed and
            // formatted again at each addition.
            const int i = BuscaEnListaDelimitada(clave);
            if (i == -1) totales.append({clave, NumeroATexto(cantidad)});
            else totales[i].ValorCampo = NumeroATexto(TextoANumero(totales[i].ValorCampo) + cantidad);
            total += cantidad;
            ++cuenta;
        }
        escribe(ColTotal::Descripcion, SSTab1.TituloPestana(PestanaLineas::Articulos));
        escribe(ColTotal::CantidadItems, QString::number(cuenta));
        escribe(ColTotal::Cantidad, NumeroATexto(total));
        cierraFila(kColorResumen);
        // With no used line the tab shows its summary row alone, with zeros.
        if (!hayLineas) return;
        for (const CampoValor &e : std::as_const(totales)) {
            const QString clave =
                DLL_Utilidades::QuitaCaracteres(e.NombreCampo, QString(QChar(255)), QString(QChar(0))).trimmed();
            // Without a breakdown there is no table to describe the code.
            QString descripcion;
            if (!tabla.isEmpty())
                descripcion = Contexto()
                                  .gBase()
                                  .ObtieneValorCampo(tabla, DLL_Utilidades::FormateaCodigo(clave, 4),
                                                     QStringLiteral("Descripcion"), campoClave, 8)
                                  .toString();
            // A breakdown row has a description and a quantity but no item count; that column
            // belongs to the summary rows.
            escribe(ColTotal::Descripcion, e.NombreCampo + u'-' + descripcion);
            escribe(ColTotal::Cantidad, e.ValorCampo);
            cierraFila(kColorApertura);
        }
    };

    auto otros = [&] {
        escribe(ColTotal::Descripcion, SSTab1.TituloPestana(PestanaLineas::OtrosConceptos));
        escribe(ColTotal::CantidadItems, QString::number(CuentaLineasUsadas(&MSFlexGrid3)));
        cierraFila(kColorResumen);
    };

    // The grid is first cut to two rows, so the first summary lands in row 1. Each visible tab
    // adds its rows in a fixed order, and the row left over by the last cierraFila is painted at
    // the end.
    EjecutaPasos(QStringLiteral("TotalizadorControl"), {
        [&] { t.setRows(2); },
        [&] { if (visible(PestanaLineas::Tareas)) tareas(); },
        [&] { if (visible(PestanaLineas::Articulos)) articulos(); },
        [&] { if (visible(PestanaLineas::OtrosConceptos)) otros(); },
        [&] { PintarFila(t.Rows() - 1, t, kColorUltima); },
    });
}

// ---- colours ----------------------------------------------------------------------

void ClsCmnCptes::PintarFila(int Fila, GrillaLineas &MsFlexGrid, qint64 Color) const
{
    // Colouring a cell means making it current. The column is put back afterwards, but the current
    // row stays at Fila.
    const int columna = MsFlexGrid.Col();
    for (int c = 0; c < MsFlexGrid.Cols(); ++c) {
        MsFlexGrid.setCol(c);
        MsFlexGrid.setRow(Fila);
        MsFlexGrid.setCellBackColor(Color);
    }
    MsFlexGrid.setCol(columna);
}

void ClsCmnCptes::PintarColuma(int Columna, GrillaLineas &MsFlexGrid, int FilaDesde, int FilaHasta, qint64 Color) const
{
    // A bound of -1 stands for the grid's own edge: row 0 at the start and the last row at the
    // end. Both bounds are painted.
    int fila = 0, desde = FilaDesde, hasta = FilaHasta;
    EjecutaIgnorandoErrores({
        [&] { fila = MsFlexGrid.Row(); },
        [&] { if (desde == -1) desde = 0; },
        [&] { if (hasta == -1) hasta = MsFlexGrid.Rows() - 1; },
    });
    // Each assignment is a step of its own with errors ignored, so a cell that refuses its colour
    // does not end the loop over the rows.
    for (int f = desde; f <= hasta; ++f)
        EjecutaIgnorandoErrores({
            [&] { MsFlexGrid.setCol(Columna); },
            [&] { MsFlexGrid.setRow(f); },
            [&] { MsFlexGrid.setCellBackColor(Color); },
        });
    // The current row is restored but not the column, which stays at Columna: the reverse of
    // PintarFila.
    EjecutaIgnorandoErrores({[&] { MsFlexGrid.setRow(fila); }});
}

// ---- presence and repetition ----------------------------------------------------

bool ClsCmnCptes::ExisteEnGrid(const GrillaLineas &MsFlexGrid, const QString &idArt) const
{
    // Unlike the repetition checks below, this one starts at row 0, so a heading with the same
    // text also counts as present.
    for (int f = 0; f < MsFlexGrid.Rows(); ++f)
        if (mismoCodigo(MsFlexGrid.TextMatrix(f, 0), idArt)) return true;
    return false;
}

// This check and the two that follow share one rule, a match on column 0, and differ only in the
// grid they are given. FilaIgnorar lets a line be compared with the others without finding itself.
bool ClsCmnCptes::TareaRepetida(const GrillaLineas &MSFlexGrid1, const QString &Tarea, int FilaIgnorar,
                                int *FilaEncontrada) const
{
    return lineaRepetida(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(const GrillaLineas &MSFlexGrid2, const QString &Articulo, int FilaIgnorar,
                                   int *FilaEncontrada) const
{
    return lineaRepetida(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(const GrillaLineas &MSFlexGrid3, const QString &OtroConcepto,
                                          int FilaIgnorar, int *FilaEncontrada) const
{
    return lineaRepetida(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

// ---- numbers ----------------------------------------------------------------------

bool ClsCmnCptes::NumeroEsFraccion(const QVariant &Numero)
{
    // Null is refused as a type mismatch rather than read as zero, which would pass for a whole
    // number.
    if (Numero.isNull() || !Numero.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("Uso no valido de Null"));
    // The value is read through its text form. 2.5 leaves 0.5 against its neighbour 2 and is a
    // fraction; 3 leaves 0 and is not.
    const double n = DLL_Utilidades::ConvierteDoble(Numero.toString());
    // Compared with its whole neighbour (halves to the even one) in double
    // precision, so that no number is too large to round.
    return n - std::nearbyint(n) != 0;
}
