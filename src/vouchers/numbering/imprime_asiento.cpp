/*
 * Builds the selection formula for a voucher's ledger rows and sends the matching report to the
 * preview or the printer. FormulaAsiento yields the main selection; formulaCentrosCosto yields a
 * second one for the cost-centre subreport, reading MV_ASIENTOS when no single entry is named.
 * ImprimeAsiento picks the layout, sets up the shared print component and hands it both
 * selections. Texts enter the formulas quoted by FormatoSQL, while the month and entry number go
 * in bare and so must first pass entero.
 */
#include "vouchers/numbering/imprime_asiento.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/salida_reporte_componente.h"
#include "platform/utilidades.h"

#include <QRegularExpression>

namespace {

// The number of a text, or a type mismatch.
double numero(const QVariant &v, const QString &que)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: %1 '%2' no es un numero").arg(que, v.toString()));
    return d;
}

// A whole number as written (blanks around it kept), or a type mismatch:
// nothing else may reach the formula unquoted.
QString entero(const QString &texto, const QString &que)
{
    // Digits with optional blanks around them: " 03 " passes, while "-3", "1.5" and an empty text
    // raise the type mismatch.
    static const QRegularExpression forma(QStringLiteral(R"(^\s*[0-9]+\s*$)"));
    if (!forma.match(texto).hasMatch())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: %1 '%2' no es un numero").arg(que, texto));
    return texto;
}

// The cost-centre rows of the entry (its period, month and number); with
// Periodo 0, of every entry of the voucher.
QString formulaCentrosCosto(DLL_BaseDatos &base, const QString &TC, const QString &Sucursal, const QString &Numero,
                            const QString &Letra, const QString &MesOperativo, const QString &NumeroAsiento,
                            const QVariant &Periodo)
{
    // One entry as a condition in parentheses, so that several can be joined with OR without their
    // inner ANDs mixing. Month and entry number pass entero because they are written without
    // quotes.
    auto una = [&](const QVariant &periodo, const QString &mes, const QString &asiento) {
        return QStringLiteral("({MV_ASIENTOSCCOSTO.PERIODO} = ") + base.FormatoSQL(periodo, QStringLiteral("'"))
               + QStringLiteral(" AND {MV_ASIENTOSCCOSTO.MES_OPERATIVO} = ") + entero(mes, QStringLiteral("el mes"))
               + QStringLiteral(" AND {MV_ASIENTOSCCOSTO.NUMERO ASIENTO} = ")
               + entero(asiento, QStringLiteral("el asiento")).trimmed() + u')';
    };
    // A period other than 0 names one entry, so the condition is built from the arguments without
    // reading the ledger.
    if (numero(Periodo, QStringLiteral("el periodo")) != 0) return una(Periodo, MesOperativo, NumeroAsiento);
    // An entry has as many ledger rows as it has accounts, so DISTINCT keeps its condition from
    // being repeated. Rows with a null period, month or entry number are left out: entero would
    // refuse the empty text of a null and stop the printing.
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT DISTINCT PERIODO, Mes_Operativo, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                                           "WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? "
                                           "AND PERIODO IS NOT NULL AND Mes_Operativo IS NOT NULL "
                                           "AND [NUMERO ASIENTO] IS NOT NULL"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                            {DLL_Utilidades::FormateaCodigo(TC, 4), Sucursal.trimmed(), Numero.trimmed(), Letra.trimmed()}))
        LanzaErrorBase(base);
    QStringList partes;
    for (; !rs.Eof(); rs.MoveNext())
        partes << una(rs.valor(0).toString(), rs.valor(1).toString(), rs.valor(2).toString());
    // No entry: no cost-centre rows either.
    return partes.isEmpty() ? QStringLiteral("{MV_ASIENTOSCCOSTO.PERIODO} = -1") : partes.join(QStringLiteral(" OR "));
}

} // namespace

QString FormulaAsiento(const QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                       const QString &MesOperativo, const QString &NumeroAsiento, const QVariant &Periodo)
{
    DLL_BaseDatos &base = Contexto().gBase();
    const QString q = QStringLiteral("'");
    auto comillas = [&](const QVariant &v) { return base.FormatoSQL(v, q); };
    // The four voucher keys are trimmed here, so blanks around the arguments do not become part of
    // the quoted values.
    const QString voucher = QStringLiteral("{MV_ASIENTOS.TC} = ") + comillas(TC.trimmed())
                            + QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + comillas(Sucursal.trimmed())
                            + QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + comillas(Numero.trimmed())
                            + QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + comillas(Letra.trimmed());
    // Period 0 selects by voucher alone; the month and entry number are then not even checked, so
    // they may be empty.
    if (numero(Periodo, QStringLiteral("el periodo")) == 0) return voucher;
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + comillas(Periodo) + QStringLiteral(" AND ") + voucher
           + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + entero(MesOperativo, QStringLiteral("el mes"))
           + QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ")
           + entero(NumeroAsiento, QStringLiteral("el asiento")).trimmed();
}

void ImprimeAsiento(const QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                    const QString &MesOperativo, const QString &NumeroAsiento, const QVariant &Periodo,
                    bool ConCentroCosto, bool EnPantalla, bool Formato80mm)
{
    ContextoAplicacion &ctx = Contexto();
    QString reporte = QStringLiteral("Asientos"), subreporte;
    // The cost-centre layout wins when both flags are set: Formato80mm is looked at only without
    // ConCentroCosto.
    if (ConCentroCosto) {
        reporte = QStringLiteral("AsientoCCosto");
        subreporte = QStringLiteral("AsientoSueldosCC");
    } else if (Formato80mm) {
        reporte = QStringLiteral("Asientos_80mm");
    }
    // Built before the print component is touched: a month, entry number or period that is not a
    // number raises its error here and leaves the shared component's settings as they were.
    const QString seleccion = FormulaAsiento(TC, Sucursal, Numero, Letra, MesOperativo, NumeroAsiento, Periodo);

    DLL_Print &impresion = ctx.gImpresion();
    impresion.Destino = EnPantalla ? DLL_Print::DestinoPantalla : DLL_Print::DestinoImpresora;
    impresion.ElegirImpresora = true;
    QString aux;
    QString empresa = Cfg(QStringLiteral("NOMBRE"), &aux, kGrupoDatos);
    // An apostrophe of the name would end the formula's text early.
    empresa.replace(u'\'', QStringLiteral("''"));
    impresion.CargaFormulas({QString()});
    // The subreport travels as its name, a bar and its own selection:
    // "AsientoSueldosCC|({MV_ASIENTOSCCOSTO.PERIODO} = ...". Without cost centres the text stays
    // empty and the extra ledger read is skipped.
    if (!subreporte.isEmpty()) subreporte += u'|' + formulaCentrosCosto(ctx.gBase(), TC, Sucursal, Numero, Letra,
                                                                    MesOperativo, NumeroAsiento, Periodo);
    impresion.Imprime(ctx.gBase(), reporte, {}, seleccion,
                      {QStringLiteral("EMPRESA = '") + empresa + u'\'', QStringLiteral("ENQUEMONEDA = '1'")},
                      {subreporte, QString(), QString()});
    impresion.Finaliza(10);
}
