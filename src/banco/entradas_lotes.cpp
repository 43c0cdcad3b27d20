// Workbench entries: lots, serials and positions.

#include "banco/banco.h"
#include "banco/entradas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "vouchers/entry/lots/saldos_lotes.h"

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
}
