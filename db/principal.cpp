#include "principal.h"

#include "generador.h"

#include <string>

namespace teska::demo {

namespace {

struct EventoInterno {
    int tarea;             // V_TA_TAREAS code
    const char *hora;      // time of the day of the last event
    const char *usuario, *para, *detalle;
    int estado;            // V_TA_STATUS code
};

// The company's own events: calls, visits and quotes not tied to one account.
const EventoInterno kEventos[] = {
    {1, "08:30:00", "ADMIN", "VENDEDOR1", "Llamar a los clientes con saldo vencido de la semana.", 1},
    {2, "10:00:00", "VENDEDOR1", "VENDEDOR1", "Recorrido comercial por la zona norte.", 2},
    {4, "15:30:00", "VENDEDOR1", "ADMIN", "Preparar la lista de precios mayorista del mes.", 1},
};

} // namespace

void datosPrincipal(sqlite3 *db, Avisos &avisos)
{
    // On the day of the latest event of the demo, numbered after the events
    // of the first business unit.
    std::string dia = consultaTexto(db, "SELECT substr(MAX(FECHAHORA), 1, 10) FROM MV_AGENDANOVEDADES");
    if (dia.empty()) dia = consultaTexto(db, "SELECT substr(MAX(FECHA), 1, 10) FROM V_MV_CPTE");
    int64_t numero = std::stoll("0" + consultaTexto(db, "SELECT MAX(Numero) FROM MV_AGENDANOVEDADES WHERE Unegocio = '   1'"));

    Insercion nv(db, "MV_AGENDANOVEDADES",
                 {"FECHAHORA", "USUARIO", "IDTAREA", "CUENTA", "DETALLE", "ADJUNTO", "INICIO", "FIN", "PRIORIDAD",
                  "PARA", "TIEMPO", "CodigoEstado", "Numero", "Unegocio", "CodigoMant"},
                 avisos);
    for (const EventoInterno &e : kEventos)
        nv.t(dia + " " + e.hora).t(e.usuario).t(cod4(e.tarea)).t("").t(e.detalle).t("").t(e.hora).t(e.hora).i(2)
            .t(e.para).t("00:30:00").t(cod4(e.estado)).i(++numero).t(cod4(1)).n().fin();
}

} // namespace teska::demo
