/*
 * Takes one voucher from its type and number to printer, screen or file through a fixed chain of
 * steps run by EjecutaPasos. It first settles whether the voucher is an accounting or a stock one,
 * then builds formulas, destination, selection and report files, and only then prints copy by copy
 * or hands the voucher to another route. Each step reads what earlier ones left in the shared
 * locals, so their order matters. The report component belongs to the shared context, which is why
 * its output file name is put back and its job ended after the steps.
 */
#include "printing/voucher_print/imprimir_comprobante.h"

#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "printing/dispatch/asientos_comprobante.h"
#include "printing/dispatch/comandera.h"
#include "printing/voucher_print/archivo_reporte.h"
#include "printing/voucher_print/destino_comprobante.h"
#include "printing/voucher_print/formulas_comprobante.h"
#include "printing/voucher_print/sectores_nota_pedido.h"
#include "printing/voucher_print/seleccion_comprobante.h"

#include <QFileInfo>

namespace {

std::optional<QList<ImpresoraInstalada>> gInstaladasPrueba;

// Whole-word match that ignores case and blanks around t: " pe" matches "PE", but "PECO" does not.
bool es(const QString &t, std::initializer_list<const char *> lista)
{
    for (const char *x : lista)
        if (t.trimmed().compare(QLatin1StringView(x), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool tipoDeSistema(const QString &TC, const QString &sistema)
{
    // The answer is whether a row exists. A query that cannot be opened raises an error, so it is
    // not mistaken for "not of this system".
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ? AND SISTEMA = ?"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, sistema}))
        LanzaErrorBase(base);
    return !rs.vacio();
}

} // namespace

QString EtiquetaCopia(int copia)
{
    // Numbers below 1 also count as the original, and the third label serves every later copy, so
    // copy 5 is still "TRIPLICADO".
    if (copia <= 1) return QStringLiteral("ORIGINAL");
    if (copia == 2) return QStringLiteral("DUPLICADO");
    return QStringLiteral("TRIPLICADO");
}

QString ArchivoDeCopia(const QString &archivo, int copia)
{
    // With "venta.pdf" and copy 2, the suffix "pdf" and its dot are cut (9 - 3 - 1 = 5 characters
    // kept) and the result is "venta-2.pdf". A name without a suffix simply gets "-2" at its end.
    if (copia <= 1 || archivo.isEmpty()) return archivo;
    const QFileInfo f(archivo);
    const QString sufijo = f.suffix();
    const QString base = sufijo.isEmpty() ? archivo : archivo.left(archivo.size() - sufijo.size() - 1);
    return base + u'-' + QString::number(copia) + (sufijo.isEmpty() ? QString() : u'.' + sufijo);
}

void FijaImpresorasPrueba(const std::optional<QList<ImpresoraInstalada>> &instaladas) { gInstaladasPrueba = instaladas; }

void ImprimirComprobante(const QString &TC, const QString &IdComprobante, const QString &IdComplemento,
                         QString TipoImpresion, QStringList &OrdenRegistros, QString &Seleccion,
                         QStringList &FormulasAdicionales, int &CodigoDestino, bool &SoloTipo, QString &Fecha,
                         QString &ArchivoReporte, bool &EsContable, bool &UnaCopia)
{
    DLL_BaseDatos &base = Contexto().gBase();
    DLL_Print &imp = Contexto().gImpresion();
    // Keeps the kind the caller asked for, because the selection step overwrites TipoImpresion
    // with a report file name and the copy loop still has to recognise retentions.
    const QString tipoPedido = TipoImpresion;
    bool esStock = false;
    // Stays false on the accounting route, which leaves before the report component is used, so no
    // job is ended there.
    bool iniciado = false;
    FormulasComprobante formulas;
    DestinoComprobante destino;
    ReportesCopias reportes;

    auto falta = [](const QString &archivo) {
        Cajas().Muestra(QStringLiteral("No se encuentra el Formulario ") + archivo, EstiloCaja::Informacion,
                        QStringLiteral("Atencion"));
    };
    // A refused printer check leaves the whole routine, not just the current copy.
    auto verifica = [&](const QString &impresora) {
        if (!VerificaImpresoraComprobante(impresora, imp, gInstaladasPrueba)) SaleDeRutina();
    };
    // Prints one report; to a file, each copy in a file of its own.
    const QString archivoSalida = imp.propiedad(QStringLiteral("PrintFileName")).toString();
    // The copy's name is always built from the name read before the first copy. Building it from
    // the current property would pile up endings, such as "venta-2-3.pdf" for the third copy.
    auto imprime = [&](int copia, const QString &archivo, const QStringList &lineas, const QStringList &subreportes) {
        if (imp.Destino == imp.DestinoArchivo)
            imp.AsignaPropiedad(QStringLiteral("PrintFileName"), ArchivoDeCopia(archivoSalida, copia));
        imp.Imprime(base, archivo, OrdenRegistros, Seleccion, lineas, subreportes);
    };
    static const QStringList subCompras = {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")};

    EjecutaPasos(QStringLiteral("ImprimirComprobante"), {
        [&] {
            // The flag is only ever raised here: a caller that passes true gets the accounting
            // route whatever the type. The two listed types are accepted without a query.
            if (es(TC, {"NCPE", "RN"}) || tipoDeSistema(TC, QStringLiteral("CONTABLE"))) EsContable = true;
            esStock = tipoDeSistema(TC, QStringLiteral("STOCK"));
        },
        [&] {
            if (!EsContable) return;
            // Accounting vouchers end here with their entries; none of the formula, destination or
            // report steps apply to them.
            ObtieneAsientoComprobante(TC, IdComprobante, Fecha,
                                      ArchivoReporte == QStringLiteral("Asientos con Centro de Costo"));
            SaleDeRutina();
        },
        [&] {
            // Raised before the formulas are built, so that a failure in any later step still gets
            // its job ended.
            iniciado = true;
            ArmaFormulasComprobante(TC, IdComprobante, TipoImpresion, FormulasAdicionales, esStock, formulas);
            AgregaDatosEmisor(TC, IdComprobante, esStock, formulas);
        },
        [&] { AsignaDestinoComprobante(TC, IdComprobante, UnaCopia, destino); },
        [&] {
            // Needs the default destination found in the step before, and fills both the report
            // file of each copy slot and, for some types, the destination code.
            PedidoSeleccion p{TC, IdComprobante, IdComplemento, SoloTipo, esStock, destino.destinoDefault};
            ArmaSeleccionComprobante(p, Seleccion, OrdenRegistros, TipoImpresion, reportes, CodigoDestino, imp);
        },
        [&] {
            // The footer goes into the formulas before their list is loaded into the component;
            // added afterwards, it would miss that load.
            AgregaPieDePagina(TC, IdComprobante, formulas);
            imp.CargaFormulas(formulas.lista, 0);
        },
        [&] {
            // Has to follow the selection step, which may have changed CodigoDestino to the
            // printer's for "PEC".
            ResuelveDestinoComprobante(CodigoDestino, destino.destinoDefault, imp);
            if (imp.Destino == imp.DestinoImpresora) verifica(destino.impresora);
        },
        [&] {
            // Without this a destination that gives no number of copies would skip the copy loop
            // and print nothing.
            if (destino.copias == 0) destino.copias = 1;
        },
        [&] {
            const QString dd = destino.destinoDefault.trimmed();
            // This destination prints nothing from here, although formulas and selection are
            // already prepared.
            if (dd.compare(QStringLiteral("Selectivo"), Qt::CaseInsensitive) == 0) return;
            // Vouchers of this destination are left alone too, except when the running program is
            // RP_GOLVENA, which goes on to the normal reports.
            if (dd.compare(QStringLiteral("Controlador Fiscal:"), Qt::CaseInsensitive) == 0 &&
                Contexto().sesion.gNombrePrograma.compare(QStringLiteral("RP_GOLVENA"), Qt::CaseInsensitive) != 0)
                return;
            // The word may stand anywhere in the destination, so a longer text that includes it
            // also takes this route and no report is printed.
            if (dd.contains(QStringLiteral("Comandera"), Qt::CaseInsensitive)) {
                const bool pe = TC.trimmed().startsWith(QStringLiteral("PE"), Qt::CaseInsensitive);
                // Types that start with "PE" all travel as "PE"; the two flags keep apart "PECO"
                // and the pair "PEBA"/"PEBR". Any other type is passed on unchanged.
                ImprimeEnComandera(pe ? QStringLiteral("PE") : TC, IdComprobante, destino.destinoDefault,
                                   es(TC, {"PECO"}), es(TC, {"PEBA", "PEBR"}));
                return;
            }
            if (ArchivoReporte.trimmed().isEmpty() || es(ArchivoReporte, {"Todos"})) {
                QString ultimo;
                for (int copia = 1; copia <= destino.copias; ++copia) {
                    // There are four slots, and later copies reuse the last: copy 6 gives min(6,
                    // 4) - 1 = 3, the fourth slot.
                    const QString archivo = reportes[std::min(copia, 4) - 1];
                    // Checked again for each copy because the department copies of an order note
                    // may have put another printer through the same check in between.
                    if (imp.Destino == imp.DestinoImpresora) verifica(destino.impresora);
                    // On screen, a copy with the same report as the one before is not shown again:
                    // files A, A, B open A and B. "T3" and "LQ" are exempt and show every copy.
                    const bool saltea = !es(TC, {"T3", "LQ"}) && imp.Destino == imp.DestinoPantalla &&
                                        !ultimo.trimmed().isEmpty() && archivo == ultimo;
                    // A retention certificate prints the report its kind names: that is the form that must exist
                    // (the slots of a payment order printed with a retention kind stay blank).
                    const bool retencion = es(tipoPedido, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"});
                    const QString impreso = retencion && archivo.trimmed().isEmpty() ? TipoImpresion : archivo;
                    // A missing form is reported and the loop goes on, so the other copies still
                    // come out.
                    if (!ExisteFormulario(impreso)) {
                        falta(impreso);
                    } else if (!saltea) {
                        const QString etiqueta = EtiquetaCopia(copia);
                        // The first match wins, so order counts: a retention must be caught before
                        // "OPG"/"PG", or it would go out as a plain payment order, and the
                        // purchase types are taken before the electronic test, which therefore
                        // does not affect them.
                        if (es(TC, {"T3", "LQ"})) {
                            imprime(copia, archivo, formulas.conjuntoEmpresa(), {});
                        } else if (es(TC, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
                            imprime(copia, archivo, {}, subCompras);
                        } else if (retencion) {
                            imprime(copia, TipoImpresion, {}, {});
                        } else if (es(TC, {"OPG", "PG"})) {
                            const bool sub = Cfg(QStringLiteral("ImpresionPagosConSubReporte")).trimmed() ==
                                             QStringLiteral("SI");
                            // A payment order's copies carry their label too, as the other vouchers'.
                            imprime(copia, archivo, LineasEtiqueta(etiqueta),
                                    sub ? QStringList{QStringLiteral("OPGSR"), QString(), QString()} : QStringList{});
                        } else if (!es(TC, {"OP"}) && destino.esElectronico) {
                            imprime(copia, archivo, formulas.conjuntoElectronico(etiqueta), {});
                        } else if (!es(TC, {"OP"})) {
                            imprime(copia, archivo, LineasEtiqueta(etiqueta), {});
                            // Department copies follow every printed copy of an order note and
                            // carry its label. A cancelled printer there also drops the copies
                            // still to come.
                            if (es(TC, {"NP"}) &&
                                !ImprimeSectoresNotaPedido(base, imp, TC, IdComprobante, OrdenRegistros, Seleccion,
                                                           archivo, etiqueta, gInstaladasPrueba))
                                SaleDeRutina();
                        } else {
                            imprime(copia, archivo, {}, {QStringLiteral("opSub"), QString(), QString()});
                        }
                    }
                    // Updated for missing and skipped copies as well, so the comparison is with
                    // the copy directly before: A, B, A on screen shows all three.
                    ultimo = archivo;
                }
                return;
            }
            // The number of copies is not used on this route: the named report goes out once, as
            // copy 1, and no copy label is sent.
            const QString archivo = ArchivoReporte;
            if (!ExisteFormulario(archivo)) {
                falta(archivo);
            } else if (es(TC, {"T3", "LQ"})) {
                imprime(1, archivo, formulas.conjuntoEmpresa(), {});
            } else if (es(TC, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"})) {
                imprime(1, archivo, {}, subCompras);
            } else if (es(TipoImpresion, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"})) {
                imprime(1, TipoImpresion, {}, {});
            } else if (destino.esElectronico) {
                imprime(1, archivo, formulas.conjuntoElectronico(QString()), {});
            } else {
                imprime(1, archivo, {}, {});
            }
        },
    });
    // Gives the shared component back its configured name; otherwise the next voucher would start
    // from the name of this one's last copy.
    if (archivoSalida != imp.propiedad(QStringLiteral("PrintFileName")).toString())
        imp.AsignaPropiedad(QStringLiteral("PrintFileName"), archivoSalida);
    // Every print job is ended, also after a cancelled printer or an error.
    if (iniciado) imp.Finaliza(30);
}
