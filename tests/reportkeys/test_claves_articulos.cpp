// The article, tax-book and period keys on the demo database.

#include "planilla_demo.h"
#include "reportkeys/claves_articulos.h"

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ClavesArticulos : public PlanillaDemo {};

TEST_F(ClavesArticulos, Exploracion)
{
    for (const char *k : {"ART_DETALLE_LIBROIVA_PROFO_UD", "ART_DETALLE_LIBROIVA_PROFO_COMPLETO", "ART_RESUMEN_LIBROIVA_PROFO",
                          "ART_RESUMEN_LIBROIVA_PROFO_CPTE", "ART_RESUMEN_LIBROIVA_PROFO_CLI", "ART_DETALLE_LIBROIVA_PROFO_CLI",
                          "ART_RESUMEN_LIBROIVA", "ART_RESUMEN_LIBROIVA_ITEM", "RESUMEN_LIBROIVA", "RES_LIBROIVA_ARTICULOS"}) {
        ResultadoPlanilla r;
        PlanPlanilla plan;
        const QString html = corre(QString::fromLatin1(k), &r, &plan);
        const QStringList l = enlaces(html);
        std::cout << k << " filas " << r.filasLeidas << " enlaces " << l.size() << " " << (l.isEmpty() ? "" : l.first().toStdString()) << "\n   " << plan.sentencia.sql.toStdString() << "\n";
    }
}

}  // namespace
