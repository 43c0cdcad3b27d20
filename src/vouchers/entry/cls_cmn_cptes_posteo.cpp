// Stock posting of a voucher: the passes over the articles grid, the
// columns of every stock row, the inputs discharge and the accounting entry.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/escritura_diferida.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/entry/modulo_stock.h"
#include "vouchers/entry/posteo_stock.h"
#include "vouchers/numbering/numeracion.h"
#include "vouchers/numbering/trampa.h"

#include "ui/framework/cartel_display.h"
#include "ui/search/existe_articulo.h"

#include "core/configuracion.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>

namespace {

using U = DLL_Utilidades;
namespace C = ColArticulo;

const QString kRutina = QStringLiteral("ActualizaStock");
const QChar kMarca(0xFF);   // joins a lot and its serial in one item

// Trims just the first argument, so b must be written without outer blanks. Case is ignored: " op
// " equals "OP".
bool igualPosteo(const QString &a, const char *b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
// A setting is on only when it reads SI; a blank one or another text counts as off.
bool esSi(const char *clave) { return igualPosteo(Cfg(QString::fromLatin1(clave)), "SI"); }
bool blanco(const QString &t) { return t.trimmed().isEmpty(); }
// Brings a code to its stored width, aligned to the right when it is a number: "1" at width 4 is "
// 1". Codes are compared and posted in this form, so both sides of a comparison need it.
QString ajusta(const QString &t, int ancho) { return U::FormateaCodigo(t, ancho); }
QString sinApostrofes(QString t) { return t.remove(u'\''); }

// A flag cell: only FALSE, FALSO, 0, NO, N and a blank cell are false.
bool bandera(const QString &celda)
{
    QString t = celda.trimmed();
    return TextoABooleano(t, true);
}

// Half to even, to a whole number.
qint64 redondeoPar(double v) { return qint64(std::nearbyint(v)); }

// The posting stops: the operator has been told why.
struct Detenido {};

// Lets the screen repaint during a long posting. Other event handlers can run here too, so the
// grid and the session may be touched between two steps. Without an application object it does
// nothing.
void pendientes()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

} // namespace

// ---- the stock row ----------------------------------------------------------------

SentenciaSQL FilaStock::Sentencia() const
{
    // Markers, values and names() all walk campos in the same order; that shared order is what
    // binds each value to its column.
    QStringList marcas;
    QVariantList valores;
    for (const CampoStock &c : campos) {
        marcas << QStringLiteral("?");
        valores << c.valor;
    }
    return {QStringLiteral("INSERT INTO V_PRASKO(") + nombres().join(u',') + QStringLiteral(") VALUES (")
                + marcas.join(u',') + u')',
            valores};
}

// The same INSERT as Sentencia with the values written into it, for the batch text. The comillas
// flag of a field picks the quoted or the bare form.
QString FilaStock::Texto(const DLL_BaseDatos &base) const
{
    QStringList literales;
    for (const CampoStock &c : campos) {
        // An invalid value and a null one both become NULL; nuloMinuscula changes just the case of
        // the word.
        if (!c.valor.isValid() || c.valor.isNull())
            literales << (c.nuloMinuscula ? QStringLiteral("null") : QStringLiteral("NULL"));
        else
            literales << base.FormatoSQL(c.valor, c.comillas ? QStringLiteral("'") : QStringLiteral("@"));
    }
    return QStringLiteral("INSERT INTO V_PRASKO(") + nombres().join(u',') + QStringLiteral(") VALUES (")
           + literales.join(u',') + u')';
}

// Column names are compared without case and the first match is returned. Since a present column
// may hold NULL, tiene is what tells it from a column the row does not have.
QVariant FilaStock::valor(const QString &nombre, bool *tiene) const
{
    for (const CampoStock &c : campos)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
            if (tiene) *tiene = true;
            return c.valor;
        }
    if (tiene) *tiene = false;
    return {};
}

QStringList FilaStock::nombres() const
{
    QStringList l;
    for (const CampoStock &c : campos) l << c.nombre;
    return l;
}

// ---- the posting ------------------------------------------------------------------

namespace {

// One attempt at posting one voucher. ActualizaStock fills the public fields and calls corre,
// which runs preambulo, the passes over the grid, the inputs discharge and, in batch mode, the
// final entry. The counters and flags are never reset for a second use, so every attempt needs a
// new object.
class Posteo {
public:
    Posteo(ClsCmnCptes &cmn, GrillaLineas &g, DetallePosteo &d) : cmn_(cmn), g_(g), d_(d), base_(Contexto().gBase()) {}

    // Parameters (the caller's variables where they are written back).
    QString TC, SucNroLetra, IdComplemento, fecha;
    // They point at the caller's variables and are used without a null check, so all must be set
    // before corre. The posting leaves them in SQL form, for instance quoted or as the word NULL.
    QString *IdDeposito = nullptr, *IdDepositoDestino = nullptr, *IdMotivoStock = nullptr, *TcOrigen = nullptr,
            *ComprobanteOrigen = nullptr, *SqlTemp = nullptr, *LoteFijo = nullptr;
    bool EsTransferencia = false, GeneraSentenciaSQL = false, MuestraCartel = false;
    // Cuenta may also be "PorDefault", for the supplier of each article, or "NULL", which leaves
    // the account column out.
    QString Cuenta, IdTecnico, Aduana, LoteOrigen, IdVendedor, ArtMoneda;
    // Zero lets the voucher type decide the sign; another value replaces it.
    qint16 SignoRemota = 0;
    // A positive value is where the count starts, so 10 gives the first row 11. A production order
    // ignores it and continues from the stored rows.
    float SecuenciaFija = 0;
    Currency ArtCotizacion;

    // Posts the grid: true when the posting went through to its end; false
    // when it stopped on something it put to the operator. A database error
    // it does not trap reaches the caller. Immediate mode runs it inside the
    // caller's write transaction.
    bool corre();

private:
    QString celda(int r, int c) const { return g_.TextMatrix(r, c); }
    Currency moneda(int r, int c) const { return U::ConvierteMoneda(celda(r, c)); }
    // Items inside a cell are numbered from 1.
    QString item(int r, int c, int j) const { return cmn_.ExtraeSerieLote(celda(r, c), j); }
    // The quantity of item j stands in the serial cell, at the same position as its lot in the lot
    // cell.
    double cantidadItem(int r, int j) const { return U::ConvierteDoble(item(r, C::NroSerie, j)); }

    // A cell posted as a bare number: a blank cell is NULL, a text that is
    // no number raises the type mismatch.
    QVariant numeroCelda(const QString &texto) const
    {
        const QString lit = base_.FormatoSQL(texto, QStringLiteral("@"));
        if (lit == u"NULL") return {};
        return lit;
    }
    static QVariant nulo() { return {}; }

    // These two differ in how the value appears in the batch text, quoted or bare; the bound
    // statement passes the value itself. The order of the calls is the order of the columns.
    void texto(const char *nombre, const QVariant &v) { fila_.campos.append({QString::fromLatin1(nombre), v, true}); }
    void numero(const char *nombre, const QVariant &v) { fila_.campos.append({QString::fromLatin1(nombre), v, false}); }

    void preambulo();
    void pasadas();
    void linea(int r);
    void loteYSerieEntrada(int r, int j);
    void loteYSerieSalida(int r, int j);
    void columnasIdentidad(int r);
    void columnasUnidades(int r);
    void columnasValorizacion(int r);
    QVariant depositoDeFila(int r);
    void escribe(int r);
    void columnaCuenta(const QString &articulo);
    QString deArticulo(const QString &articulo, const char *campo, const char *clave) const;
    // Appends the row to the batch, or writes it (a failure stops the posting).
    void agregaFila();
    void descarga();
    void filaInsumo(int r, bool propia, const QString &codigo, const QString &textoLibre, const LoteDisponible *comp,
                    double qi, const LoteDisponible *lote, const QString &unidadLinea, bool porcentaje);
    void numeroInsumos();
    void asientoFinal();
    // The movement kind of the entry: a receipt of purchased or delivered
    // goods, a loan, a delivery to the distribution centre, a delivery note;
    // 0 for the others (by voucher type).
    int tipoMovimiento() const;
    // The rate that turns the grid's values into the entry's pesos: the
    // valuation's own rate when its currency is not the local one.
    Currency cotizacionAsiento() const
    {
        return ajusta(ArtMoneda.trimmed(), 4) == QStringLiteral("   1") ? Currency::desdeEntero(1) : ArtCotizacion;
    }
    // Tells the operator and stops the posting; a statement that failed can
    // be tried again (the whole posting, in a new transaction).
    [[noreturn]] void falla(const QString &mensaje, bool reintentable = false);

    ClsCmnCptes &cmn_;
    GrillaLineas &g_;
    DetallePosteo &d_;
    DLL_BaseDatos &base_;
    CartelEspera *cartel_ = nullptr;
    bool cartelAbierto_ = false;
    // Immediate mode executes each row as it is built; batch mode collects the statements in d_
    // and their text in SqlTemp for the caller to run.
    bool inmediato_ = false;

    // Settings and flags of the call.
    bool cargaInsumos_ = false, autoLote_ = false, autoLoteOP_ = false, confirmaEquiv_ = false;
    bool esOP_ = false, spnl_ = false, compras_ = false, maderera_ = false;
    // Set when the caller passed "ELDELGRID" for that value: each line then brings its own.
    bool marcaTc_ = false, marcaCpte_ = false, marcaMotivo_ = false, depositoDeGrilla_ = false;
    QDateTime fechaValor_;
    QVariant deposito_, destino_;        // warehouse codes (invalid: NULL)
    QVariant cpteOrigen_;                // origin voucher id (invalid: NULL)
    // Holds the account of the row written last; tipoMovimiento compares it with the distribution
    // centre's account.
    QString cuenta_;                     // the working account
    // 1 for goods coming in and -1 for goods going out. Transfers and production orders set it
    // again at each pass.
    int signo_ = -1;
    int pasada_ = 1, nPasadas_ = 1;
    // Raised before each row is built and taken back when an item is skipped, so that skipped
    // items leave no gap in the numbering.
    float secuencia_ = 0;
    QHash<int, QVariant> fuente_;        // source warehouse of each grid row (first pass)
    QSet<int> conAsiento_;               // grid rows whose entry was written
    double coeficiente_ = 0;

    // The item being posted.
    QString lote_, serie_;
    double cantidadItem_ = 0, cantidadLinea_ = 0;
    // The number of items counted in the line's cells and the item in hand, from 1.
    int n_ = 0, j_ = 0;
    bool talle_ = false, serieF_ = false, loteF_ = false;
    FilaStock fila_;
    QString idInsumos_;
    // The lot for items that carry none is the automatic one; the item's
    // lot came from it.
    bool loteAutomatico_ = false, loteDeFijo_ = false;
};

void Posteo::falla(const QString &mensaje, bool reintentable)
{
    Cajas().Muestra(mensaje, EstiloCaja::Critico + (reintentable ? EstiloCaja::ReintentarCancelar : EstiloCaja::Aceptar),
                    QStringLiteral("Aviso al operador"));
    // Caught in corre, which closes the waiting sign and returns false.
    throw Detenido{};
}

bool Posteo::corre()
{
    cartel_ = d_.cartel ? d_.cartel : &gDisplay();
    inmediato_ = !GeneraSentenciaSQL;
    // Every way out calls this. The flag makes it harmless when the sign was never opened or is
    // already closed.
    auto cierra = [&] {
        if (cartelAbierto_) cartel_->CartelCerrar();
        cartelAbierto_ = false;
    };
    try {
        // A voucher posts once: a second posting is refused, here inside the
        // transaction that would write it (and again when a batch runs).
        compras_ = igualPosteo(base_.ObtieneValorCampo(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("SISTEMA"),
                                                       QStringLiteral("Codigo"), 8)
                                   .toString(),
                               "COMPRAS");
        const ClaveStockComprobante clave{TC, SucNroLetra, IdComplemento, compras_, Cuenta};
        d_.clave = clave;
        // The key needs compras_, which is why the voucher's system is looked up before preambulo.
        // Nothing has been opened or written at this point, so the refusal simply returns.
        const int yaGrabadas = FilasDeStockDelComprobante(base_, clave, inmediato_);
        if (yaGrabadas > 0) {
            Cajas().Muestra(MensajeStockYaGrabado(TC, SucNroLetra, yaGrabadas), EstiloCaja::Exclamacion,
                            QStringLiteral("Aviso al operador"));
            return false;
        }
        preambulo();
        pasadas();
        pendientes();
        // A transfer moves finished goods between warehouses: their inputs
        // were discharged when they were made.
        pasada_ = nPasadas_ + 1;
        if (!EsTransferencia) descarga();
        cierra();
        // In immediate mode each line wrote its entry along with its rows; a batch makes a single
        // entry for the whole voucher, once all rows and the movement kind are known.
        if (!inmediato_) asientoFinal();
        pendientes();
    } catch (const Detenido &) {
        cierra();
        return false;
    } catch (const numeracion::Abandono &) {
        cierra();
        return false;
    } catch (...) {
        // Other errors are not answered here: the sign is closed and the error goes on to the
        // caller, which in immediate mode is the write transaction.
        cierra();
        throw;
    }
    return true;
}

// Turns the caller's parameters and the settings into working values. The sign, the warehouses,
// the number of passes and the starting sequence must all be settled before the first line is
// posted.
void Posteo::preambulo()
{
    cargaInsumos_ = esSi("CargaInsumosProduccion");
    autoLote_ = esSi("AsignacionAutomaticaDeLoteING");
    autoLoteOP_ = esSi("AsignacionAutomaticaDeLoteINGOP");
    confirmaEquiv_ = esSi("ConfirmaUDEquiv");
    d_.tipoMov = 0;
    fechaValor_ = asiento::FechaOLanza(fecha);
    if (MuestraCartel) {
        cartel_->CartelInicio(QStringLiteral("Grabando Stock...."), 0);
        cartelAbierto_ = true;
    }
    cuenta_ = Cuenta;

    // The origin: its type in its 4-character form, both quoted or NULL, or
    // taken from every line.
    QString &tcO = *TcOrigen, &cpteO = *ComprobanteOrigen;
    // Two forms are kept: the caller's variable ends up quoted or as NULL for SQL text, while
    // tipoOrigen and cpteOrigen_ keep the bare value for comparing and binding.
    tcO = ajusta(tcO.trimmed(), 4);
    esOP_ = igualPosteo(TC, "OP");
    spnl_ = esOP_ && cmn_.TieneSPNL(TC, SucNroLetra);
    QString tipoOrigen;
    if (igualPosteo(tcO, "ELDELGRID")) {
        marcaTc_ = true;
    } else if (blanco(tcO)) {
        tcO = QStringLiteral("NULL");
    } else {
        tipoOrigen = tcO;
        tcO = u'\'' + tcO + u'\'';
    }
    if (igualPosteo(cpteO, "ELDELGRID")) {
        marcaCpte_ = true;
    } else if (blanco(cpteO)) {
        cpteO = QStringLiteral("NULL");
    } else {
        cpteOrigen_ = cpteO;
        cpteO = u'\'' + cpteO + u'\'';
    }

    // The reception date of the purchase order the goods come from, once.
    const QString requerido = Cfg(QStringLiteral("IR_Oblig"));
    // A blank setting and NO both mean that a separate reception is not required; only then does
    // the invoice or delivery note itself date the order.
    const bool recepcionObligatoria = !(blanco(requerido) || igualPosteo(requerido, "NO"));
    // tipoOrigen is filled only when the call names the origin, so vouchers whose lines bring
    // their own origins do not pass this test.
    if ((igualPosteo(TC, "FCC") || igualPosteo(TC, "RMC")) && igualPosteo(tipoOrigen, "OC") && !recepcionObligatoria
        && cpteOrigen_.isValid()) {
        // It belongs to the posting: written with its rows, or not at all.
        const QVariantList valores{fechaValor_, tipoOrigen.trimmed(), cpteOrigen_.toString().trimmed()};
        // The IS NULL condition keeps the first reception date: a later voucher against the same
        // order changes nothing.
        const SentenciaSQL recepcion{QStringLiteral("UPDATE C_MV_CPTE SET FechaRecepcion = ? WHERE TC = ? AND "
                                                    "IDCOMPROBANTE = ? AND FechaRecepcion IS NULL"),
                                     valores};
        // Immediate mode runs the update now, inside the transaction. A batch keeps it as text and
        // as a statement, ahead of the stock rows.
        if (inmediato_) {
            if (!base_.EjecutaSQL(recepcion.texto, recepcion.parametros)) LanzaErrorBase(base_);
        } else {
            *SqlTemp += u'\r' + TextoSentenciaStock(base_, recepcion);
            d_.sentencias.append(recepcion);
            d_.recepcion = recepcion;
        }
    }

    // A voucher type without a sign of its own counts as an exit.
    signo_ = SignoRemota != 0 ? SignoRemota : cmn_.ObtieneSignoComprobante(TC, false);
    if (signo_ == 0) signo_ = -1;
    // An automatic lot is drawn only for goods coming in, and it replaces whatever fixed lot the
    // caller gave. loteAutomatico_ lets the rows that use it be marked later.
    if (((esOP_ && autoLoteOP_) || autoLote_) && signo_ == 1) {
        *LoteFijo = cmn_.ObtieneLoteAutomatico(inmediato_);
        loteAutomatico_ = true;
        d_.loteAutomatico = *LoteFijo;
    }
    pendientes();

    const QString sistema =
        base_.ObtieneValorCampo(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8)
            .toString();
    compras_ = igualPosteo(sistema, "COMPRAS");
    // The measured-goods layout applies to sales vouchers alone, even when the setting is on.
    maderera_ = MasUsadas().gMaderera && igualPosteo(sistema, "VENTAS");

    // The warehouse: the one given, or the default one, or none.
    QString &dep = *IdDeposito;
    // With "ELDELGRID" deposito_ stays invalid and depositoDeFila settles the warehouse of each
    // line. Otherwise the order is the given code, then DepositoDefault, then NULL.
    if (igualPosteo(dep, "ELDELGRID")) {
        depositoDeGrilla_ = true;
    } else {
        QString codigo = dep.trimmed();
        if (codigo.isEmpty()) codigo = Cfg(QStringLiteral("DepositoDefault")).trimmed();
        if (codigo.isEmpty()) {
            dep = QStringLiteral("NULL");
        } else {
            deposito_ = ajusta(codigo, 4);
            dep = base_.FormatoSQL(deposito_, QStringLiteral("'"));
        }
    }
    // The motive: the one given (its apostrophes out), or the default one.
    QString &mot = *IdMotivoStock;
    if (igualPosteo(mot, "ELDELGRID")) {
        marcaMotivo_ = true;
    } else {
        // The caller may pass the motive already quoted; removing the apostrophes first keeps it
        // from being quoted twice.
        QString codigo = sinApostrofes(mot).trimmed();
        if (codigo.isEmpty()) codigo = Cfg(QStringLiteral("MotivoStockDefault")).trimmed();
        mot = codigo.isEmpty() ? QStringLiteral("NULL") : base_.FormatoSQL(ajusta(codigo, 4), QStringLiteral("'"));
    }
    QString &des = *IdDepositoDestino;
    if (blanco(des)) {
        des = QStringLiteral("NULL");
    } else {
        destino_ = ajusta(des.trimmed(), 4);
        des = base_.FormatoSQL(destino_, QStringLiteral("'"));
    }

    // A transfer posts its lines twice, out of one warehouse and into the other. A production
    // order uses one pass for the goods made and one for what they consume, unless spnl_ leaves it
    // with the first.
    nPasadas_ = (EsTransferencia || esOP_) ? 2 : 1;
    if (esOP_ && spnl_) nPasadas_ = 1;
    secuencia_ = SecuenciaFija > 0 ? SecuenciaFija : 0;
    // A production order takes its inputs from the same warehouse that receives the goods, so the
    // destination of the second pass is a copy of the source.
    if (esOP_) {
        *IdDepositoDestino = *IdDeposito;
        destino_ = deposito_;
        Recordset rs;
        if (!base_.AbreRecordset(QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_PRASKO WHERE TC = ? AND "
                                                "IDCOMPROBANTE = ?"),
                                 rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {ajusta(TC.trimmed(), 4), SucNroLetra}))
            LanzaErrorBase(base_);
        // The order's rows are numbered after those already stored. A highest sequence of 7 sets
        // the counter to 8, and as linea adds one before writing, the first new row takes 9; with
        // nothing stored it takes 1.
        float maximo = numeracion::SinFilas(rs) ? 0 : float(U::ConvierteDoble(U::ValorNoNulo(rs.valor(0)).toString()));
        if (maximo != 0) maximo += 1;
        secuencia_ = maximo;
    }
}

void Posteo::pasadas()
{
    for (pasada_ = 1; pasada_ <= nPasadas_; ++pasada_) {
        // The exit comes first: its pass records the source warehouse of each row, which the entry
        // pass reads back.
        if (EsTransferencia) signo_ = pasada_ == 1 ? -1 : 1;
        if (esOP_) signo_ = pasada_ == 1 ? 1 : -1;
        const int filas = g_.Rows();
        for (int r = 1; r < filas; ++r) linea(r);
    }
}

// Splits one grid line into its sizes, serials or lots and writes a stock row for each item that
// has a quantity.
void Posteo::linea(int r)
{
    // A line counts if it has a code and at least one of the two quantities; a line with only
    // CantidadBl is posted too.
    if ((moneda(r, C::Cantidad) == Currency{} && moneda(r, C::CantidadBl) == Currency{}) || blanco(celda(r, C::Codigo)))
        return;
    // A free-text item ("*": labour, a service) is no stock.
    if (EsTextoLibre(celda(r, C::Codigo))) return;
    // Cleared so that the lot and serial of the previous line cannot pass to this one.
    lote_.clear();
    serie_.clear();
    loteDeFijo_ = false;
    if (esOP_) {
        // In a production order -1 in CantidadInsumo marks the goods made, which belong to the
        // entry pass; unmarked lines are consumed and belong to the exit pass.
        const bool marcada = celda(r, C::CantidadInsumo).trimmed() == u"-1";
        if (pasada_ == 1 && !marcada) return;
        if (pasada_ == 2 && marcada) return;
    }
    talle_ = bandera(celda(r, C::PideTalle));
    serieF_ = bandera(celda(r, C::PideSerie));
    loteF_ = bandera(celda(r, C::PideLote));
    // The line's own quantity, for every item of it.
    cantidadLinea_ = moneda(r, C::Cantidad).aDouble();

    const QString c24 = celda(r, C::NroLote), c25 = celda(r, C::NroSerie);
    // Where the items are counted depends on the direction. Exits and transfers list them in the
    // lot cell; other entries count them from the serial cell together with the lot cell, except
    // sizes, which are in the lot cell.
    if (signo_ == 1) {
        if (talle_) n_ = cmn_.Cuenta_Series_Lotes(c24, QString(), false);
        else if (serieF_) n_ = EsTransferencia ? cmn_.Cuenta_Series_Lotes(c24, QString(), false)
                                               : cmn_.Cuenta_Series_Lotes(c25, c24, true);
        else n_ = EsTransferencia ? cmn_.Cuenta_Series_Lotes(c24, QString(), false)
                                  : cmn_.Cuenta_Series_Lotes(c25, c24, false);
    } else {
        n_ = cmn_.Cuenta_Series_Lotes(c24, QString(), false);
    }

    j_ = 0;
    for (;;) {
        secuencia_ += 1;
        j_ += 1;
        // Each item starts from the whole line quantity, and the branches below replace it where
        // the item has one of its own.
        cantidadItem_ = U::ConvierteDoble(celda(r, C::Cantidad));
        pendientes();
        bool salta = false;
        if (signo_ == 1) {
            const bool perecedero = bandera(celda(r, C::Perecedero));
            // A perishable line keeps its full quantity under one lot, so there is nothing to work
            // out here.
            if (perecedero) {
            } else if (talle_) {
                // Each size brings its own quantity; a size left at zero gets no row.
                if (!blanco(item(r, C::NroLote, j_))) {
                    cantidadItem_ = cantidadItem(r, j_);
                    salta = cantidadItem_ == 0;
                }
            } else if (serieF_) {
                if (!blanco(item(r, EsTransferencia ? C::NroLote : C::NroSerie, j_))) {
                    // Outside a transfer a serial is a single unit. In a transfer the quantity is
                    // read from the serial cell, because there the lot cell holds the serials.
                    cantidadItem_ = EsTransferencia ? cantidadItem(r, j_) : 1;
                    salta = cantidadItem_ == 0;
                }
            } else if (LoteFijo->isEmpty()) {
                if (j_ > 1) cantidadItem_ = cantidadItem(r, j_);
                if (EsTransferencia && loteF_ && !serieF_) cantidadItem_ = cantidadItem(r, j_);
                if (cantidadItem_ == 0) {
                    if (talle_ || serieF_ || loteF_) salta = true;
                    else cantidadItem_ = cantidadLinea_;
                }
            }
            loteYSerieEntrada(r, j_);
        } else if (signo_ == -1) {
            // The blank flag is filled in on the grid itself, so the cell reads "0" from here on.
            if (blanco(celda(r, C::PideTalle))) g_.setTextMatrix(r, C::PideTalle, QStringLiteral("0"));
            talle_ = bandera(celda(r, C::PideTalle));
            // An exit that names a lot or a size takes that item's quantity; a line with neither
            // goes out whole.
            if (talle_ || !blanco(item(r, C::NroLote, j_))) {
                cantidadItem_ = cantidadItem(r, j_);
                salta = cantidadItem_ == 0;
            }
            loteYSerieSalida(r, j_);
        }
        pendientes();
        if (salta) {
            // Gives back the number taken at the top of the loop.
            secuencia_ -= 1;
        } else {
            if (cantidadItem_ < 0 && esOP_ && spnl_) return;
            escribe(r);
        }
        // The first item is always tried; a further one only when more than one was counted.
        bool sigue = false;
        if (signo_ == 1) {
            if (talle_ || serieF_) sigue = j_ < n_ && n_ > 1;
            else sigue = j_ < cantidadLinea_ && n_ > 1 && j_ <= n_;
        } else if (signo_ == -1) {
            sigue = j_ < n_ && n_ > 1;
        }
        if (!sigue) return;
    }
}

// Sets lote_ and serie_ for an incoming item. The item's own lot comes first and the fixed lot
// fills in for a blank one, except for sizes, which return before it is considered.
void Posteo::loteYSerieEntrada(int r, int j)
{
    lote_ = ajusta(item(r, C::NroLote, j).trimmed(), 25);
    serie_ = ajusta(item(r, C::NroSerie, j).trimmed(), 25);
    const QString fijo = *LoteFijo;
    auto delFijo = [&] {
        lote_ = ajusta(fijo.trimmed(), 25);
        loteDeFijo_ = true;
    };
    // For perishable goods the whole lot cell is one lot, not a list of items.
    if (bandera(celda(r, C::Perecedero))) {
        lote_ = ajusta(celda(r, C::NroLote).trimmed(), 25);
        if (blanco(lote_) && !blanco(fijo)) delFijo();
        return;
    }
    if (talle_) {
        const QString t = item(r, C::NroLote, j);
        if (!blanco(t)) {
            // In a size item the lot is the part before the mark; without a mark the whole text is
            // the lot. Sizes carry no serial.
            const qsizetype k = t.indexOf(kMarca);
            lote_ = ajusta((k >= 0 ? t.left(k) : t).trimmed(), 25);
            serie_.clear();
        }
        return;
    }
    if (!blanco(lote_) && lote_.contains(kMarca)) lote_ = ajusta(lote_.chopped(1).trimmed(), 25);
    if (blanco(lote_) && !blanco(fijo)) delFijo();
    if (serieF_) {
        const QString t = item(r, EsTransferencia ? C::NroLote : C::NroSerie, j);
        if (!blanco(t)) {
            const qsizetype k = t.indexOf(kMarca);
            // An item made of L7, the mark and S1 gives lot L7 and serial S1. The lot then comes
            // from the item itself, so it no longer counts as taken from the fixed one.
            if (k >= 0) {
                lote_ = t.left(k);
                serie_ = t.mid(k + 1);
                // Without this the row would be marked as using the automatic lot although its
                // item names another.
                loteDeFijo_ = false;
            }
            lote_ = ajusta(lote_.trimmed(), 25);
            serie_ = ajusta(serie_.trimmed(), 25);
        }
    }
}

void Posteo::loteYSerieSalida(int r, int j)
{
    const QString t = item(r, C::NroLote, j);
    if (talle_) {
        lote_ = ajusta(ajusta(t.trimmed(), 25), 25);
        if (!blanco(lote_)) lote_.chop(1);
        serie_.clear();
        return;
    }
    if (blanco(t)) return;
    const qsizetype k = t.indexOf(kMarca);
    // Lot and serial are parted at the mark, as on the way in; an item without it is a lot alone.
    if (k >= 0) {
        lote_ = t.left(k);
        serie_ = t.mid(k + 1);
    } else {
        lote_ = t;
    }
    lote_ = ajusta(lote_.trimmed(), 25);
    serie_ = ajusta(serie_.trimmed(), 25);
}

// The warehouse of a grid row: its own, or the voucher's; a row that names
// none under "ELDELGRID" takes the default warehouse.
QVariant Posteo::depositoDeFila(int r)
{
    const QString propio = celda(r, C::Deposito).trimmed();
    if (!propio.isEmpty()) return ajusta(propio, 4);
    if (!depositoDeGrilla_) return deposito_;
    const QString porDefecto = Cfg(QStringLiteral("DepositoDefault")).trimmed();
    // A row may not go without a warehouse in this mode: the posting stops and the message names
    // the line and article to complete.
    if (porDefecto.isEmpty())
        falla(QStringLiteral("La linea %1 (articulo %2) no indica deposito y no hay un deposito por defecto "
                             "(DepositoDefault). Indique el deposito de la linea.")
                  .arg(r)
                  .arg(celda(r, C::Codigo).trimmed()));
    return ajusta(porDefecto, 4);
}

// Appends the columns that say what moved, when and where: voucher, sequence, warehouses, article,
// lot, customs data and serial. It also records the source warehouse that the second pass needs.
void Posteo::columnasIdentidad(int r)
{
    EstadoSesion &sesion = Contexto().sesion;
    texto("TC", ajusta(TC, 4));
    texto("IdComprobante", SucNroLetra);
    // Purchases leave this column out; for them the key of the voucher is made with compras_ and
    // the account.
    if (!compras_) numero("IdComplemento", numeroCelda(IdComplemento));
    numero("Secuencia", qlonglong(secuencia_));
    texto("Fecha", fechaValor_);
    // The apostrophes are removed from the session's own value, not from a copy. A blank till
    // leaves the column out.
    if (!blanco(sesion.gCaja)) {
        sesion.gCaja.remove(u'\'');
        texto("IdCaja", ajusta(sesion.gCaja, 4));
    }
    QVariant dep;
    // The first pass uses the line's warehouse, or the voucher's when SignoRemota is 1; the second
    // uses the destination.
    if (pasada_ == 1) {
        dep = SignoRemota == 1 ? deposito_ : depositoDeFila(r);
        fuente_[r] = dep;
    } else {
        dep = destino_;
    }
    texto("IdDeposito", dep);
    // Each half of a transfer names the other side. Moving from 1 to 2, the exit row has warehouse
    // 1 and destination 2, and the entry row has warehouse 2 and destination 1.
    if (EsTransferencia) {
        const QVariant otro = pasada_ == 1 ? destino_ : fuente_.value(r);
        fila_.campos.append({QStringLiteral("IDDEPOSITO_DESTINO"), otro, true, true});
    }
    pendientes();
    // In the measured-goods layout column 4 is the width and column 90 the
    // measure: no position and no controlling office come from them.
    texto("IdPosicion", maderera_ ? QString() : sinApostrofes(celda(r, C::Posicion).trimmed()));
    texto("IdArticulo", ajusta(celda(r, C::Codigo).trimmed(), 25));
    QString desc = celda(r, C::Descripcion).trimmed();
    if (desc.size() > cmn_.gLenDesc) desc = desc.left(cmn_.gLenDesc);
    texto("Descripcion", sinApostrofes(desc));
    pendientes();

    auto literal = [](const QString &t) -> QVariant {
        if (blanco(t)) return {};
        return t.trimmed().size() > 25 ? t.left(25) : t;
    };
    texto("NroLote", literal(lote_));
    // The lot's own customs office and origin are the last resort: the line's value comes first,
    // then the one given for the whole call. An origin found nowhere is posted as NULL.
    QString aduanaDespacho, origenDespacho;
    if (!blanco(lote_)) DatosDespachoLote(lote_, aduanaDespacho, origenDespacho);
    QString controlado;
    if (!maderera_ && !blanco(celda(r, C::ControladoPor))) controlado = celda(r, C::ControladoPor).trimmed();
    else if (!blanco(celda(r, C::LoteAduana))) controlado = sinApostrofes(celda(r, C::LoteAduana).trimmed());
    else if (!blanco(Aduana)) controlado = sinApostrofes(Aduana.trimmed());
    else controlado = aduanaDespacho;
    texto("ControladoPor", controlado);
    QVariant origen;
    if (!blanco(celda(r, C::LoteOrigen))) origen = ajusta(celda(r, C::LoteOrigen).trimmed(), 4);
    else if (!blanco(LoteOrigen)) origen = ajusta(LoteOrigen.trimmed(), 4);
    else if (!blanco(origenDespacho)) origen = ajusta(origenDespacho.trimmed(), 4);
    texto("IdOrigen", origen);
    // On the entry side of a transfer the serial is posted only for articles that ask for one.
    const bool sinSerie = EsTransferencia && signo_ == 1 && !serieF_;
    texto("NroSerie", sinSerie ? QVariant() : literal(serie_));
}

// Works out the quantity in the line's unit and then the second quantity with its base unit. Both
// carry the sign of the movement, so an exit of 3 is posted as -3.
void Posteo::columnasUnidades(int r)
{
    const QString ud = celda(r, C::Unidad).trimmed();
    texto("IdUnidad", ud.isEmpty() ? QVariant() : QVariant(ajusta(ud, 4)));
    double q = cantidadLinea_;
    const bool loteOSerie = !blanco(lote_) || !blanco(serie_);
    if (signo_ == 1) {
        if (talle_) q = cantidadItem_;
        else if (!blanco(serie_) && blanco(lote_)) q = cantidadItem_;
        else if (serieF_ && loteOSerie) q = n_ > 1 ? 1 : cantidadLinea_;
        else q = cantidadItem_;
    } else if (signo_ == -1) {
        if (cantidadItem_ > 0 || loteOSerie) {
            // A blank coefficient means no conversion and counts as 1.
            const QString c10 = celda(r, C::Coeficiente).trimmed();
            const double coef = c10.isEmpty() ? 1 : U::ConvierteDoble(c10);
            // When the line is in another unit with a real coefficient, the line quantity is
            // posted as it stands. Otherwise the item's quantity is used and also written to
            // CantidadBase, so the second quantity agrees with the row.
            if (ud.compare(celda(r, C::UnidadBase).trimmed(), Qt::CaseInsensitive) != 0 && coef != 1) {
                q = cantidadLinea_;
            } else {
                q = cantidadItem_;
                g_.setTextMatrix(r, C::CantidadBase, NumeroATexto(q));
            }
        }
    }
    pendientes();
    q = q * signo_;
    numero("Cantidad", q);
    g_.setTextMatrix(r, C::UnidadEquiv, ajusta(celda(r, C::UnidadEquiv).trimmed(), 4));
    if (blanco(celda(r, C::Pesable))) g_.setTextMatrix(r, C::Pesable, QStringLiteral("0"));

    const QString base = celda(r, C::UnidadBase).trimmed();
    // Must be read after the block above, which may have just rewritten this cell.
    const Currency c77 = moneda(r, C::CantidadBase);
    if (bandera(celda(r, C::Pesable))) {
        // A weighed article without a base unit posts neither CantidadUD nor IdUnidadBase.
        if (base.isEmpty()) return;
        numero("CantidadUD", QVariant::fromValue(c77 * signo_));
        texto("IdUnidadBase", ajusta(base, 4));
    } else if (confirmaEquiv_) {
        numero("CantidadUD", QVariant::fromValue(moneda(r, C::CantidadEquiv) * signo_));
        texto("IdUnidadBase", ajusta(celda(r, C::UnidadEquiv).trimmed(), 4));
    } else if (!base.isEmpty()) {
        QVariant segunda;
        // q already has its sign here, while the quantities read from the grid are still
        // multiplied by signo_.
        if (loteOSerie) segunda = q;
        else if (signo_ == -1) segunda = QVariant::fromValue(c77 * signo_);
        else segunda = (q != 0 && c77 == Currency{}) ? QVariant(q) : QVariant::fromValue(c77 * signo_);
        numero("CantidadUD", segunda);
        texto("IdUnidadBase", ajusta(base, 4));
    } else {
        // With no base unit the line's own unit serves as one.
        numero("CantidadUD", loteOSerie ? QVariant(q) : QVariant::fromValue(moneda(r, C::Cantidad) * signo_));
        texto("IdUnidadBase", ajusta(ud, 4));
    }
}

// Appends account, motive, prices, taxes, origin voucher and the remaining line data. Along the
// way it rewrites the caller's motive and origin, which the accounting entry then reads.
void Posteo::columnasValorizacion(int r)
{
    const EstadoSesion &sesion = Contexto().sesion;
    const QString articulo = ajusta(celda(r, C::Codigo).trimmed(), 25);

    columnaCuenta(articulo);

    // The motive: the line's under "ELDELGRID"; left without apostrophes.
    QString &mot = *IdMotivoStock;
    // Replaced at every line, so the entry made after the row sees the motive of that line.
    if (marcaMotivo_) mot = base_.FormatoSQL(ajusta(celda(r, C::MotivoStock), 4), QStringLiteral("'"));
    mot = sinApostrofes(mot);
    texto("IdMotivoStock", mot == u"NULL" ? QVariant() : QVariant(ajusta(mot.trimmed(), 4)));

    numero("PrecioVenta", QVariant::fromValue(moneda(r, C::Importe)));
    numero("Importe_S_Iva", QVariant::fromValue(moneda(r, C::PrecioSinIva)));
    Currency costo = moneda(r, C::Costo);
    // A line without a cost takes the cost recorded for the article.
    if (costo == Currency{})
        costo = U::ConvierteMoneda(deArticulo(articulo, "Costo", "idarticulo"));
    numero("Costo", QVariant::fromValue(costo));
    numero("Impuestos", QVariant::fromValue(moneda(r, C::Impuestos) + moneda(r, C::Itc)));
    numero("DtoItem", QVariant::fromValue(moneda(r, C::PorcDtoArticulo)));

    // The origin voucher.
    QString &tcO = *TcOrigen;
    // The cell holds the type in 4 characters and then the voucher id in 13: "  OC000100000012X"
    // gives "OC" and "000100000012X".
    if (marcaTc_) tcO = celda(r, C::CpteOrigen).left(4).trimmed();
    tcO = sinApostrofes(tcO);
    texto("Tc_Origen", tcO == u"NULL" ? QVariant() : QVariant(tcO));
    if (marcaCpte_) {
        cpteOrigen_ = celda(r, C::CpteOrigen).mid(4, 13).trimmed();
        *ComprobanteOrigen = base_.FormatoSQL(cpteOrigen_, QStringLiteral("'"));
    }
    texto("IdComprobante_Origen", cpteOrigen_);
    numero("Id_Origen", QVariant::fromValue(moneda(r, C::IdCpteOrigen)));

    const Currency tasa = moneda(r, C::TasaIva);
    const qint64 exento = redondeoPar(moneda(r, C::EsExento).aDouble());
    // A zero rate means exempt only when EsExento is -1; otherwise the general rate is posted in
    // its place.
    numero("IVARI", (tasa == Currency{} && exento != -1) ? QVariant(cmn_.porcentajeIVA()) : QVariant::fromValue(tasa));
    numero("IVARNI", QVariant::fromValue(moneda(r, C::IvaRni)));
    if (!igualPosteo(IdTecnico, "NULL")) texto("IdTecnico", ajusta(IdTecnico.trimmed(), 4));
    // An empty coefficient would be posted as NULL, so the cell is set to 1 first.
    if (celda(r, C::Coeficiente).isEmpty()) g_.setTextMatrix(r, C::Coeficiente, QStringLiteral("1"));
    numero("EQUIV_UDBASE", numeroCelda(celda(r, C::Coeficiente)));
    numero("IDINSERT", numeroCelda(celda(r, C::IdInsert)));
    numero("IDCOMPULSA", numeroCelda(celda(r, C::IdCompulsa)));
    numero("Oferta", numeroCelda(celda(r, C::Oferta)));
    texto("IdVendedor", IdVendedor);
    numero("Importe_Ud", numeroCelda(celda(r, C::ImporteUnidad)));
    texto("Ud_Pr", ajusta(celda(r, C::UnidadPrecio), 4));
    texto("UNEGOCIO", ajusta(sesion.gUNegocio.trimmed(), 4));
    texto("ARTMONEDA", ajusta(ArtMoneda, 4));
    numero("ARTCOTIZACION", QVariant::fromValue(ArtCotizacion));
    const QString comodato = celda(r, C::EnComodato);
    numero("EnComodato", numeroCelda(comodato));
    // Once a line on loan is found the flag stays set for the whole voucher; it turns a delivery
    // note into movement kind 2.
    if (!d_.lineaEnComodato && ValorNumerico(comodato) == 1) d_.lineaEnComodato = true;
    // These columns hold whole numbers: the cell is rounded with halves to the even one and then
    // signed, so 2.5 on an exit becomes -2.
    for (auto [nombre, columna] : {std::pair{"CANT_BL", C::CantidadBl}, std::pair{"CANT_KG", C::CantidadKg},
                                   std::pair{"CANT_M3", C::CantidadM3}}) {
        const double v = double(redondeoPar(U::ConvierteDoble(celda(r, columna)))) * signo_;
        // A value outside 32 bits raises an overflow error that names the column and line, instead
        // of reaching the table.
        if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min())
            throw ErrorEjecucion(asiento::kDesbordamiento,
                                 QStringLiteral("Desbordamiento en %1 de la linea %2").arg(QLatin1String(nombre)).arg(r));
        numero(nombre, qlonglong(v));
    }
}

// The account of a row: the one given, or the article's supplier; NULL
// leaves the column out.
void Posteo::columnaCuenta(const QString &articulo)
{
    QString cuenta = Cuenta.trimmed();
    if (igualPosteo(cuenta, "PorDefault")) {
        cuenta = deArticulo(articulo, "CUENTAPROVEEDOR", "IDARTICULO").trimmed();
        if (cuenta.isEmpty()) cuenta = QStringLiteral("NULL");
    }
    // The account is remembered even when its column is left out, for tipoMovimiento and for the
    // batch detail.
    cuenta_ = cuenta;
    if (!igualPosteo(cuenta, "NULL")) texto("CuentaProveedor", cuenta);
}

// A field of the article's row (V_DESKORA); empty when there is none.
QString Posteo::deArticulo(const QString &articulo, const char *campo, const char *clave) const
{
    return U::ValorNoNulo(base_.ObtieneValorCampo(QStringLiteral("V_DESKORA"), articulo, QString::fromLatin1(campo),
                                                  QString::fromLatin1(clave), 8))
        .toString();
}

void Posteo::agregaFila()
{
    // The list of rows is kept in both modes, so the caller can see what was posted.
    d_.filas.append(fila_);
    // A batch keeps each row twice: as readable text in SqlTemp and as a statement with bound
    // values in d_.sentencias. Nothing is executed.
    if (!inmediato_) {
        *SqlTemp += u'\r' + fila_.Texto(base_);
        d_.sentencias.append(fila_.Sentencia());
        return;
    }
    const SentenciaSQL s = fila_.Sentencia();
    if (!base_.EjecutaSQL(s.texto, s.parametros)) falla(base_.Errors().Item(0).Description, true);
}

void Posteo::escribe(int r)
{
    fila_ = FilaStock{};
    fila_.filaGrilla = r;
    // Marked only if an automatic lot was drawn and this row's lot really came from it, not when
    // the item brought its own.
    fila_.loteAutomatico = loteAutomatico_ && loteDeFijo_ && !blanco(lote_);
    // The order matters beyond the column list: the first call records the source warehouse, the
    // second completes grid cells and the third leaves the motive and origin that the entry below
    // uses.
    columnasIdentidad(r);
    columnasUnidades(r);
    columnasValorizacion(r);
    pendientes();
    if (MuestraCartel) {
        bool cancelado = false;
        cartel_->CartelMostrar(cancelado, QVariant(QStringLiteral("Grabando Stock...")),
                               QVariant(celda(r, C::Codigo).trimmed() + QStringLiteral("  ") + celda(r, C::Descripcion)),
                               QVariant(QStringLiteral("%1 de %2").arg(r).arg(g_.Rows() - 1)));
    }
    agregaFila();
    // A batch gets its one entry later, in asientoFinal.
    if (!inmediato_) return;
    pendientes();
    // The entry of the line, once per grid row whatever its items. A
    // transfer between the company's warehouses moves no value: no entry.
    if (EsTransferencia || conAsiento_.contains(r)) return;
    // Noted before the entry is made, so the other lots or serials of the same line do not ask for
    // it again.
    conAsiento_.insert(r);
    // The voucher id is cut by position: "000100000012X" is branch 0001, number 00000012 and
    // letter X.
    QString motivo = *IdMotivoStock, tc = TC, suc = SucNroLetra.left(4), nro = SucNroLetra.mid(4, 8),
            letra = SucNroLetra.mid(12, 1);
    bool debito = true;
    int sec = 1;
    // The movement kind as the rows so far settle it, as a batch settles it
    // for the whole voucher: the same entry in either mode.
    AsientoStock a = cmn_.GeneraAsientoStock(g_, motivo, tc, suc, nro, letra, fecha, debito, tipoMovimiento(), r,
                                             &sec, cotizacionAsiento());
    if (a.vacio()) return;
    // An entry that cannot be written stops the posting, so its stock rows do not stay without it.
    if (!cmn_.EscribeAsientoStock(a)) throw Detenido{};
    d_.asientos.append(a);
}

// ---- the inputs discharge --------------------------------------------------------

void Posteo::descarga()
{
    if (esOP_ && spnl_) return;
    if (igualPosteo(TC, "SPL") || igualPosteo(TC, "AJP") || igualPosteo(TC, "AJN")) return;
    if (!esOP_ && cargaInsumos_ && igualPosteo(Contexto().sesion.gNombrePrograma, "V_RASTEL")) return;
    if (esSi("DescargaInsumosProduccion")) return;
    if (esOP_) return;

    idInsumos_.clear();
    // The discharge is a voucher of its own, so its rows are numbered again from 1.
    if (pasada_ != 3) secuencia_ = 0;
    const int filas = g_.Rows();
    for (int r = 1; r < filas; ++r) {
        // Unlike linea, this asks for a value in Cantidad itself; CantidadBl alone discharges no
        // inputs.
        if (moneda(r, C::Cantidad) == Currency{} || blanco(celda(r, C::Codigo))) continue;
        if (EsTextoLibre(celda(r, C::Codigo))) continue;
        double q = moneda(r, C::Cantidad).aDouble();
        const QString c71 = celda(r, C::InsumosPorPorcentaje);
        const bool porcentaje = c71.isEmpty() ? false : bandera(c71);
        // Percentages are applied to the base quantity when there is one, and to the line quantity
        // otherwise.
        if (porcentaje && moneda(r, C::CantidadBase) > Currency{}) q = moneda(r, C::CantidadBase).aDouble();
        const QString articulo = celda(r, C::Codigo).trimmed();
        const QString procedencia = deArticulo(articulo, "PROCEDENCIA", "IDARTICULO");
        if (igualPosteo(procedencia, "PRODUCCION")) continue;
        QVector<LoteDisponible> componentes;
        if (!IdArticuloTieneInsumos(articulo, componentes, false)) continue;
        // The number is drawn at the first article that has inputs and shared by all the others,
        // so a voucher without inputs uses none.
        if (blanco(idInsumos_)) {
            idInsumos_ = AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X"),
                                                  inmediato_);
            // No id for the inputs voucher: the operator was told why.
            if (idInsumos_.isEmpty()) throw Detenido{};
            d_.idInsumos = idInsumos_;
        }
        const QString unidadLinea = celda(r, C::Unidad).trimmed();
        // In a percentage recipe the article itself gets a row ahead of its components.
        if (porcentaje) filaInsumo(r, true, articulo, QString(), nullptr, q, nullptr, unidadLinea, porcentaje);
        // The component list reuses LoteDisponible: here NroLote holds the component's code,
        // IdUnidad its unit and Cantidad the amount per unit or the percentage.
        for (const LoteDisponible &c : componentes) {
            QString codigo = DecodificaListaDelimitada(c.NroLote);
            if (codigo.isEmpty()) continue;
            // A free-text component (labour, "*" and its text) moves no stock.
            if (EsTextoLibre(codigo)) continue;
            // For 200 of the article, a component of 5 gives 10 as a percentage and 1000 as an
            // amount per unit.
            const double qi = porcentaje ? q * c.Cantidad / 100 : q * c.Cantidad;
            if (codigo != u"*") {
                std::unique_ptr<Recordset> rs;
                bool exacto = false;
                QString descripcion, udBase, loteLeido;
                double cantidad = 0;
                Currency importe;
                int modo = 0;
                if (!ExisteArticulo(codigo, rs, true, exacto, descripcion, QString(), udBase, QString(), cantidad,
                                    importe, loteLeido, QString(), modo))
                    continue;
            }
            QVector<LoteDisponible> lotes;
            const bool conLotes = ArticuloTieneLotes(codigo, *IdDeposito, lotes, qi);
            // An input kept in lots gets one row per lot, each with that lot's quantity; otherwise
            // a single row carries the full amount.
            if (conLotes) {
                for (const LoteDisponible &l : lotes) {
                    if (l.vacio()) continue;
                    filaInsumo(r, false, codigo, QString(), &c, qi, &l, unidadLinea, porcentaje);
                }
            } else {
                filaInsumo(r, false, codigo, QString(), &c, qi, nullptr, unidadLinea, porcentaje);
            }
        }
    }
    // The numbering moves on only if a number was drawn and at least one row was written under it.
    if (secuencia_ > 0 && !blanco(idInsumos_)) numeroInsumos();
}

// Builds and adds one row of the inputs voucher, for the article itself (propia) or for a
// component. comp may be null only when propia is true, and lote is null when no lot applies.
void Posteo::filaInsumo(int r, bool propia, const QString &codigo, const QString &textoLibre,
                        const LoteDisponible *comp, double qi, const LoteDisponible *lote, const QString &unidadLinea,
                        bool porcentaje)
{
    EstadoSesion &sesion = Contexto().sesion;
    secuencia_ += 1;
    fila_ = FilaStock{};
    // Tells these rows from those of the voucher itself in the list the caller receives.
    fila_.insumo = true;
    fila_.filaGrilla = r;

    texto("TC", ajusta(QStringLiteral("PE"), 4));
    texto("IdComprobante", idInsumos_);
    if (!compras_) numero("IdComplemento", numeroCelda(IdComplemento));
    numero("Secuencia", qlonglong(secuencia_));
    texto("Fecha", fechaValor_);
    texto("IdDeposito", pasada_ == 3 ? destino_ : depositoDeFila(r));
    texto("IdArticulo", ajusta(propia ? celda(r, C::Codigo).trimmed() : codigo.trimmed(), 25));
    if (propia) {
        texto("Descripcion", celda(r, C::Descripcion).trimmed());
    } else if (codigo == u"*") {
        texto("Descripcion", textoLibre);
    } else {
        texto("Descripcion", sinApostrofes(deArticulo(codigo, "DESCRIPCION", "IDARTICULO").trimmed()));
    }
    if (lote) texto("NroLote", ajusta(U::QuitaNulos(lote->NroLote), 25));

    // Units and quantities.
    const double cantidad = (lote ? lote->Cantidad : qi) * signo_;
    if (propia) {
        texto("IdUnidad", ajusta(celda(r, C::Unidad), 4));
        if (bandera(celda(r, C::Pesable)) || esSi("ConfirmaUDEquiv")) {
            const bool pesable = bandera(celda(r, C::Pesable));
            QVariant q = numeroCelda(celda(r, pesable ? C::CantidadBase : C::CantidadEquiv));
            if (signo_ != -1 && q.isValid()) q = QVariant::fromValue(-q.value<Currency>());
            numero("CantidadUD", q);
            texto("IdUnidadBase", ajusta(celda(r, pesable ? C::UnidadBase : C::UnidadEquiv).trimmed(), 4));
        } else {
            numero("CantidadUd", moneda(r, C::Cantidad).aDouble() * (signo_ == -1 ? 1 : -1));
            texto("IdUnidadBase", ajusta(celda(r, C::UnidadBase).trimmed(), 4));
        }
        // No unit is converted on the article's own row.
        coeficiente_ = 1;
    } else {
        const QString u = DecodificaListaDelimitada(comp->IdUnidad).trimmed();
        texto("IdUnidad", u.isEmpty() ? QVariant() : QVariant(ajusta(u, 4)));
        double q = cantidad;
        // A component measured in another unit is converted to the unit of the line. With a
        // coefficient of 4, a quantity of 2 becomes 0.5 under "*" and 8 under "/".
        if (u.compare(unidadLinea, Qt::CaseInsensitive) != 0) {
            QString operador, unidadA = u;
            bool sinUnidad = false;
            coeficiente_ = 0;
            const bool hay = IdArticuloTieneEquivalencias(ajusta(U::ValorNoNulo(codigo).toString(), 25), unidadLinea,
                                                          operador, unidadA, coeficiente_, sinUnidad);
            if (hay) {
                if (operador == u"*") q = q / coeficiente_;
                else if (operador == u"/") q = q * coeficiente_;
            } else {
                // Without an equivalence the quantity stays unconverted, and the 0 posted as
                // coefficient shows it.
                coeficiente_ = 0;
            }
        } else {
            coeficiente_ = 1;   // the line's own unit: nothing to convert
        }
        numero("CantidadUd", q);
        texto("IdUnidadBase", ajusta(unidadLinea, 4));
    }
    numero("equiv_udbase", coeficiente_);
    numero("Cantidad", cantidad);
    if (!blanco(sesion.gCaja)) {
        sesion.gCaja.remove(u'\'');
        texto("IdCaja", ajusta(sesion.gCaja, 4));
    }

    // Account, motive, valuation and origin.
    columnaCuenta(ajusta((porcentaje ? celda(r, C::Codigo) : codigo).trimmed(), 25));
    *IdMotivoStock = sinApostrofes(*IdMotivoStock);
    texto("IdMotivoStock", *IdMotivoStock == u"NULL" ? QVariant() : QVariant(ajusta(IdMotivoStock->trimmed(), 4)));
    // An input is consumed, not sold: its row has a cost but no price.
    numero("PrecioVenta", 0);
    numero("Importe_S_iva", 0);
    const Currency costo =
        propia ? moneda(r, C::Costo) : U::ConvierteMoneda(deArticulo(codigo.trimmed(), "Costo", "idarticulo"));
    numero("Costo", QVariant::fromValue(costo));
    // The origin of an input row is the voucher being posted, and ControladoPor below carries the
    // article that consumed it.
    texto("Tc_Origen", TC);
    texto("IdComprobante_Origen", SucNroLetra);
    texto("ControladoPor", celda(r, C::Codigo).trimmed());
    texto("Unegocio", sesion.gUNegocio == u"Null" ? QVariant() : QVariant(sesion.gUNegocio));
    texto("ARTMONEDA", ajusta(ArtMoneda, 4));
    numero("ARTCOTIZACION", QVariant::fromValue(ArtCotizacion));
    if (marcaTc_) *TcOrigen = base_.FormatoSQL(celda(r, C::CpteOrigen).left(4).trimmed(), QStringLiteral("'"));

    agregaFila();
}

// The inputs voucher's number recorded in its numbering block: the block
// holds the next number, one above the number used.
void Posteo::numeroInsumos()
{
    Numeracion numeracion(base_);
    QString tc = QStringLiteral("PE"), letra = idInsumos_.mid(12, 1), sql;
    const QString sucursal = idInsumos_.left(4);
    // The 8 digits are read as a number and one is added: "00000012" gives " 13".
    const QString siguiente = u' ' + QString::number(qlonglong(U::ConvierteDoble(idInsumos_.mid(4, 8))) + 1);
    if (inmediato_) {
        // If the block cannot be updated the posting stops, because the same number could be drawn
        // again.
        if (!numeracion.ActualizaUltimoNroComprobante(tc, QStringLiteral("STOCK"), sucursal, siguiente, letra, false,
                                                      sql, false, false))
            throw Detenido{};
        return;
    }
    // In a batch the update is only returned as text in sql, to run together with the rows.
    numeracion.ActualizaUltimoNroComprobante(tc, QStringLiteral("STOCK"), sucursal, siguiente, letra, true, sql, false,
                                             false);
    *SqlTemp += u'\r' + sql;
    if (!sql.trimmed().isEmpty()) d_.sentencias.append({sql, {}});
}

// ---- the batch entry ---------------------------------------------------------------

int Posteo::tipoMovimiento() const
{
    // By now the origin may be quoted or bare, depending on the path that set it, so it is cleaned
    // before comparing.
    const QString origen = U::LimpiaTexto(*TcOrigen).trimmed();
    auto es = [&](const char *t) { return igualPosteo(TC, t); };
    auto origenEs = [&](const char *t) { return origen.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    const QString ctroDist = Cfg(QStringLiteral("CuentaCtroDist")).trimmed();
    if (es("IR") && origenEs("OC")) return 5;
    if (es("RMC")) return 5;
    if (es("IR") && origenEs("RM")) return 4;
    // The order of the RM tests decides: a loan comes before the distribution centre, and the
    // plain delivery note is what remains.
    if (es("RM") && d_.lineaEnComodato) return 2;
    if (es("RM") && !ctroDist.isEmpty() && ctroDist == cuenta_.trimmed()) return 3;
    if (es("RM")) return 1;
    return 0;
}

void Posteo::asientoFinal()
{
    const int tipo = tipoMovimiento();
    // The kind and the account are left in the detail for whoever runs the batch.
    d_.tipoMov = tipo;
    d_.cuenta = cuenta_;

    QString motivo = *IdMotivoStock, tc = TC, suc = SucNroLetra.left(4), nro = SucNroLetra.mid(4, 8),
            letra = SucNroLetra.mid(12, 1);
    bool debito = true;
    int sec = 1;
    AsientoStock a;
    // A transfer keeps the empty entry, since no value changes hands.
    if (!EsTransferencia)
        a = cmn_.GeneraAsientoStock(g_, motivo, tc, suc, nro, letra, fecha, debito, tipo, 0, &sec, cotizacionAsiento());
    // A refused entry stops the posting, as it does in immediate mode: no
    // stock without the entry it should have.
    if (a.vacio() && cmn_.asientoStockRechazado()) throw Detenido{};
    *SqlTemp += u'\r' + a.Texto(base_);
    if (!a.vacio()) d_.asiento = a;
}

} // namespace

// ---- ClsCmnCptes ---------------------------------------------------------------------

void ClsCmnCptes::ActualizaStock(GrillaLineas &MSFlexGrid2, const QString &TC, const QString &SucNroLetra,
                                 const QString &IdComplemento, const QString &fecha, QString &IdDeposito,
                                 QString &IdDepositoDestino, QString &IdMotivoStock, QString &TcOrigen,
                                 QString &ComprobanteOrigen, bool EsTransferencia, const QString &Cuenta,
                                 bool GeneraSentenciaSQL, QString &SqlTemp, bool &HayError, const QString &IdTecnico,
                                 QString &LoteFijo, const QString &Aduana, const QString &LoteOrigen,
                                 qint16 SignoRemota, bool MuestraCartel, const QString &IdVendedor, float SecuenciaFija,
                                 const QString &ArtMoneda, const Currency &ArtCotizacion, DetallePosteo *detalle)
{
    // Callers that want no detail pass null and this local takes its place.
    DetallePosteo propio;
    DetallePosteo &d = detalle ? *detalle : propio;
    HayError = false;
    // Every stock row carries the business unit, so its absence is refused before anything is read
    // or written.
    if (blanco(Contexto().sesion.gUNegocio)) {
        Cajas().Muestra(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el usuario tiene "
                                       "asignado una unidad de negocio"),
                        EstiloCaja::Critico, QStringLiteral("Atencion!"));
        HayError = true;
        return;
    }
    // Every attempt starts from the caller's values: the posting rewrites them.
    const QString deposito = IdDeposito, destino = IdDepositoDestino, motivo = IdMotivoStock, tcOrigen = TcOrigen,
                  cpteOrigen = ComprobanteOrigen, sqlTemp = SqlTemp, loteFijo = LoteFijo;
    // The sign is an input that travels inside the detail. It is saved because each attempt clears
    // the detail, and put back right after.
    CartelEspera *const cartel = d.cartel;
    const double ultimo = UltimoNroAsientoStock;
    const AsientoPorFilas enCurso = asientoPorFilas_;
    // May run more than once for one call, so it first restores all that an earlier attempt
    // changed: the caller's variables, the detail, the entry number and the state of the entry by
    // rows.
    auto intento = [&] {
        IdDeposito = deposito;
        IdDepositoDestino = destino;
        IdMotivoStock = motivo;
        TcOrigen = tcOrigen;
        ComprobanteOrigen = cpteOrigen;
        SqlTemp = sqlTemp;
        LoteFijo = loteFijo;
        d = DetallePosteo{};
        d.cartel = cartel;
        UltimoNroAsientoStock = ultimo;
        // The posting's rows make one entry of their own.
        asientoPorFilas_ = AsientoPorFilas{};
        // A new object gives each attempt empty counters, source warehouses and written entries.
        Posteo p(*this, MSFlexGrid2, d);
        p.TC = TC;
        p.SucNroLetra = SucNroLetra;
        p.IdComplemento = IdComplemento;
        p.fecha = fecha;
        p.IdDeposito = &IdDeposito;
        p.IdDepositoDestino = &IdDepositoDestino;
        p.IdMotivoStock = &IdMotivoStock;
        p.TcOrigen = &TcOrigen;
        p.ComprobanteOrigen = &ComprobanteOrigen;
        p.SqlTemp = &SqlTemp;
        p.LoteFijo = &LoteFijo;
        p.EsTransferencia = EsTransferencia;
        p.GeneraSentenciaSQL = GeneraSentenciaSQL;
        p.MuestraCartel = MuestraCartel;
        p.Cuenta = Cuenta;
        p.IdTecnico = IdTecnico;
        p.Aduana = Aduana;
        p.LoteOrigen = LoteOrigen;
        p.IdVendedor = IdVendedor;
        p.ArtMoneda = ArtMoneda;
        p.SignoRemota = SignoRemota;
        p.SecuenciaFija = SecuenciaFija;
        p.ArtCotizacion = ArtCotizacion;
        return p.corre();
    };
    if (GeneraSentenciaSQL) {
        // Batch mode writes nothing: its statements run in the caller's
        // transaction (GrabaPosteoEnLote), so boxes may show here.
        try {
            // False means the operator has already been told; a runtime error has not been shown
            // yet, hence the message in the catch.
            HayError = !intento();
        } catch (const ErrorEjecucion &e) {
            MuestraError(e, kRutina);
            HayError = true;
        }
        return;
    }
    // Immediate mode: everything in one write transaction, the numbers drawn
    // inside it; nothing of a failed posting stays, its entry numbers neither.
    d.grabado = EjecutaEnEscritura(Contexto().gBase(), kRutina, intento);
    HayError = !d.grabado;
    // The rollback covers the database but not these members, so they return to their values from
    // before the call, including an entry by rows the caller had under way.
    if (HayError) {
        UltimoNroAsientoStock = ultimo;
        asientoPorFilas_ = enCurso;
    }
}
