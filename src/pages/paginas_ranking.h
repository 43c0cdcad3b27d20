#pragma once
// The ranking pages of the main window over the consumption rows
// (PL_RANKINGCONSUMO): the articles consumed in a period, group by group,
// by article family (writeHTML2) or by article category (writeHTMLRES),
// each group with its title, its articles' quantity, cost, sale, profit and
// margin, and its totals.
//
// The period and the group ids are bound values. Every group's article
// sums cover the same period as its group list.

#include "pages/paginas_clientes.h"

#include <QString>
#include <QStringList>

class DLL_BaseDatos;

// The main window's switches that these pages read.
struct ModosRanking {
    bool MostrarFilasRanking = false;   // a row per article (off: only the groups' titles)
    bool TotalizarRanking = false;      // a totals row per group
};

// The period of the pages: the first and the last day as typed in the
// panel ("dd/mm/yyyy"; empty: no bound).
struct PeriodoRanking {
    QString desde, hasta;
};

// The statements.
SentenciaSQL SentenciaGruposFamilia(const PeriodoRanking &p);
SentenciaSQL SentenciaGruposRubro(const PeriodoRanking &p);
// The articles of one group (an empty id stands for the rows without one).
SentenciaSQL SentenciaArticulosFamilia(const QString &idFamilia, const PeriodoRanking &p);
SentenciaSQL SentenciaArticulosRubro(const QString &idRubro, const PeriodoRanking &p);

// The titles of a family's levels, "(" id ") " name, from the first level
// to the family's own (one level per two characters of the id, up to six).
// False, leaving Nivel as it was, when the id's length is not 2 to 12 and
// even or the family has no consumption row.
bool AveriguaLen(DLL_BaseDatos &base, const QString &IdFamilia, QStringList &Nivel);

// The family page and the category page ("Rubro", or "Cliente"; any other
// Tipo lists no group) into strNombreArchivo. Both turn TotalizarRanking and
// TotalizarDetalle off when they reach their end.
ResultadoPagina writeHTML2(DLL_BaseDatos &base, const QString &strNombreArchivo, const PeriodoRanking &periodo,
                           ModosRanking &modos, bool &TotalizarDetalle, const EntornoPagina &entorno = {});
ResultadoPagina writeHTMLRES(DLL_BaseDatos &base, const QString &strNombreArchivo, const QString &Tipo,
                             const PeriodoRanking &periodo, ModosRanking &modos, bool &TotalizarDetalle,
                             const EntornoPagina &entorno = {});
