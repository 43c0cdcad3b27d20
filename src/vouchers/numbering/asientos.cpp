/*
 * Looks up the accounting entry of a voucher and the register of a voucher type, and works out the
 * next entry number. The three public numbering functions share one calculation and differ in
 * locking and in who owns the transaction: ProximoNroAsiento only looks, TomaNroAsiento opens and
 * closes its own write, and TomaNroAsientoEnEscritura works inside the caller's. In the numbering
 * functions 0 means that no number was obtained.
 */
#include "vouchers/numbering/asientos.h"

#include "core/errores.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/trampa.h"

using namespace numeracion;

bool ExisteAsientoComprobante(DLL_BaseDatos &base, const QString &TC, const QString &Sucursal, const QString &Numero,
                              const QString &Letra, QString &Asiento, const QString &Cuenta, bool SinBloqueo)
{
    // Type "OC" is answered without a query. On every false return `Asiento` keeps the caller's
    // value.
    if (TC.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0) return false;
    // With `SinBloqueo` the read does not wait for other writers, and may therefore see rows they
    // have not committed yet.
    QString sql = SinBloqueo ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ? AND SUCURSAL = ? "
                                              "AND NUMERO = ? AND LETRA = ?")
                             : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                                              "AND LETRA = ?");
    // The values follow the order of the question marks; the optional account is appended last in
    // both the text and the list.
    QVariantList valores{DLL_Utilidades::FormateaCodigo(TC, 4), Sucursal, Numero, Letra};
    if (!Cuenta.isEmpty()) {
        sql += QStringLiteral(" AND CUENTA = ?");
        valores << Cuenta;
    }
    Recordset rs;
    AbreOLanza(base, sql, rs, valores);
    if (SinFilas(rs)) return false;
    // Built from the first row the query returns: operative month, then entry number, as in "03 -
    // 000125".
    Asiento = Ceros(NumeroDe(TextoCampo(rs, QStringLiteral("Mes_Operativo"))), 2) + QStringLiteral(" - ")
              + Ceros(NumeroDe(TextoCampo(rs, QStringLiteral("numero asiento"))), 6);
    return true;
}

QString ObtieneTipoRegCont(DLL_BaseDatos &base, const QString &TC)
{
    const Trampa t(QStringLiteral("ObtieneTipoRegCont$"));
    // Four blanks mean that the type has no register, or one missing from MA_SUBDIARIOS; an
    // abandoned read returns an empty text instead, so callers can tell the two apart.
    const QString ninguno(4, u' ');
    try {
        Recordset rs;
        t.abre(base, QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ?"), rs,
               {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4)});
        if (SinFilas(rs)) return ninguno;
        QString subdiario;
        t.paso([&] { subdiario = TextoCampo(rs, QStringLiteral("Subdiario")); });
        Recordset sd;
        // This second read only confirms that the register exists; the code returned is the one
        // found in the first table.
        t.abre(base, QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = ?"), sd, {subdiario});
        if (SinFilas(sd)) return ninguno;
        return subdiario;
    } catch (const Abandono &) {
        return {};
    }
}

namespace {

// The entry number of the month, period and register; `bloquea` reads with
// update locks, inside a transaction that writes.
long proximoNroAsiento(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo,
                       const QString &TipoReg, bool bloquea)
{
    const Trampa t(QStringLiteral("ProximoNroAsiento"));
    long n = 0;
    try {
        const QString tipo = TipoReg.trimmed();
        // The update and range locks last until the transaction ends, so a second taker waits.
        // Without them two users could both read 41 as the highest number and both save 42. The
        // unlocked read serves only to show a likely number.
        const QString pista = bloquea ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QStringLiteral(" WITH(NOLOCK)");
        const QVariant mes = ValorSQL(NumeroDe(MesOperativo)), periodo = ValorSQL(NumeroDe(Periodo));
        QString filtro;
        QVariantList valores{mes};
        // Either branch adds its type before its period, after the month already in the list, to
        // match the placeholders. Without a type, entries with an empty TIPO_REG count too.
        if (!tipo.isEmpty()) {
            filtro = QStringLiteral(" AND TIPO_REG = ? AND PERIODO = ?");
            valores << tipo << periodo;
        } else {
            filtro = QStringLiteral(" AND (TIPO_REG = ? OR TIPO_REG = '') AND PERIODO = ?");
            valores << QString(QChar(0xFF)) + QStringLiteral("RS") << periodo;
        }
        auto sentencia = [&](bool maximo, const char *tabla) {
            return (maximo ? QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM ")
                           : QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM "))
                   + QLatin1StringView(tabla) + pista + QStringLiteral(" WHERE MES_OPERATIVO = ?") + filtro;
        };
        // MAX over no rows still returns one row, holding null; this makes that case and an empty
        // recordset look the same to the steps below.
        auto numero = [](const Recordset &rs) {
            return SinFilas(rs) ? QVariant() : rs.valor(QStringLiteral("Nro_Asiento"));
        };

        Recordset rs;
        t.abre(base, sentencia(true, "@ADMIN_MV_ASIENTOS"), rs, valores);
        t.paso([&] {
            const QVariant v = numero(rs);
            // The first entry of a month, period and register is number 1.
            n = v.isNull() ? 1 : long(NumeroDe(v)) + 1;
        });
        rs.Close();

        // The cost-centre entries share the numbering: a candidate they
        // already use moves past their highest number.
        Recordset cc;
        // If the highest entry is 41, the candidate is 42. Should the cost centres already use 42
        // and reach 57, the result is 58, which is above the highest number of both tables.
        t.abre(base, sentencia(false, "@ADMIN_MV_ASIENTOSCCOSTO") + QStringLiteral(" AND [NUMERO ASIENTO] = ?"), cc,
               valores + QVariantList{qlonglong(n)});
        if (!numero(cc).isNull()) {
            Recordset maximo;
            t.abre(base, sentencia(true, "@ADMIN_MV_ASIENTOSCCOSTO"), maximo, valores);
            t.paso([&] {
                const QVariant v = numero(maximo);
                if (!v.isNull()) n = long(NumeroDe(v)) + 1;
            });
        }
        return n;
    } catch (const Abandono &) {
        return 0;
    }
}

} // namespace

long ProximoNroAsiento(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo,
                       const QString &TipoReg)
{
    // Takes no locks and reserves nothing: another user may save the same number before the caller
    // does.
    return proximoNroAsiento(base, MesOperativo, Periodo, TipoReg, false);
}

// `Graba` must write the entry with the number it receives, because it runs while the locks that
// protect that number are held. Its false return undoes the whole write.
long TomaNroAsiento(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo, const QString &TipoReg,
                    const std::function<bool(long Numero)> &Graba)
{
    const QString rutina = QStringLiteral("TomaNroAsiento");
    if (!IniciaEscritura(base, rutina)) return 0;
    const long n = proximoNroAsiento(base, MesOperativo, Periodo, TipoReg, true);
    // Once the write has begun, a failed calculation, a missing `Graba` or a refused save all
    // leave through the same undo, so the transaction is not left open.
    if (n <= 0 || !Graba || !Graba(n)) {
        DeshaceEscritura(base);
        return 0;
    }
    // The number is handed back only after the commit succeeds; a failed one gives 0.
    return ConfirmaEscritura(base, rutina) ? n : 0;
}

// Needs a write transaction already open, and neither confirms nor undoes it. The number stays
// protected only until the caller ends that transaction, so the entry must be saved before then.
long TomaNroAsientoEnEscritura(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo,
                               const QString &TipoReg)
{
    return proximoNroAsiento(base, MesOperativo, Periodo, TipoReg, true);
}
