// ClsCmnCptes: loading a stored voucher into the line grids. The header,
// the task lines, the article lines (one stored line at a time, on the
// articles grid's last row) and the other concepts, in that order; an order
// of branch 9999 has its stored lines repaired first.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/modulo_stock.h"
#include "vouchers/numbering/ejercicio.h"
#include "vouchers/numbering/trampa.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "ui/search/existe_articulo.h"

#include <QDateTime>

#include <optional>

#include <memory>

using numeracion::Abandono;
using numeracion::NumeroDe;
using numeracion::SinFilas;
using numeracion::Trampa;

// The full set of extra conditions a caller may pass for the task and article lines. They are
// joined to the statement as text, so AsignarDatosComprobante compares the whole string, leading
// blank included; a new condition has to be added here before a caller can use it.
const QStringList &CondicionesCarga()
{
    static const QStringList lista{
        QString(),
        QStringLiteral(" AND (CANTIDAD <> 0)"),
        QStringLiteral(" AND (CANTIDAD > 0)"),
        QStringLiteral(" AND (IDTECNICO IS NOT NULL)"),
    };
    return lista;
}

namespace {

// Ignores case but not blanks: "np" matches "NP" while "NP " does not. Stored fields that may
// carry padding go through igualRecortado instead.
bool igual(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool igualRecortado(const QString &a, const char *b) { return igual(a.trimmed(), b); }

// A stored value as the cells take it: Null as an empty text, numbers in
// the cells' one text form, dates as dd/mm/yyyy (with the time when it has
// one), anything else as its text.
QString textoValor(const QVariant &v)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return NumeroATexto(v.toDouble());
    case QMetaType::Bool:
        // True is written as -1, the same form the flag cells of the article grid get from
        // `bandera`.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // A time of exactly midnight is taken as a date without time, so 00:00:00 is not shown.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        break;
    }
    // Currency is a type registered at run time, so its id cannot be a case label and is compared
    // after the switch.
    if (v.typeId() == qMetaTypeId<Currency>()) return NumeroATexto(v.value<Currency>());
    return v.toString();
}

// What one call keeps while it loads.
struct Carga {
    // The fields from here to the three grids are filled by position in AsignarDatosComprobante,
    // so their order must follow that initializer.
    ClsCmnCptes &cmn;
    QString TC, SucNroLetra, IdComplemento, Proveedor, CpteDestino, WhrTareas, WhrInsumos;
    // References to the caller's grids: g1 takes the tasks, g2 the articles and g3 the other
    // concepts. Rows are written straight into them, so whatever was loaded stays there if the
    // load ends early.
    GrillaLineas &g1, &g2, &g3;
    bool Compras = false, ConvertirMoneda = false, esModificacion = false;
    QString LetraDestino;

    // One Trampa serves the whole load. Queries outside a step go through its `abre`; those inside
    // a `paso` use AbreOLanza. An Abandono is caught in AsignarDatosComprobante.
    Trampa trampa{QStringLiteral("AsignarDatosComprobante")};
    DLL_BaseDatos &base = Contexto().gBase();
    QString programa = Contexto().sesion.gNombrePrograma.trimmed();

    // Settings.
    bool PideBultosAPP = false, NoConvertirBLaKG = false, FacturaNPPreparadas = false, PreciosFinales = false,
         DescargaStockRemitos = false, EntregaParcialRemito = true, OrdenaPorCodigo = false,
         PideDepositoEnCptes = false;

    // Set together by filtroClave and used together: the values in `clave` are in the order of the
    // question marks in `filtro`, and conditions added later bring no placeholder of their own.
    QString prefijo, filtro;
    QVariantList clave;
    // 9999 stands for no configured limit. A value of 0 or less does not stop the loading loop
    // either.
    int LineasPorHoja = 9999;
    // EsSistemaCompras comes from the voucher type's own record, whereas Compras is the caller's
    // choice of tables; the two are tested separately. primeraFila means the grid's last row can
    // be used without adding one.
    bool EsSistemaCompras = false, InvertirCantidades = false, primeraFila = false;
    // ContadorLineas counts the article lines taken so far against LineasPorHoja.
    // MarcaUnidadNegocio keeps its value from one line to the next: a 2 left by the article lookup
    // tells `articulos` that the current row may be used again.
    int ContadorLineas = 0, MarcaUnidadNegocio = 0;
    QStringList reparadas;

    // While the article stages run, `insumos` stands on the line being loaded and `cab` on the
    // header, so none of those stages may move them.
    Recordset cab, tareas, insumos, otros;

    // Per stored article line.
    double CantPendiente = 0, CantAplicada = 0;
    // Decided once the units of the line are known, then used to choose its quantity.
    bool kilos = false;
    // What the article lookup of the line gave (kept for the last stage).
    QString descripAbrev, procedencia;

    bool esPrograma(const char *nombre) const { return igual(programa, nombre); }
    QString campo(const Recordset &rs, const char *nombre) const
    {
        return textoValor(rs.valor(QString::fromLatin1(nombre)));
    }
    QString recortado(const Recordset &rs, const char *nombre) const { return campo(rs, nombre).trimmed(); }
    // Tested apart from the value because a Null amount has to leave an empty cell, which a
    // converted number could not show.
    bool nulo(const Recordset &rs, const char *nombre) const { return rs.valor(QString::fromLatin1(nombre)).isNull(); }
    double numero(const Recordset &rs, const char *nombre) const
    {
        return NumeroDe(rs.valor(QString::fromLatin1(nombre)));
    }
    Currency moneda(const Recordset &rs, const char *nombre) const
    {
        return Currency::desdeVariant(rs.valor(QString::fromLatin1(nombre)));
    }
    // The row being filled is the last one of the articles grid. Both `celda` forms depend on it,
    // so adding or removing a row in the middle of a line would send the next cells to another
    // row.
    int fila() const { return g2.Rows() - 1; }
    void celda(int c, const QString &t) { g2.setTextMatrix(fila(), c, t); }
    QString celda(int c) const { return g2.TextMatrix(fila(), c); }

    void ajustes();
    void limiteLineas();
    void filtroClave();
    void repara();
    void consultas();
    void tareasGrilla();
    void articulos();
    bool linea();   // false: the line was dropped
    bool lineaCantidades();   // false: dropped
    void lineaAtributos();
    void lineaImportes();
    void lineaFinal();
    bool fusiona(int n);      // true: merged into an earlier row
    QString convertido(const Recordset &rs, const char *nombre) const;
    void pintaBlanco(int c);
    void otrosConceptos();
};

// Reads the settings that hold for the whole load. OrdenaPorCodigo and PideDepositoEnCptes are not
// read here but where they are used, in `consultas` and `articulos`.
void Carga::ajustes()
{
    trampa.paso([&] {
        PideBultosAPP = LecturaCfg::SwitchSi(Cfg(QStringLiteral("PideBultosAPP")));
        NoConvertirBLaKG = LecturaCfg::SwitchSi(Cfg(QStringLiteral("NoConvertirBLaKG")));
        FacturaNPPreparadas = LecturaCfg::SwitchSi(Cfg(QStringLiteral("FacturaNPPreparadas")));
        PreciosFinales = LecturaCfg::SwitchSi(Cfg(QStringLiteral("PreciosFinales")));
        DescargaStockRemitos = LecturaCfg::SwitchSi(Cfg(QStringLiteral("DescargaStockRemitos")));
        QString parcial = Cfg(QStringLiteral("EntregaParcialRemito"));
        EntregaParcialRemito = TextoABooleano(parcial, true);
    });
}

// Takes the lines per page of the destination voucher type and letter. When several rows match,
// the one with the lowest ID counts; with none, the limit is 9999.
void Carga::limiteLineas()
{
    Recordset rs;
    trampa.abre(base, QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=? AND LETRA=? ORDER BY ID"), rs,
                {CpteDestino, LetraDestino});
    trampa.paso([&] {
        // The stored text is read as an amount and then narrowed to a 16-bit whole number, so
        // decimals are cut.
        LineasPorHoja = SinFilas(rs) ? 9999
                                     : int(qint16(DLL_Utilidades::ConvierteMoneda(
                                                      numeracion::TextoCampo(rs, QStringLiteral("CantLineas")))
                                                      .aDouble()));
    });
}

// Chooses the table prefix and the key. Purchases use C_ tables and find a voucher by type, number
// and supplier account; the others use V_ tables and find it by type, number and complement.
void Carga::filtroClave()
{
    prefijo = Compras ? QStringLiteral("C_") : QStringLiteral("V_");
    const QString tc4 = DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4);
    if (Compras) {
        filtro = QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND CUENTA = ?");
        clave = {tc4, SucNroLetra.trimmed(), Proveedor};
    } else {
        // The complement is a number, bound as one.
        bool ok = true;
        const qint64 complemento = IdComplemento.trimmed().isEmpty() ? 0 : IdComplemento.trimmed().toLongLong(&ok);
        // The error leaves before `filtro` is set, and AsignarDatosComprobante takes an empty
        // `filtro` as no key and returns without querying the lines.
        if (!ok)
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                                 QStringLiteral("El complemento del comprobante no es un numero: ") + IdComplemento);
        filtro = QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND IdComplemento = ?");
        clave = {tc4, SucNroLetra.trimmed(), complemento};
    }
}

// Goes through the order's stored article lines, collects the updates they need and runs them in
// one transaction. It has to run before `consultas`, which then reads the lines as corrected.
void Carga::repara()
{
    // Both conditions are needed: an NP whose number starts with 9999. Other vouchers are loaded
    // with their lines untouched.
    if (SucNroLetra.left(4) != QLatin1String("9999") || !igualRecortado(TC, "NP")) return;
    Recordset cabecera, lineas;
    trampa.abre(base, QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTE  ") + filtro
                          + QStringLiteral(" ORDER BY ID "),
                cabecera, clave);
    trampa.abre(base, QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + filtro, lineas,
                clave);
    const QString tabla = prefijo + QStringLiteral("MV_CPTEINSUMOS");
    QVector<SentenciaSQL> cambios;
    QStringList descripcion;
    // Each line can add up to three updates, one per check below. They are gathered here and not
    // run, so the checks work on the values as they were stored.
    for (; !SinFilas(lineas); lineas.MoveNext()) {
        trampa.paso([&] {
            const QVariant id = lineas.valor(QStringLiteral("id"));
            const QString art = recortado(lineas, "IdArticulo");
            // Internal taxes of the article.
            QString codigo = DLL_Utilidades::FormateaCodigo(art, 25);
            std::unique_ptr<Recordset> rsArt;
            bool exacto = true;
            QString desc, udBase, lote;
            double cantidad = 0;
            Currency importe;
            int modo = 0;
            if (ExisteArticulo(codigo, rsArt, true, exacto, desc, {}, udBase, {}, cantidad, importe, lote, {}, modo)
                && rsArt) {
                const Currency impArt = Currency::desdeVariant(rsArt->valor(QStringLiteral("Impuestos")));
                // Only a line with taxes of 0 is filled, and only from an article whose taxes are
                // above 0; a line with an amount of its own keeps it.
                if (impArt > Currency{} && moneda(lineas, "Impuestos") == Currency{}) {
                    cambios.append({QStringLiteral("update ") + tabla + QStringLiteral(" set impuestos = ? where id = ?"),
                                    {impArt.aDouble(), id}});
                    descripcion << QStringLiteral("%1 %2: impuestos %3").arg(id.toString(), art, NumeroATexto(impArt));
                }
            }
            // Final prices.
            if (PreciosFinales && numero(lineas, "Exento") == 0 && !nulo(lineas, "Exento")
                && ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")), campo(cabecera, "CondicionIva")) == u"A"
                && moneda(lineas, "Importe") == moneda(lineas, "importe_s_iva")) {
                // The line holds the same price with and without VAT, so VAT is added to it. With
                // 100, a rate of 21 and a quantity of 3, the price becomes 121 and the total 363.
                // Afterwards the two prices differ, so with a rate above 0 a later load does not
                // add VAT again.
                const Currency p = moneda(lineas, "importe_s_iva")
                                   * (Currency::desdeEntero(1) + moneda(lineas, "AlicIVA") / Currency::desdeEntero(100));
                const Currency total = p * moneda(lineas, "Cantidad");
                cambios.append({QStringLiteral("update ") + tabla
                                     + QStringLiteral(" set IMPORTE = ?, TOTAL = ? where id = ?"),
                                 {p.aDouble(), total.aDouble(), id}});
                descripcion << QStringLiteral("%1 %2: importe %3, total %4")
                                   .arg(id.toString(), art, NumeroATexto(p), NumeroATexto(total));
            }
            // Prepared quantities.
            if (FacturaNPPreparadas && igualRecortado(campo(lineas, "TC"), "NP") && !esModificacion) {
                // The quantity to invoice is lowered to what was prepared and never raised: 10 to
                // invoice with 7 prepared becomes 7, while 12 prepared leaves the 10.
                Recordset prep;
                numeracion::AbreOLanza(base,
                                       QStringLiteral("select * from MV_PREPARACION_DETALLES  where tc = ? and"
                                                      " idcomprobante = ? and idarticulo = ?"),
                                       prep,
                                       {lineas.valor(QStringLiteral("TC")), lineas.valor(QStringLiteral("idcomprobante")),
                                        lineas.valor(QStringLiteral("IdArticulo"))});
                // No preparation row, or a Null prepared quantity, leaves the line as it is.
                if (!SinFilas(prep) && !prep.valor(QStringLiteral("Cantidadpreparada")).isNull()
                    && numero(prep, "Cantidadpreparada") < numero(lineas, "CANTIDADAFACTURAR")) {
                    const double preparada = numero(prep, "Cantidadpreparada");
                    cambios.append({QStringLiteral("update ") + tabla
                                        + QStringLiteral(" set cantidadafacturar = ? where id = ?"),
                                    {preparada, id}});
                    descripcion << QStringLiteral("%1 %2: a facturar %3").arg(id.toString(), art, NumeroATexto(preparada));
                }
            }
        });
    }
    // With nothing to change no transaction is opened, and `reparadas` stays empty.
    if (cambios.isEmpty()) return;
    // Every change of the order or none.
    if (!EjecutaTransaccion(base, cambios)) {
        // The description is taken before the errors are cleared. After the message the load goes
        // on with the lines as stored.
        const QString error = base.Errors().Count() > 0 ? base.Errors().Item(0).Description : QString();
        base.Errors().Clear();
        Cajas().Muestra(QStringLiteral("No se pudieron corregir las lineas del pedido: ") + error,
                        EstiloCaja::Aceptar, QString());
        return;
    }
    // Set only after the transaction succeeded, so the caller is not told of corrections that were
    // not written.
    reparadas = descripcion;
}

// Opens the four recordsets the later stages walk: header, tasks, articles and other concepts. It
// also settles EsSistemaCompras and the destination letter, which is why the caller gets its
// letter back only after this stage.
void Carga::consultas()
{
    trampa.paso([&] {
        // The system is looked up by voucher type in V_TA_CPTE; from here on it decides between
        // the sales and the purchase treatment of a line.
        EsSistemaCompras = igual(base.ObtieneValorCampo(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("SISTEMA"),
                                                        QStringLiteral("Codigo"), 8)
                                     .toString()
                                     .trimmed(),
                                 "COMPRAS");
    });
    const QString orden = QStringLiteral(" ORDER BY ID ");
    trampa.abre(base, QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTE  ") + filtro + orden, cab,
                clave);
    trampa.abre(base, QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTETAREAS  ") + filtro
                          + WhrTareas + orden,
                tareas, clave);
    const QString base_ = QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + filtro;
    OrdenaPorCodigo = LecturaCfg::SwitchSi(Cfg(QStringLiteral("OrdenaPorCodigo")));
    const bool preparadas = LecturaCfg::SwitchSi(Cfg(QStringLiteral("FacturaNPPreparadas")));
    QString sql;
    // An order going into an FC or FP has its own choice of lines, and WhrInsumos is not joined in
    // this branch.
    if (igual(TC, "NP") && (igual(CpteDestino, "FC") || igual(CpteDestino, "FP"))) {
        // Without a letter from the caller A is taken, and AsignarDatosComprobante hands it back
        // through LetraDestino.
        if (LetraDestino.isEmpty()) LetraDestino = QStringLiteral("A");
        // When prepared orders are invoiced, lines with a negative quantity or nothing left to
        // invoice stay out. This case keeps the stored order even when OrdenaPorCodigo is set.
        sql = base_ + (preparadas ? QStringLiteral(" AND ((Cantidad >= 0 AND CANTIDADAFACTURAR  > 0 )) ORDER BY ID ")
                       : OrdenaPorCodigo ? QStringLiteral(" ORDER BY IDARTICULO")
                                         : QStringLiteral(" ORDER BY ID"));
    } else if (preparadas && igual(TC, "NP") && !EsSistemaCompras) {
        sql = base_ + QStringLiteral(" ORDER BY  ID");
    } else {
        // The general case is the one that joins the caller's line condition, already checked
        // against CondicionesCarga.
        sql = base_ + WhrInsumos + (OrdenaPorCodigo ? QStringLiteral(" ORDER BY IDARTICULO ") : orden);
    }
    trampa.abre(base, sql, insumos, clave);
    // The other concepts are observation rows of type OC, found with the same key as the voucher.
    trampa.abre(base, QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTE_Observ  ") + filtro
                          + QStringLiteral(" AND TIPO_OBS ='OC' ") + orden,
                otros, clave);
}

// Puts each stored task on the last row of its grid. The first one uses the row already there and
// each later one adds a row, so three tasks in a grid of one row fill three rows, and a fourth is
// left blank at the end. Without tasks the grid is not touched.
void Carga::tareasGrilla()
{
    if (SinFilas(tareas)) return;
    auto importe = [&](const char *nombre) {
        Currency v = moneda(tareas, nombre);
        // The header's rate multiplies the stored amount: 100 at a rate of 2.5 gives 250.
        if (ConvertirMoneda) v = v * Currency::desdeVariant(cab.valor(QStringLiteral("Cotizacion")));
        // A Null amount gives an empty cell.
        if (nulo(tareas, nombre)) return QString();
        return FmtMoneda(NumeroATexto(v), DecimalesMoneda::DeLaSesion, 0, 0);
    };
    bool primera = true;
    for (; !SinFilas(tareas); tareas.MoveNext()) {
        if (!primera) g1.setRows(g1.Rows() + 1);
        primera = false;
        const int r = g1.Rows() - 1;
        // The value is worked out inside the step too, because `f` is called there and not before;
        // an error in reading a field therefore belongs to the step of its own cell.
        auto pon = [&](int c, const std::function<QString()> &f) { trampa.paso([&] { g1.setTextMatrix(r, c, f()); }); };
        pon(ColTarea::Codigo, [&] { return recortado(tareas, "IdTarea"); });
        // The same stored code goes into two columns, so one can still be compared after the other
        // is changed.
        pon(ColTarea::CodigoOriginal, [&] { return recortado(tareas, "IdTarea"); });
        pon(ColTarea::Descripcion, [&] { return recortado(tareas, "Descripcion"); });
        pon(ColTarea::Cantidad, [&] {
            // FormatoHoraDecimal also needs somewhere to put hours and minutes; here just its text
            // is used.
            long h = 0, m = 0;
            return FormatoHoraDecimal(numero(tareas, "Horas"), h, m, 0);
        });
        pon(ColTarea::Importe, [&] { return importe("ValorHora"); });
        pon(ColTarea::ImporteSinIva, [&] { return importe("valorHora_S_Iva"); });
        pon(ColTarea::Total, [&] { return importe("Total"); });
        // Purchase tasks end here, and the columns below are filled for the other vouchers alone.
        if (Compras) continue;
        pon(ColTarea::ObservAdic, [&] { return recortado(tareas, "descripcionadicional"); });
        pon(ColTarea::FechaInicio, [&] { return recortado(tareas, "FechaEstInicio"); });
        pon(ColTarea::FechaFin, [&] { return recortado(tareas, "FechaEstFin"); });
        pon(ColTarea::IdTecnico, [&] { return recortado(tareas, "IdTecnico"); });
        pon(ColTarea::FechaRealInicio, [&] { return recortado(tareas, "FechaREALInicio"); });
        pon(ColTarea::FechaRealFin, [&] { return recortado(tareas, "FechaREALFin"); });
        // Inner blanks are taken out before the number is read, so "1 2" is read as 12.
        pon(ColTarea::Prioridad, [&] { return NumeroATexto(ValorNumerico(campo(tareas, "Prioridad").remove(u' '))); });
        pon(ColTarea::Usuario, [&] { return NumeroATexto(ValorNumerico(campo(tareas, "Usuario").remove(u' '))); });
        pon(ColTarea::FhPresentacion, [&] { return campo(tareas, "FHPRESENTACION"); });
        pon(ColTarea::FhEmision, [&] { return campo(tareas, "FhEmision"); });
        pon(ColTarea::NroExp, [&] { return campo(tareas, "NroExp"); });
        pon(ColTarea::FhEntrega, [&] { return campo(tareas, "FhEntrega"); });
    }
    g1.setRows(g1.Rows() + 1);
}

// Walks the stored article lines. It first decides whether an order needs more than one page, then
// finds a free last row for each line and lets `linea` fill it, until the lines end or the page is
// full.
void Carga::articulos()
{
    ContadorLineas = 0;
    if (SinFilas(insumos)) return;
    primeraFila = true;
    trampa.paso([&] {
        const int total = insumos.RecordCount();
        // The notice needs an order going into an FC or FP, a real limit (neither 9999 nor 0) and
        // more lines than fit.
        if (igual(TC, "NP") && (igual(CpteDestino, "FC") || igual(CpteDestino, "FP")) && LineasPorHoja != 9999
            && LineasPorHoja != 0 && total > LineasPorHoja) {
            // These two fields live in the ClsCmnCptes object and outlast the call. A client set
            // here also makes the loop below skip the lines marked -999.
            cmn.NPP_Cliente = campo(cab, "Cuenta");
            cmn.NPP_IDCpte = campo(cab, "idcomprobante");
            // Rounded up: 45 lines at 20 per page give 2 full pages and a remainder, so 3.
            const int hojas = total / LineasPorHoja + (total % LineasPorHoja > 0 ? 1 : 0);
            Cajas().Muestra(QStringLiteral("Recuerde que para facturar este pedido completo necesita %1 Hojas (El sistema"
                                           " tiene configurado %2 por hoja)")
                                .arg(hojas)
                                .arg(LineasPorHoja),
                            EstiloCaja::Informacion, QStringLiteral("Aviso al operador"));
        } else {
            cmn.NPP_Cliente.clear();
            cmn.NPP_IDCpte.clear();
        }
    });
    for (; !SinFilas(insumos); insumos.MoveNext()) {
        // A line marked -999 is passed over only for an order that needs several pages. It is
        // skipped before the count, so it takes no space on the page.
        if (numero(insumos, "Recepcion") == -999 && !nulo(insumos, "Recepcion") && !cmn.NPP_Cliente.isEmpty()) continue;
        // The lookup of the previous line left a 2. If that line was dropped, its row is still
        // blank and is used again; if it was kept, the check of the code cell further down adds a
        // row.
        if (MarcaUnidadNegocio == 2) primeraFila = true;
        if (primeraFila) {
            primeraFila = false;
        } else if (esPrograma("V_MORDELA") && cmn.ExisteEnGrid(g2, campo(insumos, "IdArticulo"))) {
            // In this program an article already in the grid is not loaded a second time, and the
            // repeated line neither adds a row nor counts.
            continue;
        } else {
            g2.setRows(g2.Rows() + 1);
        }
        ++ContadorLineas;
        // With 20 lines per page the twenty-first ends the loop. The count is raised first, and
        // lineaCantidades takes it back for a dropped line.
        if (ContadorLineas > LineasPorHoja && LineasPorHoja > 0) break;
        // A last row that already has a code is not overwritten. This covers a grid that arrived
        // with lines in it, and a row kept although the lookup gave a 2.
        if (!g2.TextMatrix(fila(), ColArticulo::Codigo).trimmed().isEmpty()) g2.setRows(g2.Rows() + 1);
        trampa.paso([&] { PideDepositoEnCptes = LecturaCfg::SwitchSi(Cfg(QStringLiteral("PideDepositoEnCptes"))); });
        // The result is not needed here, because a dropped line shows in MarcaUnidadNegocio at the
        // next turn.
        linea();
    }
    // Leaves a blank row after the loaded articles.
    g2.setRows(g2.Rows() + 1);
}

// Fills one row in four stages whose order matters. The quantities come first, as they may drop
// the line and the totals multiply by them; the attributes set the price with VAT and the defaults
// that the amounts then read; the last stage may merge the finished row into an earlier one.
bool Carga::linea()
{
    // Reset for each line because some branches of lineaCantidades set neither quantity or just
    // one, and the previous line's figure would remain.
    CantPendiente = 0;
    CantAplicada = 0;
    if (!lineaCantidades()) return false;
    lineaAtributos();
    lineaImportes();
    lineaFinal();
    return true;
}

// A stored amount times the header's exchange rate; a Null amount gives an
// empty cell.
QString Carga::convertido(const Recordset &rs, const char *nombre) const
{
    if (nulo(rs, nombre)) return {};
    // The result has the cells' plain number form, not the money format, so later stages can read
    // it back as an amount.
    return NumeroATexto(moneda(rs, nombre) * moneda(cab, "Cotizacion"));
}

void Carga::pintaBlanco(int c)
{
    // The colour applies to the grid's current cell, so column and row are set first; the current
    // cell stays there afterwards.
    g2.setCol(c);
    g2.setRow(fila());
    g2.setCellForeColor(ColorGrilla::Blanco);
}

// The price with VAT, the sales-side line data, the article's attributes and
// VAT rate, the units coefficient and the converted amounts.
void Carga::lineaAtributos()
{
    // Any number other than 0 becomes -1, so a stored 1 and a stored -1 look the same to code that
    // compares the cell.
    auto bandera = [](const QVariant &v) { return NumeroDe(v) != 0 ? QStringLiteral("-1") : QStringLiteral("0"); };
    // A Null counts as exempt for the price with VAT, so such a line leaves that cell as it was.
    const bool exento = nulo(insumos, "Exento") || numero(insumos, "Exento") != 0;
    // Step 1.
    trampa.paso([&] {
        if (exento) return;
        const QString letra = ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")), campo(cab, "CondicionIva"));
        // The price with VAT is needed for letter B or when prices are final; otherwise the cell
        // is left alone, and the totals then come from the stored Total.
        if (letra != u"B" && !PreciosFinales) return;
        if (ConvertirMoneda) {
            celda(ColArticulo::PrecioConIva, convertido(insumos, "Importe"));
        } else if (PreciosFinales) {
            // With final prices the internal taxes are taken out: an amount of 125 with taxes of 4
            // gives 121. A Null in either field gives an empty cell.
            celda(ColArticulo::PrecioConIva, nulo(insumos, "Importe") || nulo(insumos, "Impuestos")
                                                 ? QString()
                                                 : NumeroATexto(moneda(insumos, "Importe") - moneda(insumos, "Impuestos")));
        } else {
            celda(ColArticulo::PrecioConIva, recortado(insumos, "Importe"));
        }
    });
    // Step 2.
    trampa.paso([&] {
        // The discount, price list and deposit of this step are for the sales side; purchases take
        // their discount in step 4.
        if (EsSistemaCompras) return;
        celda(ColArticulo::PorcDtoArticulo, recortado(insumos, "PorcDto"));
        celda(ColArticulo::Lista, recortado(insumos, "idLista"));
        // Read from the header, so the lines of one voucher share the same value.
        celda(ColArticulo::EnComodato, campo(cab, "EnComodato").trimmed() == u"1" ? QStringLiteral("1") : QStringLiteral("0"));
        if (PideDepositoEnCptes) celda(ColArticulo::Deposito, recortado(insumos, "IdDeposito"));
    });
    // Step 3: the article, looked up without the business-unit warning.
    descripAbrev.clear();
    // Both texts are emptied before the lookup: if the article is not found, lineaFinal must not
    // judge this line by the previous article's description or origin.
    procedencia.clear();
    trampa.paso([&] {
        QString codigo = DLL_Utilidades::FormateaCodigo(recortado(insumos, "IdArticulo"), 25);
        std::unique_ptr<Recordset> rsArt;
        bool exacto = true;
        QString desc, udBase, lote;
        double c = 0;
        Currency imp;
        int modo = 1;
        // Without the article none of this step's cells are written, the VAT rate included.
        if (!ExisteArticulo(codigo, rsArt, true, exacto, desc, {}, udBase, {}, c, imp, lote, {}, modo) || !rsArt) return;
        const Recordset &a = *rsArt;
        descripAbrev = campo(a, "Descripabrev");
        procedencia = campo(a, "procedencia");
        celda(ColArticulo::DescripcionTipo,
              base.ObtieneValorCampo(QStringLiteral("V_TA_TipoArticulo"), a.valor(QStringLiteral("idTipo")).toString(),
                                     QStringLiteral("Descripcion"), QStringLiteral("IdTipo"), 8)
                  .toString());
        celda(ColArticulo::Presentacion, recortado(a, "Presentacion"));
        celda(ColArticulo::PideSerie, bandera(a.valor(QStringLiteral("UsaSerie"))));
        celda(ColArticulo::PideLote, bandera(a.valor(QStringLiteral("UsaLote"))));
        // Either setting makes the line ask for a lot whatever the article says, so this has to
        // follow the article's own flag.
        if (MasUsadas().gAsignaLoteIng || MasUsadas().gAsignaLoteIngOP) celda(ColArticulo::PideLote, QStringLiteral("-1"));
        celda(ColArticulo::Perecedero, bandera(a.valor(QStringLiteral("Perecedero"))));
        // The starting value for a line whose unit is the base unit; step 4 replaces it when the
        // units differ, and so must run later.
        celda(ColArticulo::Coeficiente, QStringLiteral("1"));
        celda(ColArticulo::TipoCoeficiente, QStringLiteral("*"));
        celda(ColArticulo::PideTalle, bandera(a.valor(QStringLiteral("UsaTalle"))));
        celda(ColArticulo::PideEquivalencia, bandera(a.valor(QStringLiteral("PIDEEQUIVALENCIA"))));
        celda(ColArticulo::Pesable, bandera(a.valor(QStringLiteral("pesable"))));
        celda(ColArticulo::CodigoBarras, recortado(a, "codigobarra"));
        celda(ColArticulo::CuentaContable, recortado(a, "CuentaContable"));
        celda(ColArticulo::CodProveedor, recortado(a, "CodigoArtProveedor"));
        // The VAT rate: a stored rate of 0 (or none) takes the article's or
        // the general one, except from a pro-forma invoice into its credit note.
        celda(ColArticulo::TasaIva, campo(insumos, "AlicIVA"));
        // For a stored rate of 0, an NP in this one program takes the article's rate and other
        // cases take porcentajeIVA. With a general rate of 21 the cell goes from 0 to 21.
        if (DLL_Utilidades::ConvierteMoneda(celda(ColArticulo::TasaIva)) == Currency{}) {
            if (igual(TC, "NP") && esPrograma("EM_V_BRUNDEL_NPFP"))
                celda(ColArticulo::TasaIva, campo(a, "TasaIVA"));
            else
                celda(ColArticulo::TasaIva, NumeroATexto(cmn.porcentajeIVA()));
        }
        // Has to come after the replacement above, because from FP to NCFP the stored rate is put
        // back even when it is 0.
        if (igual(TC, "FP") && igual(CpteDestino, "NCFP")) celda(ColArticulo::TasaIva, campo(insumos, "AlicIVA"));
        celda(ColArticulo::PrecioSinIvaGuardado, recortado(insumos, "importe_s_iva"));
    });
    // Step 4.
    trampa.paso([&] {
        // Units count as different only when both are stored; blanks and case do not matter.
        const bool difieren = !nulo(insumos, "IdUnidad") && !nulo(insumos, "IdUnidadBase")
                              && recortado(insumos, "IdUnidad").compare(recortado(insumos, "IdUnidadBase"),
                                                                        Qt::CaseInsensitive) != 0;
        // Purchases keep the units coefficient in Equiv_UDBase and the others in CantidadUd. In
        // both cases a Null gives 1, and equal units leave the 1 set with the article.
        if (EsSistemaCompras) {
            if (!nulo(insumos, "PorcDto")) celda(ColArticulo::PorcDtoArticulo, recortado(insumos, "PorcDto"));
            if (nulo(insumos, "Equiv_UDBase")) celda(ColArticulo::Coeficiente, QStringLiteral("1"));
            else if (difieren) celda(ColArticulo::Coeficiente, recortado(insumos, "Equiv_UDBase"));
        } else {
            if (nulo(insumos, "CantidadUd")) {
                celda(ColArticulo::Coeficiente, QStringLiteral("1"));
            } else if (difieren) {
                celda(ColArticulo::Coeficiente, recortado(insumos, "CantidadUd"));
                // The quantity in base units: a coefficient of 12 and a quantity of 5 give 60.
                celda(ColArticulo::CantidadBase, NumeroATexto(moneda(insumos, "CantidadUd") * moneda(insumos, "Cantidad")));
            }
        }
    });
    // Step 5.
    trampa.paso([&] {
        // Without a base unit the line's own unit serves as base. It is read from the cell, so
        // lineaCantidades must have written it.
        celda(ColArticulo::UnidadBase, nulo(insumos, "IdUnidadBase") ? celda(ColArticulo::Unidad)
                                                                     : recortado(insumos, "IdUnidadBase"));
        // A presentation stored with the line replaces the one taken from the article in step 3.
        if (!nulo(insumos, "Presentacion")) celda(ColArticulo::Presentacion, recortado(insumos, "Presentacion"));
    });
    // Step 6.
    if (!ConvertirMoneda) return;
    trampa.paso([&] {
        celda(ColArticulo::Costo, convertido(insumos, "Costo"));
        celda(ColArticulo::PrecioSinIva, convertido(insumos, "importe_s_iva"));
        celda(ColArticulo::Impuestos, convertido(insumos, "Impuestos"));
        celda(ColArticulo::Itc, NumeroATexto(DLL_Utilidades::ConvierteMoneda(campo(insumos, "iTc")) * moneda(cab, "Cotizacion")));
        // The cell was already converted in step 1, so it is not multiplied by the rate again. The
        // total uses the quantity in the grid, which may be just the part still to apply, and
        // falls back to the converted stored total when there is no price with VAT.
        const QString conIva = celda(ColArticulo::PrecioConIva).trimmed();
        celda(ColArticulo::Total, !conIva.isEmpty()
                                      ? NumeroATexto(DLL_Utilidades::ConvierteMoneda(conIva)
                                                     * DLL_Utilidades::ConvierteMoneda(celda(ColArticulo::Cantidad)))
                                      : convertido(insumos, "Total"));
    });
}

// The money columns, final prices, lots and serials, purchase totals, the
// rest to apply and the measures of the line.
void Carga::lineaImportes()
{
    // Reads back cells this load has already written. The order of the steps below therefore
    // matters: a total must be in its cell before another figure is derived from it.
    auto C = [&](int c) { return DLL_Utilidades::ConvierteMoneda(celda(c)); };
    auto formato = [](const Currency &v) { return FmtMoneda(NumeroATexto(v), DecimalesMoneda::DeLaSesion, 0, 0); };
    // A quotient by the stored quantity; none for a zero quantity.
    auto cociente = [&](const char *nombre, std::optional<Currency> &q) {
        const Currency cant = moneda(insumos, "Cantidad");
        // A quantity of 0 answers false and leaves `q` empty, so the caller keeps the price it
        // has; 363 over a quantity of 3 gives 121.
        if (cant == Currency{}) return false;
        q = Currency::desdeDouble(moneda(insumos, nombre).aDouble() / cant.aDouble());
        return true;
    };
    // When converting, lineaAtributos has already filled these columns with converted amounts, and
    // stored ones must not replace them.
    if (!ConvertirMoneda) {
        // Step 1.
        trampa.paso([&] {
            // A purchase line takes the article's cost from V_DESKORA; the others keep the cost
            // stored with the line.
            celda(ColArticulo::Costo, EsSistemaCompras
                                          ? textoValor(base.ObtieneValorCampo(QStringLiteral("V_DESKORA"),
                                                                              campo(insumos, "IdArticulo"),
                                                                              QStringLiteral("Costo"),
                                                                              QStringLiteral("IdArticulo"), 8))
                                          : recortado(insumos, "Costo"));
            celda(ColArticulo::PrecioSinIva, recortado(insumos, "importe_s_iva"));
            celda(ColArticulo::Impuestos, recortado(insumos, "Impuestos"));
            celda(ColArticulo::Itc, recortado(insumos, "iTc"));
            // A price with VAT in the cell sets the total, times the quantity in the grid; without
            // one the stored total is used.
            celda(ColArticulo::Total, !celda(ColArticulo::PrecioConIva).trimmed().isEmpty()
                                          ? NumeroATexto(C(ColArticulo::Cantidad) * C(ColArticulo::PrecioConIva))
                                          : recortado(insumos, "Total"));
        });
        // Step 2.
        trampa.paso([&] {
            if (EsSistemaCompras) return;
            std::optional<Currency> q;
            // A line with a price list and one without are treated apart: the first also records
            // whether the list's prices include VAT, and a list that is not found counts as not
            // including it.
            if (!nulo(insumos, "idLista")) {
                Recordset rs;
                numeracion::AbreOLanza(base,
                                       QStringLiteral("SELECT CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = ?"
                                                      " AND IDLISTA = ? AND TIPOLISTA = 'V'"),
                                       rs,
                                       {campo(insumos, "IdArticulo"),
                                        DLL_Utilidades::FormateaCodigo(campo(insumos, "idLista"), 4)});
                celda(ColArticulo::ListaConIva,
                      !SinFilas(rs) && NumeroDe(rs.valor(QStringLiteral("ConIva"))) != 0 ? QStringLiteral("-1")
                                                                                         : QStringLiteral("0"));
                // Looks for a line whose price has no VAT in it although prices are final. The
                // four amounts must be stored, and an NC made from an FC is left out.
                if (PreciosFinales && !(igualRecortado(CpteDestino, "NC") && igualRecortado(TC, "FC"))
                    && !nulo(insumos, "importe_s_iva") && !nulo(insumos, "Importe") && !nulo(insumos, "TotalFinal")
                    && !nulo(insumos, "Total") && moneda(insumos, "importe_s_iva") == moneda(insumos, "Importe")) {
                    Currency tf = moneda(insumos, "TotalFinal"), t = moneda(insumos, "Total");
                    // Compared without sign so that negative lines work alike. With a price of
                    // 100, a quantity of 3, a Total of 300 and a TotalFinal of 363, the total cell
                    // becomes 363 and the price 121; -363 against -300 with a quantity of -3 gives
                    // 121 as well.
                    if ((tf < Currency{} ? -tf : tf) > (t < Currency{} ? -t : t)) {
                        celda(ColArticulo::Total, recortado(insumos, "TotalFinal"));
                        if (cociente("TotalFinal", q)) celda(ColArticulo::Importe, formato(*q));
                    }
                }
            } else if (PreciosFinales) {
                if (!recortado(insumos, "TotalFinal").isEmpty()) {
                    celda(ColArticulo::Total, recortado(insumos, "TotalFinal"));
                    // Without a price list the unit price is worked back from a total. A positive
                    // Total is divided by the quantity, but not when the line has a discount,
                    // because the quotient would be the discounted price; the price already in the
                    // cell then stays.
                    if (!nulo(insumos, "Total") && moneda(insumos, "Total") > Currency{}) {
                        if (!(moneda(insumos, "PorcDto") > Currency{}) && cociente("Total", q))
                            celda(ColArticulo::Importe, formato(*q));
                    } else if (moneda(insumos, "Cantidad") > Currency{}) {
                        if (cociente("TotalFinal", q)) celda(ColArticulo::Importe, formato(*q));
                    } else {
                        // With neither a positive Total nor a positive quantity there is no
                        // quotient to take, and the final total itself becomes the price.
                        celda(ColArticulo::Importe, formato(moneda(insumos, "TotalFinal")));
                    }
                } else if (recortado(insumos, "Total").isEmpty() && igual(TC, "NP")) {
                    // An order line stored without either total gets price times stored quantity:
                    // 50 and 4 give 200.
                    celda(ColArticulo::Total, formato(moneda(insumos, "Importe") * moneda(insumos, "Cantidad")));
                }
            }
        });
    }
    // Step 3.
    trampa.paso([&] {
        // For an order the lot, serial and origin cells are not written.
        if (igualRecortado(TC, "NP")) return;
        celda(ColArticulo::NroLote, recortado(insumos, "Nro_Lote"));
        // Relies on the perishable flag that lineaAtributos wrote as -1. The search in V_PRASKO is
        // made only when the line itself has no lot, so a stored lot is kept.
        if (EsSistemaCompras && celda(ColArticulo::Perecedero) == u"-1" && celda(ColArticulo::NroLote).trimmed().isEmpty()) {
            // The lot of the article in the voucher's own stock rows.
            Recordset rs;
            numeracion::AbreOLanza(base,
                                   QStringLiteral("SELECT NROLOTE FROM V_PRASKO WHERE idarticulo = ? AND TC = ? AND"
                                                  " IDCOMPROBANTE = ?"),
                                   rs,
                                   {DLL_Utilidades::FormateaCodigo(celda(ColArticulo::Codigo).trimmed(), 25), TC,
                                    SucNroLetra});
            if (!SinFilas(rs)) celda(ColArticulo::NroLote, campo(rs, "NROLOTE"));
        }
        celda(ColArticulo::NroSerie, recortado(insumos, "Nro_Serie"));
        celda(ColArticulo::LoteAduana, recortado(insumos, "ControladoPor"));
        celda(ColArticulo::LoteOrigen, recortado(insumos, "IdOrigen"));
    });
    // Step 4.
    trampa.paso([&] {
        celda(ColArticulo::EsExento, numero(insumos, "Exento") != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
    });
    // The total plus internal taxes and ITC, both per unit. A total of 300, a quantity of 3, taxes
    // of 2 and an ITC of 1 give 300 + 6 + 3 = 309.
    auto totalSinFinales = [&] {
        return C(ColArticulo::Total) + C(ColArticulo::Cantidad) * C(ColArticulo::Impuestos)
               + C(ColArticulo::Cantidad) * C(ColArticulo::Itc);
    };
    if (!EsSistemaCompras) {
        // Step 5.
        trampa.paso([&] {
            if (cmn.entregadoMostradorActivo()) celda(ColArticulo::Entregado, campo(insumos, "EntregadoMOstrador"));
            // A positive stored rate replaces whatever the article step chose; a stored 0 leaves
            // that choice in place.
            if (DLL_Utilidades::ConvierteMoneda(recortado(insumos, "AlicIVA")) > Currency{})
                celda(ColArticulo::TasaIva, recortado(insumos, "AlicIVA"));
            // With final prices the total goes over unchanged, and taxes are not added a second
            // time.
            celda(ColArticulo::TotalFinal, PreciosFinales ? NumeroATexto(C(ColArticulo::Total)) : NumeroATexto(totalSinFinales()));
        });
    } else {
        // Step 6.
        trampa.paso([&] {
            if (!nulo(insumos, "Precio_Lista"))
                celda(ColArticulo::PrecioListaCompra,
                      ConvertirMoneda ? convertido(insumos, "Precio_Lista") : recortado(insumos, "Precio_Lista"));
            // For an FCC the stored total is taken as the final one; other purchases add taxes and
            // ITC to the total cell.
            celda(ColArticulo::TotalFinal, igual(TC, "FCC") ? campo(insumos, "Total") : NumeroATexto(totalSinFinales()));
            celda(ColArticulo::CodigoProveedorCompra, campo(insumos, "CodigoArtProveedor"));
            celda(ColArticulo::TotImpInt, NumeroATexto(C(ColArticulo::Cantidad) * C(ColArticulo::Impuestos)));
            // Needs the two cells written just before: with a final total of 309 and taxes of 6
            // the result is 303.
            celda(ColArticulo::TotSinImpInt, NumeroATexto(C(ColArticulo::TotalFinal) - C(ColArticulo::TotImpInt)));
        });
    }
    // Steps 7 and 8.
    trampa.paso([&] {
        // What remains of the line after the applied part: 10 stored and 4 applied leave 6.
        // V_MORDELA shows the pending quantity worked out in lineaCantidades instead.
        celda(ColArticulo::RestoPorAplicar,
              esPrograma("V_MORDELA")
                  ? NumeroATexto(CantPendiente)
                  : NumeroATexto(moneda(insumos, "Cantidad") - Currency::desdeDouble(CantAplicada)));
        celda(ColArticulo::IdCpteCargado, SucNroLetra.trimmed());
    });
    // Step 9: the measures of timber.
    if (EsSistemaCompras || !MasUsadas().gMaderera) return;
    trampa.paso([&] {
        QString m = textoValor(base.ObtieneValorCampo(QStringLiteral("V_DESKORA"), campo(insumos, "IdArticulo"),
                                                      QStringLiteral("PIDEMEDIDAS"), QStringLiteral("IDARTICULO"), 8))
                        .trimmed();
        // An article with no answer counts as one that asks for no measures.
        if (m.isEmpty()) m = QStringLiteral("FALSO");
        const bool medidas = TextoABooleano(m, true);
        celda(ColArticulo::PideMedidas, medidas ? QStringLiteral("1") : QStringLiteral("0"));
        if (medidas) {
            celda(ColArticulo::Espesor, recortado(insumos, "Espesor"));
            celda(ColArticulo::Ancho, recortado(insumos, "Ancho"));
            celda(ColArticulo::UnidadGuardada, recortado(insumos, "IdUnidad"));
            // For the unit named in gMadTiras the length comes from Equiv_UDBase. For any other
            // unit the length cell is not filled and its text colour is set to white.
            if (celda(ColArticulo::Unidad).compare(MasUsadas().gMadTiras, Qt::CaseInsensitive) == 0)
                celda(ColArticulo::Largo, recortado(insumos, "Equiv_UDBase"));
            else
                pintaBlanco(ColArticulo::Largo);
        } else {
            for (int c : {ColArticulo::Espesor, ColArticulo::Ancho, ColArticulo::Largo}) pintaBlanco(c);
        }
    });
}

// The timber price unit and merge, packs, kilograms and cubic metres, the
// pro-forma and exempt markers, an order line's cost and the units.
void Carga::lineaFinal()
{
    // Fixed now because a merge removes the last row, after which `fila` would give a different
    // one.
    const int n = fila();
    if (!EsSistemaCompras && MasUsadas().gMaderera) {
        trampa.paso([&] {
            celda(ColArticulo::UnidadPrecio, recortado(insumos, "Ud_Pr"));
            celda(ColArticulo::ImporteUnidad,
                  ConvertirMoneda ? convertido(insumos, "Importe_Ud") : recortado(insumos, "Importe_Ud"));
        });
        bool fusionada = false;
        trampa.paso([&] { fusionada = fusiona(n); });
        // After a merge row n no longer exists and the last row belongs to another line. The cell
        // writes below would land there, so the stage ends; fusiona has already recalculated the
        // units of the merged row.
        if (fusionada) return;
    }
    trampa.paso([&] {
        const QString kg = MasUsadas().gUnidadKG.trimmed();
        // The same test as `kilos` in lineaCantidades, and the two must change together: an order
        // line whose base unit is the kilogram but which was entered in another unit.
        const bool cajasKg = igualRecortado(campo(insumos, "TC"), "NP")
                             && recortado(insumos, "IdUnidadBase").compare(kg, Qt::CaseInsensitive) == 0
                             && recortado(insumos, "IdUnidad").compare(kg, Qt::CaseInsensitive) != 0 && !esModificacion
                             && !NoConvertirBLaKG;
        celda(ColArticulo::CantidadBl, cajasKg ? campo(insumos, "Equiv_UDBase") : campo(insumos, "Cant_BL"));
        celda(ColArticulo::CantidadKg, campo(insumos, "CANT_KG"));
        celda(ColArticulo::CantidadM3, campo(insumos, "CANT_M3"));
    });
    trampa.paso([&] {
        if (!igual(CpteDestino, "FP") && !igual(CpteDestino, "NCFP")) return;
        const QString a = descripAbrev.trimmed();
        // The short description can mark the article: "PROFORMA" alone sets the exempt cell, and
        // anything after it is taken as the VAT rate, so "PROFORMA 10.5" gives "10.5". This
        // overrides the rate chosen in the earlier stages.
        if (igual(a, "PROFORMA"))
            celda(ColArticulo::EsExento, QStringLiteral("1"));
        else if (a.size() > 8 && igual(a.left(8), "PROFORMA"))
            celda(ColArticulo::TasaIva, a.mid(8).trimmed());
    });
    trampa.paso([&] {
        // Needs both the header's condition 3 and the article's origin, which is empty when the
        // lookup found nothing.
        if (campo(cab, "CondicionIva").trimmed() == u"3" && igualRecortado(procedencia, "EXENTO LEY"))
            celda(ColArticulo::EsExento, QStringLiteral("1"));
    });
    trampa.paso([&] {
        // An order line without a cost takes the article's cost from V_DESKORA. The cell is
        // tested, not the stored field, so a converted cost of 0 counts too.
        if (igual(campo(insumos, "TC"), "NP") && DLL_Utilidades::ConvierteMoneda(celda(ColArticulo::Costo)) == Currency{})
            celda(ColArticulo::Costo, textoValor(base.ObtieneValorCampo(QStringLiteral("V_DESKORA"),
                                                                        campo(insumos, "IdArticulo"),
                                                                        QStringLiteral("Costo"),
                                                                        QStringLiteral("IdArticulo"), 8)));
    });
    trampa.paso([&] {
        // The recalculation is given no row number, so the grid's current row is placed on this
        // line first. It runs after the quantities and units are in their cells.
        g2.setRow(n);
        RecalcularUnidadesFila(g2);
    });
    trampa.paso([&] {
        // Comes after the recalculation so that the cell ends with the stored number of packs,
        // whatever was in it before.
        if (PideBultosAPP) celda(ColArticulo::CantidadBl, campo(insumos, "Cant_BL"));
    });
}

// The line of row n merged into the first earlier row of the same piece
// (article, unit, thickness, width and amount per price unit): quantities
// and totals added, unit price, length, cost and taxes weighted by
// quantity. Quantities that add to 0 are not merged. Only the unit
// recalculation runs afterwards, on the merged row.
bool Carga::fusiona(int n)
{
    auto t = [&](int f, int c) { return g2.TextMatrix(f, c).trimmed(); };
    // Lines with the code "*" are never merged, even when their other columns agree.
    if (t(n, ColArticulo::Codigo) == u"*") return false;
    // The search starts at row 1, so row 0 is not compared, and it stops before row n, so a line
    // cannot match itself.
    int i = 1;
    for (; i < n; ++i) {
        bool igualTodo = true;
        for (int c : {ColArticulo::Codigo, ColArticulo::Unidad, ColArticulo::Espesor, ColArticulo::Ancho,
                      ColArticulo::ImporteUnidad})
            igualTodo = igualTodo && t(i, c).compare(t(n, c), Qt::CaseInsensitive) == 0;
        if (igualTodo) break;
    }
    // The loop ran to its end without a match, and the line keeps its own row.
    if (i >= n) return false;
    auto C = [&](int f, int c) { return DLL_Utilidades::ConvierteMoneda(g2.TextMatrix(f, c)); };
    auto D = [&](int f, int c) { return DLL_Utilidades::ConvierteDoble(g2.TextMatrix(f, c)); };
    const Currency Q = C(n, ColArticulo::Cantidad) + C(i, ColArticulo::Cantidad);
    if (Q == Currency{}) return false;
    // A mean weighted by the two quantities.
    auto media = [&](int c) {
        // Weighted by quantity and rounded to four decimals: 2 at 10 and 3 at 20 give (20 + 60) /
        // 5 = 16.
        return Currency::desdeDouble((C(i, c) * C(i, ColArticulo::Cantidad) + C(n, c) * C(n, ColArticulo::Cantidad)).aDouble()
                                     / Q.aDouble())
            .redondeado(4);
    };
    const double numerador = DLL_Utilidades::ConvierteDoble(
        NumeroATexto(D(i, ColArticulo::Largo) * D(i, ColArticulo::Cantidad) + D(n, ColArticulo::Largo) * D(n, ColArticulo::Cantidad)));
    // The mean length of the pieces: 2 of length 3 and 3 of length 4 give 18 / 5 = 3.6.
    const double largo = numerador / (D(i, ColArticulo::Cantidad) + D(n, ColArticulo::Cantidad));
    const Currency P = media(ColArticulo::Importe), costo = media(ColArticulo::Costo),
                   impuestos = media(ColArticulo::Impuestos), itc = media(ColArticulo::Itc);
    // The sums and means are taken before the first cell of row i is written, because they read
    // that row's old quantity and amounts.
    const Currency T = C(n, ColArticulo::Total) + C(i, ColArticulo::Total);
    const Currency totalFinal = C(n, ColArticulo::TotalFinal) + C(i, ColArticulo::TotalFinal);
    const Currency equiv = C(n, ColArticulo::CantidadEquiv) + C(i, ColArticulo::CantidadEquiv);
    g2.setTextMatrix(i, ColArticulo::Largo, NumeroATexto(largo));
    g2.setTextMatrix(i, ColArticulo::LargoAnterior, NumeroATexto(C(i, ColArticulo::Largo)));
    g2.setTextMatrix(i, ColArticulo::CantidadEquiv, NumeroATexto(equiv));
    g2.setTextMatrix(i, ColArticulo::Cantidad, NumeroATexto(Q));
    g2.setTextMatrix(i, ColArticulo::Importe, NumeroATexto(P));
    g2.setTextMatrix(i, ColArticulo::Total, NumeroATexto(T));
    g2.setTextMatrix(i, ColArticulo::PrecioSinIva, NumeroATexto(P));
    g2.setTextMatrix(i, ColArticulo::Costo, NumeroATexto(costo));
    g2.setTextMatrix(i, ColArticulo::Impuestos, NumeroATexto(impuestos));
    g2.setTextMatrix(i, ColArticulo::Itc, NumeroATexto(itc));
    g2.setTextMatrix(i, ColArticulo::TotalFinal, NumeroATexto(totalFinal));
    // Removes the last row, which is row n only because lineaFinal passes the last row. With any
    // other n a different line would be lost.
    g2.setRows(g2.Rows() - 1);
    g2.setRow(i);
    RecalcularUnidadesFila(g2);
    return true;
}

// Pending and applied quantities, the article lookup, code, units,
// quantity and unit price.
bool Carga::lineaCantidades()
{
    const QString art = recortado(insumos, "IdArticulo");
    const double cantidad = numero(insumos, "Cantidad");
    const QVariant reparto = cab.valor(QStringLiteral("IdReparto"));
    // The delivery number -1 and the number 0 lead to different branches below; a Null is neither
    // of them.
    const bool repartoMenosUno = !reparto.isNull() && NumeroDe(reparto) == -1;
    const bool repartoCero = !reparto.isNull() && NumeroDe(reparto) == 0;
    // The quantity already applied to later vouchers, looked up with this voucher's number as
    // origin. The complement is not part of that search.
    auto aplicadaVista = [&] {
        Recordset rs;
        numeracion::AbreOLanza(base,
                               QStringLiteral("SELECT CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN ="
                                              " 'RM' or TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = ? AND IDARTICULO = ?"),
                               rs, {SucNroLetra.trimmed(), DLL_Utilidades::FormateaCodigo(art, 25)});
        // Nothing applied yet gives 0.
        return SinFilas(rs) ? 0.0 : NumeroDe(rs.valor(QStringLiteral("CantidadAplicada")));
    };
    // The pending quantity comes from the voucher views through CantRepartoPend, which gives no
    // less than 0 and reports the delivered quantity in `entregado`.
    auto pendiente = [&](double &entregado) {
        return cmn.CantRepartoPend(TC, SucNroLetra, campo(insumos, "IdArticulo"), entregado);
    };

    // Step 1.
    trampa.paso([&] {
        const QString tc = TC.trimmed();
        if (!Compras && (igual(tc, "RM") || igual(tc, "NP")) && EntregaParcialRemito && !DescargaStockRemitos) {
            if (repartoMenosUno) {
                double entregado = 0;
                CantPendiente = pendiente(entregado);
                // CantRepartoPend turns a negative pending quantity into 0, so a negative RM line
                // would look fully delivered. It is taken as pending in full instead, with nothing
                // applied.
                if (igual(tc, "RM") && cantidad < 0 && CantPendiente == 0) {
                    CantAplicada = 0;
                    CantPendiente = cantidad;
                } else if (esPrograma("V_MORDELA")) {
                    CantAplicada = entregado;
                } else {
                    // The pending quantity is held to the quantity of this line. For a line of 10,
                    // a pending 6 leaves 4 applied, and a pending 12 counts as 10 with none
                    // applied.
                    if (CantPendiente > cantidad) CantPendiente = cantidad;
                    CantAplicada = cantidad - CantPendiente;
                }
            } else {
                // Here just the applied quantity is known; the pending one stays at 0.
                CantAplicada = aplicadaVista();
            }
        } else if (!Compras && (igual(tc, "FP") || igual(tc, "FC"))) {
            // An FC or FP line starts as wholly pending, and a delivery number of -1 replaces that
            // with what the delivery left.
            CantPendiente = cantidad;
            if (repartoMenosUno) {
                double entregado = 0;
                CantPendiente = pendiente(entregado);
                if (CantPendiente > cantidad) CantPendiente = cantidad;
                CantAplicada = cantidad - CantPendiente;
            }
        } else if (!Compras) {
            const bool hayPreparada = !nulo(insumos, "Cantidadpreparada");
            const double preparada = numero(insumos, "Cantidadpreparada");
            if (repartoMenosUno && !DescargaStockRemitos) {
                double entregado = 0;
                CantPendiente = pendiente(entregado);
                CantAplicada = cantidad - CantPendiente;
            } else if (repartoMenosUno && igual(TC, "PR")) {
                if (hayPreparada) {
                    // For a PR the prepared quantity counts as applied: 10 with 7 prepared leaves
                    // 3 pending. The limit on the next line matters when the prepared quantity is
                    // negative.
                    CantPendiente = cantidad - preparada;
                    if (CantPendiente > cantidad) CantPendiente = cantidad;
                    CantAplicada = preparada;
                } else {
                    CantPendiente = cantidad;
                }
            } else if (repartoCero) {
                if (hayPreparada) {
                    const double aFacturar = DLL_Utilidades::ConvierteMoneda(campo(insumos, "CANTIDADAFACTURAR")).aDouble();
                    if (aFacturar > 0) {
                        // The applied part is chosen so that the quantity cell ends as the amount
                        // to invoice: 10 less 6 to invoice gives 4 applied, and step 7 shows 6.
                        // The pending quantity still counts from what was prepared.
                        CantAplicada = cantidad - aFacturar;
                        CantPendiente = cantidad - preparada;
                    } else {
                        CantPendiente = cantidad - preparada;
                        if (CantPendiente > cantidad) CantPendiente = cantidad;
                        CantAplicada = preparada;
                    }
                } else {
                    CantPendiente = cantidad;
                    CantAplicada = 0;
                }
            }
        }
    });
    // Step 2.
    trampa.paso([&] {
        // Has to follow step 1, since it replaces the applied quantity found there.
        if (esPrograma("V_BRUNDEL_SOLOREPARTO") && igual(TC, "RM") && igual(CpteDestino, "FC"))
            CantAplicada = aplicadaVista();
    });
    // Step 3: the article, and the drop of another business unit's.
    bool descartada = false;
    trampa.paso([&] {
        // The mark goes in as 1 and the lookup can change it to 2. It is set again for each line,
        // so an old 2 does not drop the next one.
        MarcaUnidadNegocio = 1;
        QString codigo = DLL_Utilidades::FormateaCodigo(art, 25);
        std::unique_ptr<Recordset> rsArt;
        bool exacto = true;
        QString desc, udBase, lote;
        double c = 0;
        Currency imp;
        const bool hallado =
            ExisteArticulo(codigo, rsArt, true, exacto, desc, {}, udBase, {}, c, imp, lote, {}, MarcaUnidadNegocio);
        if (hallado && MarcaUnidadNegocio == 2 && !igual(CpteDestino, "FP") && !igual(CpteDestino, "NCFP")) {
            // Takes back the count made in `articulos`, so a dropped line uses no space on the
            // page.
            if (ContadorLineas != 0) --ContadorLineas;
            descartada = true;
        }
    });
    // Leaves before any cell is written; the row stays blank and `articulos` can use it for the
    // next line.
    if (descartada) return false;
    // Step 4.
    trampa.paso([&] {
        celda(ColArticulo::Codigo, art);
        celda(ColArticulo::Descripcion, recortado(insumos, "Descripcion"));
    });
    // Step 5.
    const QString kg = MasUsadas().gUnidadKG.trimmed();
    const QString udBase = recortado(insumos, "IdUnidadBase"), ud = recortado(insumos, "IdUnidad");
    // An order line entered in another unit while its base unit is the kilogram is shown in
    // kilograms, unless the voucher is being modified or NoConvertirBLaKG is set.
    kilos = igualRecortado(campo(insumos, "TC"), "NP") && udBase.compare(kg, Qt::CaseInsensitive) == 0
            && ud.compare(kg, Qt::CaseInsensitive) != 0 && !esModificacion && !NoConvertirBLaKG;
    trampa.paso([&] {
        celda(ColArticulo::Unidad, kilos ? udBase : ud);
        // Keeps the unit as stored even when the visible unit has been changed to the base unit.
        celda(ColArticulo::UnidadGuardada, ud);
        celda(ColArticulo::SecuenciaOrigen, recortado(insumos, "Secuencia"));
    });
    // Step 6.
    trampa.paso([&] {
        if (cmn.entregadoMostradorActivo() && !EsSistemaCompras)
            celda(ColArticulo::Entregado, recortado(insumos, "EntregadoMOstrador"));
    });
    // Step 7: the quantity.
    trampa.paso([&] {
        // Once set, this stays on for the remaining lines of the load; the caller can also turn it
        // on beforehand with a delivery number of -98.
        if (igual(TC, "RM") && (igual(CpteDestino, "NC") || igual(CpteDestino, "NCFP"))) InvertirCantidades = true;
        if (InvertirCantidades) {
            // Both signs are turned, so the applied part still reduces the line: 10 with 4 applied
            // gives -10 - (-4) = -6. The return keeps the floor at 0 further down from wiping out
            // the negative quantity.
            CantAplicada = -CantAplicada;
            celda(ColArticulo::Cantidad, NumeroATexto(Currency::desdeDouble(-cantidad) - Currency::desdeDouble(CantAplicada)));
            return;
        }
        static const QVariantList facturas{QStringLiteral("FC"), QStringLiteral("FP"), QStringLiteral("TK"),
                                           QStringLiteral("TKFC")};
        // The order of these cases decides: a line in kilograms is settled before the invoice
        // types and the prepared orders are looked at.
        if (esPrograma("V_MORDELA")) {
            celda(ColArticulo::Cantidad, NumeroATexto(CantPendiente));
        } else if (kilos) {
            // Both quantity cells take the stored kilograms, and step 8 then leaves a filled
            // equivalent quantity alone, except in the two programs it names.
            celda(ColArticulo::Cantidad, recortado(insumos, "CANT_KG"));
            celda(ColArticulo::CantidadEquiv, recortado(insumos, "CANT_KG"));
        } else if (DLL_Utilidades::EstaEnLista(TC, facturas)) {
            // Lines of these invoice and ticket types are loaded with their full quantity,
            // whatever has been applied.
            celda(ColArticulo::Cantidad, recortado(insumos, "Cantidad"));
        } else if (FacturaNPPreparadas && igualRecortado(campo(insumos, "TC"), "NP") && !esModificacion) {
            celda(ColArticulo::Cantidad, recortado(insumos, "CANTIDADAFACTURAR"));
        } else {
            celda(ColArticulo::Cantidad,
                  NumeroATexto(Currency::desdeDouble(cantidad) - Currency::desdeDouble(CantAplicada)));
        }
        // When more was applied than the line holds, 0 is shown: 10 with 12 applied gives -2 and
        // then 0. A negative RM line with nothing applied keeps its sign.
        if (DLL_Utilidades::ConvierteMoneda(celda(ColArticulo::Cantidad)) < Currency{}
            && !(igual(TC, "RM") && cantidad < 0 && CantAplicada == 0))
            celda(ColArticulo::Cantidad, QStringLiteral("0"));
    });
    // Step 8.
    trampa.paso([&] {
        celda(ColArticulo::UnidadEquiv, udBase);
        if (esPrograma("V_MORDELA")) {
            celda(ColArticulo::CantidadEquiv, NumeroATexto(CantPendiente));
        } else if (esPrograma("V_BRUNDEL_SOLOREPARTO")) {
            celda(ColArticulo::CantidadEquiv, celda(ColArticulo::Cantidad));
        } else if (DLL_Utilidades::ConvierteMoneda(celda(ColArticulo::CantidadEquiv)) == Currency{}) {
            celda(ColArticulo::CantidadEquiv,
                  celda(ColArticulo::UnidadEquiv).trimmed().compare(celda(ColArticulo::Unidad).trimmed(),
                                                                    Qt::CaseInsensitive) == 0
                      ? recortado(insumos, "Cantidad")
                      : recortado(insumos, "CantidadUd"));
        }
    });
    // Step 9: the unit price.
    trampa.paso([&] {
        if (ConvertirMoneda) {
            // A Null price leaves the cell as it was, so converting does not write a price of 0.
            if (!nulo(insumos, "Importe"))
                celda(ColArticulo::Importe,
                      NumeroATexto(moneda(insumos, "Importe") * moneda(cab, "Cotizacion")));
        } else if (campo(cab, "CondicionIva").trimmed() == u"1"
                   && moneda(insumos, "Importe") > moneda(insumos, "importe_s_iva") && !PreciosFinales) {
            // For a header with condition 1 the price without VAT is used when the stored one is
            // higher, unless prices are final. With 121 and 100 stored, the cell gets 100.
            celda(ColArticulo::Importe, recortado(insumos, "importe_s_iva"));
        } else {
            celda(ColArticulo::Importe, recortado(insumos, "Importe"));
        }
    });
    return true;
}

// Loads the other concepts into their grid in the same manner as the tasks: the first uses the
// last row, later ones add a row, and a blank one is left at the end. Without concepts the grid
// stays as it was.
void Carga::otrosConceptos()
{
    if (SinFilas(otros)) return;
    bool primera = true;
    for (; !SinFilas(otros); otros.MoveNext()) {
        if (primera) primera = false;
        else g3.setRows(g3.Rows() + 1);
        const int r = g3.Rows() - 1;
        if (esPrograma("V_BRUNDEL_SOLOREPARTO") && igual(TC, "RM") && igualRecortado(campo(otros, "NroViaje"), "TROPA"))
            continue;
        trampa.paso([&] { g3.setTextMatrix(r, ColOtroConcepto::Detalle, recortado(otros, "Observacion")); });
        auto importe = [&](const char *nombre) {
            // A Null amount leaves an empty cell instead of a formatted 0.
            if (nulo(otros, nombre)) return QString();
            Currency v = moneda(otros, nombre);
            if (ConvertirMoneda) v = v * moneda(cab, "Cotizacion");
            return FmtMoneda(NumeroATexto(v), DecimalesMoneda::DeLaSesion, 0, 0);
        };
        trampa.paso([&] { g3.setTextMatrix(r, ColOtroConcepto::Importe, importe("Importe")); });
        trampa.paso([&] { g3.setTextMatrix(r, ColOtroConcepto::ImporteSinIva, importe("importe_s_iva")); });
        trampa.paso([&] {
            // The account is looked for in the text of the concept itself, so the detail cell must
            // be written before this step.
            const QString texto = g3.TextMatrix(r, ColOtroConcepto::Detalle).trimmed();
            const qsizetype p = texto.indexOf(u' ');
            // Without a blank the search gives -1 and there is no code to try. For "4110 Flete"
            // the blank is at 4 and the first five characters, "4110 ", are taken as the code.
            if (p + 1 <= 1) return;
            QString codigo = texto.left(p + 1);
            Recordset rs;
            bool opcional = false;
            // The account must exist and not be a title account; otherwise the account cell is
            // left as it is.
            if (ExisteCuenta(codigo, rs, true, opcional) && NumeroDe(rs.valor(QStringLiteral("Titulo"))) == 0)
                g3.setTextMatrix(r, ColOtroConcepto::Cuenta, codigo.trimmed());
        });
    }
    g3.setRows(g3.Rows() + 1);
}

} // namespace

// Loads a stored voucher into the three grids by running the stages of Carga in order. Besides the
// grids it can hand back the header recordset, the destination letter and the header's delivery
// number, and it leaves the corrected order lines in LineasReparadas. IdRepartoRM is read on entry
// and may be overwritten later.
void ClsCmnCptes::AsignarDatosComprobante(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento,
                                          GrillaLineas &MSFlexGrid1, GrillaLineas &MSFlexGrid2,
                                          GrillaLineas &MSFlexGrid3, const QVariant &Inicializar, Recordset *LrcsCpte,
                                          bool Compras, const QString &Proveedor, qint16 *IdRepartoRM,
                                          bool ConvertirMoneda, const QString &WhrTareas, const QString &CpteDestino,
                                          QString *LetraDestino, bool esModificacion, const QString &WhrInsumos)
{
    Q_UNUSED(Inicializar);
    // Emptied first, so a load that ends early does not show the corrections of the previous one.
    LineasReparadas.clear();
    Carga c{*this, TC, SucNroLetra, IdComplemento, Proveedor, CpteDestino, WhrTareas, WhrInsumos,
            MSFlexGrid1, MSFlexGrid2, MSFlexGrid3};
    c.Compras = Compras;
    c.ConvertirMoneda = ConvertirMoneda;
    c.esModificacion = esModificacion;
    c.LetraDestino = LetraDestino ? *LetraDestino : QString();
    // Read before the header's delivery number is written into the same variable further down.
    c.InvertirCantidades = IdRepartoRM && *IdRepartoRM == -98;
    try {
        // Only the fixed conditions of the code narrow the lines.
        c.trampa.paso([&] {
            // The two conditions become part of the statement's text and cannot be bound as
            // values, so they must be entries of CondicionesCarga.
            if (!CondicionesCarga().contains(WhrTareas) || !CondicionesCarga().contains(WhrInsumos))
                throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                                     QStringLiteral("Condicion de lineas no admitida al cargar el comprobante"));
        });
        // If the error raised in the step above does not end the load, a condition that was not
        // admitted is blanked here, before `consultas` joins it to a statement.
        if (!CondicionesCarga().contains(WhrTareas)) c.WhrTareas.clear();
        if (!CondicionesCarga().contains(WhrInsumos)) c.WhrInsumos.clear();
        c.ajustes();
        c.limiteLineas();
        c.trampa.paso([&] { c.filtroClave(); });
        // No key was built, so there is nothing to look for and the grids stay as they came.
        if (c.filtro.isEmpty()) return;
        c.repara();
        // Copied at once, so that the corrections already written are still reported if a later
        // stage gives up.
        LineasReparadas = c.reparadas;
        c.consultas();
        if (LetraDestino) *LetraDestino = c.LetraDestino;
        c.trampa.paso([&] {
            // The header's delivery number is rounded to a whole number and narrowed to 16 bits.
            // For a purchase type the caller's value is left unchanged.
            if (!c.EsSistemaCompras && IdRepartoRM)
                *IdRepartoRM = qint16(std::lround(ValorNumerico(c.campo(c.cab, "IdReparto"))));
        });
        c.tareasGrilla();
        c.articulos();
        c.otrosConceptos();
        // The header is moved out last, because the grid stages still read its rate and
        // conditions. When the load is abandoned this line is not reached, and the caller's
        // recordset is left as it was.
        if (LrcsCpte) *LrcsCpte = std::move(c.cab);
    } catch (const Abandono &) {
        // The letter is handed back here too, since `consultas` may have set it before the load
        // was given up.
        if (LetraDestino) *LetraDestino = c.LetraDestino;
    }
}
