/*
 * Adds rows around customer events: alerts, a status, a machine and memos. Each part hangs on data
 * already stored, so a missing alerted customer or a missing customer without a machine just skips
 * its part. The memos are copied from the newest assigned events through a raw SQLite statement,
 * while the other rows go straight through Insercion.
 */
#include "demo_novedades.h"

#include "azar.h"
#include "generador.h"

#include <string>

namespace teska::demo {

void datosNovedades(sqlite3 *db, Avisos &avisos)
{
    // A fixed seed, so that the read marks of the memos do not depend on the clock.
    Azar azar(20260123);

    // Two active alerts for the first customer with an active one.
    const std::string alertado =
        consultaTexto(db, "SELECT CUENTA FROM MV_ALERTA WHERE ACTIVO = 1 ORDER BY rowid LIMIT 1");
    if (!alertado.empty()) {
        Insercion a(db, "MV_ALERTA", {"CUENTA", "ACTIVO", "mensaje"}, avisos);
        a.t(alertado).b(true).t("Entregar solo con orden de compra firmada.").fin();
        // Inactive on purpose: a list of active alerts must show the customer's earlier one and
        // the one above, but not this.
        a.t(alertado).b(false).t("Pedido de cambio de domicilio ya resuelto.").fin();
    }

    {
        Insercion e(db, "V_TA_STATUS", {"CODIGOESTADO", "DESCRIPCION", "Color", "tipo"}, avisos);
        // The colour is packed with 255 in the lowest byte, 200 in the next and 230 in the third,
        // which gives 15124735.
        e.t(cod4(6)).t("Derivado - Servicio Tecnico").i(255 + 256 * 200 + 65536 * 230).t("").fin();
    }

    // A machine of a customer without one, serviced but never completely.
    const std::string cliente = consultaTexto(
        db, "SELECT c.CODIGO FROM MA_CUENTAS c WHERE c.TIPOVISTA = 'CL' AND c.CODIGO NOT IN "
            "(SELECT CUENTA FROM V_MA_MANTENIMIENTOS) ORDER BY c.CODIGO LIMIT 1");
    if (!cliente.empty()) {
        const std::string ultima = consultaTexto(db, "SELECT date(MAX(FECHAHORA), '-30 day') FROM MV_AGENDANOVEDADES");
        Insercion m(db, "V_MA_MANTENIMIENTOS",
                    {"CODIGO", "CUENTA", "DESCRIPCION", "MATRICULA", "SERIE", "MODELO", "HsActuales", "HsMantenimiento",
                     "HsSemanales", "FhUltimoMantenimiento", "FhProximoMantenimiento", "HsMantenimientoEsp",
                     "FhUltimoMantenimientoEsp", "FhProximoMantenimientoEsp"},
                    avisos);
        // The ordinary service has its hours and a last date, 30 days before the newest event. The
        // next date and the three Esp columns stay NULL.
        m.t("MANT-0100").t(cliente).t("Autoelevador Electrico 2 T").t("AE-002").t("SN0098765").t("AE-2000").d(860)
            .d(250).d(40).t(ultima + " 00:00:00").n().n().n().n().fin();
    }

    // The memos of the assigned events, some already read.
    sqlite3_stmt *st = nullptr;
    // ID settles ties between events of the same moment, so the limit of 12 cuts at a definite
    // row.
    sqlite3_prepare_v2(db,
                       "SELECT FECHAHORA, USUARIO, PARA, PRIORIDAD, DETALLE FROM MV_AGENDANOVEDADES "
                       "WHERE PARA IS NOT NULL AND PARA <> '' ORDER BY FECHAHORA DESC, ID DESC LIMIT 12",
                       -1, &st, nullptr);
    Insercion memo(db, "MV_MEMOS", {"FECHAHORA", "DE", "PARA", "ASUNTO", "TEXTO", "LEIDO"}, avisos);
    // Indexed by priority 1 to 4; slot 0 catches anything else and reads the same as 4.
    static const char *const kPrioridades[] = {"Finalizada", "Alta", "Intermedia", "Baja", "Finalizada"};
    // If the statement could not be prepared, st is still null and the loop is skipped.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        // Copies the text at once, because SQLite's pointer does not outlive the next step. NULL
        // becomes an empty string.
        auto col = [&](int i) {
            const unsigned char *t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
        };
        // A NULL priority reads as 0 and so ends up as "Finalizada"; 2 gives "Intermedia".
        const int prioridad = sqlite3_column_int(st, 3);
        memo.t(col(0)).t(col(1)).t(col(2))
            .t(std::string("Nueva Novedad (Prioridad: ") + kPrioridades[prioridad >= 1 && prioridad <= 4 ? prioridad : 0] + ")")
            .t(col(4)).b(azar.porMil(400)).fin();
    }
    // Finalizing a null statement does nothing, so this line also suits a failed prepare.
    sqlite3_finalize(st);
}

} // namespace teska::demo
