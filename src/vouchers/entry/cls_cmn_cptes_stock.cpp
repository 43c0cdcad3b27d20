// Stock: the next automatic lot, and the accounting entry of a stock
// movement with its storing.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/escritura_diferida.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/numbering/asientos.h"
#include "vouchers/numbering/numeracion.h"
#include "vouchers/numbering/trampa.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <QRegularExpression>

#include <algorithm>

using numeracion::AbreOLanza;
using numeracion::SinFilas;

namespace {

// The error number under which a refused entry is put to the operator.
constexpr int kRechazoAsientoStock = -2147221504 + 513;   // vbObjectError + 513
const QString kRutinaAsiento = QStringLiteral("GenerarAsientoStock");

bool esUnoDe(const QString &tc, std::initializer_list<const char *> codigos)
{
    QVariantList lista;
    for (const char *c : codigos) lista << QString::fromLatin1(c);
    return DLL_Utilidades::EstaEnLista(tc, lista);
}

void rechaza(const QString &mensaje)
{
    MuestraError(ErrorEjecucion(kRechazoAsientoStock, mensaje, QStringLiteral("DLL_BaseDatos")), kRutinaAsiento);
}

QString mensajeYaCargado(const QString &asiento)
{
    return QStringLiteral("El comprobante ya ha Sido Cargado. Asiento ") + asiento;
}

// The side of a line: `usual` for an amount of 0 or more, the other for a
// negative one (written as its absolute value).
LineaAsientoStock linea(const QString &cuenta, int secuencia, bool debe, const Currency &importe)
{
    const bool negativo = importe < Currency{};
    LineaAsientoStock l;
    l.Cuenta = cuenta;
    l.Secuencia = secuencia;
    l.DebeHaber = (debe != negativo) ? QStringLiteral("D") : QStringLiteral("H");
    l.Importe = negativo ? -importe : importe;
    return l;
}

// The grid of differences of a voucher.
bool esGrillaDiferencias(const GrillaLineas &g)
{
    return g.Name().compare(QStringLiteral("MSFlexGridDif"), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---- automatic lots ---------------------------------------------------------------

QString ClsCmnCptes::ObtieneLoteAutomatico(bool EnEscritura) const
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(),
               EnEscritura ? QStringLiteral("SELECT MAX(NroLote) AS Maximo From v_mv_stock WITH (UPDLOCK, HOLDLOCK)"
                                            " WHERE (SUBSTRING(NroLote, 1, 1) = ' ') ")
                           : QStringLiteral("SELECT MAX(NroLote) AS Maximo From v_mv_stock WHERE"
                                            " (SUBSTRING(NroLote, 1, 1) = ' ') "),
               rs);
    const QVariant maximo = SinFilas(rs) ? QVariant() : rs.valor(QStringLiteral("Maximo"));
    if (maximo.isNull()) return QStringLiteral("1");
    const QString texto = maximo.toString().trimmed();
    // A number too great to be counted on would give a lot already used.
    static const QRegularExpression numero(QStringLiteral(R"(^\d+(\.\d+)?$)"));
    bool cabe = false;
    Currency::desdeTexto(texto, &cabe);
    if (numero.match(texto).hasMatch() && !cabe)
        throw ErrorEjecucion(asiento::kDesbordamiento,
                             QStringLiteral("Desbordamiento: el lote automatico %1 es demasiado grande").arg(texto));
    return numeracion::TextoNumero(DLL_Utilidades::ConvierteMoneda(texto) + Currency::desdeEntero(1)).trimmed();
}

// ---- the stock entry ----------------------------------------------------------------

AsientoStock ClsCmnCptes::GeneraAsientoStock(const GrillaLineas &Grid, QString &eMotivoStock, QString &TC,
                                             QString &Suc, QString &Nro, QString &Letra, const QString &fecha,
                                             bool &EsDebito, int TipoMov, qint32 SoloRegistro, int *Secuencia,
                                             const Currency &Cotizacion)
{
    AsientoStock a;
    asientoRechazado_ = false;
    if (!AsientosXStockActivo) return a;
    DLL_BaseDatos &base = Contexto().gBase();
    const EstadoSesion &sesion = Contexto().sesion;

    eMotivoStock = DLL_Utilidades::ReemplazaTexto(eMotivoStock, QStringLiteral("'"), QString());

    // Sales types take only the cost of goods sold; purchase types none.
    if (TipoMov != 99 && esUnoDe(TC, {"FC", "TK", "TKFC", "FP", "NC", "NCP", "ND"})) return a;
    if (esUnoDe(TC, {"FCC", "FPC", "NCC", "LNCC", "NCCP", "NDC", "LNDC"})) return a;

    // Movement kind: side, value column and configured motive.
    const bool diferencias = esGrillaDiferencias(Grid);
    int columnaValor = ColArticulo::Costo;
    auto motivoConfigurado = [&](const char *clave) {
        if (!diferencias) eMotivoStock = Cfg(QString::fromLatin1(clave));
    };
    switch (TipoMov) {
    case 1: motivoConfigurado("MotivoStockRemito"); EsDebito = !diferencias; break;
    case 2: motivoConfigurado("MotivoStockComodato"); EsDebito = !diferencias; break;
    case 3: motivoConfigurado("MotivoStockTransferencias"); EsDebito = !diferencias; break;
    case 4: motivoConfigurado("MotivoStockTransferencias"); EsDebito = diferencias; break;
    case 5:
        motivoConfigurado("MotivoStockRecepcionOC");
        columnaValor = ColArticulo::PrecioSinIva;
        EsDebito = diferencias;
        break;
    case 99: {
        a.CostoMercaderia = true;
        a.TcOrigen = DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4);
        a.CpteOrigen = Suc + Nro + Letra;
        if (esUnoDe(TC, {"FC", "TK", "TKFC", "FP", "ND"})) EsDebito = true;
        else if (esUnoDe(TC, {"NC", "NCFP"})) EsDebito = false;
        else return AsientoStock{};
        TC = QStringLiteral("CMV");
        Numeracion numeracion(base);
        QString tc = TC;
        bool modifica = false;
        numeracion.Obtener_Nro_Comprobante(tc, Suc, Nro, Letra, modifica, true, QString(), false);
        break;
    }
    default:
        if (esUnoDe(TC, {"RMC"})) {
            motivoConfigurado("MotivoStockRecepcionOC");
            columnaValor = ColArticulo::PrecioSinIva;
            EsDebito = diferencias;
        } else if (esUnoDe(TC, {"IR", "AJP", "SI"})) {
            EsDebito = false;
        } else if (esUnoDe(TC, {"VS", "AJN"})) {
            EsDebito = true;
        } else {
            EsDebito = ObtieneSignoComprobante(TC, false) < 0;
        }
        break;
    }

    // Counter-account and description.
    QString contracuenta, detalle;
    {
        Recordset rs;
        const QString motivo4 = DLL_Utilidades::FormateaCodigo(eMotivoStock, 4);
        if (TipoMov != 99) {
            AbreOLanza(base, QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE"
                                            " IDMOTIVOSTOCK = ?"),
                       rs, {motivo4});
            if (SinFilas(rs)) return AsientoStock{};
            contracuenta = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("CuentaContable"))).toString().trimmed();
            detalle = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Descripcion"))).toString();
        } else {
            AbreOLanza(base,
                       QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                                      "V_TA_Input_Ventas.COSTO_MERCADERIA "
                                      "FROM V_TA_Input_Ventas INNER JOIN "
                                      "V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = V_TA_MotivoVta.IdMotivoVta "
                                      "WHERE V_TA_MotivoVta.IdMotivoVta = ?"),
                       rs, {motivo4});
            if (SinFilas(rs)) return AsientoStock{};
            contracuenta = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("COSTO_MERCADERIA"))).toString().trimmed();
            if (contracuenta.isEmpty()) {
                Cajas().Muestra(QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta "
                                               "configurada la cuenta"),
                                EstiloCaja::Informacion + EstiloCaja::Aceptar, QStringLiteral("Aviso al Operador"));
                return AsientoStock{};
            }
            detalle = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Descripcion"))).toString();
        }
    }
    if (contracuenta.isEmpty()) return AsientoStock{};

    // The date, its month, the period, the register type and the number.
    const QDate dia = asiento::FechaOLanza(fecha).date();
    const int mes = dia.month();
    // The fiscal period of the date: an entry of a day of another year is
    // that year's, and a closed year takes none.
    int periodoAsiento = sesion.gPeriodo;
    {
        Recordset rs;
        AbreOLanza(base,
                   QStringLiteral("SELECT PERIODO, Cerrado FROM MV_EJERCICIOS WHERE [Fecha DESDE] <= ? AND "
                                  "[Fecha Hasta] >= ? ORDER BY PERIODO"),
                   rs, {QDateTime(dia, QTime(0, 0)), QDateTime(dia, QTime(0, 0))});
        if (!SinFilas(rs)) {
            periodoAsiento = int(numeracion::NumeroDe(rs.valor(0)));
            if (asiento::Bandera(rs.valor(1)).value_or(false)) {
                asientoRechazado_ = true;
                rechaza(QStringLiteral("El ejercicio %1 está cerrado: no se graba el asiento del %2.")
                            .arg(periodoAsiento)
                            .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
                return AsientoStock{};
            }
        }
    }
    const QString periodo = QString::number(periodoAsiento);
    const bool porFila = SoloRegistro != 0;
    // A row after the first of the entry by rows being written goes into it.
    const bool continua = porFila && asientoPorFilas_.NumeroAsiento != 0
                          && asientoPorFilas_.TC == DLL_Utilidades::FormateaCodigo(TC, 4)
                          && asientoPorFilas_.Sucursal == Suc && asientoPorFilas_.Numero == Nro
                          && asientoPorFilas_.Letra == Letra;
    if (!porFila) {
        QString existente;
        if (ExisteAsientoComprobante(base, TC, Suc, Nro, Letra, existente, QString(), true)) {
            asientoRechazado_ = true;
            rechaza(mensajeYaCargado(existente));
            return AsientoStock{};
        }
    }
    const QString tipoReg = ObtieneTipoRegCont(base, TC);
    long numero = 0;
    if (continua) {
        numero = asientoPorFilas_.NumeroAsiento;
    } else {
        // What the number would be: only storing the entry takes one, inside
        // its write transaction, so that a preview takes none.
        numero = ProximoNroAsiento(base, mes, periodo, tipoReg);
    }
    if (numero <= 0) {   // the error was put to the operator
        asientoRechazado_ = true;
        return AsientoStock{};
    }
    if (tipoReg.isEmpty()) {
        asientoRechazado_ = true;
        rechaza(QStringLiteral("No se ha informado El Tipo de Registro que generara el Asiento, corrija esto desde "
                               "configuracion y vuelva a intentarlo"));
        return AsientoStock{};
    }

    // The amount of each article (its rows summed, codes compared without
    // regard to case).
    struct ImporteArticulo {
        QString codigo;
        Currency importe;
    };
    QVector<ImporteArticulo> articulos;
    // A production order brings its produced lines in and takes the others
    // out; once its production is registered only the produced ones post.
    const bool produccion = esUnoDe(TC, {"OP"});
    const bool produccionRegistrada = produccion && !porFila && TieneSPNL(TC, Suc + Nro + Letra);
    const bool enPesos = Cotizacion != Currency::desdeEntero(1) && Cotizacion != Currency{};
    const int desde = porFila ? SoloRegistro : 1, hasta = porFila ? SoloRegistro : Grid.Rows() - 1;
    for (int f = desde; f <= hasta; ++f) {
        const QString codigo = DLL_Utilidades::FormateaCodigo(Grid.TextMatrix(f, ColArticulo::Codigo), 25);
        Currency importe = TextoANumero(Grid.TextMatrix(f, columnaValor))
                           * TextoANumero(Grid.TextMatrix(f, ColArticulo::Cantidad));
        if (enPesos) importe = importe * Cotizacion;
        if (produccion && Grid.TextMatrix(f, ColArticulo::CantidadInsumo).trimmed() != u"-1") {
            if (produccionRegistrada) continue;
            importe = -importe;
        }
        auto igual = [&](const ImporteArticulo &x) { return x.codigo.compare(codigo, Qt::CaseInsensitive) == 0; };
        auto it = porFila ? articulos.end() : std::find_if(articulos.begin(), articulos.end(), igual);
        if (it != articulos.end()) it->importe += importe;
        else articulos.append({codigo, importe});
    }
    if (articulos.isEmpty()) return AsientoStock{};

    // The inventory accounts, as the grouping returns them, with their totals.
    struct TotalCuenta {
        QString cuenta;
        Currency total;
    };
    QVector<TotalCuenta> cuentas;
    {
        QStringList condicion;
        QVariantList codigos;
        for (const ImporteArticulo &x : articulos) {
            condicion << QStringLiteral(" idarticulo =?");
            codigos << x.codigo;
        }
        Recordset rs;
        AbreOLanza(base,
                   QStringLiteral("select cuentacontableC from v_ma_articulos where (") + condicion.join(QStringLiteral(" OR "))
                       + QStringLiteral(") and not cuentacontableC is null group by cuentacontableC"),
                   rs, codigos);
        for (; !SinFilas(rs) && !rs.Eof(); rs.MoveNext())
            cuentas.append({DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString(), Currency{}});
    }
    if (!cuentas.isEmpty()) {
        for (const ImporteArticulo &x : articulos) {
            Recordset rs;
            AbreOLanza(base, QStringLiteral("SELECT cuentacontableC FROM v_ma_articulos WHERE idarticulo = ?"), rs,
                       {x.codigo});
            if (SinFilas(rs)) continue;
            const QString cuenta = DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
            for (TotalCuenta &c : cuentas)
                if (c.cuenta.compare(cuenta, Qt::CaseInsensitive) == 0) c.total += x.importe;
        }
    }

    // The head of the entry.
    a.TC = TC;
    a.Sucursal = Suc;
    a.Numero = Nro;
    a.Letra = Letra;
    a.Fecha = dia;
    a.MesOperativo = mes;
    a.Periodo = periodoAsiento;
    // A voucher type of no sub-journal: the default register, which its
    // numbering already counts and a sub-journal listing can name.
    a.TipoReg = tipoReg.trimmed().isEmpty() ? RegistroPorDefecto() : tipoReg;
    a.NumeroAsiento = numero;
    a.Detalle = detalle;
    a.Contracuenta = contracuenta;
    a.Motivo = eMotivoStock;
    a.Usuario = sesion.gUsuarioSistema;
    if (sesion.gUNegocio.compare(QStringLiteral("Null"), Qt::CaseInsensitive) != 0) a.UNegocio = sesion.gUNegocio;
    if (!sesion.gCaja.trimmed().isEmpty()) a.Caja = DLL_Utilidades::FormateaCodigo(sesion.gCaja.trimmed(), 4);
    a.Grabacion = FechaServidor();
    a.PorFila = porFila;
    a.NumeroTomado = continua;
    for (const TotalCuenta &c : cuentas) a.Total += c.total;

    // The lines: the counter-account first, then one per account; a line of
    // 0 is not written but keeps its sequence number.
    const int primera = Secuencia ? *Secuencia : 1;
    QVector<LineaAsientoStock> lineas{linea(contracuenta, primera, EsDebito, a.Total)};
    int secuencia = primera;
    for (const TotalCuenta &c : cuentas) lineas.append(linea(c.cuenta, ++secuencia, !EsDebito, c.total));
    if (Secuencia) *Secuencia = secuencia + 1;
    for (LineaAsientoStock &l : lineas) {
        if (l.Importe == Currency{}) continue;
        // A line of the entry being written that has this account and side
        // takes the amount; a new entry has none yet.
        if (continua) l.Suma = a.LineaGuardada(base, l, true) > 0;
        a.Lineas.append(l);
    }
    return a;
}

// ---- storing the stock entry -------------------------------------------------------

bool ClsCmnCptes::EscribeAsientoStock(AsientoStock &asiento)
{
    if (asiento.vacio()) return true;
    DLL_BaseDatos &base = Contexto().gBase();
    const QString rutina = QStringLiteral("GrabaAsientoStock");
    try {
        if (asiento.CostoMercaderia && !asiento.NumeroTomado) {
            // The CMV voucher's number, taken and recorded now.
            Numeracion numeracion(base);
            QString sucursal = asiento.Sucursal, numero, letra = asiento.Letra;
            bool modifica = false;
            if (!numeracion.TomaNroComprobanteEnEscritura(QStringLiteral("CMV"), QStringLiteral("CONTABLE"), sucursal,
                                                          numero, letra, modifica))
                return false;
            asiento.Sucursal = sucursal;
            asiento.Numero = numero;
            asiento.Letra = letra;
        } else if (!asiento.PorFila) {
            QString existente;
            if (ExisteAsientoComprobante(base, asiento.TC, asiento.Sucursal, asiento.Numero, asiento.Letra, existente,
                                         QString(), false)) {
                rechaza(mensajeYaCargado(existente));
                return false;
            }
        }
        if (!asiento.NumeroTomado) {
            // The number, taken here inside the write transaction: exactly
            // the next one of the month, period and register.
            const QString registro = asiento.TipoReg == RegistroPorDefecto() ? QString() : asiento.TipoReg;
            const long n = TomaNroAsientoEnEscritura(base, asiento.MesOperativo, asiento.Periodo, registro);
            if (n <= 0) return false;
            asiento.NumeroAsiento = n;
        }
        if (asiento.PorFila) {
            // The rows of one entry: a stored line of the account and side
            // takes the amount, a new line the sequence after the entry's last.
            int ultima = asiento.UltimaSecuenciaGuardada(base);
            for (LineaAsientoStock &l : asiento.Lineas) {
                l.Suma = asiento.LineaGuardada(base, l, false) > 0;
                if (!l.Suma && ultima > 0) l.Secuencia = ++ultima;
                else if (!l.Suma) ultima = std::max(ultima, l.Secuencia);
            }
        }
        asiento.Grabacion = FechaServidor();
        // A row after the first adds its value to the entry's total.
        const bool sumaAlTotal = asiento.PorFila && asiento.NumeroTomado;
        const Currency totalAnterior = sumaAlTotal ? asiento.TotalGuardado(base) : Currency{};
        for (const SentenciaSQL &s : asiento.Sentencias())
            if (!base.EjecutaSQL(s.texto, s.parametros)) LanzaErrorBase(base);
        if (sumaAlTotal) {
            const SentenciaSQL s = asiento.SentenciaTotal(totalAnterior + asiento.Total);
            if (!base.EjecutaSQL(s.texto, s.parametros)) LanzaErrorBase(base);
        }
    } catch (const ErrorEjecucion &e) {
        MuestraError(e, rutina);
        return false;
    }
    UltimoNroAsientoStock = double(asiento.NumeroAsiento);
    if (asiento.PorFila)
        asientoPorFilas_ = {DLL_Utilidades::FormateaCodigo(asiento.TC, 4), asiento.Sucursal, asiento.Numero,
                            asiento.Letra, asiento.NumeroAsiento};
    else
        asientoPorFilas_ = AsientoPorFilas{};
    return true;
}

bool ClsCmnCptes::GrabaAsientoStock(AsientoStock &asiento)
{
    if (asiento.vacio()) return false;
    DLL_BaseDatos &base = Contexto().gBase();
    const double anterior = UltimoNroAsientoStock;
    const AsientoPorFilas enCurso = asientoPorFilas_;
    const AsientoStock preliminar = asiento;
    // No box while the transaction is open: a refusal or an error is told
    // once it is rolled back ("Reintentar" stores it again).
    const bool grabado = EjecutaEnEscritura(base, QStringLiteral("GrabaAsientoStock"), [&] {
        asiento = preliminar;
        UltimoNroAsientoStock = anterior;
        asientoPorFilas_ = enCurso;
        return EscribeAsientoStock(asiento);
    });
    if (!grabado) {
        asiento = preliminar;
        UltimoNroAsientoStock = anterior;
        asientoPorFilas_ = enCurso;
    }
    return grabado;
}
