// Workbench entries: lots, serials and positions.

#include "banco/banco.h"
#include "banco/entradas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "vouchers/entry/lots/frm_carga_lotes_series.h"
#include "vouchers/entry/lots/frm_lote_posicion.h"
#include "vouchers/entry/lots/pide_lotes.h"
#include "vouchers/entry/lots/saldos_lotes.h"

#include <QTimer>

#include <QHash>

namespace {

// Splits "--name value" options (and "--flag" switches) from the positional
// arguments. False on an unknown option or a missing value.
bool leeOpciones(const QStringList &args, const QStringList &conValor, const QStringList &switches,
                 QStringList &posicionales, QHash<QString, QString> &opciones)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!a.startsWith(QStringLiteral("--"))) {
            posicionales << a;
            continue;
        }
        const QString nombre = a.mid(2);
        if (switches.contains(nombre)) {
            opciones.insert(nombre, QStringLiteral("SI"));
        } else if (conValor.contains(nombre) && i + 1 < args.size()) {
            opciones.insert(nombre, args[++i]);
        } else {
            return false;
        }
    }
    return true;
}

int entradaStock(LlamadaBanco &ll, const EntradaBanco &e)
{
    QStringList pos;
    QHash<QString, QString> op;
    if (!leeOpciones(ll.argumentos,
                     {QStringLiteral("deposito"), QStringLiteral("lote"), QStringLiteral("serie"),
                      QStringLiteral("posicion"), QStringLiteral("unidad")},
                     {}, pos, op)
        || pos.size() != 1)
        return UsoIncorrecto(ll, e);
    CfgMasUsadas();
    const QString ignorar = QStringLiteral("Ignorar");
    QString deposito = op.value(QStringLiteral("deposito"), ignorar);
    QString unidad = op.value(QStringLiteral("unidad"), ignorar);
    const double saldo = ObtieneStock(pos[0], deposito, op.value(QStringLiteral("lote"), ignorar),
                                      op.value(QStringLiteral("serie"), ignorar),
                                      op.value(QStringLiteral("posicion")), unidad);
    ll.salida << "Deposito: " << deposito.trimmed() << "\n"
              << "Unidad: " << unidad.trimmed() << "\n"
              << "Saldo: " << NumeroATexto(saldo) << "\n";
    return 0;
}

// Prints the dialog's title and grid once it shows, then leaves it to the
// operator.
template <class Dialogo>
void presenta(LlamadaBanco &ll, Dialogo &f, const GrillaLineas &g)
{
    QTimer::singleShot(0, &f, [&ll, &f, &g] {
        ll.salida << f.windowTitle() << "\n";
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList celdas;
            for (int c = 0; c < g.Cols(); ++c) celdas << g.TextMatrix(r, c);
            ll.salida << celdas.join(QStringLiteral(" | ")) << "\n";
        }
        ll.salida.flush();
    });
    f.exec();
}

int entradaSerieLoteEntrada(LlamadaBanco &ll, const EntradaBanco &e)
{
    QStringList pos;
    QHash<QString, QString> op;
    if (!leeOpciones(ll.argumentos, {}, {QStringLiteral("serie"), QStringLiteral("lote"), QStringLiteral("talle")}, pos,
                     op)
        || pos.size() != 2)
        return UsoIncorrecto(ll, e);
    FrmCargaLotesySeries::presentador() = [&ll](FrmCargaLotesySeries &f) { presenta(ll, f, f.m().grilla); };
    QString series, lotes;
    PideSerieLote(pos[0], TextoANumero(pos[1]).aDouble(), {}, {}, series, lotes, op.contains(QStringLiteral("serie")),
                  op.contains(QStringLiteral("lote")), op.contains(QStringLiteral("talle")));
    FrmCargaLotesySeries::presentador() = nullptr;
    ll.salida << "Series: " << series << "\n"
              << "Lotes: " << lotes << "\n";
    return 0;
}

int entradaSerieLoteSalida(LlamadaBanco &ll, const EntradaBanco &e)
{
    QStringList pos;
    QHash<QString, QString> op;
    if (!leeOpciones(ll.argumentos, {QStringLiteral("deposito")},
                     {QStringLiteral("sin-mostrar"), QStringLiteral("serie"), QStringLiteral("lote"),
                      QStringLiteral("talle")},
                     pos, op)
        || pos.size() != 2)
        return UsoIncorrecto(ll, e);
    FrmCargaLotesySeries::presentador() = [&ll](FrmCargaLotesySeries &f) { presenta(ll, f, f.m().grilla); };
    // The article's own switches unless given.
    bool serie = op.contains(QStringLiteral("serie")), lote = op.contains(QStringLiteral("lote"));
    if (!serie && !lote) {
        Recordset rs;
        if (Contexto().gBase().AbreRecordset(QStringLiteral("SELECT UsaSerie, UsaLote FROM V_DESKORA WHERE IDARTICULO = ?"),
                                             rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                             {DLL_Utilidades::FormateaCodigo(pos[0], 25)})
            && !rs.vacio()) {
            serie = rs.valor(0).toBool();
            lote = rs.valor(1).toBool();
        }
    }
    QString descripcion;
    GrillaMemoria grilla(1, 26);
    double cantidad = TextoANumero(pos[1]).aDouble();
    QString deposito = op.value(QStringLiteral("deposito")), lotes, cantidades;
    PideSerieLote_Salidas(grilla, pos[0], descripcion, cantidad, {}, {}, lotes, cantidades, lote, serie,
                          op.contains(QStringLiteral("talle")), deposito, !op.contains(QStringLiteral("sin-mostrar")));
    FrmCargaLotesySeries::presentador() = nullptr;
    const QString marca = QString(QChar(0x00FF));
    ll.salida << "Deposito: " << deposito.trimmed() << "\n"
              << "Lotes: " << QString(lotes).replace(marca, QStringLiteral("~")) << "\n"
              << "Cantidades: " << cantidades << "\n"
              << "Cantidad: " << NumeroATexto(cantidad) << "\n";
    return 0;
}

int entradaPosicionLote(LlamadaBanco &ll, const EntradaBanco &e)
{
    QStringList pos;
    QHash<QString, QString> op;
    if (!leeOpciones(ll.argumentos, {QStringLiteral("posiciones"), QStringLiteral("lotes")}, {QStringLiteral("lote")},
                     pos, op)
        || pos.size() != 4)
        return UsoIncorrecto(ll, e);
    FrmLoteyPosicion::presentador() = [&ll](FrmLoteyPosicion &f) { presenta(ll, f, f.m().grilla); };
    QString posiciones, lotes;
    PidePosicionLote(pos[0], DLL_Utilidades::FormateaCodigo(pos[1], 4), TextoANumero(pos[2]).aDouble(), pos[3],
                     op.value(QStringLiteral("posiciones")), op.value(QStringLiteral("lotes")), posiciones, lotes, true,
                     op.contains(QStringLiteral("lote")));
    FrmLoteyPosicion::presentador() = nullptr;
    ll.salida << "Posiciones: " << posiciones << "\n"
              << "Lotes: " << lotes << "\n";
    return 0;
}

void agrega(Banco &banco, const QString &nombre, const QString &uso, const QString &descripcion,
            int (*ejecuta)(LlamadaBanco &, const EntradaBanco &))
{
    EntradaBanco e{nombre, uso, descripcion, {}};
    e.ejecuta = [e, ejecuta](LlamadaBanco &ll) {
        try {
            return ejecuta(ll, e);
        } catch (const ErrorEjecucion &error) {
            MuestraError(error, e.nombre);
            return 1;
        }
    };
    banco.Agrega(e);
}

} // namespace

void RegistraEntradasLotes(Banco &banco)
{
    agrega(banco, QStringLiteral("stock"),
           QStringLiteral("<articulo> [--deposito D] [--lote L] [--serie S] [--posicion P] [--unidad U]"),
           QStringLiteral("Saldo de stock de un articulo; sin lote ni serie (\"Ignorar\"), el saldo por unidad en el"
                          " deposito por defecto y la unidad del articulo; con lote, serie o posicion, la suma de"
                          " STK_SERIES_Y_LOTES (\"Ignorar\" o vacio no filtra)"),
           entradaStock);
    agrega(banco, QStringLiteral("serie-lote-entrada"),
           QStringLiteral("<articulo> <cantidad> [--serie] [--lote] [--talle]"),
           QStringLiteral("Numeros de serie, lotes o talles de una linea de ingreso, una fila por unidad; al aceptar"
                          " imprime las listas"),
           entradaSerieLoteEntrada);
    agrega(banco, QStringLiteral("serie-lote-salida"),
           QStringLiteral("<articulo> <cantidad> [--deposito D] [--sin-mostrar] [--serie] [--lote] [--talle]"),
           QStringLiteral("Lotes y series con stock de una linea de salida con la cantidad propuesta (la marca entre"
                          " lote y serie se imprime \"~\"); --sin-mostrar acepta sin ventana"),
           entradaSerieLoteSalida);
    agrega(banco, QStringLiteral("posicion-lote"),
           QStringLiteral("<articulo> <unidad> <cantidad> <deposito> [--lote] [--posiciones L] [--lotes L]"),
           QStringLiteral("Posiciones (y lotes) de una linea con los saldos en la unidad de la linea y el reparto"
                          " propuesto; --posiciones y --lotes ponen una eleccion anterior; al aceptar imprime las"
                          " listas"),
           entradaPosicionLote);
}
