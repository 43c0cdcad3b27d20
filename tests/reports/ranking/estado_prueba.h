#pragma once
// The ranking form's state as a fresh form leaves it, for the tests: the
// period, the title and family levels, one grouping option ticked (with the
// design-time ticks of the other tabs' options) on its own tab, and the
// value columns at their first items.

#include "reports/ranking/estado_ranking.h"

inline Ranking::EstadoRanking EstadoDePrueba(const QString &desde, const QString &hasta, int opcion,
                                             const QString &titulo, const QString &nivelDeFamilia)
{
    using namespace Ranking;
    EstadoRanking e;
    e.ponCampo(QStringLiteral("FECHA_DESDE"), desde);
    e.ponCampo(QStringLiteral("FECHA_Hasta"), hasta);
    e.ponCampo(QStringLiteral("Titulo"), titulo);
    e.ponCampo(QStringLiteral("NivelFamilia"), QStringLiteral("3"));
    e.ponCampo(QStringLiteral("NivelDeFamilia"), nivelDeFamilia);
    e.opciones.fill(false);
    e.opciones[kOpcionRentabilidad] = e.opciones[kOpcionRanking] = true;
    e.opciones[size_t(opcion)] = true;
    e.solapa = kOpciones[opcion].solapa;
    e.textoCol1 = QStringLiteral("Valor Costo");
    e.textoCol2 = QStringLiteral("Valor Venta");
    return e;
}
