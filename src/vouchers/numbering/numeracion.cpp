/*
 * Hands out voucher numbers from the numbering blocks of V_TA_CPTE, checks them and records the
 * last one used. Obtener_Nro_Comprobante_Contable picks a block and its number,
 * Obtener_Nro_Comprobante moves that number past those already used, and actualiza validates it,
 * advances the block and may write a reservation row. gTalonario carries the block from the choice
 * through the validation to the update, so these calls depend on their order. TomaNroComprobante
 * runs the chain in one write transaction, with bloquea_ making the block reads take update locks.
 * Where a Trampa guards a routine, a failed step may be left behind while the routine goes on, or
 * Abandono ends the routine.
 */
#include "vouchers/numbering/numeracion.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/asientos.h"
#include "vouchers/numbering/trampa.h"

#include <QDateTime>

using namespace numeracion;

namespace {

// The type code in the width used to compare it with CODIGO.
QString codigo4(const QString &tc) { return DLL_Utilidades::FormateaCodigo(tc.trimmed(), 4); }

Currency valor(const QString &texto) { return DLL_Utilidades::ConvierteMoneda(texto); }

// The number after v, filled with zeros to eight digits: 123 gives "00000124".
QString siguiente(const Currency &v) { return Ceros(v + Currency::desdeEntero(1), 8); }

// A date of a statement or a field; raises a type mismatch for a text that
// is not a date.
QDate fechaDe(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const QDateTime d = teska::leeFechaServidor(v.toString().trimmed());
    if (!d.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: '%1' no es una fecha").arg(v.toString()));
    return d.date();
}

bool esVacio(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// One of the seven letters, in any case.
bool letraValida(const QString &letra)
{
    const QString l = letra.trimmed().toUpper();
    return l.size() == 1 && QString::fromLatin1(kLetrasValidas).split(u',').contains(l);
}

// The letter as a column prefix: one of the seven letters, in capitals.
QString letraColumna(const QString &letra)
{
    // The letter becomes part of a column name such as A_ULTIMO_NRO, which cannot be passed as a
    // statement parameter. Refusing anything but the seven letters keeps other text out of the
    // statement.
    if (!letraValida(letra))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral(" La letra Informada no es Valida, la misma debe ser ")
                                 + QLatin1StringView(kLetrasValidas));
    return letra.trimmed().toUpper();
}

ContextoAplicacion &ctx() { return Contexto(); }

void avisa(const QString &mensaje, int estilo, const QString &titulo)
{
    Cajas().Muestra(mensaje, estilo, titulo);
}

} // namespace

// ---- alias ------------------------------------------------------------------

QString Numeracion::ObtieneTCNumeracion(const QString &TC)
{
    // The setting NUM_ plus the type names another type whose blocks number this one; a blank or
    // missing setting leaves the type as its own.
    QString aux;
    const QString alias = Cfg(QStringLiteral("NUM_") + TC.trimmed(), &aux, kGrupoDatos).trimmed();
    return alias.isEmpty() ? TC : alias;
}

// ---- block choice -------------------------------------------------------------

EleccionTalonario Numeracion::Obtener_Nro_Comprobante_Contable(const QString &TC, QString &Sucursal, QString &Numero,
                                                                QString &Letra, bool &ModificaNumeracion,
                                                                const QString &FechaComprobante,
                                                                const QString &UnidadNegocio, QString &NroHasta)
{
    // The result tells whether a block was chosen; branch, number, letter and block end come back
    // through the references. These may already have been changed when the result is not Elegido,
    // so callers must look at the result before using them.
    const Trampa t(QStringLiteral("Obtener_Nro_Comprobante_Contable"));
    const QString tc = TC.trimmed();
    const QString code4 = codigo4(tc);
    // Inside a write transaction the rows read stay locked until it ends, so a second workstation
    // asking for the same blocks waits and then sees the advanced number. Outside one the hint is
    // empty.
    const QString pista = bloquea_ ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString();
    bool agotado = false, elegido = false;
    Recordset rs;
    try {
        // The user's forced branch and letter.
        if (EsUnoDe(tc, {"OT", "FC", "NC", "ND"}) && Sucursal.trimmed().isEmpty()) {
            // Applies when the caller gave no branch. The star put before the user's branch marks
            // it as forced, and the code below turns that mark into a filter. A branch that is
            // empty or "0000" changes nothing, not even the letter.
            t.paso([&] {
                Recordset u;
                if (!BuscaValorCampo(QStringLiteral("TA_Usuarios"), ctx().sesion.gUsuarioSistema,
                                     QStringLiteral("Nombre"), &u, TipoValor::Texto))
                    return;
                const QString sucot = TextoCampo(u, QStringLiteral("sucot"));
                if (sucot.isEmpty() || sucot == QStringLiteral("0000")) return;
                Sucursal = u'*' + sucot;
                const QString letot = TextoCampo(u, QStringLiteral("letot"));
                if (!letot.trimmed().isEmpty()) Letra = letot;
            });
        }
        if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");

        QString filtro;
        QVariantList valoresFiltro;
        // A starred letter such as "*B" is a demand: the star is removed and only blocks whose
        // LETRAS contain the letter are read. A plain letter is a wish that the chosen block may
        // replace.
        if (Letra.trimmed().size() > 1 && Letra.trimmed().startsWith(u'*')) {
            Letra = Letra.trimmed().mid(1);
            filtro = QStringLiteral(" AND (LETRAs LIKE(?)) ");
            valoresFiltro = {u'%' + Letra + u'%'};
        }
        // The branch filter takes the place of a letter filter set just above; the two are not
        // combined. When the trial read below finds no block for the branch, both are gone and the
        // type's blocks are read unfiltered.
        if (Sucursal.trimmed().size() > 1 && Sucursal.trimmed().startsWith(u'*')) {
            Sucursal = Sucursal.trimmed().mid(1);
            filtro = QStringLiteral(" AND A_SUC_DEFAULT = ?");
            valoresFiltro = {Sucursal};
            Recordset forzada;
            t.abre(base_, QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ? ") + filtro, forzada,
                   QVariantList{code4} + valoresFiltro);
            // A forced branch that no block of the type carries is ignored.
            if (SinFilas(forzada)) {
                filtro.clear();
                valoresFiltro.clear();
            }
        }

        const QString unidad = UnidadNegocio.trimmed();
        // Without a unit the blocks come in TALONARIO order. The loop below takes the first that
        // serves, so this order decides which block is used up first.
        if (unidad.isEmpty()) {
            t.abre(base_, QStringLiteral("SELECT * FROM V_TA_CPTE") + pista + QStringLiteral("   WHERE CODIGO = ?")
                              + filtro + QStringLiteral(" ORDER BY TALONARIO"),
                   rs, QVariantList{code4} + valoresFiltro);
        } else {
            // The unit's own blocks sort before those open to any unit.
            t.abre(base_, QStringLiteral("SELECT * FROM V_TA_CPTE") + pista
                              + QStringLiteral(" WHERE  CODIGO = ? AND (UNEGOCIO = ? OR (UNEGOCIO = '' OR UNEGOCIO "
                                               "is null) ) ")
                              + filtro + QStringLiteral("  ORDER BY UNEGOCIO DESC, TALONARIO"),
                   rs, QVariantList{code4, DLL_Utilidades::FormateaCodigo(UnidadNegocio, 4)} + valoresFiltro);
            // Neither the unit nor the open blocks gave a row: the second try drops the unit and
            // also the forced branch or letter, and reads every block of the type.
            if (SinFilas(rs))
                t.abre(base_, QStringLiteral("SELECT * FROM V_TA_CPTE") + pista
                                  + QStringLiteral("  WHERE CODIGO = ? ORDER BY TALONARIO"),
                       rs, {code4});
        }
        // The type has no block at all. The caller still gets branch 1, number 1 and letter X,
        // unpadded, and the result tells that no block stands behind them.
        if (SinFilas(rs)) {
            Sucursal = QStringLiteral("1");
            Numero = QStringLiteral("1");
            Letra = QStringLiteral("X");
            return EleccionTalonario::SinTalonario;
        }

        QString sucursalVista, numeroVisto;
        QDate fecha;
        // With no date given, fecha stays invalid and the expiry test in the loop is skipped.
        if (!FechaComprobante.trimmed().isEmpty()) t.paso([&] { fecha = fechaDe(FechaComprobante); });
        for (; !rs.Eof(); rs.MoveNext()) {
            // A return inside the step passes on to the next block; only a step that runs to its
            // end sets elegido and stops the loop.
            t.paso([&] {
                // A block that does not serve the letter gives its own first one.
                const QVariant letras = rs.valor(QStringLiteral("LETRAS"));
                // With LETRAS "BC" and letter A the letter becomes B, and it stays B for the
                // blocks after this one. Type OT keeps its letter whatever the block lists.
                if (!letras.isNull() && !letras.toString().contains(Letra, Qt::CaseInsensitive)
                    && tc.compare(QStringLiteral("OT"), Qt::CaseInsensitive) != 0) {
                    Letra = letras.toString().left(1);
                    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
                }
                const QString L = Letra.trimmed();
                // The stored value must be below the end of the block: with an end of 100, a
                // stored 99 serves and a stored 100 counts as used up. A null in either column
                // counts as used up too. The mark agotado stays set unless a later block is
                // chosen.
                const QVariant ultimo = rs.valor(L + QStringLiteral("_ULTIMO_NRO"));
                const QVariant hasta = rs.valor(L + QStringLiteral("_NRO_HASTA"));
                if (ultimo.isNull() || hasta.isNull() || !(NumeroDe(ultimo) < NumeroDe(hasta))) {
                    agotado = true;
                    return;
                }
                const QVariant vence = rs.valor(QStringLiteral("Vence") + L);
                // An expired block is passed over without being marked as used up. The day of
                // expiry itself still serves.
                if (fecha.isValid() && !esVacio(vence) && fecha > fechaDe(vence)) return;
                const QVariant sucursalBloque = rs.valor(L + QStringLiteral("_SUC_DEFAULT"));
                // The column holds the number to hand out, not the one before it: actualiza stores
                // the used number plus one. A block still at 0 starts with 00000001.
                const double nUltimo = NumeroDe(TextoCampo(rs, L + QStringLiteral("_ULTIMO_NRO")));
                sucursalVista = Ceros(NumeroDe(TextoCampo(rs, L + QStringLiteral("_SUC_DEFAULT"))), 4);
                numeroVisto = nUltimo == 0 ? QStringLiteral("00000001") : Ceros(nUltimo, 8);
                // For these types a block of another branch is passed over. Branches compare as
                // numbers, so "1" matches "0001". The values seen are kept for the fallback after
                // the loop.
                if (EsUnoDe(tc, {"FP", "FC", "NC", "ND", "OT", "PR"}) && !Sucursal.trimmed().isEmpty()
                    && !sucursalBloque.isNull() && ValorNumerico(Sucursal) != NumeroDe(sucursalBloque))
                    return;
                Sucursal = sucursalVista;
                Numero = numeroVisto;
                NroHasta = Ceros(NumeroDe(TextoCampo(rs, L + QStringLiteral("_NRO_HASTA"))), 8);
                // Remembered for ValidaNumeracionComprobante and actualiza, which look the block
                // up by this number.
                gTalonario = int(NumeroDe(TextoCampo(rs, QStringLiteral("TALONARIO"))));
                QString modifica = TextoCampo(rs, QStringLiteral("Modificanumeracion"));
                ModificaNumeracion = TextoABooleano(modifica, true);
                agotado = false;
                elegido = true;
            });
            if (elegido) break;
        }
        Letra = Letra.trimmed();
        // No block was chosen and the caller came without a number: it gets the branch and number
        // of the last block that had numbers left and had not expired. The result still says that
        // none was chosen, and both stay empty when there was no such block.
        if (Numero.isEmpty()) {
            Sucursal = sucursalVista;
            Numero = numeroVisto;
        }
        // Also reached when one block was used up and the others were passed over for their date
        // or branch.
        if (agotado && ctx().sesion.gNombrePrograma.compare(QStringLiteral("V_PRASKO"), Qt::CaseInsensitive) != 0)
            avisa(QStringLiteral("Todos los talonarios del comprobante ") + TC
                      + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el "
                                       "comprobante ")
                      + TC,
                  EstiloCaja::Aceptar, ctx().sesion.gNombrePrograma);
    } catch (const Abandono &) {
        return EleccionTalonario::Error;
    }
    if (elegido) return EleccionTalonario::Elegido;
    return agotado ? EleccionTalonario::Agotados : EleccionTalonario::SinTalonario;
}

// ---- next voucher number ----------------------------------------------------

EleccionTalonario Numeracion::Obtener_Nro_Comprobante(QString &TC, QString &Sucursal, QString &Numero, QString &Letra,
                                                      bool &ModificaNumeracion, bool Verificar,
                                                      const QString &UnidadNegocio, bool SinAlias)
{
    if (TC.isEmpty()) return EleccionTalonario::SinTalonario;
    const Trampa t(QStringLiteral("Obtener_Nro_Comprobante"));
    // The alias serves the choice of the block alone. TC is the caller's variable, so its own type
    // is put back before the checks, which look for vouchers stored under that type, and again
    // when the routine is left by an error.
    const QString propio = TC;
    try {
        if (!SinAlias) t.paso([&] { TC = ObtieneTCNumeracion(TC); });
        // Receives the end of the block, which this routine does not pass on.
        QString hasta = QStringLiteral("99999999");
        const EleccionTalonario eleccion = Obtener_Nro_Comprobante_Contable(TC, Sucursal, Numero, Letra,
                                                                           ModificaNumeracion, QString(),
                                                                           UnidadNegocio, hasta);
        TC = propio;
        if (!Verificar) return eleccion;

        // Trips and stock movements: a number in use moves past the highest
        // of the branch and letter.
        auto verificaTabla = [&](const QString &tabla) {
            // IDCOMPROBANTE joins the branch (characters 1 to 4), number (5 to 12) and letter
            // (13). A number without a row under the full key is free and stays as it is.
            Recordset rs;
            t.abre(base_, QStringLiteral("SELECT * From ") + tabla
                              + QStringLiteral("  with(nolock)  WHERE TC = ? AND IDCOMPROBANTE = ?"),
                   rs, {TC, Sucursal + Numero + Letra});
            if (SinFilas(rs)) return;
            Recordset maximo;
            t.abre(base_, QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla
                              + QStringLiteral(" WHERE TC = ? AND SUBSTRING(IDCOMPROBANTE,1,4)= ? AND "
                                               "SUBSTRING(IDCOMPROBANTE,13,1) = ?"),
                   maximo, {TC, Sucursal, Letra});
            // From "000100000123A" mid(4, 8) takes "00000123", and the number becomes 00000124. A
            // number already above the highest is kept, so this step can only raise it.
            t.paso([&] {
                if (SinFilas(maximo) || maximo.valor(QStringLiteral("ULTIMO")).isNull()) return;
                const Currency u = valor(TextoCampo(maximo, QStringLiteral("ULTIMO")).mid(4, 8));
                if (valor(Numero) <= u) Numero = siguiente(u);
            });
        };

        if (TC.trimmed().compare(QStringLiteral("VJ"), Qt::CaseInsensitive) == 0) {
            verificaTabla(QStringLiteral("MV_VIAJES"));
        } else if (DLL_Utilidades::EstaEnLista(TC.trimmed(), {QStringLiteral("AJP"), QStringLiteral("AJN"),
                                                              QStringLiteral("VS"), QStringLiteral("IR"),
                                                              QStringLiteral("TR")})) {
            verificaTabla(QStringLiteral("V_PRASKO"));
        } else {
            // Stays false if the ledger check fails and the routine goes on; the type is then
            // handled as one without ledger rows.
            bool conAsiento = false;
            t.paso([&] {
                QString asiento;
                conAsiento = ExisteAsientoComprobante(base_, TC, Sucursal, Numero, Letra, asiento, QString(), true);
            });
            if (conAsiento) {
                // The ledger already uses the number: one above its highest.
                Recordset rs;
                t.abre(base_, QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = ? "
                                             "AND SUCURSAL= ? AND LETRA = ?"),
                       rs, {TC, Sucursal, Letra});
                // Tells the further check below that the number really came from the ledger's
                // highest and not from the restart at 00000001.
                bool delMayor = false;
                t.paso([&] {
                    if (SinFilas(rs) || rs.valor(QStringLiteral("ULTIMO")).isNull()) {
                        Numero = QStringLiteral("00000001");
                    } else {
                        Numero = siguiente(valor(TextoCampo(rs, QStringLiteral("ULTIMO"))));
                        delMayor = true;
                    }
                });
                if (delMayor && TC.trimmed().compare(QStringLiteral("CBFP"), Qt::CaseInsensitive) == 0) {
                    // Nor a number its vouchers already use.
                    Recordset cptes;
                    t.abre(base_, QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = ? AND "
                                                 "SUBSTRING(IDCOMPROBANTE,1,4)= ? AND SUBSTRING(IDCOMPROBANTE,13,1) = ?"),
                           cptes, {TC, Sucursal, Letra});
                    // Raises the number when the vouchers have gone further than the ledger: a
                    // ledger highest of 50 gives 51, but a voucher with number 60 makes it 61.
                    t.paso([&] {
                        if (SinFilas(cptes) || cptes.valor(QStringLiteral("ULTIMO")).isNull()) return;
                        const Currency u = valor(TextoCampo(cptes, QStringLiteral("ULTIMO")).mid(4, 8));
                        if (valor(Numero) <= u) Numero = siguiente(u);
                    });
                }
            } else if (DLL_Utilidades::EstaEnLista(
                           TC.trimmed(),
                           {QStringLiteral("OPG"), QStringLiteral("PG"), QStringLiteral("FC"), QStringLiteral("NC"),
                            QStringLiteral("ND"), QStringLiteral("NP"), QStringLiteral("GF"), QStringLiteral("PR"),
                            QStringLiteral("RM"), QStringLiteral("TK"), QStringLiteral("TKFC"), QStringLiteral("FP"),
                            QStringLiteral("EEFC"), QStringLiteral("EEND"), QStringLiteral("EENC"),
                            QStringLiteral("SI"), QStringLiteral("TRP")})) {
                // Numbered by their own vouchers: nothing more to check.
            } else if (TC.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0) {
                // ExisteAsientoComprobante gives false for OC without reading, so purchase orders
                // get here and are checked against their own table. A number no order uses is
                // kept.
                Recordset rs;
                t.abre(base_, QStringLiteral("SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = ? AND IDCOMPROBANTE = ?"),
                       rs, {TC, Sucursal + Numero + Letra});
                if (!SinFilas(rs)) {
                    // Orders numbered 99999999 are left out of the highest.
                    Recordset maximo;
                    t.abre(base_, QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = ? "
                                                 "AND SUCURSAL = ? AND NUMERO < ? AND LETRA = ? "),
                           maximo, {TC, Sucursal, QStringLiteral("99999999"), Letra});
                    // When the orders of the branch and letter below 99999999 give no highest,
                    // numbering starts at 00000001.
                    t.paso([&] {
                        if (SinFilas(maximo) || maximo.valor(QStringLiteral("ULTIMO")).isNull())
                            Numero = QStringLiteral("00000001");
                        else
                            Numero = siguiente(valor(TextoCampo(maximo, QStringLiteral("ULTIMO"))));
                    });
                }
            } else {
                // The number is free again: its reservation row, if any, goes.
                t.ejecuta(base_, QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                                                "AND LETRA = ?"),
                          {TC, Sucursal, Numero, Letra});
            }
        }
        // The result still speaks of the block, though the number may have moved on since. Whether
        // it lies in the block's range is checked again when actualiza records it.
        return eleccion;
    } catch (const Abandono &) {
        TC = propio;
        return EleccionTalonario::Error;
    }
}

// ---- validation ---------------------------------------------------------------

bool Numeracion::ValidaNumeracionComprobante(const QString &TC, const QString &Sucursal, const QString &Numero,
                                             QString &Letra, QString &Mensaje, const QString &Fecha)
{
    // Zero or less counts as not valid from the start. Unlike the routines around it this one has
    // no Trampa, so an error raised here, such as an expiry text that is not a date, reaches the
    // caller.
    const Currency numero = valor(Numero);
    bool valida = numero > Currency();

    // Only one of the seven letters, or none.
    if (!Letra.trimmed().isEmpty() && !letraValida(Letra)) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + QLatin1StringView(kLetrasValidas);
        return false;
    }
    // Written back to the caller: a blank letter leaves this routine as X, and actualiza then
    // builds its column names from that.
    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
    const QString L = letraColumna(Letra);

    // Numbered outside the system: any number, but no R or X purchase invoices.
    QString externo = base_.ObtieneValorCampo(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("EXTERNO"),
                                              QStringLiteral("CODIGO")).toString();
    // The answer here does not depend on the number or its range. A refusal leaves Mensaje as it
    // came, which is why actualiza puts in a text of its own when the message is blank.
    if (!externo.isEmpty() && TextoABooleano(externo, true)) {
        const bool r = !(DLL_Utilidades::EstaEnLista(TC, {QStringLiteral("FCC"), QStringLiteral("NDC"),
                                                          QStringLiteral("NCC")})
                         && (L == QStringLiteral("R") || L == QStringLiteral("X")));
        if (r) Mensaje.clear();
        return r;
    }

    // The block whose range holds the number becomes the block in use.
    const QString code4 = codigo4(TC);
    // Set when a block of the branch and letter is itself marked as numbered outside the system.
    bool externaEnBloque = false;
    {
        Recordset rs;
        AbreOLanza(base_, QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = ? and ") + L
                              + QStringLiteral("_SUC_DEFAULT = ?"),
                   rs, {code4, ValorSQL(valor(Sucursal).aDouble())});
        // The scan goes on after a match, so when ranges overlap the last matching block wins. An
        // external block, or one open to changes with both limits 0, ends the scan. Without a
        // match gTalonario keeps the block set before the call, usually by the block choice.
        for (; !SinFilas(rs); rs.MoveNext()) {
            QString ext = TextoCampo(rs, QStringLiteral("Externo"));
            const QVariant desde = rs.valor(L + QStringLiteral("_NRO_DESDE"));
            const QVariant hasta = rs.valor(L + QStringLiteral("_NRO_HASTA"));
            if (!rs.valor(QStringLiteral("Externo")).isNull() && TextoABooleano(ext, true)) {
                externaEnBloque = true;
                break;
            }
            const bool libre = rs.valor(QStringLiteral("Modificanumeracion")).toBool() && !desde.isNull()
                               && !hasta.isNull() && NumeroDe(desde) == 0 && NumeroDe(hasta) == 0;
            if (libre) break;
            const double n = numero.aDouble();
            if (!desde.isNull() && !hasta.isNull() && NumeroDe(desde) <= n && n <= NumeroDe(hasta))
                gTalonario = int(NumeroDe(TextoCampo(rs, QStringLiteral("Talonario"))));
        }
    }

    // The block in use.
    Recordset rs;
    AbreOLanza(base_, QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ? and Talonario = ?"), rs,
               {code4, gTalonario});
    const QString talonario = QString::number(gTalonario);
    // No block of the type has the number in gTalonario, as happens when none was chosen before
    // and none matched above.
    if (SinFilas(rs)) {
        Mensaje = QStringLiteral("Debe configurar la numeracioN de Comprobantes");
        valida = false;
    } else {
        const QVariant desde = rs.valor(L + QStringLiteral("_NRO_DESDE"));
        const QVariant hasta = rs.valor(L + QStringLiteral("_NRO_HASTA"));
        if (externaEnBloque
            || (rs.valor(QStringLiteral("Modificanumeracion")).toBool() && !desde.isNull() && !hasta.isNull()
                && NumeroDe(desde) == 0 && NumeroDe(hasta) == 0)) {
            valida = true;
            Mensaje.clear();
        }
        const QVariant vence = rs.valor(QStringLiteral("Vence") + L);
        // Compared by day: a voucher dated on the day of expiry passes. An empty Fecha skips the
        // test, and that is how actualiza calls this routine.
        if (!Fecha.trimmed().isEmpty() && !esVacio(vence) && fechaDe(vence) < fechaDe(Fecha)) {
            Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ")
                      + talonario
                      + QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el "
                                       "comprobante ")
                      + TC;
            valida = false;
        }
        const double n = numero.aDouble();
        // Adds the reason and clears valida. The second range test runs only while valida holds,
        // so at most one limit is reported. Both limits belong to the range: with 1 to 100, the
        // numbers 1 and 100 pass.
        auto fueraDeRango = [&](const char *parametro, const QVariant &limite) {
            Mensaje += QChar(13) + QStringLiteral("El Nomero de comprobante (") + TextoNumero(numero)
                       + QStringLiteral(") no respeta el parametro ") + QLatin1StringView(parametro)
                       + QStringLiteral(" del comprobante (") + DLL_Utilidades::ValorNoNulo(limite).toString()
                       + QStringLiteral(") , Nro de Control: ") + talonario;
            valida = false;
        };
        if (valida && !desde.isNull() && n < NumeroDe(desde)) fueraDeRango("NRO DESDE", desde);
        if (valida && !hasta.isNull() && n > NumeroDe(hasta)) fueraDeRango("NRO HASTA", hasta);
    }
    Mensaje += QString(2, QChar(13)) + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a "
                                                      "Intentarlo");
    // The closing hint was added for either outcome; clearing it here means that a valid number
    // leaves with an empty message.
    if (valida) Mensaje.clear();
    return valida;
}

// ---- last-number update ---------------------------------------------------------

Numeracion::Actualizacion Numeracion::actualiza(QString &TC, const QString &Sistema, const QString &Sucursal,
                                                const QString &Numero, QString &Letra, Modo modo, QString &SQL,
                                                bool ConControl, bool SinUltimoNro, bool SinAlias)
{
    // TC carries the alias while the block is read and written, and the exits put the caller's
    // type back. Grabado means that the routine ran through, even if the block was already far
    // enough along and only the reservation was left to do.
    const Trampa t(QStringLiteral("ActualizaUltimoNroComprobante"));
    const QString propio = TC;
    const QString titulo = ctx().sesion.gNombrePrograma;
    const QString pista = bloquea_ ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK) ") : QStringLiteral("  with(nolock)  ");
    try {
        if (!SinAlias) t.paso([&] { TC = ObtieneTCNumeracion(TC); });

        // The voucher's own number is the new next number less one: that is
        // the number checked and reserved.
        const Currency nuevo = valor(Numero);
        // Called with 00000124, the routine checks and reserves 123 and stores 124 as the next
        // number of the block.
        const Currency numeroPropio = nuevo - Currency::desdeEntero(1);
        QString mensaje;
        // Two flags, because a step that fails midway leaves valida false just as a refusal does.
        // Without validada an error would be shown to the operator as a rejected number.
        bool validada = false, valida = false;
        t.paso([&] {
            valida = ValidaNumeracionComprobante(TC, Sucursal, Ceros(numeroPropio, 8), Letra, mensaje, QString());
            validada = true;
        });
        if (!validada) {
            TC = propio;
            return Actualizacion::Error;
        }
        if (!valida) {
            if (mensaje.trimmed().isEmpty())
                mensaje = QStringLiteral("El comprobante ") + TC.trimmed() + QStringLiteral(" no admite la letra ")
                          + Letra.trimmed();
            avisa(mensaje, EstiloCaja::Exclamacion, titulo);
            TC = propio;
            return Actualizacion::Rechazado;
        }
        // These are read after the validation because it may have filled in the letter and moved
        // gTalonario to the block whose range holds the number.
        const QString L = letraColumna(Letra);
        const QString tc4 = codigo4(TC);
        const QString talonario = QString::number(gTalonario);
        const QString columna = L + QStringLiteral("_ULTIMO_NRO");

        Recordset rs;
        bool deTablaComprobantes = false;
        t.abre(base_, QStringLiteral("SELECT * FROM V_TA_CPTE") + pista + QStringLiteral("WHERE CODIGO = ? AND TALONARIO =?"),
               rs, {tc4, gTalonario});
        // Not found in V_TA_CPTE: the same block is looked for in TA_Comprobantes, where the
        // system is part of the key. The flag then sends the direct update to that table too.
        if (SinFilas(rs)) {
            t.abre(base_, QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = ? AND SISTEMA = ? AND TALONARIO = ?"),
                   rs, {tc4, Sistema.trimmed(), gTalonario});
            deTablaComprobantes = true;
        }
        // The block is in neither table. A type without blocks is an error told to the operator; a
        // type that has others ends as SinCambio, and its statement text is emptied if it is
        // numbered outside the system.
        if (SinFilas(rs)) {
            Recordset tipo;
            t.abre(base_, QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ?"), tipo, {tc4});
            Actualizacion r = Actualizacion::SinCambio;
            t.paso([&] {
                if (SinFilas(tipo)) {
                    avisa(QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante "
                                         "configurado"),
                          EstiloCaja::Critico, QStringLiteral("ATENCION"));
                    r = Actualizacion::Rechazado;
                    return;
                }
                QString externo = TextoCampo(tipo, QStringLiteral("Externo"));
                if (!externo.isEmpty() && TextoABooleano(externo, true)) SQL.clear();
            });
            TC = propio;
            return r;
        }

        // Both start as false, so a step that breaks off before the branch is compared ends below
        // as SinCambio and writes nothing.
        bool mismaSucursal = false, avanza = false;
        QString sistemaFila;
        t.paso([&] {
            mismaSucursal = DLL_Utilidades::ConvierteDoble(Sucursal)
                            == DLL_Utilidades::ConvierteDoble(TextoCampo(rs, L + QStringLiteral("_SUC_DEFAULT")));
            // With 123 stored, a new value of 124 advances the block, while 123 or less leaves it,
            // so a late or repeated call cannot set the numbering back. A null advances, and so
            // does a row from TA_Comprobantes, without comparison.
            const QVariant ultimo = rs.valor(columna);
            // A number at or below the stored next number leaves the block as it is.
            avanza = deTablaComprobantes || ultimo.isNull()
                     || !(Currency::desdeDouble(NumeroDe(ultimo)) + Currency::desdeEntero(1) > nuevo);
            sistemaFila = TextoCampo(rs, QStringLiteral("Sistema"));
        });
        // The block belongs to another branch: neither the last number nor a reservation is
        // written.
        if (!mismaSucursal) {
            TC = propio;
            return Actualizacion::SinCambio;
        }
        rs.Close();

        // Here the statements are only put into SQL for the caller to run. SinUltimoNro counts in
        // this mode alone. When no update is built, SQL keeps the caller's text and the
        // reservation below is added to it.
        if (modo == Modo::Sentencias) {
            if (deTablaComprobantes)
                SQL = QStringLiteral(" UPDATE V_TA_CPTE SET ") + columna + QStringLiteral(" = ") + TextoNumero(nuevo)
                      + QStringLiteral(" WHERE CODIGO = ") + base_.FormatoSQL(tc4, QStringLiteral("'"))
                      + QStringLiteral(" AND TALONARIO =") + talonario;
            else if (avanza && !SinUltimoNro)
                SQL = QStringLiteral(" UPDATE V_TA_CPTE SET ") + columna + QStringLiteral(" = ") + TextoNumero(nuevo)
                      + QStringLiteral(" WHERE CODIGO = ") + base_.FormatoSQL(tc4, QStringLiteral("'"))
                      + QStringLiteral(" AND TALONARIO=") + talonario;
        } else if (avanza) {
            const QDateTime ahora = QDateTime::currentDateTime();
            // The current time cut to whole seconds for the modification stamp.
            const QDateTime sello(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
            if (deTablaComprobantes)
                t.ejecuta(base_, QStringLiteral("UPDATE TA_Comprobantes SET ") + columna
                                     + QStringLiteral(" = ?, FechaHora_Modificacion = ? WHERE CODIGO = ? AND SISTEMA = ? "
                                                      "AND TALONARIO = ?"),
                          {ValorSQL(nuevo.aDouble()), sello, tc4, Sistema.trimmed(), gTalonario});
            else
                t.ejecuta(base_, QStringLiteral("UPDATE V_TA_CPTE SET ") + columna
                                     + QStringLiteral(" = ?, FechaHora_Modificacion = ? WHERE CODIGO = ? AND TALONARIO = ?"),
                          {ValorSQL(nuevo.aDouble()), sello, tc4, gTalonario});
        }

        // The reservation row of the number.
        const bool reserva = sistemaFila.compare(QStringLiteral("Contable"), Qt::CaseInsensitive) == 0 || ConControl
                             || TC.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0;
        // Branch and number are written in fixed widths, 0001 and 00000123. The number is the
        // voucher's own, one below the value stored in the block.
        const QString sucursal4 = Ceros(valor(Sucursal), 4), numero8 = Ceros(numeroPropio, 8);
        // Does not depend on avanza: a number below the block's current one is reserved as well.
        // Modo::Directo writes no reservation, whatever the flags say.
        if (reserva && modo == Modo::Sentencias) {
            SQL += QStringLiteral("\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (")
                   + base_.FormatoSQL(tc4, QStringLiteral("'")) + QStringLiteral(",'") + sucursal4
                   + QStringLiteral("','") + numero8 + QStringLiteral("','") + L + QStringLiteral("')\r\n");
        } else if (reserva && modo == Modo::DirectoConReserva) {
            t.ejecuta(base_, QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (?,?,?,?)"),
                      {tc4, sucursal4, numero8, L});
        }
        TC = propio;
        return Actualizacion::Grabado;
    } catch (const Abandono &) {
        TC = propio;
        return Actualizacion::Error;
    }
}

bool Numeracion::ActualizaUltimoNroComprobante(QString &TC, const QString &Sistema, const QString &Sucursal,
                                               const QString &Numero, QString &Letra, bool SoloSQL, QString &SQL,
                                               bool ConControl, bool SinUltimoNro)
{
    // SinCambio counts as success here, since the caller brings its own number and the block may
    // rightly stay as it is. TomaNroComprobanteEnEscritura is stricter and accepts Grabado alone.
    const Actualizacion r = actualiza(TC, Sistema, Sucursal, Numero, Letra, SoloSQL ? Modo::Sentencias : Modo::Directo,
                                      SQL, ConControl, SinUltimoNro, false);
    return r == Actualizacion::Grabado || r == Actualizacion::SinCambio;
}

// ---- taking a number ------------------------------------------------------------

bool Numeracion::TomaNroComprobante(const QString &TC, const QString &Sistema, QString &Sucursal, QString &Numero,
                                    QString &Letra, bool &ModificaNumeracion, const QString &UnidadNegocio,
                                    bool SinAlias, const std::function<bool()> &Graba)
{
    const QString rutina = QStringLiteral("TomaNroComprobante");
    if (TC.trimmed().isEmpty()) return false;
    // The transaction did not start, so there is nothing to undo.
    if (!IniciaEscritura(base_, rutina)) return false;
    try {
        // Graba runs after the number is recorded and before the commit, and can read the number
        // from the caller's own variables. If it returns false, the block's advance and the
        // reservation are undone together with its rows. An empty Graba just takes the number.
        if (!TomaNroComprobanteEnEscritura(TC, Sistema, Sucursal, Numero, Letra, ModificaNumeracion, UnidadNegocio,
                                           SinAlias)
            || (Graba && !Graba())) {
            DeshaceEscritura(base_);
            return false;
        }
    } catch (...) {
        // Undone before the error goes on, so that the transaction and its locks do not stay open
        // behind the caller.
        DeshaceEscritura(base_);
        throw;
    }
    // The number counts as taken only if the commit succeeds; after a false result the variables
    // may still show the number tried.
    return ConfirmaEscritura(base_, rutina);
}

bool Numeracion::TomaNroComprobanteEnEscritura(const QString &TC, const QString &Sistema, QString &Sucursal,
                                               QString &Numero, QString &Letra, bool &ModificaNumeracion,
                                               const QString &UnidadNegocio, bool SinAlias)
{
    if (TC.trimmed().isEmpty()) return false;
    // Needs a transaction opened by the caller: the update locks last until that transaction ends,
    // and between the read and the update they keep others from getting the same number. The guard
    // below clears the flag on each way out, exceptions included, so later reads outside a
    // transaction do not take these locks.
    bloquea_ = true;
    struct Desbloquea {
        bool &b;
        ~Desbloquea() { b = false; }
    } desbloquea{bloquea_};
    // A copy, since both routines below switch the type to its alias and back through a reference.
    QString tc = TC;
    const EleccionTalonario e = Obtener_Nro_Comprobante(tc, Sucursal, Numero, Letra, ModificaNumeracion, true,
                                                        UnidadNegocio, SinAlias);
    // Used-up blocks were already reported by the block choice, so only the missing block needs a
    // message here.
    if (e == EleccionTalonario::SinTalonario)
        avisa(QStringLiteral("Debe configurar la numeracioN de Comprobantes"), EstiloCaja::Exclamacion,
              ctx().sesion.gNombrePrograma);
    if (e != EleccionTalonario::Elegido) return false;

    QString sql;
    // actualiza expects the next number and takes one off: with 123 taken it is given 00000124,
    // reserves 123 and stores 124. The true after sql asks for the reservation row whatever the
    // system of the block.
    const Actualizacion a = actualiza(tc, Sistema, Sucursal, siguiente(valor(Numero)), Letra, Modo::DirectoConReserva,
                                      sql, true, false, SinAlias);
    // Nothing was written, so the next request would be offered the same number. The operator is
    // told, and the false result makes TomaNroComprobante roll back.
    if (a == Actualizacion::SinCambio)
        avisa(QStringLiteral("No se pudo registrar el numero del comprobante ") + TC.trimmed()
                  + QStringLiteral(": el talonario no corresponde a la sucursal o se numera fuera del sistema"),
              EstiloCaja::Exclamacion, ctx().sesion.gNombrePrograma);
    return a == Actualizacion::Grabado;
}
