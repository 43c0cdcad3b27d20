// The accounting-entry class seen from the vouchers: sub-journals and
// summary entries, numbering blocks and letters, duplicate vouchers and the
// ledger rows of a voucher.

#include "vouchers/entry/lbc_asiento.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/numbering/niveles.h"
#include "vouchers/numbering/trampa.h"

#include <QRegularExpression>

using namespace asiento;
using numeracion::Abandono;
using numeracion::Ceros;
using numeracion::NumeroDe;
using numeracion::SinFilas;
using numeracion::Trampa;

namespace {

// The letters whose numbering columns the blocks have.
const QString kLetrasBloque = QStringLiteral("ABCXEMR");

// A voucher number as the ledger stores it: a number of digits only is
// compared in its eight-digit form, so that "1235" finds "00001235".
QString numeroGuardado(const QString &numero)
{
    // One to eight digits are trimmed and padded, so " 42 " becomes "00000042". Nine digits, or
    // text such as "12A", come back exactly as received, spaces included.
    static const QRegularExpression digitos(QStringLiteral(R"(^\d{1,8}$)"));
    const QString t = numero.trimmed();
    return digitos.match(t).hasMatch() ? t.rightJustified(8, u'0') : numero;
}

} // namespace

// ---- sub-journals and summary entries ---------------------------------------

bool Lbc_Asiento::ValidaSubdiarioTC(const QString &Subdiario, const QString &TC)
{
    // Reads the rows of the sub-journal and looks for the type among them here in code, so the
    // answer is true at the first row whose TC matches.
    const Trampa t(QStringLiteral("ValidaSubdiarioTC"));
    try {
        Recordset rs;
        t.paso([&] {
            AbreDesplazable(base_,
                            QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE RTRIM(LTRIM(SUBDIARIO)) = ?"),
                            rs, {Subdiario.trimmed()});
        });
        // SinFilas serves both as the empty test and as the end-of-rows test, so a sub-journal
        // without rows skips the loop and ends in false.
        for (; !SinFilas(rs); rs.MoveNext()) {
            bool igual = false;
            t.paso([&] {
                // Both sides are trimmed and compared without regard to case, so "fc " matches
                // "FC" whatever the collation of the table.
                igual = TextoValor(rs.valor(QStringLiteral("TC"))).trimmed().compare(TC.trimmed(), Qt::CaseInsensitive)
                        == 0;
            });
            if (igual) return true;
        }
        base_.CierraRecordset(rs);
    } catch (const Abandono &) {
    }
    // Reached when no row matched and also when a step gave up with Abandono; the caller cannot
    // tell the two apart.
    return false;
}

// Unlike ValidaSubdiarioTC, this asks whether the type is assigned to some sub-journal, no matter
// which one, so the presence of a single row is enough.
bool Lbc_Asiento::ValidaTCRegistraciones(const QString &Tipo)
{
    const Trampa t(QStringLiteral("ValidaTCRegistraciones"));
    try {
        Recordset rs;
        t.paso([&] {
            AbreLectura(base_, QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC=?"), rs,
                        {Tipo.trimmed()});
        });
        if (!SinFilas(rs)) return true;
        base_.CierraRecordset(rs);
    } catch (const Abandono &) {
    }
    return false;
}

// True means the date is open for the sub-journal, false that a summary entry in force covers it.
// There is no Trampa or try block here, so whatever is thrown while reading or converting reaches
// the caller.
bool Lbc_Asiento::ValidaFechaSubdiario(const QString &fecha, const QString &Subdiario)
{
    Recordset rs;
    AbreDesplazable(base_,
                    QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE RTRIM(LTRIM(SUBDIARIO)) = ? AND PERIODO = ?"),
                    rs, {Subdiario.trimmed(), PeriodoActual});
    // With no summaries in the current period the date is open, and the text of the date is not
    // even converted.
    if (SinFilas(rs)) return true;
    const QDateTime dia = FechaOLanza(fecha);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDateTime desde = FechaDeValor(rs.valor(QStringLiteral("Fecha_Desde")));
        const QDateTime hasta = FechaDeValor(rs.valor(QStringLiteral("Fecha_Hasta")));
        const std::optional<bool> anulado = Bandera(rs.valor(QStringLiteral("Anulado")));
        // A summary with a date or the reversal flag missing closes nothing.
        if (!desde.isValid() || !hasta.isValid() || !anulado) continue;
        // Both ends belong to the summary. One from the 1st to the 31st that is not reversed
        // refuses the 1st, the 15th and the 31st; if it is reversed, the loop goes on, since
        // another summary may still cover the day.
        if (desde <= dia && hasta >= dia && !*anulado) return false;
    }
    return true;
}

// Besides answering, this shows the user a message when the summary is already reversed, so a
// caller that gets true has no need to show its own.
bool Lbc_Asiento::AsientoResumenAnulado(const QString &Subdiario, const QString &NroAsiento_ConFomato)
{
    // "month-number"; without the "-" there is no such entry.
    const qsizetype guion = NroAsiento_ConFomato.indexOf(u'-');
    if (guion < 0) return false;
    // "3-15" looks for summary 15 among those whose starting date falls in month 3 of the current
    // period. The split is at the first dash, so anything after it, further dashes included,
    // belongs to the number.
    const QString mes = NroAsiento_ConFomato.left(guion), numero = NroAsiento_ConFomato.mid(guion + 1);
    const Trampa t(QStringLiteral("AsientoResumenAnulado"));
    try {
        Recordset rs;
        t.paso([&] {
            AbreDesplazable(base_,
                            QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE SUBDIARIO=? AND ID=? AND "
                                           "MONTH(FECHA_DESDE) = ? AND PERIODO = ?"),
                            rs, {Subdiario.trimmed(), NumeroOLanza(numero), NumeroOLanza(mes), PeriodoActual});
        });
        if (SinFilas(rs)) return false;
        // Starts as true, so a read that fails before assigning, if the method goes on, counts as
        // reversed; a flag that is read but empty counts as not reversed.
        bool anulado = true;
        t.paso([&] { anulado = Bandera(rs.valor(QStringLiteral("Anulado"))).value_or(false); });
        if (anulado) {
            Cajas().Muestra(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"),
                            EstiloCaja::Critico + EstiloCaja::Aceptar, TituloAplicacion());
            return true;
        }
    } catch (const Abandono &) {
    }
    return false;
}

// ---- numbering blocks and letters ---------------------------------------------

void Lbc_Asiento::DatosComprobante(QString TC, QString &Suc, QString &Nro, QString &L, const QString &Uneg)
{
    // One letter of the blocks' own: the column names come from that list.
    const QString letra = L.trimmed();
    // A letter outside the list leaves Suc, Nro, L and the block number as they were, whereas a
    // type without a block, further down, clears them.
    if (letra.size() != 1 || !kLetrasBloque.contains(letra, Qt::CaseInsensitive)) return;
    const QString columna = letra.toUpper();
    const Trampa t(QStringLiteral("DatosComprobante"));
    try {
        const QString tipo = DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4);
        Recordset rs;
        // A business unit, when given, is tried first with its own blocks. Only the first row is
        // read later on, so the order by TALONARIO makes the lowest block win.
        if (!Uneg.isEmpty())
            t.paso([&] {
                AbreDesplazable(base_,
                                QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ? AND UNEGOCIO = ? "
                                               "ORDER BY TALONARIO ASC"),
                                rs, {tipo, DLL_Utilidades::FormateaCodigo(Uneg, 4)});
            });
        // Falls back to the blocks of the type without regard to unit, both when no unit was given
        // and when the unit has none of its own.
        if (Uneg.isEmpty() || SinFilas(rs))
            t.paso([&] {
                AbreDesplazable(base_, QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ? ORDER BY TALONARIO ASC"),
                                rs, {tipo});
            });
        // No block exists for the type: the three texts are emptied and the block number set to 0,
        // which tells the caller there is no numbering to propose.
        if (SinFilas(rs)) {
            Suc.clear();
            Nro.clear();
            L.clear();
            *talonario_ = 0;
            return;
        }
        // The letter picks the columns: "b" reads B_SUC_DEFAULT and B_ULTIMO_NRO. With 3 and 1235
        // stored, Suc gets four places, "0003", and Nro eight, "00001235". The last number is
        // handed over as stored, without adding one.
        t.paso([&] { Suc = Ceros(NumeroDe(DLL_Utilidades::ValorNoNulo(rs.valor(columna + QStringLiteral("_SUC_DEFAULT")))), 4); });
        t.paso([&] { Nro = Ceros(NumeroDe(DLL_Utilidades::ValorNoNulo(rs.valor(columna + QStringLiteral("_ULTIMO_NRO")))), 8); });
        // L keeps the case it came in and loses only its outer spaces. The outputs are filled one
        // after another, so Suc and Nro may already be changed if the last step gives up.
        L = letra;
        t.paso([&] { *talonario_ = EnteroCorto(NumeroDe(rs.valor(QStringLiteral("Talonario")))); });
    } catch (const Abandono &) {
    }
}

QString Lbc_Asiento::DeterminaLetra(const QString &COND_IVA_CLIEN)
{
    // The company's own condition decides first. With CONDIVA at 1, customer conditions up to 2
    // get "A" and those from 3 on get "B". With another value the customer plays no part: a blank
    // setting gives "Z", the rest "C".
    const QString condicion = Cfg(QStringLiteral("CONDIVA"));
    if (ValorNumerico(condicion) == 1) return ValorNumerico(COND_IVA_CLIEN) > 2 ? QStringLiteral("B") : QStringLiteral("A");
    return condicion.trimmed().isEmpty() ? QStringLiteral("Z") : QStringLiteral("C");
}

// ---- duplicate vouchers -------------------------------------------------------

bool Lbc_Asiento::ValidaComprobante(QString TC, QString Sucursal, QString &Numero, QString Letra, QString &mensaje,
                                    QString &MesOP, QString &NroAsiento, QString &FechaAsto, QString &Cuenta,
                                    QString &PeriodoModif)
{
    // True means the number may be used. Numero, FechaAsto and the other references are both
    // inputs and outputs: the entry data is filled in when the number must be kept, and Numero
    // changes when the user accepts the next one.
    try {
        // Kept so that a refusal of the proposed number can put back the one this call received.
        const QString numeroEntrada = Numero;
        QString porCuenta;
        QVariantList cuenta;
        // An account narrows all three searches below; a blank one leaves them open to the rows of
        // every account.
        if (!Cuenta.trimmed().isEmpty()) {
            porCuenta = QStringLiteral(" AND CUENTA = ?");
            cuenta << Cuenta;
        }
        const QString subdiario = TextoValor(base_.ObtieneValorCampo(QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), TC,
                                                                     QStringLiteral("SUBDIARIO"), QStringLiteral("TC"), 8));
        const QString tipo = DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4);
        const QString claves = QStringLiteral(" AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");
        // The values are bound by position, so their order has to follow the placeholders:
        // register and type, then these three, then the date, then the account.
        const QVariantList valoresClaves{Sucursal, numeroGuardado(Numero), Letra.trimmed()};

        // In the sub-journal on the entry's date, in the sub-journal on any
        // date, then anywhere.
        Recordset rs;
        // Without a valid date the first search is skipped, and the code relies on SinFilas taking
        // a recordset that was not opened as one without rows.
        const QDateTime fecha = FechaDeTexto(FechaAsto);
        if (fecha.isValid())
            AbreLectura(base_,
                        QStringLiteral("SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TIPO_REG = ? AND  TC = ?") + claves
                            + QStringLiteral(" and Fecha = ?") + porCuenta,
                        rs, QVariantList{subdiario, tipo} + valoresClaves + QVariantList{fecha} + cuenta);
        if (SinFilas(rs))
            AbreLectura(base_,
                        QStringLiteral("SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TIPO_REG = ? AND TC = ?") + claves
                            + porCuenta,
                        rs, QVariantList{subdiario, tipo} + valoresClaves + cuenta);
        // This search is the widest and covers whatever the first two could find. They therefore
        // do not change whether a duplicate is detected, only which posting is reported: the one
        // on the same date first, then one in the same sub-journal.
        if (SinFilas(rs))
            AbreLectura(base_, QStringLiteral("SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TC = ?") + claves + porCuenta, rs,
                        QVariantList{tipo} + valoresClaves + cuenta);
        if (SinFilas(rs)) {
            base_.CierraRecordset(rs);
            return true;
        }

        const QString regla = TextoValor(base_.ObtieneValorCampo(QStringLiteral("TA_COMPROBANTES"), TC,
                                                                 QStringLiteral("ModificaNumeracion"),
                                                                 QStringLiteral("Codigo"), 8))
                                  .toUpper();
        // Renumbering is offered only on an explicit no: "FALSO", "FALSE" or "0" in either case.
        // An empty or unknown value keeps the number and refuses the voucher.
        if (regla != u"FALSO" && regla != u"FALSE" && regla != u"0") {
            // The number is kept: say where the voucher is posted.
            MesOP = TextoValor(rs.valor(QStringLiteral("Mes_Operativo")));
            NroAsiento = TextoValor(rs.valor(QStringLiteral("NUMERO ASIENTO")));
            PeriodoModif = TextoValor(rs.valor(QStringLiteral("PERIODO")));
            // From here on the caller's date is the one of the posting found, no longer the one it
            // passed in.
            FechaAsto = TextoValor(rs.valor(QStringLiteral("fecha")));
            mensaje = QStringLiteral("Comprobante registrado en el Asiento ") + MesOP + u'-' + NroAsiento;
            const QString registro = TextoValor(rs.valor(QStringLiteral("Tipo_Reg")));
            if (!registro.trimmed().isEmpty()) mensaje += QStringLiteral("\r\n Para el subdiario: ") + registro;
            base_.CierraRecordset(rs);
            return false;
        }
        rs.Close();

        // Freely numbered: offer the next number.
        Numero = numeracion::TextoNumero(Currency::desdeDouble(ValorNumerico(Numero) + 1));
        const int respuesta =
            Cajas().Muestra(QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ")
                                + FormateaNroComprobante(Sucursal, Numero, Letra),
                            EstiloCaja::SiNo + EstiloCaja::Exclamacion, QStringLiteral("Atencion"));
        if (respuesta == Respuesta::Si) {
            QString mensajeOtra, mes, asiento, fechaOtra, cuentaOtra, periodo;
            // The new number goes through the whole check again, with blank date and account, so
            // it has to be free on any date and for every account. If 1236 is also taken and
            // freely numbered, the user is asked about 1237, and so on. Numero is shared by
            // reference, so the number finally accepted reaches the first caller.
            if (ValidaComprobante(TC, Sucursal, Numero, Letra, mensajeOtra, mes, asiento, fechaOtra, cuentaOtra,
                                  periodo))
                return true;
            // The number accepted could not be cleared: it is not let through.
            mensaje = mensajeOtra.isEmpty() ? QStringLiteral("Comprobante duplicado") : mensajeOtra;
            return false;
        }
        Numero = numeroEntrada;
        mensaje = QStringLiteral("Comprobante duplicado");
        return false;
    } catch (const ErrorEjecucion &e) {
        // An error is shown and then ends in false, so a voucher that could not be checked is
        // treated as not valid. Here mensaje is left as it was, since the box has already informed
        // the user.
        Cajas().Muestra(e.Descripcion, EstiloCaja::Aceptar, TituloAplicacion());
    } catch (const std::exception &e) {
        Cajas().Muestra(QString::fromUtf8(e.what()), EstiloCaja::Aceptar, TituloAplicacion());
    }
    return false;
}

bool Lbc_Asiento::ComprobanteEntrada(const QString &TC)
{
    // The types listed here and in the next loop are settled without reading the database, and so
    // regardless of their configuration. They are compared without trimming; only the query below
    // trims.
    for (const char *entrada : {"FCC", "NDC", "NCC", "FPC", "NCCP"})
        if (TC.compare(QLatin1StringView(entrada), Qt::CaseInsensitive) == 0) return true;
    for (const char *salida : {"FC", "ND", "NC", "FP", "NCFP", "CBFP", "PGFP"})
        if (TC.compare(QLatin1StringView(salida), Qt::CaseInsensitive) == 0) return false;

    const Trampa t(QStringLiteral("ComprobanteEntrada"));
    bool resultado = false;
    try {
        Recordset rs;
        t.paso([&] {
            AbreLectura(base_, QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ?"), rs,
                        {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4)});
        });
        if (SinFilas(rs)) return false;
        QString letras;
        t.paso([&] { letras = TextoValor(rs.valor(QStringLiteral("Letras"))).trimmed(); });
        // A type that numbers nothing itself takes its numbers from outside;
        // the last letter decides.
        for (const QChar letra : letras) {
            // True until the step clears it: if the columns cannot be read and the method goes on,
            // the letter counts as numbering its own vouchers.
            bool numera = true;
            t.paso([&] {
                numera = false;
                for (const char *sufijo : {"_ULTIMO_NRO", "_NRO_DESDE", "_NRO_HASTA"})
                    if (NumeroDe(rs.valor(letra + QLatin1StringView(sufijo))) > 0) numera = true;
            });
            // Overwritten on every pass. With letters "AB", A with its three columns at 0 gives
            // true, but B with B_NRO_HASTA at 500 then gives false, and false is returned. A type
            // without letters stays false.
            resultado = !numera;
        }
        base_.CierraRecordset(rs);
    } catch (const Abandono &) {
    }
    return resultado;
}

// ---- ledger rows of a voucher -------------------------------------------------

bool Lbc_Asiento::ExisteEnMVAsientos(const QString &TC, const QString &Suc, const QString &Nro, const QString &L,
                                     const std::optional<QVariant> &Proveedor, Recordset *lrcsaux)
{
    const Trampa t(QStringLiteral("ExisteEnMVAsientos"));
    bool resultado = false;
    try {
        // NOLOCK lets the check run without waiting for a posting in progress, at the price of
        // seeing rows not yet committed.
        QString sql = Proveedor ? QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ?")
                                : QStringLiteral("SELECT * FROM MV_ASIENTOS  WITH(NOLOCK) WHERE TC = ?");
        sql += QStringLiteral(" AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");
        QVariantList valores{TC.trimmed(), Suc, Nro, L.trimmed()};
        // What counts is whether the optional was passed, not its content: a blank supplier still
        // adds the condition and matches only rows with a blank CABCUENTA.
        if (Proveedor) {
            sql += QStringLiteral(" AND CABCUENTA = ?");
            valores << TextoValor(*Proveedor).trimmed();
        }
        Recordset propio;
        // A caller that passes a recordset receives the rows in it, still open and ready to read;
        // otherwise a local one serves just for the answer.
        Recordset &rs = lrcsaux ? *lrcsaux : propio;
        t.paso([&] { AbreDesplazable(base_, sql, rs, valores); });
        resultado = !SinFilas(rs);
    } catch (const Abandono &) {
    }
    return resultado;
}

bool Lbc_Asiento::ExisteEnMVAsientos2(const QString &TC, const QString &Suc, const QString &Nro, const QString &L,
                                      const QString &TipoReg, const QString &NroAsiento, const QString &MesOP,
                                      const QString &Periodo, const std::optional<QVariant> &Proveedor,
                                      Recordset *lrcsaux)
{
    (void)TipoReg;   // the register takes no part: the entry number and month name the entry
    const Trampa t(QStringLiteral("ExisteEnMVAsientos2"));
    bool resultado = false;
    try {
        Recordset propio;
        Recordset &rs = lrcsaux ? *lrcsaux : propio;
        // The conversions with NumeroOLanza are inside the step on purpose, so that an entry
        // number or month that is not numeric is handled like a database error.
        t.paso([&] {
            QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ? AND SUCURSAL = ? AND "
                                         "NUMERO = ? AND LETRA = ? AND [NUMERO ASIENTO] = ?");
            QVariantList valores{TC.trimmed(), Suc, Nro, L.trimmed(), NumeroOLanza(NroAsiento.trimmed())};
            // The period takes part only together with the supplier; without one, the entry is
            // identified by number and month alone. Both branches leave out rows marked ESRESUMEN,
            // and each appends its values in the order of its placeholders.
            if (Proveedor) {
                sql += QStringLiteral(" AND Periodo = ? AND MES_OPERATIVO = ?  AND (ESRESUMEN = 0) AND CABCUENTA = ?");
                valores << NumeroOLanza(Periodo) << NumeroOLanza(MesOP.trimmed()) << TextoValor(*Proveedor).trimmed();
            } else {
                sql += QStringLiteral("  AND MES_OPERATIVO = ? AND (ESRESUMEN = 0)");
                valores << NumeroOLanza(MesOP.trimmed());
            }
            AbreDesplazable(base_, sql, rs, valores);
        });
        resultado = !SinFilas(rs);
    } catch (const Abandono &) {
    }
    return resultado;
}
