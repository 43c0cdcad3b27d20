#pragma once
// ClsCmnCptes: the object through which a voucher-entry screen reaches the
// shared voucher services: the layout of its line grids, counting and
// checking its lines, the control totals, the signs of the voucher types
// and, in the files of their own areas, loading a stored voucher, stock
// posting, lots, serials and positions and the voucher picker.
//
// Each screen holds one instance, created when it first needs it. The
// object owns no grid: every operation receives the screen's grids (tasks,
// articles, other concepts, control totals; columns in columnas_lineas.h),
// editors, status bar and tab control through the interfaces of
// grilla_lineas.h. Everything runs on the user-interface thread.
//
// Operations that trap their errors put them to the operator under their
// routine's name (core/errores.h): Retry runs the failing step again,
// Ignore goes on with the next one, any other answer leaves the operation
// with its results as they stand.
//
// The operations are declared below in the order of the class's interface
// (the suite's callers reach them in that order); each area adds its own
// in its place and defines them in a file cls_cmn_cptes_<area>.cpp.

#include "vouchers/entry/asiento_stock.h"
#include "vouchers/entry/grilla_lineas.h"
#include "vouchers/entry/posteo_stock.h"

#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Recordset;

// The caller's real-charges form (ControlDeCargosReales): it takes a
// customer and a registration number and is shown modally.
class FormCargosReales {
public:
    virtual ~FormCargosReales() = default;
    virtual void setCliente(const QString &cliente) = 0;
    virtual void setMatricula(const QString &matricula) = 0;
    virtual void MuestraModal() = 0;
};

// The extra conditions that a load may add to the task or article lines:
// fixed texts of the code (the empty one among them).
const QStringList &CondicionesCarga();

class ClsCmnCptes {
public:
    // Reads the settings PIVA, AsientosXStock, entregado_mostrador and
    // LenDescripcion (group "DATOS").
    ClsCmnCptes();

    // ---- public properties (read and written by the callers) ---------------

    // The voucher is a supplier's debit note: the VAT-book sign of "ND" is -1.
    bool DebitoProveedor = false;
    // Maximum length of a line description: the setting LenDescripcion,
    // 100 when it holds no positive number.
    qint16 gLenDesc = 100;
    // Customer account and voucher id of an order loaded into an invoice
    // beyond the invoice's printed-lines limit (written by the loader).
    QString NPP_Cliente;
    QString NPP_IDCpte;
    // The stored lines that the last load of an order of branch 9999
    // repaired: "id article: what changed", one per change.
    QStringList LineasReparadas;
    // The voucher is electronic: no printed-lines limit applies.
    bool esElectronica = false;
    // The voucher is an electronic credit voucher (kept for the caller).
    bool esCreditoElectronica = false;

    // ---- operations, in interface order ----------------------------------------

    // 1 The accounting entry of a stock movement of the articles grid (column
    // 0 the article, 8 the quantity, the unit value in column 41, the cost,
    // or 20, the price without VAT, by movement kind): the counter-account
    // of the stock motive (of the sales motive's cost of goods for kind 99)
    // against the inventory accounts of the articles (cuentacontableC), one
    // line per account. Movement kinds: 1 delivery note, 2 loan, 3 transfer
    // out, 4 transfer in, 5 receipt of purchased goods, 99 cost of goods sold
    // (a "CMV" voucher with its own number: TC, Suc, Nro and Letra come back
    // as its), any other by the voucher type. A grid named "MSFlexGridDif"
    // (the differences grid) keeps the caller's motive and reverses the
    // sides. SoloRegistro n builds the entry of grid row n only: the first
    // row of a voucher makes a new entry; the rows after it (the instance
    // holds the entry by rows it stored last, for the same voucher) go into
    // that entry, their lines of an account and side it already has adding
    // their amount. Secuencia gives the first line's sequence and receives
    // the next free one. EsDebito receives whether the counter-account is on
    // the debit side. The number is the one the entry would take: nothing
    // is drawn here; storing the entry (GrabaAsientoStock,
    // EscribeAsientoStock) takes its number inside its transaction. A voucher
    // type that no sub-journal records takes the default register
    // (RegistroPorDefecto). Empty with the setting AsientosXStock off, for
    // voucher types that take no stock entry, without a motive or account;
    // a voucher already posted and a type without register are refused
    // (routine "GenerarAsientoStock"). Nothing is written.
    // The entry belongs to the fiscal period whose dates hold the voucher's
    // date (the current period when none does); a closed period takes no
    // entry (refused). The grid's values are in the voucher's currency:
    // Cotizacion, its rate, gives the entry's pesos. A production order's
    // lines that are not produced (column 31 not "-1") take their value out
    // of stock; with the production already registered they are not posted
    // and take no value.
    AsientoStock GeneraAsientoStock(const GrillaLineas &Grid, QString &eMotivoStock, QString &TC, QString &Suc,
                                    QString &Nro, QString &Letra, const QString &fecha, bool &EsDebito, int TipoMov,
                                    qint32 SoloRegistro = 0, int *Secuencia = nullptr,
                                    const Currency &Cotizacion = Currency::desdeEntero(1));

    // 2 Data field, lookup table (Tag) and maximum length of the cell editor
    // for a column of the grid the editor's name tells ("TxtEdit" tasks;
    // "TxtEdit2", "TXTAUX1" to "TXTAUX3" articles; "TxtEdit3" other
    // concepts). A column with no editor leaves them empty.
    void TextPropiedades(EditorCelda &texto, int Columna) const;
    // 3 Shows a column (1000 twips wide) or hides it; errors are passed over.
    void SetColVisible(GrillaLineas &grd, int ColIndex, bool Visible, int anchoChars = 8,
                       const MedidaTexto *obj = nullptr) const;
    // 4 Lays out the tasks, articles, other-concepts and control-totals
    // grids for a voucher type (a grid left out is left alone), with the
    // settings that govern them. `obj` measures the "nX" widths. Traps no
    // error.
    void InicializaGrids(GrillaLineas *MSFlexGrid1, GrillaLineas *MSFlexGrid2, GrillaLineas *MSFlexGrid3,
                         EditorCelda *TxtEdit, EditorCelda *txtEdit2, EditorCelda *txtEdit3, const MedidaTexto &obj,
                         const QString &TC = {}, GrillaLineas *MSFlexGrid4 = nullptr) const;

    // 5 The audit row of an action on a voucher (V_MV_CPTEACCIONES): "A"
    // with lEsAlta, else "M" with lEsModificacion, else "B"; the server's
    // date and time, the session user, this computer, the program and its
    // launch text. With GeneraSentencia the statement (values as literals,
    // apostrophes doubled) goes back in SentenciaSQL and nothing runs;
    // otherwise the row is written with bound values and a failure is
    // recorded in AUX_ERR. NroAsiento takes no part in the row.
    void ActualizaBuchon(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento, bool lEsAlta,
                         bool lEsModificacion, bool GeneraSentencia, QString &SentenciaSQL,
                         const QString &NroAsiento = {}, const QString &Cuenta = {},
                         const QString &ProcesoLote = {}) const;
    // 6 The voucher picker (FrmConsComprobantes) for the type TC (optionally
    // with a mode suffix, "RM/PENDIENTES") and the condition Filtro (one of
    // FiltrosConsulta(), or empty), shown modally on a new picker. respuesta
    // receives the chosen voucher (empty: nothing chosen; for "OC" the
    // checked orders joined by ","), IdComplemento its complement and
    // Proveedor the supplier of a purchase voucher; each is empty when the
    // type gives none. Failures, a condition outside the list included,
    // are put to the operator under "ConsultaComprobante" (Retry shows the
    // picker again).
    void ConsultaComprobante(const QString &TC, QString &respuesta, const QString &Filtro, QString &IdComplemento,
                             QString &Proveedor) const;
    void ConsultaComprobante(const QString &TC, QString &respuesta) const;
    // 7 The sum of the balances of the account's applied charges
    // (V_MV_CargosAplicados); 0 without charges. Failures go to the operator
    // under "ImporteCargosReales@" and give 0.
    Currency ImporteCargosReales(const QString &Cuenta) const;
    // 8 Shows the caller's real-charges form for a customer and a
    // registration number, modally. Traps nothing.
    void ControlDeCargosReales(FormCargosReales &FrmCtrlCargosReales, const QString &Cliente,
                               const QString &Matricula) const;
    // 9 True when a sales voucher was made from this one (TCORIGEN,
    // COMPROBANTEORIGEN, COMPLEMENTOORIGEN); cancelled ones count only with
    // TenerEnCuentaAnulados. Traps nothing.
    bool EstaRelacionadoAOtroComprobante(const QString &TC, const QString &SucNroLetra, const QString &Complemento,
                                         bool TenerEnCuentaAnulados = false) const;
    // 10 The sum of the amounts of the sales vouchers, not cancelled, made
    // from this one (any complement). Traps nothing.
    Currency ObtieneImporteCptesAsociados(const QString &TC, const QString &SucNroLetra) const;
    // 11 The next number of the automatic lot series (the stored lots whose
    // first character is a blank): the greatest one plus 1, "1" when there is
    // none, as plain digits. A lot too great for a number raises an overflow
    // error. `EnEscritura`: called inside the write transaction that writes
    // the lot, whose read takes update locks. Traps nothing.
    QString ObtieneLoteAutomatico(bool EnEscritura = false) const;
    // 12 Stock posting of the articles grid (posteo_stock.h): one V_PRASKO
    // row per item of every line, the inputs discharge and the accounting
    // entry. The literals of IdDeposito, IdDepositoDestino and IdMotivoStock,
    // the origin and the automatic lot come back rewritten. HayError: the
    // posting ended on an error put to the operator (nothing of it stays in
    // immediate mode). `detalle` receives the rows and, in batch mode, the
    // statements with their values.
    void ActualizaStock(GrillaLineas &MSFlexGrid2, const QString &TC, const QString &SucNroLetra,
                        const QString &IdComplemento, const QString &fecha, QString &IdDeposito,
                        QString &IdDepositoDestino, QString &IdMotivoStock, QString &TcOrigen,
                        QString &ComprobanteOrigen, bool EsTransferencia, const QString &Cuenta,
                        bool GeneraSentenciaSQL, QString &SqlTemp, bool &HayError, const QString &IdTecnico,
                        QString &LoteFijo, const QString &Aduana, const QString &LoteOrigen, qint16 SignoRemota,
                        bool MuestraCartel, const QString &IdVendedor, float SecuenciaFija, const QString &ArtMoneda,
                        const Currency &ArtCotizacion, DetallePosteo *detalle = nullptr);

    // 13 True when stock rows of type "spnl" have the voucher as origin. Traps
    // no error.
    bool TieneSPNL(const QString &Tcp, const QString &IdCptep) const;
    // 14 +1 or -1: how a voucher type moves stock, or with LibroIVA how it
    // counts in the VAT book; 0 for a type that V_TA_CPTE does not hold
    // (after telling the operator).
    qint16 ObtieneSignoComprobante(const QString &TC, bool LibroIVA = false) const;

    // 15 The quantity of an article of a voucher still to deliver: the
    // ordered quantity (first row of VT_V_MV_CPTEINSUMOS_CONS2) less what
    // stock rows moved against it (VT_V_MV_Stock_Cons), never below 0.
    // Aplicado receives the delivered quantity. Traps nothing.
    double CantRepartoPend(const QString &TC, const QString &SucNroLetra, const QString &IdArticulo,
                           double &Aplicado) const;
    // 16 Loads a stored voucher into the tasks, articles and other-concepts
    // grids (cls_cmn_cptes_carga.cpp), appending to what they hold: to edit
    // it again (esModificacion) or to start a voucher of type CpteDestino
    // and letter LetraDestino from it. A sales voucher is keyed by TC,
    // SucNroLetra and IdComplemento, a purchase one (Compras) by TC,
    // SucNroLetra and the supplier. IdRepartoRM -98 on entry turns the
    // quantities' sign; it receives the header's IdReparto. WhrTareas and
    // WhrInsumos narrow the task and article lines with one of
    // CondicionesCarga(). LrcsCpte, when given, receives the header.
    // Failures go to the operator under "AsignarDatosComprobante".
    void AsignarDatosComprobante(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento,
                                 GrillaLineas &MSFlexGrid1, GrillaLineas &MSFlexGrid2, GrillaLineas &MSFlexGrid3,
                                 const QVariant &Inicializar = {}, Recordset *LrcsCpte = nullptr,
                                 bool Compras = false, const QString &Proveedor = {}, qint16 *IdRepartoRM = nullptr,
                                 bool ConvertirMoneda = false, const QString &WhrTareas = {},
                                 const QString &CpteDestino = {}, QString *LetraDestino = nullptr,
                                 bool esModificacion = false, const QString &WhrInsumos = {});
    // 17 to 32: lots, serials and positions (lots/listas_lotes.h,
    // lots/saldos_lotes.h and lots/pide_lotes.h tell what each does).
    QString StrSerieLote(const QString &Serie_Lote) const;
    void DescomponeSerieLote(const QString &Serie_Lote, QStringList &arreglo) const;
    void DescomponePosicionCantidadLote(const QString &Posicion_Lote, const QString &PIPELotes,
                                        QStringList &ArrPosiciones, QStringList &ArrCantidades,
                                        QStringList &ArrLote) const;
    qint32 Cuenta_Series_Lotes(const QString &PipeSeries, const QString &PIPELotes, bool SinConsolidar) const;
    QString ExtraeSerieLoteConValor(QString &Serie, QString &Lote) const;
    QString ExtraeSerieLote(const QString &Serie_Lote, int QuePosicion) const;
    qint32 Cantidad_Series_Lotes(const QString &Pipes) const;
    QString InsertaCHR255(const QString &iPipe) const;
    void PideSerieLote(const QString &Articulo, double Cantidad, const QString &SerieAnt, const QString &LoteAnt,
                       QString &SerieNvo, QString &LoteNvo, bool Serie, bool Lote, bool Talle) const;
    void PideSerieLote_Salidas(const GrillaLineas &Grilla, const QString &Articulo, const QString &Descripcion,
                               double &Cantidad, const QString &SeriesLoteAnt, const QString &CantidadANT,
                               QString &SeriesLoteNvo, QString &CantidadesNvo, bool Lote, bool Serie, bool Talle,
                               QString &Deposito, bool MostrarForm) const;
    void CuentaLotesEnGrilla(const GrillaLineas &Grilla, const QString &Articulo, QString &LotesEnGrid,
                             QString &CantidadesEnGrid) const;
    void PidePosicionLote(const QString &Articulo, const QString &IdUnidad, double Cantidad, const QString &Deposito,
                          const QString &PosicionAnt, const QString &LoteAnt, QString &PosicionNVO, QString &LoteNvo,
                          bool Posicion, bool Lote) const;
    void ObtieneStockxEquiv(const QString &IdDeposito, const QString &IdArticulo, const QString &UdBase,
                            const QString &udEquivBuscada, double &StockUdBase, double &StockEquiv) const;
    double ObtieneStockLOTE(const QString &IdArticulo, const QString &IdDeposito, const QString &NroLote) const;
    double ObtieneStock(const QString &IdArticulo, QString &IdDeposito, const QString &NroLote,
                        const QString &NroSerie, const QString &IdPosicion, QString &IdUnidad) const;
    qint32 Busca_Lotes_Series(const QString &PipeSeriesLotes, const QString &QueSerieLote) const;

    // 33 True when the used lines of the three grids (a grid may be left
    // out), plus Agragarle, fit the printed-lines limit of the type and
    // letter (TA_CONFIG_IMP_CPTE; 0 is no limit). CantLineas receives the
    // limit, or gives it when LineasAnteriores is -1; CantLineasUsadas
    // receives the used lines when there is a limit.
    bool ValidaCantidadLineasCpte(const QString &TC, const QString &Letra, const GrillaLineas *MSFlexGrid1,
                                  const GrillaLineas *MSFlexGrid2, const GrillaLineas *MSFlexGrid3,
                                  int *CantLineas = nullptr, int *CantLineasUsadas = nullptr, qint32 Agragarle = 0,
                                  int LineasAnteriores = 0) const;
    // 34 Used lines of each grid and the total article quantity; gives the
    // sum of the three counts.
    qint32 CuentaItems(const GrillaLineas *MSFlexGrid1, const GrillaLineas *MSFlexGrid2,
                       const GrillaLineas *MSFlexGrid3, qint32 *CantTareas = nullptr, qint32 *CantArticulos = nullptr,
                       qint32 *CantOtrosConceptos = nullptr, Currency *TotUnidades = nullptr) const;
    // 35 to 38 The current line in the status bar: panel 4 (or Columna)
    // gets "code - description" (tasks, articles) or the concept; the first
    // panel keyed "Stock" gets "Stock: " and the article's available stock.
    void MuestraDetalleTareas(const GrillaLineas &MSFlexGrid1, BarraEstado &StatB) const;
    void MuestraDetalleArticulos(const GrillaLineas &MSFlexGrid2, BarraEstado &StatB, int Columna = 4) const;
    void MuestraDetalleOtrosConceptos(const GrillaLineas &MSFlexGrid3, BarraEstado &StatB) const;
    void MuestraDetalle(const QString &Detalle, BarraEstado &StatB, int Columna = 4) const;
    // 39 Rebuilds the control-totals grid from the grids of the visible
    // tabs: a summary row per tab (used lines, hours or quantity) and for
    // articles one row per family (AbiertoPorRubro), per type
    // (AbiertoPorTipo) or per article code. Keeps the running totals in the
    // session's gTotalesPorClave.
    void TotalizadorControl(const GrillaLineas &MSFlexGrid1, const GrillaLineas &MSFlexGrid2,
                            const GrillaLineas &MSFlexGrid3, GrillaLineas &MSFlexGrid4, const PestanasLineas &SSTab1,
                            bool AbiertoPorRubro = false, bool AbiertoPorTipo = false) const;
    // 40 Back colour of every cell of a row; the current column stays, the
    // current row is left at Fila.
    void PintarFila(int Fila, GrillaLineas &MsFlexGrid, qint64 Color = ColorGrilla::Amarillo) const;
    // 41 True when some row's column 0, the caption row included, holds the
    // code (trimmed, any case).
    bool ExisteEnGrid(const GrillaLineas &MsFlexGrid, const QString &idArt) const;
    // 42 Back colour of a column over rows FilaDesde to FilaHasta (-1: the
    // first, the last); the current row stays. Errors are passed over.
    void PintarColuma(int Columna, GrillaLineas &MsFlexGrid, int FilaDesde = -1, int FilaHasta = -1,
                      qint64 Color = ColorGrilla::Amarillo) const;
    // 43 to 45 True when a line other than FilaIgnorar (-1: none) holds the
    // code in column 0 (trimmed, any case); FilaEncontrada receives its row.
    bool TareaRepetida(const GrillaLineas &MSFlexGrid1, const QString &Tarea, int FilaIgnorar = -1,
                       int *FilaEncontrada = nullptr) const;
    bool ArticuloRepetido(const GrillaLineas &MSFlexGrid2, const QString &Articulo, int FilaIgnorar = -1,
                          int *FilaEncontrada = nullptr) const;
    bool OtrosConceptosRepetidos(const GrillaLineas &MSFlexGrid3, const QString &OtroConcepto, int FilaIgnorar = -1,
                                 int *FilaEncontrada = nullptr) const;
    // 46 True when the number has a fractional part. A value with no text
    // form (Null) raises a type-mismatch error.
    static bool NumeroEsFraccion(const QVariant &Numero);

    // ---- storing a stock entry ----------------------------------------------

    // Stores the entry in one write transaction of its own: its entry number
    // (and the CMV voucher's number for the cost of goods sold) is taken
    // inside it, so that two workstations never store the same one, and the
    // entry takes it; a whole-grid entry of a voucher already posted
    // meanwhile is refused. The rows of an entry by rows after its first
    // keep its number; their lines of an account and side the entry holds
    // add their amount to it (matching the entry's number), the others take
    // the sequences after the entry's last. No box while the transaction is
    // open (escritura_diferida.h). True when the lines were stored.
    bool GrabaAsientoStock(AsientoStock &asiento);
    // The same inside a write transaction that the caller opened and ends
    // (the stock posting's); false when the caller must roll back (a box
    // asked for is the caller's to show after its rollback).
    bool EscribeAsientoStock(AsientoStock &asiento);

    // ---- what later operations read ---------------------------------------

    // The settings read at creation.
    double porcentajeIVA() const { return PorcentajeIVA; }
    bool asientosXStockActivo() const { return AsientosXStockActivo; }
    bool entregadoMostradorActivo() const { return EntregadoMostradorActivo; }
    // The last stock accounting entry number stored.
    long ultimoNroAsientoStock() const { return long(UltimoNroAsientoStock); }
    // The last GeneraAsientoStock refused its entry (put to the operator),
    // as opposed to having none to make.
    bool asientoStockRechazado() const { return asientoRechazado_; }

private:
    bool asientoRechazado_ = false;
    double PorcentajeIVA = 0;               // setting PIVA
    bool AsientosXStockActivo = false;      // setting AsientosXStock = "SI"
    bool EntregadoMostradorActivo = false;  // setting entregado_mostrador = "SI"
    // The last stock accounting entry number this instance stored.
    double UltimoNroAsientoStock = 0;
    // The entry by rows this instance stored last (a posting's rows after
    // its first go into it): its voucher (type in its 4-character form) and
    // number; 0 when none.
    struct AsientoPorFilas {
        QString TC, Sucursal, Numero, Letra;
        long NumeroAsiento = 0;
    };
    AsientoPorFilas asientoPorFilas_;
};

// A used line: a row from 1 on whose column 0, trimmed, is not empty.
bool EsLineaUsada(const GrillaLineas &grilla, int fila);
// The number of used lines of a grid (0 for none given).
int CuentaLineasUsadas(const GrillaLineas *grilla);

// The LenDescripcion setting's text as a description length: the number at
// its start rounded half to even, 100 when that is not a positive number,
// at most 32767.
qint16 LargoDescripcion(const QString &valor);
