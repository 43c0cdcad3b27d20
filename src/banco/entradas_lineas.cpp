// Workbench entries: voucher line grids and voucher-type signs.

#include "banco/banco.h"
#include "banco/entradas.h"

#include "core/errores.h"
#include "core/mas_usadas.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/ejemplo_lineas.h"
#include "vouchers/entry/frm_lineas_comprobante.h"

#include <QTimer>

namespace {

int entradaLineas(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool ejemplo = args.removeAll(QStringLiteral("--ejemplo")) > 0;
    if (args.size() != 1 || args[0].startsWith(QStringLiteral("--"))) return UsoIncorrecto(ll, entrada);
    // The most-used settings again, so that a "--dato" of this run counts.
    CfgMasUsadas();
    FrmLineasComprobante *ventana = nullptr;
    try {
        ventana = new FrmLineasComprobante(args[0]);
        if (ejemplo)
            LlenaLineasEjemplo(ventana->grillaTareas(), ventana->grillaArticulos(), ventana->grillaOtros());
    } catch (const ErrorEjecucion &e) {
        delete ventana;
        MuestraError(e, QStringLiteral("Lineas de comprobante"));
        return 1;
    }
    // Said once the window is up, for whoever waits for it.
    QTimer::singleShot(0, ventana, [ventana, &ll] {
        ll.salida << ventana->windowTitle() << "\n";
        ll.salida.flush();
    });
    return MuestraHastaCerrar(ventana);
}

int entradaSigno(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool libroIva = args.removeAll(QStringLiteral("--libroiva")) > 0;
    if (args.size() != 1 || args[0].startsWith(QStringLiteral("--"))) return UsoIncorrecto(ll, entrada);
    const ClsCmnCptes cmn;
    const qint16 signo = cmn.ObtieneSignoComprobante(args[0], libroIva);
    ll.salida << (signo > 0 ? "+1" : signo < 0 ? "-1" : "0") << "\n";
    return signo == 0 ? 1 : 0;
}

} // namespace

void RegistraEntradasLineas(Banco &banco)
{
    EntradaBanco lineas{QStringLiteral("lineas"), QStringLiteral("<TC> [--ejemplo]"),
                        QStringLiteral("Lineas de comprobante: las grillas de tareas, articulos y otros conceptos de"
                                       " un tipo, con totales de control y lineas impresas; --ejemplo agrega lineas"
                                       " de muestra"),
                        {}};
    lineas.ejecuta = [lineas](LlamadaBanco &ll) { return entradaLineas(ll, lineas); };
    banco.Agrega(lineas);

    EntradaBanco signo{QStringLiteral("signo"), QStringLiteral("<TC> [--libroiva]"),
                       QStringLiteral("Signo de stock (o del libro de IVA) de un tipo de comprobante: +1 o -1;"
                                      " 0 cuando el tipo no existe"),
                       {}};
    signo.ejecuta = [signo](LlamadaBanco &ll) { return entradaSigno(ll, signo); };
    banco.Agrega(signo);
}
