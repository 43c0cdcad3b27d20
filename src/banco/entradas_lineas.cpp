// Workbench entries: voucher line grids and voucher-type signs.

#include "banco/banco.h"
#include "banco/entradas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/ejemplo_lineas.h"
#include "vouchers/entry/frm_lineas_comprobante.h"

#include "platform/currency.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// What "--cargar" asks to load.
struct PedidoCarga {
    QString tc, id, complemento = QStringLiteral("0"), proveedor, letra;
    bool modificacion = false, convertir = false, compras = false;
};

// Takes "--cargar <TC> <id>" and its options out of the arguments. False
// on a malformed line.
bool LeeCarga(QStringList &args, std::optional<PedidoCarga> &carga)
{
    const qsizetype i = args.indexOf(QStringLiteral("--cargar"));
    if (i < 0) return true;
    if (i + 2 >= args.size()) return false;
    PedidoCarga p;
    p.tc = args[i + 1];
    p.id = args[i + 2];
    args.remove(i, 3);
    auto valor = [&](const char *opcion, QString &destino) {
        const qsizetype j = args.indexOf(QString::fromLatin1(opcion));
        if (j < 0) return true;
        if (j + 1 >= args.size()) return false;
        destino = args[j + 1];
        args.remove(j, 2);
        return true;
    };
    if (!valor("--complemento", p.complemento) || !valor("--proveedor", p.proveedor) || !valor("--letra", p.letra))
        return false;
    p.modificacion = args.removeAll(QStringLiteral("--modificacion")) > 0;
    p.convertir = args.removeAll(QStringLiteral("--conversion")) > 0;
    p.compras = !p.proveedor.isEmpty();
    carga = p;
    return true;
}

int entradaLineas(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool ejemplo = args.removeAll(QStringLiteral("--ejemplo")) > 0;
    std::optional<PedidoCarga> carga;
    if (!LeeCarga(args, carga)) return UsoIncorrecto(ll, entrada);
    if (args.size() != 1 || args[0].startsWith(QStringLiteral("--"))) return UsoIncorrecto(ll, entrada);
    // The most-used settings again, so that a "--dato" of this run counts.
    CfgMasUsadas();
    FrmLineasComprobante *ventana = nullptr;
    try {
        ventana = new FrmLineasComprobante(args[0]);
        if (ejemplo)
            LlenaLineasEjemplo(ventana->grillaTareas(), ventana->grillaArticulos(), ventana->grillaOtros());
        if (carga) {
            // Kept by the window: "Grabar stock…" opens with this voucher.
            QString letra = carga->letra;
            ventana->CargaComprobante(carga->tc, carga->id, carga->complemento, carga->compras, carga->proveedor,
                                      carga->convertir, &letra, carga->modificacion);
            for (const QString &r : ventana->servicios().LineasReparadas) ll.salida << "Corregida: " << r << "\n";
            ll.salida << "Tareas: " << CuentaLineasUsadas(&ventana->grillaTareas())
                      << ", articulos: " << CuentaLineasUsadas(&ventana->grillaArticulos())
                      << ", otros conceptos: " << CuentaLineasUsadas(&ventana->grillaOtros()) << "\n";
        }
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

int entradaBuchon(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool sentencia = args.removeAll(QStringLiteral("--sentencia")) > 0;
    if (args.size() != 4) return UsoIncorrecto(ll, entrada);
    const QString accion = args[3].toUpper();
    if (accion != u"A" && accion != u"M" && accion != u"B") return UsoIncorrecto(ll, entrada);
    const ClsCmnCptes cmn;
    QString sql;
    cmn.ActualizaBuchon(args[0], args[1], args[2], accion == u"A", accion == u"M", sentencia, sql);
    ll.salida << (sentencia ? sql : QStringLiteral("Accion registrada")) << "\n";
    return 0;
}

// A stand-in of the real-charges form, which belongs to the calling screen.
class FormCargosBanco : public FormCargosReales {
public:
    explicit FormCargosBanco(Currency importe) : importe_(importe) {}
    void setCliente(const QString &c) override { cliente_ = c; }
    void setMatricula(const QString &m) override { matricula_ = m; }
    void MuestraModal() override
    {
        auto *d = new QDialog;
        d->setWindowTitle(QStringLiteral("Control de cargos reales"));
        auto *l = new QVBoxLayout(d);
        l->addWidget(new QLabel(QStringLiteral("Cliente: ") + cliente_));
        l->addWidget(new QLabel(QStringLiteral("Matricula: ") + matricula_));
        l->addWidget(new QLabel(QStringLiteral("Cargos reales: ") + importe_.aTexto(2)));
        MuestraHastaCerrar(d);
    }

private:
    Currency importe_;
    QString cliente_, matricula_;
};

int entradaCargos(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    QString matricula;
    const qsizetype i = args.indexOf(QStringLiteral("--formulario"));
    if (i >= 0) {
        if (i + 1 >= args.size()) return UsoIncorrecto(ll, entrada);
        matricula = args[i + 1];
        args.remove(i, 2);
    }
    if (args.size() != 1) return UsoIncorrecto(ll, entrada);
    const ClsCmnCptes cmn;
    const Currency importe = cmn.ImporteCargosReales(args[0]);
    ll.salida << importe.aTexto(2) << "\n";
    ll.salida.flush();
    if (i >= 0) {
        FormCargosBanco f(importe);
        cmn.ControlDeCargosReales(f, args[0], matricula);
    }
    return 0;
}

int entradaRelacionado(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool anulados = args.removeAll(QStringLiteral("--anulados")) > 0;
    if (args.size() < 2 || args.size() > 3) return UsoIncorrecto(ll, entrada);
    const QString complemento = args.size() == 3 ? args[2] : QStringLiteral("0");
    const ClsCmnCptes cmn;
    const bool relacionado = cmn.EstaRelacionadoAOtroComprobante(args[0], args[1], complemento, anulados);
    ll.salida << (relacionado ? "Relacionado" : "No relacionado") << ", importe asociado "
              << cmn.ObtieneImporteCptesAsociados(args[0], args[1]).aTexto(2) << "\n";
    return 0;
}

int entradaPendiente(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    if (ll.argumentos.size() != 3) return UsoIncorrecto(ll, entrada);
    const ClsCmnCptes cmn;
    double aplicado = 0;
    const double pendiente = cmn.CantRepartoPend(ll.argumentos[0], ll.argumentos[1], ll.argumentos[2], aplicado);
    ll.salida << "Pendiente " << NumeroATexto(pendiente) << ", entregado " << NumeroATexto(aplicado) << "\n";
    return 0;
}

// Runs a routine's entry, turning a failure the routine does not trap into
// the operator's message.
template <typename F>
int protegida(LlamadaBanco &ll, const EntradaBanco &entrada, F f)
{
    try {
        return f(ll, entrada);
    } catch (const ErrorEjecucion &e) {
        MuestraError(e, entrada.nombre);
        return 1;
    }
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
    EntradaBanco lineas{QStringLiteral("lineas"),
                        QStringLiteral("<TC> [--ejemplo] [--cargar <TC> <id> [--complemento N] [--proveedor CUENTA]"
                                       " [--modificacion] [--conversion] [--letra L]]"),
                        QStringLiteral("Lineas de comprobante: las grillas de tareas, articulos y otros conceptos de"
                                       " un tipo, con totales de control y lineas impresas; --ejemplo agrega lineas"
                                       " de muestra; --cargar trae un comprobante guardado (con --proveedor, de"
                                       " compras)"),
                        {}};
    lineas.ejecuta = [lineas](LlamadaBanco &ll) { return entradaLineas(ll, lineas); };
    banco.Agrega(lineas);

    EntradaBanco signo{QStringLiteral("signo"), QStringLiteral("<TC> [--libroiva]"),
                       QStringLiteral("Signo de stock (o del libro de IVA) de un tipo de comprobante: +1 o -1;"
                                      " 0 cuando el tipo no existe"),
                       {}};
    signo.ejecuta = [signo](LlamadaBanco &ll) { return entradaSigno(ll, signo); };
    banco.Agrega(signo);

    auto agrega = [&banco](const char *nombre, const char *uso, const char *descripcion,
                           int (*f)(LlamadaBanco &, const EntradaBanco &)) {
        EntradaBanco e{QString::fromLatin1(nombre), QString::fromLatin1(uso), QString::fromLatin1(descripcion), {}};
        e.ejecuta = [e, f](LlamadaBanco &ll) { return protegida(ll, e, f); };
        banco.Agrega(e);
    };
    agrega("buchon", "<TC> <id> <complemento> A|M|B [--sentencia]",
           "Fila de auditoria de una accion sobre un comprobante; --sentencia la muestra sin grabarla", entradaBuchon);
    agrega("cargos", "<cuenta> [--formulario <matricula>]",
           "Importe de los cargos reales aplicados de una cuenta; --formulario abre el control de cargos reales",
           entradaCargos);
    agrega("relacionado", "<TC> <id> [<complemento>] [--anulados]",
           "Si otro comprobante de ventas se hizo desde este, y el importe de los asociados", entradaRelacionado);
    agrega("pendiente", "<TC> <id> <articulo>",
           "Cantidad de un articulo del comprobante pendiente de entrega, y la ya entregada", entradaPendiente);
}
