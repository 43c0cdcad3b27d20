/*
 * Turns a voucher's type into the record selection, first sort field and report files that its
 * print needs. A stock block runs first, then a chain in which one group at most applies; each
 * group knows the view its report reads and the form of the type code stored there. Conditions are
 * either joined to the caller's selection or replace it, depending on the group. A type in no
 * group, and not of stock, leaves selection and files as they came. TipoImpresion is both input
 * and output, so tests on the requested kind must come before the report choice.
 */
#include "printing/voucher_print/seleccion_comprobante.h"

#include "core/sesion.h"
#include "platform/error_ejecucion.h"
#include "platform/salida_reporte_componente.h"
#include "platform/utilidades.h"

#include <QRegularExpression>

namespace {

// Exact match without regard to case or outer blanks, so "PEC" does not catch "PECO" and the order
// of such groups is free.
bool en(const QString &tc, std::initializer_list<const char *> lista)
{
    for (const char *t : lista)
        if (tc.trimmed().compare(QLatin1StringView(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A value inside a quoted formula text.
QString q(const QString &v) { return QString(v).replace(u'\'', QStringLiteral("''")); }

bool esRetencion(const QString &tipo)
{
    return en(tipo, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"});
}

} // namespace

void AgregaSeleccion(QString &Seleccion, const QString &X)
{
    // X is joined without parentheses, so a condition that contains an "or" must bring its own.
    if (Seleccion.trimmed().isEmpty()) Seleccion += X;
    else Seleccion += QStringLiteral(" AND ") + X;
}

void ArmaSeleccionComprobante(const PedidoSeleccion &p, QString &Seleccion, QStringList &OrdenRegistros,
                              QString &TipoImpresion, ReportesCopias &Reportes, int &CodigoDestino,
                              const DLL_Print &impresion)
{
    // The complement goes into the formulas as a bare number, without quotes, so anything but
    // digits with an optional minus and outer blanks is refused before any output is changed.
    static const QRegularExpression entero(QStringLiteral("^\\s*-?\\d+\\s*$"));
    if (!entero.match(p.IdComplemento).hasMatch())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("El complemento del comprobante no es un número: ") + p.IdComplemento);
    const QString TC = p.TC;
    // The letter is the 13th character of the number. A shorter number gives an empty letter, and
    // tipoLetra then ends in "-"; with "A" and type "FC" it is "FC-A".
    const QString letra = p.IdComprobante.mid(12, 1);
    const QString tipoLetra = TC + u'-' + letra;
    const QString id = q(p.IdComprobante.trimmed());
    // Type padded to the stored width, for the views that keep it so; other groups below compare
    // with the plain or trimmed type.
    const QString tc4 = q(DLL_Utilidades::FormateaCodigo(TC, 4));
    const QString complemento = p.IdComplemento.trimmed();
    // Two workstation identities are in use: sales rows are matched with this one, payment and
    // receipt rows with the session's. Exchanging them would look for rows under the wrong
    // USUARIO.
    const QString puestoVentas = q(IdentidadPuestoSistema());
    const QString puestoRecibos = q(Contexto().sesion.gIdentidadPuesto);
    // Changes only the first sort field and keeps any further ones; an empty list first gets an
    // entry, so that index 0 exists.
    auto orden0 = [&](const QString &campo) {
        if (OrdenRegistros.isEmpty()) OrdenRegistros << QString();
        OrdenRegistros[0] = campo;
    };
    // Overwrites TipoImpresion with the chosen file and passes the copy slots along to be filled
    // in the same call.
    auto reporte = [&](const QString &nombre, const QString &puesto = {}, const QString &idArg = {}) {
        TipoImpresion = NombreReporte(nombre, puesto, &Reportes, idArg);
    };
    const QString condicionVenta = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                   QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + complemento +
                                   QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + puestoVentas + u'\'';

    // Not an alternative to the chain below: a type that is also listed there adds those
    // conditions to these, and its report choice replaces this one.
    if (p.EsStock) {
        AgregaSeleccion(Seleccion, QStringLiteral(" {V_PRASKO.TC} = '") + q(TC) + u'\'');
        if (!p.SoloTipo) AgregaSeleccion(Seleccion, QStringLiteral("{V_PRASKO.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        orden0(QString());
        reporte(QStringLiteral("STK5"));
    }

    if (en(TC, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC", "REC", "EEFC",
                "EENC", "EEND"})) {
        AgregaSeleccion(Seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + u'\'');
        // With SoloTipo the selection stops at the type and the voucher's number is left out; most
        // groups below follow the same rule.
        if (!p.SoloTipo) AgregaSeleccion(Seleccion, condicionVenta);
        // Read before the report choice, which replaces the "OT2" text with a file name.
        const bool ot2 = TipoImpresion.trimmed().compare(QStringLiteral("OT2"), Qt::CaseInsensitive) == 0;
        reporte(tipoLetra, {}, p.IdComprobante);
        if (ot2) {
            // Swaps the last four characters, taken to be ".rpt", for "2.rpt": "OT-X.rpt" becomes
            // "OT-X2.rpt". The slots of the copies get the same change as the voucher's file.
            auto dos = [](QString &f) { f = f.left(f.size() - 4) + QStringLiteral("2.rpt"); };
            dos(TipoImpresion);
            for (QString &r : Reportes) dos(r);
        }
    } else if (en(TC, {"OP"})) {
        AgregaSeleccion(Seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + tc4 + u'\'');
        if (!p.SoloTipo) AgregaSeleccion(Seleccion, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        orden0(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
        reporte(tipoLetra);
    } else if (en(TC, {"PE"})) {
        // Adds no condition: the report runs on whatever selection the caller passed, with its
        // first sort field blanked.
        orden0(QString());
        reporte(QStringLiteral("ParteConsumoPE"));
    } else if (en(TC, {"IR"})) {
        AgregaSeleccion(Seleccion, QStringLiteral(" {V_PRASKO.TC} = 'IR'"));
        if (!p.SoloTipo) AgregaSeleccion(Seleccion, QStringLiteral("{V_PRASKO.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        orden0(QString());
        reporte(QStringLiteral("IR-OC"));
    } else if (en(TC, {"PEC", "PECO", "PEBA", "PEBR"})) {
        // These four types are prints of a voucher stored as 'PE', so the formula names that type,
        // and they differ only in the report. SoloTipo has no effect here.
        AgregaSeleccion(Seleccion,
                        QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
        const char *nombre = en(TC, {"PEC"})    ? "COMANDA"
                             : en(TC, {"PECO"}) ? "COMANDA_COCINA"
                             : en(TC, {"PEBA"}) ? "COMANDA_BAR"
                                                : "COMANDA_BAR2";
        reporte(QLatin1StringView(nombre));
        // Takes effect only because the caller settles the final destination after this call.
        if (en(TC, {"PEC"}) && p.DestinoDefault.trimmed().compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0)
            CodigoDestino = impresion.DestinoImpresora;
    } else if (en(TC, {"T3"})) {
        // Replaces the caller's selection and looks for the voucher under 'OT', not 'T3'. With
        // SoloTipo the caller's selection stays as it is.
        if (!p.SoloTipo)
            Seleccion = QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") +
                        id + QStringLiteral("' ") + u')';
        reporte(QStringLiteral("RP_MV_3ros"), Contexto().sesion.gIdentidadPuesto);
    } else if (en(TC, {"LQ"})) {
        // Always replaces the selection and ignores SoloTipo.
        Seleccion = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'");
        reporte(QStringLiteral("RP_Liq_Com"), Contexto().sesion.gIdentidadPuesto);
    } else if (en(TC, {"STK5", "STK7"})) {
        // Conditions for these types come only from the stock block above; this branch just
        // chooses the report by letter.
        if (TipoImpresion.compare(QStringLiteral("STK5CLIENTE"), Qt::CaseInsensitive) != 0) reporte(tipoLetra);
    } else if (en(TC, {"OPG"})) {
        // Starts the selection afresh, dropping what the caller passed. A retention kind then
        // keeps TipoImpresion as it is and asks for no report, so the copy slots are not filled
        // from here and the caller has to print by TipoImpresion.
        Seleccion = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + u'\'';
        if (!esRetencion(TipoImpresion)) {
            reporte(tipoLetra);
            if (!p.SoloTipo)
                AgregaSeleccion(Seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + u'\'' +
                                               QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + puestoRecibos + u'\'');
        } else if (!p.SoloTipo) {
            AgregaSeleccion(Seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + u'\'');
        }
    } else if (en(TC, {"PG", "PGFP"})) {
        // A retention reads the V_MV_CPTE view, the payment itself the AUX_MV_CPTE print rows, so
        // the two cases share no condition.
        if (esRetencion(TipoImpresion)) {
            Seleccion = QStringLiteral("{V_MV_CPTE.TC} = '") + tc4 + u'\'';
            if (!p.SoloTipo) AgregaSeleccion(Seleccion, QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + u'\'');
            reporte(TipoImpresion);
        } else {
            Seleccion = QStringLiteral("{AUX_MV_CPTE.TC} = '") + tc4 + u'\'';
            // Applied even with SoloTipo: the print rows are told apart by workstation, and
            // without this another post's rows could be printed.
            AgregaSeleccion(Seleccion, QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + puestoRecibos + u'\'');
            if (!p.SoloTipo)
                AgregaSeleccion(Seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                               QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento);
            reporte(QStringLiteral("LiqOPG"));
        }
    } else if (en(TC, {"CB", "CBCT", "CBFP"})) {
        // Replaces the whole sort list, not just its first entry, and the conditions below always
        // name the single voucher, whatever SoloTipo says.
        OrdenRegistros = QStringList{QString()};
        AgregaSeleccion(Seleccion, QStringLiteral(" {AUX_MV_CPTE.TC} = '") + tc4 + u'\'');
        AgregaSeleccion(Seleccion, QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                       QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento);
        AgregaSeleccion(Seleccion, QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + puestoRecibos + u'\'');
        reporte(tipoLetra);
    } else if (en(TC, {"AutOt"})) {
        // The voucher is stored under "OT"; "AutOt" only picks another form for it.
        AgregaSeleccion(Seleccion, QStringLiteral(" {V_MV_CPTE.TC} = '") + q(DLL_Utilidades::FormateaCodigo(QStringLiteral("OT"), 4)) + u'\'');
        if (!p.SoloTipo) AgregaSeleccion(Seleccion, condicionVenta);
        orden0(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
        reporte(QStringLiteral("AutOT"));
        // Every copy uses the same form, whatever the report choice put in the slots.
        Reportes.fill(TipoImpresion);
    } else if (en(TC, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        reporte(tipoLetra);
        // Purchase rows are matched by the trimmed type, not the padded one, and always by number,
        // since SoloTipo is not consulted.
        AgregaSeleccion(Seleccion, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + id +
                                       QStringLiteral("' AND {C_MV_CPTE.TC} = '") + q(TC.trimmed()) + u'\'');
    }
}
