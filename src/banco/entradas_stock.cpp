// Workbench entries: stock module and stock posting.

#include "banco/banco.h"
#include "banco/entradas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/modulo_stock.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/entry/posteo_stock.h"
#include "vouchers/numbering/trampa.h"

#include "platform/basedatos.h"

#include <QDateTime>

namespace {

using Ejecuta = std::function<int(LlamadaBanco &, const EntradaBanco &)>;

void agregaEntradasStock(Banco &banco, const char *nombre, const char *uso, const char *descripcion, int argumentos,
            const Ejecuta &ejecuta)
{
    EntradaBanco e{QString::fromUtf8(nombre), QString::fromUtf8(uso), QString::fromUtf8(descripcion), {}};
    e.ejecuta = [e, argumentos, ejecuta](LlamadaBanco &ll) {
        if (ll.argumentos.size() != argumentos) return UsoIncorrecto(ll, e);
        // The most-used settings again, so that a "--dato" of this run counts.
        CfgMasUsadas();
        try {
            return ejecuta(ll, e);
        } catch (const ErrorEjecucion &error) {
            MuestraError(error, e.nombre);
            return 1;
        }
    };
    banco.Agrega(e);
}

// A quantity typed on the command line ("." or the workstation's separator).
double cantidad(const QString &texto) { return TextoANumero(texto).aDouble(); }

int entradaEquivalencia(LlamadaBanco &ll, const EntradaBanco &)
{
    const QString articulo = ll.argumentos[0], unidadB = ll.argumentos[3];
    QString unidadA = ll.argumentos[1] == u"-" ? QString() : ll.argumentos[1];
    const double q = cantidad(ll.argumentos[2]);
    QString operador;
    double coeficiente = 0;
    bool sinUnidad = false;
    QString buscada = unidadA;
    ClaseEquivalencia clase = ClaseEquivalencia::Ninguna;
    IdArticuloTieneEquivalencias(articulo, unidadB, operador, buscada, coeficiente, sinUnidad, &clase);
    if (sinUnidad) {
        ll.salida << "El articulo " << articulo << " no tiene unidad.\n";
        return 1;
    }
    const QString a = buscada.trimmed(), b = unidadB.trimmed();
    switch (clase) {
    case ClaseEquivalencia::Directa:
        ll.salida << "Equivalencia directa (fila " << a << " a " << b << ")";
        break;
    case ClaseEquivalencia::Inversa:
        ll.salida << "Equivalencia inversa (fila " << b << " a " << a << ")";
        break;
    case ClaseEquivalencia::PorUnidadArticulo:
        ll.salida << "Equivalencia por la unidad del articulo " << ObtenerUnidadArticulo(articulo) << " (filas " << a
                  << " y " << b << " a ella)";
        break;
    case ClaseEquivalencia::Ninguna:
        ll.salida << "Sin equivalencia entre " << a << " y " << b << "\n";
        break;
    }
    if (clase != ClaseEquivalencia::Ninguna)
        ll.salida << ": operador " << operador << ", coeficiente " << NumeroATexto(coeficiente) << "\n";
    QString a1 = unidadA, a2 = unidadA;
    ll.salida << "Convertir " << NumeroATexto(q) << ": "
              << NumeroATexto(ConvertirCantidadEquivalencia(articulo, a1, q, unidadB)) << "\n";
    ll.salida << "Revertir " << NumeroATexto(q) << ": "
              << NumeroATexto(RevertirCantidadEquivalencia(articulo, a2, q, unidadB)) << "\n";
    return 0;
}

int entradaStockUnidad(LlamadaBanco &ll, const EntradaBanco &)
{
    const QString deposito = ll.argumentos[0] == u"-" ? QString() : ll.argumentos[0];
    double saldo = 0;
    ControlStock(deposito, ll.argumentos[1], ll.argumentos[2], saldo);
    ll.salida << NumeroATexto(saldo) << "\n";
    return 0;
}

int entradaNumeroStock(LlamadaBanco &ll, const EntradaBanco &)
{
    const QString id = AsignarNumeroComprobante(ll.argumentos[0], ll.argumentos[1], ll.argumentos[2]);
    if (id.isEmpty()) return 1;
    ll.salida << id << "\n";
    return 0;
}

int entradaLoteAutomatico(LlamadaBanco &ll, const EntradaBanco &)
{
    const ClsCmnCptes cmn;
    ll.salida << cmn.ObtieneLoteAutomatico() << "\n";
    return 0;
}

int entradaLotes(LlamadaBanco &ll, const EntradaBanco &)
{
    QVector<LoteDisponible> lotes;
    const double q = cantidad(ll.argumentos[2]);
    const bool conLotes = ArticuloTieneLotes(ll.argumentos[0], ll.argumentos[1], lotes, q);
    if (!conLotes) {
        ll.salida << "El articulo no tiene lotes con stock en el deposito: " << NumeroATexto(q) << " sin lote\n";
        return 0;
    }
    double porLotes = 0;
    for (const LoteDisponible &l : lotes) {
        if (l.vacio()) continue;
        const QString lote = DLL_Utilidades::QuitaNulos(l.NroLote).trimmed();
        if (lote.isEmpty()) {
            ll.salida << "Sin lote: " << NumeroATexto(l.Cantidad) << "\n";
            continue;
        }
        ll.salida << "Lote " << lote << ": " << NumeroATexto(l.Cantidad) << "\n";
        porLotes += l.Cantidad;
    }
    ll.salida << "Cubierto por lotes: " << NumeroATexto(porLotes) << " de " << NumeroATexto(q) << "\n";
    return 0;
}

int entradaInsumos(LlamadaBanco &ll, const EntradaBanco &)
{
    QVector<LoteDisponible> insumos;
    if (!IdArticuloTieneInsumos(ll.argumentos[0], insumos)) {
        ll.salida << "El articulo no tiene insumos.\n";
        return 1;
    }
    for (const LoteDisponible &i : insumos) {
        if (i.vacio()) continue;
        ll.salida << i.NroLote.trimmed() << "  unidad " << i.IdUnidad.trimmed() << "  cantidad "
                  << NumeroATexto(i.Cantidad) << "\n";
    }
    return 0;
}

// Takes "<opcion> <valor>..." (n values) out of the arguments. False when
// the values are missing.
bool tomaOpcion(QStringList &args, const char *opcion, int n, QStringList &valores)
{
    const qsizetype i = args.indexOf(QString::fromLatin1(opcion));
    if (i < 0) return true;
    if (i + n >= args.size()) return false;
    valores = args.mid(i + 1, n);
    args.remove(i, n + 1);
    return true;
}

int entradaPostear(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    QStringList carga, transferencia, complemento, proveedor, deposito, motivo, origen, fecha;
    if (!tomaOpcion(args, "--cargar", 2, carga) || !tomaOpcion(args, "--transferencia", 1, transferencia)
        || !tomaOpcion(args, "--complemento", 1, complemento) || !tomaOpcion(args, "--proveedor", 1, proveedor)
        || !tomaOpcion(args, "--deposito", 1, deposito) || !tomaOpcion(args, "--motivo", 1, motivo)
        || !tomaOpcion(args, "--origen", 2, origen) || !tomaOpcion(args, "--fecha", 1, fecha))
        return UsoIncorrecto(ll, entrada);
    const bool lote = args.removeAll(QStringLiteral("--lote")) > 0;
    if (args.size() != 1 || args[0].startsWith(QStringLiteral("--")) || carga.isEmpty())
        return UsoIncorrecto(ll, entrada);

    GrillaMemoria tareas(2, ColTarea::Columnas), articulos(2, ColArticulo::Columnas), otros(2, ColOtroConcepto::Columnas);
    articulos.setName(QStringLiteral("MSFlexGrid2"));
    ClsCmnCptes cmn;
    Recordset cabecera;
    qint16 reparto = 0;
    QString letra;
    const bool compras = !proveedor.isEmpty();
    cmn.AsignarDatosComprobante(carga[0], carga[1], compras ? QString() : complemento.value(0, QStringLiteral("0")),
                                tareas, articulos, otros, {}, &cabecera, compras, proveedor.value(0), &reparto, false,
                                {}, args[0], &letra, true, {});
    if (CuentaLineasUsadas(&articulos) == 0) {
        ll.errores << "El comprobante " << carga[0] << " " << carga[1] << " no tiene lineas de articulos.\n";
        return 1;
    }

    PedidoPosteo p = PedidoDelComprobante(args[0], carga[1], complemento.value(0, QStringLiteral("0")), cabecera);
    if (!fecha.isEmpty()) p.fecha = fecha[0];
    if (!origen.isEmpty()) {
        p.tcOrigen = origen[0];
        p.cpteOrigen = origen[1];
    }
    // The header's read ends here: an open read would keep another
    // workstation's posting from committing while this one waits to write.
    cabecera.Close();
    p.deposito = deposito.value(0);
    p.transferencia = !transferencia.isEmpty();
    p.destino = transferencia.value(0);
    p.motivo = motivo.value(0);
    p.lote = lote;
    DetallePosteo detalle;
    QString texto;
    // Batch mode: the statements are shown before they run; once written,
    // the numbers drawn inside the transaction when they differ.
    QString mostrado;
    const bool ok = PosteaPedido(cmn, articulos, p, detalle, texto, [&](const QString &lote) {
        mostrado = lote;
        ll.salida << lote;
        ll.salida.flush();
    });
    if (!lote || mostrado.isEmpty()) ll.salida << texto;
    if (!ok) return 1;
    if (lote) {
        if (detalle.numerosCambiados)
            ll.salida << "Grabado con los numeros tomados en la transaccion:\n" << texto;
        ll.salida << "Sentencias grabadas en una transaccion.\n";
    }
    return 0;
}

} // namespace

void RegistraEntradasStock(Banco &banco)
{
    agregaEntradasStock(banco, "equivalencia", "<articulo> <udA|-> <cantidad> <udB>",
           "Equivalencia entre dos unidades de un articulo (S_TA_EQUIV: directa, inversa o por la unidad del"
           " articulo para kilogramos) y la cantidad convertida y revertida; \"-\": la unidad del articulo",
           4, entradaEquivalencia);
    agregaEntradasStock(banco, "stock-unidad", "<deposito|-> <articulo> <unidad>",
           "Saldo de stock de un articulo en una unidad; \"-\": todos los depositos", 3, entradaStockUnidad);
    agregaEntradasStock(banco, "numero-stock", "<TC> <sucursal> <letra>",
           "Id (sucursal, numero, letra) de un nuevo comprobante de stock del tipo", 3, entradaNumeroStock);
    agregaEntradasStock(banco, "lote-automatico", "", "Proximo numero de la serie de lotes automaticos", 0,
           entradaLoteAutomatico);
    agregaEntradasStock(banco, "lotes", "<articulo> <deposito> <cantidad>",
           "Reparto de una cantidad entre los lotes con stock del articulo en el deposito, por orden de lote,"
           " con la parte que ningun lote cubre",
           3, entradaLotes);
    agregaEntradasStock(banco, "insumos", "<articulo>", "Insumos (componentes) de un articulo con su unidad y cantidad", 1,
           entradaInsumos);

    EntradaBanco postear{
        QStringLiteral("postear"),
        QStringLiteral("<TCdestino> --cargar <TC> <id> [--transferencia D] [--lote] [--complemento N]"
                       " [--proveedor CUENTA] [--deposito D] [--motivo M] [--origen TC ID] [--fecha dd/mm/aaaa]"),
        QStringLiteral("Graba el stock de un comprobante guardado (cargado como lo hace \"lineas --cargar\") bajo el"
                       " tipo destino: filas por item, descarga de insumos y asiento; --lote muestra las sentencias y"
                       " las corre en una transaccion"),
        {}};
    postear.ejecuta = [postear](LlamadaBanco &ll) {
        CfgMasUsadas();
        try {
            return entradaPostear(ll, postear);
        } catch (const ErrorEjecucion &error) {
            MuestraError(error, postear.nombre);
            return 1;
        }
    };
    banco.Agrega(postear);
}
