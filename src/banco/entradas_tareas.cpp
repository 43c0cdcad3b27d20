// Workbench entries: voucher picker and work-order tasks.

#include "banco/banco.h"
#include "banco/entradas.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/consulta_comprobantes.h"
#include "vouchers/entry/frm_cons_comprobantes.h"
#include "vouchers/entry/frm_desc_adicional.h"
#include "vouchers/entry/frm_tarea_add.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Takes "--opcion valor" out of the arguments; false when the value is missing.
bool tomaValor(QStringList &args, const QString &opcion, QString &valor)
{
    const qsizetype i = args.indexOf(opcion);
    if (i < 0) return true;
    if (i + 1 >= args.size()) return false;
    valor = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

int entradaComprobantes(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    QString filtro, nombre, numero, elige;
    if (!tomaValor(args, QStringLiteral("--filtro"), filtro) || !tomaValor(args, QStringLiteral("--nombre"), nombre)
        || !tomaValor(args, QStringLiteral("--numero"), numero) || !tomaValor(args, QStringLiteral("--elige"), elige))
        return UsoIncorrecto(ll, entrada);
    const bool sentencia = args.removeAll(QStringLiteral("--sentencia")) > 0;
    if (args.size() != 1 || args[0].startsWith(QStringLiteral("--"))) return UsoIncorrecto(ll, entrada);
    QString condicion;
    if (!filtro.isEmpty()) {
        const std::optional<QString> c = FiltroConsultaNombrado(filtro);
        if (!c) {
            QStringList nombres;
            for (const FiltroConsulta &f : FiltrosConsulta()) nombres << f.nombre;
            ll.errores << "Condicion desconocida: " << filtro << " (" << nombres.join(QStringLiteral(", ")) << ")\n";
            return 2;
        }
        condicion = *c;
    }

    if (sentencia) {
        // The statement and the rows, without the window.
        const TipoConsulta tipo = DecodificaTipoConsulta(args[0]);
        try {
            const SentenciaConsulta s = ArmaSentenciaConsulta(
                tipo, QuitaWhereDelFiltro(tipo) ? SinWhere(condicion) : condicion,
                ArmaBusquedaConsulta(nombre.isEmpty() ? kBuscarPorNombre : nombre,
                                     numero.isEmpty() ? kBuscarPorNumero : numero),
                LeeAjustesConsulta());
            ll.salida << "Variante " << s.variante << ": " << s.sql.texto.simplified() << "\n";
            QStringList titulos;
            for (const ColumnaConsulta &c : ColumnasConsulta(tipo.tc)) titulos << c.titulo;
            ll.salida << titulos.join(u'\t') << "\n";
            const int n = EjecutaConsultaComprobantes(Contexto().gBase(), tipo, s.sql, [&ll](const FilaConsulta &f) {
                QStringList t;
                for (const CeldaConsulta &c : f) t << c.texto;
                ll.salida << t.join(u'\t') << "\n";
            });
            ll.salida << n << " filas\n";
            return n < 0 ? 1 : 0;
        } catch (const ErrorEjecucion &e) {
            ll.errores << e.Descripcion << "\n";
            return 1;
        }
    }

    // The picker as ClsCmnCptes shows it; the chosen voucher is printed.
    if (!nombre.isEmpty() || !numero.isEmpty() || !elige.isEmpty()) {
        FrmConsComprobantes::presentador() = [&](FrmConsComprobantes &f) {
            if (!nombre.isEmpty()) f.TxtNombre->setText(nombre);
            if (!numero.isEmpty()) f.TxtNumero->setText(numero);
            if (!nombre.isEmpty() || !numero.isEmpty()) f.ConsultaCptes();
            ll.salida << f.ListView1->topLevelItemCount() << " filas\n";
            if (elige.isEmpty()) {
                f.exec();
                return;
            }
            for (const QString &n : elige.split(u',')) {
                QTreeWidgetItem *it = f.ListView1->topLevelItem(n.toInt() - 1);
                if (!it) continue;
                if (it->data(0, Qt::CheckStateRole).isValid()) it->setCheckState(0, Qt::Checked);
                f.ListView1->setCurrentItem(it);
            }
            f.Aceptar();
        };
    } else {
        FrmConsComprobantes::presentador() = [&ll](FrmConsComprobantes &f) {
            QTimer::singleShot(0, &f, [&ll, &f] {
                ll.salida << f.windowTitle() << ": " << f.ListView1->topLevelItemCount() << " filas\n";
                ll.salida.flush();
            });
            f.exec();
        };
    }
    const ClsCmnCptes cmn;
    QString respuesta, complemento, proveedor;
    cmn.ConsultaComprobante(args[0], respuesta, condicion, complemento, proveedor);
    FrmConsComprobantes::presentador() = nullptr;
    ll.salida << "NroComprobante: " << respuesta << "\n"
              << "IdComplemento: " << complemento << "\n"
              << "Proveedor: " << proveedor << "\n";
    return respuesta.isEmpty() ? 1 : 0;
}

int entradaTareas(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool cargar = args.removeAll(QStringLiteral("--cargar")) > 0;
    if (!args.isEmpty()) return UsoIncorrecto(ll, entrada);
    auto *ventana = new FrmTareaAdd;
    if (!ventana->Form_Load()) {
        delete ventana;
        return 1;
    }
    if (cargar) ventana->AsignarDatos();
    ventana->AlOcultar = [ventana] { QTimer::singleShot(0, ventana, &QWidget::close); };
    QTimer::singleShot(0, ventana, [ventana, &ll] {
        ll.salida << ventana->windowTitle() << "\n";
        ll.salida.flush();
    });
    return MuestraHastaCerrar(ventana);
}

int entradaTextoTarea(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList args = ll.argumentos;
    const bool imprimir = args.removeAll(QStringLiteral("--imprimir")) > 0;
    if (args.size() != 2 || args[0].startsWith(QStringLiteral("--"))) return UsoIncorrecto(ll, entrada);
    const std::optional<TablaTextoTarea> t = TablaTextoTareaDe(args[0]);
    bool ok = false;
    const qint64 id = args[1].toLongLong(&ok);
    if (!t || !ok) {
        ll.errores << "Tabla o id no validos: " << args.join(u' ') << "\n";
        return 2;
    }
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(t->columna, t->tabla), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {id})
        || rs.vacio()) {
        ll.errores << "No se encontro la fila " << id << " de " << t->tabla << "\n";
        return 1;
    }
    auto *dialogo = new FrmDescAdicional;
    dialogo->id = QString::number(id);
    dialogo->Tabla = t->tabla;
    dialogo->txtAdic->setPlainText(DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString());
    rs.Close();
    if (imprimir) {
        // Straight to a PDF file of the documents folder.
        dialogo->ImprimeEnPdf = true;
        const bool impreso = dialogo->Imprimir();
        ll.salida << (impreso ? dialogo->UltimoPdf : QString()) << "\n";
        delete dialogo;
        return impreso ? 0 : 1;
    }
    QObject::connect(dialogo, &QDialog::finished, dialogo, &QWidget::close);
    QTimer::singleShot(0, dialogo, [dialogo, &ll] {
        ll.salida << dialogo->windowTitle() << "\n";
        ll.salida.flush();
    });
    return MuestraHastaCerrar(dialogo);
}

} // namespace

void RegistraEntradasTareas(Banco &banco)
{
    EntradaBanco comprobantes{
        QStringLiteral("comprobantes"),
        QStringLiteral("<TC> [--filtro NOMBRE] [--nombre T] [--numero T] [--elige N[,N...]] [--sentencia]"),
        QStringLiteral("Consulta de Comprobantes: elige un comprobante del tipo (RM/PENDIENTES, RM/TRANSPORTE, ...) e"
                       " imprime numero, complemento y proveedor; --elige acepta esas filas sin ventana, --sentencia"
                       " imprime la sentencia y las filas"),
        {}};
    comprobantes.ejecuta = [comprobantes](LlamadaBanco &ll) { return entradaComprobantes(ll, comprobantes); };
    banco.Agrega(comprobantes);

    EntradaBanco tareas{QStringLiteral("tareas"), QStringLiteral("[--cargar]"),
                        QStringLiteral("Insertar Tareas: registra una tarea de una orden de trabajo (F5 busca, F2"
                                       " graba); --cargar muestra la primera fila del diario de tareas"),
                        {}};
    tareas.ejecuta = [tareas](LlamadaBanco &ll) { return entradaTareas(ll, tareas); };
    banco.Agrega(tareas);

    EntradaBanco texto{QStringLiteral("texto-tarea"), QStringLiteral("<tabla> <id> [--imprimir]"),
                       QStringLiteral("Edicion de Tarea Original: edita e imprime el texto de una fila de"
                                      " V_MV_DIARIOS o V_MV_CPTETAREAS; --imprimir lo imprime en PDF sin ventana"),
                       {}};
    texto.ejecuta = [texto](LlamadaBanco &ll) { return entradaTextoTarea(ll, texto); };
    banco.Agrega(texto);
}
