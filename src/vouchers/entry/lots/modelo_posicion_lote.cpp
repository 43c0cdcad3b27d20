// The position and lot dialog's grid: balances, proposal, editing, acceptance.

#include "vouchers/entry/lots/modelo_posicion_lote.h"

#include "vouchers/entry/lots/celdas_lotes.h"
#include "vouchers/entry/lots/listas_lotes.h"
#include "vouchers/entry/modulo_stock.h"
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <algorithm>
#include <cmath>

using namespace celdas_lotes;

namespace {

// The columns are position, lot, unit, available and quantity, from 0 to 4; the loaders, the
// proposal and the acceptance all rely on this order.
constexpr int kColCantidad = 4, kColDisponible = 3;

} // namespace

// Each stage has its own EjecutaIgnorandoErrores call instead of one for all, so an error ignored
// in one stage leaves the later ones to work on whatever the grid holds by then. The order
// matters: the grid is laid out, then filled, and the column widths are fitted last, once the
// texts are there.
void ModeloPosicionLote::CargaDatos()
{
    EsPosicionYLote = EsPosicion && EsLote;
    const QString cierre = Deposito + QStringLiteral(")");
    if (EsPosicionYLote) Caption = QStringLiteral("Posiciones y Lotes (Deposito: ") + cierre;
    else if (EsPosicion) Caption = QStringLiteral("Posiciones (Deposito: ") + cierre;
    else if (EsLote) Caption = QStringLiteral("Números de Lote (Deposito: ") + cierre;
    Etiqueta = Capitaliza(ArticuloDescripcion);
    // Forgets the row of an earlier load; a stale index would make Lista leave out the name of an
    // ordinary position.
    filaDeposito_ = -1;
    EjecutaIgnorandoErrores({[&] { InicializaGrid(); }});
    EjecutaIgnorandoErrores({[&] { VerificaAnteriores(); }});
    EjecutaIgnorandoErrores({[&] {
        // With no rows loaded this is the heading row 0, on which AbreEditor refuses to open.
        grilla.setRow(grilla.Rows() - 1);
        grilla.setCol(kColCantidad);
    }});
    EjecutaIgnorandoErrores({[&] { AutoajustarColumnas(); }});
}

void ModeloPosicionLote::InicializaGrid()
{
    grilla.Clear();
    grilla.setCols(5);
    if (!EsPosicion) return;
    grilla.setCaption(0, QStringLiteral("POSICION"));
    if (EsLote) grilla.setCaption(1, QStringLiteral("LOTE"));
    grilla.setCaption(2, QStringLiteral("UNIDAD"));
    grilla.setCaption(3, QStringLiteral("DISPONIBLE"));
    grilla.setCaption(4, QStringLiteral("CANT."));
    // Only the heading stays; CargaSaldos and FilaDelDeposito each append their rows at the end.
    grilla.setRows(1);
    grilla.setColAlignment(0, AlineacionColumna::IzquierdaCentro);
    grilla.setColAlignment(1, AlineacionColumna::IzquierdaCentro);
    // The lot column is hidden, not removed, so that the available and quantity columns keep their
    // numbers in both layouts.
    if (!EsLote) grilla.setColWidth(1, 0);
}

void ModeloPosicionLote::CargaSaldos(bool conLotes)
{
    // The join on idposicion drops the records without a position, because a null equals nothing
    // in SQL; FilaDelDeposito reads those apart, so no stock is shown twice.
    const QString sql = conLotes
        ? QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.nrolote,AC_SALDOSLAYOUT.idunidadbase, "
                         "isnull(AC_SALDOSLAYOUT.saldo,0) as disponible FROM AC_SALDOSLAYOUT, ma_posiciones WHERE  "
                         "ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and "
                         "ac_saldoslayout.idposicion=ma_posiciones.idposicion and  ac_saldoslayout.IDDEPOSITO=?")
        : QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.idunidadbase, "
                         "isnull(AC_SALDOSLAYOUT.saldo,0) as disponible FROM AC_SALDOSLAYOUT, ma_posiciones WHERE  "
                         "ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and "
                         "ac_saldoslayout.idposicion=ma_posiciones.idposicion and  ac_saldoslayout.IDDEPOSITO=?");
    Recordset rs;
    // The order of the rows is also the order of the proposal, which fills them from the top: by
    // lot first, then by ordeningreso within the lot. The values follow the question marks,
    // warehouse before article.
    numeracion::AbreOLanza(Contexto().gBase(),
                           sql + QStringLiteral(" and ac_saldoslayout.idarticulo=? and ac_saldoslayout.saldo > 0 "
                                                "order by ac_saldoslayout.nrolote,ma_posiciones.ordeningreso,"
                                                "ac_saldoslayout.idposicion  "),
                           rs,
                           {DLL_Utilidades::FormateaCodigo(Deposito, 4), DLL_Utilidades::FormateaCodigo(Articulo, 25)});
    for (; !rs.Eof(); rs.MoveNext()) {
        const int f = grilla.Rows();
        grilla.setRows(f + 1);
        grilla.setTextMatrix(f, 0, DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdPosicion"))).toString().trimmed());
        if (conLotes)
            grilla.setTextMatrix(f, 1, DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("NroLote"))).toString().trimmed());
        grilla.setTextMatrix(f, 2, IUNIDAD);
        QString base = DLL_Utilidades::FormateaCodigo(
            DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdUnidadBase"))).toString(), 4);
        const double disponible = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Disponible"))).toDouble();
        // Each balance is converted from the base unit of its own record, so that the column can
        // be compared with Cantidad1 and with what the operator types in IUNIDAD.
        grilla.setTextMatrix(f, kColDisponible, Texto(ConvertirCantidadEquivalencia(Articulo, base, disponible, IUNIDAD)));
        grilla.setTextMatrix(f, kColCantidad, EsPosicionYLote ? QStringLiteral("0") : QString());
    }
}

void ModeloPosicionLote::FilaDelDeposito()
{
    // The stock outside positions, in the line's unit as the positions'
    // balances are (each record converted from its own base unit): the
    // column counts one unit, and the operator may not spread more than it.
    Recordset rs;
    numeracion::AbreOLanza(Contexto().gBase(),
                           QStringLiteral("SELECT (ISNULL(SALDO,0)) AS SALDO, IDUNIDADBASE FROM AC_SALDOSLAYOUT WHERE "
                                          "IDDEPOSITO=? AND IDARTICULO=? and idposicion is null"),
                           rs,
                           {DLL_Utilidades::FormateaCodigo(Deposito, 4), DLL_Utilidades::FormateaCodigo(Articulo, 25)});
    // No record means no warehouse row, and filaDeposito_ keeps the -1 that CargaDatos set.
    if (numeracion::SinFilas(rs)) return;
    double saldo = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString base = DLL_Utilidades::FormateaCodigo(
            DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IdUnidadBase"))).toString(), 4);
        // There may be several records in different base units, so each is converted before it is
        // added. The query sets no minimum balance, unlike the one for positions, so a record with
        // balance 0 still makes a row.
        saldo += ConvertirCantidadEquivalencia(
            Articulo, base, DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Saldo"))).toDouble(), IUNIDAD);
    }
    const int f = grilla.Rows();
    grilla.setRows(f + 1);
    grilla.setTextMatrix(f, 0, QStringLiteral("DEPOSITO ") + Deposito);
    grilla.setTextMatrix(f, 2, IUNIDAD);
    grilla.setTextMatrix(f, kColDisponible, Texto(saldo));
    grilla.setTextMatrix(f, kColCantidad, QStringLiteral("0"));
    // The row is at least 1 because the heading is row 0, which is why a test for above 0 is
    // enough to know that it exists.
    filaDeposito_ = f;
}

// Has two ways. A consultation loads the balances and puts the earlier quantities back on their
// rows, without proposing. Otherwise the balances are loaded and a spread is proposed. In both,
// the warehouse row is appended after the positions.
void ModeloPosicionLote::VerificaAnteriores()
{
    if (EsConsultaDePosicionLote) {
        QStringList posiciones, cantidades, lotes;
        DescomponePosicionCantidadLote(PosicionesAnteriores, LotesAnteriores, posiciones, cantidades, lotes);
        CargaSaldos(EsPosicionYLote);
        FilaDelDeposito();
        // Stops before the closing empty element. Read as an item, it would pass for stock outside
        // positions and blank the quantity of the warehouse row.
        for (int i = 0; i + 1 < posiciones.size(); ++i) {
            const QString &p = posiciones[i];
            if (p.isEmpty()) {
                // Stock outside positions: only the warehouse row takes it.
                if (filaDeposito_ > 0) grilla.setTextMatrix(filaDeposito_, kColCantidad, cantidades[i]);
                continue;
            }
            for (int f = 1; f < grilla.Rows(); ++f) {
                // The text of the warehouse row is a label, not a position, and must not match
                // one.
                if (f == filaDeposito_) continue;
                if (grilla.TextMatrix(f, 0).compare(p, Qt::CaseInsensitive) != 0) continue;
                // The same position can appear once for each lot, so both must agree. The lot
                // array is at least as long as the position array, and a missing lot is compared
                // as empty.
                if (EsPosicionYLote && grilla.TextMatrix(f, 1).compare(lotes.value(i), Qt::CaseInsensitive) != 0)
                    continue;
                // A position that no longer has a balance has no row, so its earlier quantity is
                // not put back; the sum then falls short of Cantidad1 and Aceptar asks about it.
                grilla.setTextMatrix(f, kColCantidad, cantidades[i]);
                break;
            }
        }
        return;
    }
    if (!EsPosicion) return;
    CargaSaldos(EsPosicionYLote);
    FilaDelDeposito();
    // Must come last, since it spreads over all the rows loaded, the warehouse row included.
    ProponerCantidades();
}

void ModeloPosicionLote::AutoajustarColumnas() { AutoajustaColumnas(grilla); }

// Fills the rows from the top until Cantidad1 is placed. With 10 asked and 4, 5 and 8 available,
// the rows take 4, 5 and 1. It adds to the quantities already in the grid, so they must be 0 or
// empty beforehand. When the rows hold less than what is asked, they all end full and the rest
// stays unplaced.
void ModeloPosicionLote::ProponerCantidades()
{
    double r = Cantidad1;
    // Two rows are the heading and a single row of stock. The quantity is replaced here, not added
    // to, and a negative balance gives 0.
    if (grilla.Rows() == 2) {
        // The only row takes what is asked, never more than it holds.
        const double d = Numero(grilla.TextMatrix(1, kColDisponible));
        grilla.setTextMatrix(1, kColCantidad, Texto(std::max(0.0, std::min(r, d))));
        return;
    }
    for (int f = 1; f < grilla.Rows(); ++f) {
        const double q = Numero(grilla.TextMatrix(f, kColCantidad)), d = Numero(grilla.TextMatrix(f, kColDisponible));
        if (r + q <= d + kToleranciaCantidad) {
            grilla.setTextMatrix(f, kColCantidad, Texto(r + q));
            r = 0;
        } else {
            grilla.setTextMatrix(f, kColCantidad, Texto(d));
            // Counted again from the whole column, because the row may have held a quantity before
            // it was overwritten; -1 leaves no row out of the sum.
            r = Cantidad1 - SumaFilas(-1);
        }
        // Compared with a tolerance, since sums of fractions seldom come to exactly 0.
        if (Iguales(r, 0)) return;
    }
}

double ModeloPosicionLote::SumaFilas(int MenosCual) const { return SumaColumna(grilla, kColCantidad, MenosCual); }

bool ModeloPosicionLote::ValidaCantidadCantidadPedida() const { return Iguales(SumaFilas(-1), Cantidad1); }

QString ModeloPosicionLote::Lista(int columna, bool conCantidad) const
{
    QString r = QStringLiteral("|");
    for (int f = 1; f < grilla.Rows(); ++f) {
        const QString q = grilla.TextMatrix(f, kColCantidad).trimmed();
        // The test looks at the quantity whatever column is listed, so the position and lot lists
        // skip the same rows and stay parallel.
        if (q.isEmpty() || q == u"0") continue;
        // The warehouse row keeps its place under an empty name. With 3 from P1, lot L1, and 2
        // from the warehouse row, the lists are «|P1*3|*2|» and «|L1||».
        const QString n = f == filaDeposito_ ? QString() : grilla.TextMatrix(f, columna).trimmed();
        r += conCantidad ? n + u'*' + q + u'|' : n + u'|';
    }
    return r;
}

// Checks the limit of each row, then the total, and writes the results only after both. A refusal
// returns false with Posiciones and Lotes as they were.
bool ModeloPosicionLote::Aceptar()
{
    // No row gives more than it holds (a quantity copied down, say).
    for (int f = 1; f < grilla.Rows(); ++f) {
        const double q = Numero(grilla.TextMatrix(f, kColCantidad)),
                     d = Numero(grilla.TextMatrix(f, kColDisponible));
        if (q <= d + kToleranciaCantidad) continue;
        Cajas().Muestra(QStringLiteral("La cantidad de %1 (%2) supera lo disponible (%3): no se puede repartir mas de "
                                       "lo que hay.")
                            .arg(grilla.TextMatrix(f, 0).trimmed(), Texto(q), Texto(d)),
                        EstiloCaja::Aceptar + EstiloCaja::Critico, kTituloAviso);
        // Leaves the cell with the excess as the current one, so that the operator can correct it
        // at once.
        grilla.setRow(f);
        grilla.setCol(kColCantidad);
        return false;
    }
    // A total that differs from Cantidad1 is not refused outright: ConfirmaSuma decides, and is
    // told whether the window is shown.
    if (!ValidaCantidadCantidadPedida()
        && !ConfirmaSuma(SumaFilas(-1), Cantidad1, MostrarForm,
                         QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ")))
        return false;
    if (EsPosicionYLote) {
        Posiciones = Lista(0, true);
        Lotes = Lista(1, false);
    } else if (EsPosicion) {
        Posiciones = Lista(0, true);
    }
    return true;
}

// The name given here is the one that CampoValida looks for; columns without a name pass its check
// untouched.
void ModeloPosicionLote::TextPropiedades(int col, QString &campo, int &largo) const
{
    campo.clear();
    largo = 25;
    if (col == kColCantidad) {
        campo = QStringLiteral("Cantidad");
        largo = 0;
    }
}

// Only the quantity is typed, and never on the heading row.
bool ModeloPosicionLote::AbreEditor() const
{
    return grilla.Row() >= 1 && grilla.Row() < grilla.Rows() && grilla.Col() == kColCantidad;
}

// Checks the typed text against the current row, which must still be the edited one. It looks at
// that row alone; the total is left to Aceptar, since it is normally wrong while the operator is
// still spreading.
bool ModeloPosicionLote::CampoValida(const QString &campo, const QString &texto)
{
    if (campo.trimmed().compare(QStringLiteral("Cantidad"), Qt::CaseInsensitive) != 0) return true;
    auto rechaza = [](const QString &m) {
        Cajas().Muestra(m, EstiloCaja::Aceptar + EstiloCaja::Critico, kTituloAviso);
        return false;
    };
    // An empty quantity counts 0.
    if (!EsNumero(texto)) return rechaza(QStringLiteral("La Cantidad informada no es un numero"));
    const double v = Numero(texto);
    if (v < 0) return rechaza(QStringLiteral("La Cantidad no puede ser Menor a Cero"));
    if (v > Numero(grilla.TextMatrix(grilla.Row(), kColDisponible)) + kToleranciaCantidad)
        return rechaza(QStringLiteral("No hay disponible para esa posicion"));
    return true;
}

void ModeloPosicionLote::MueveTrasTecla(int tecla)
{
    const int ultimaFila = grilla.Rows() - 1;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Enter goes down the quantity column and stays put on the last row. From the other
        // columns it moves right, and only when positions and lots are shown together.
        if (grilla.Col() == kColCantidad) {
            if (grilla.Row() < ultimaFila) grilla.setRow(grilla.Row() + 1);
        } else if (EsPosicionYLote && grilla.Col() < grilla.Cols() - 1) {
            grilla.setCol(grilla.Col() + 1);
        }
    } else if (tecla == Qt::Key_Up) {
        // Stops at row 1, below the heading.
        if (grilla.Row() > 1) grilla.setRow(grilla.Row() - 1);
    } else if (tecla == Qt::Key_Down) {
        if (grilla.Row() < ultimaFila) grilla.setRow(grilla.Row() + 1);
    }
}

void ModeloPosicionLote::LlenarAbajo()
{
    if (grilla.Col() != kColCantidad) return;
    const QString t = grilla.TextMatrix(grilla.Row(), kColCantidad).trimmed();
    // Writes the cells without passing through CampoValida, so a row may be left with more than it
    // holds until Aceptar refuses it.
    for (int f = grilla.Row() + 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, kColCantidad, t);
}

void ModeloPosicionLote::CerosAbajo()
{
    if (grilla.Col() != kColCantidad) return;
    // The current row keeps its quantity; only those below it become 0.
    for (int f = grilla.Row() + 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, kColCantidad, QStringLiteral("0"));
}

void ModeloPosicionLote::ProponerAutomaticamente()
{
    grilla.setRow(0);
    // The proposal adds to what the rows hold. With 4 left in a row of 10 and 5 asked, it would
    // write 9.
    for (int f = 1; f < grilla.Rows(); ++f) grilla.setTextMatrix(f, kColCantidad, QStringLiteral("0"));
    ProponerCantidades();
    grilla.setRow(grilla.Rows() - 1);
    grilla.setCol(kColCantidad);
}
