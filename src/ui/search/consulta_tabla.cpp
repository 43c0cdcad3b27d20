/*
 * Builds a plain SELECT of a table's key, description and extra columns, runs it in the shared
 * lookup dialog and hands back the chosen key. CampoClave goes in as a column name and comes out
 * as a value.
 */
#include "ui/search/consulta_tabla.h"

#include "platform/error_ejecucion.h"
#include "platform/formula_seleccion.h"
#include "ui/search/consulta.h"

#include <QStringList>

void ConsultaTabla(const QString &Tabla, int, QString &CampoClave, const QString &CampoExtra,
                   const QString &CampoDescripcion)
{
    const QString tabla = Tabla.trimmed();
    const QString clave = CampoClave.trimmed();
    QStringList columnas{clave};
    const QStringList otras = CampoDescripcion.split(u',') << CampoExtra;
    // Blank and repeated names are dropped, ignoring case, so key "ID" with "Nombre, id" gives ID,
    // Nombre.
    for (const QString &c : otras)
        if (!c.trimmed().isEmpty() && !columnas.contains(c.trimmed(), Qt::CaseInsensitive)) columnas << c.trimmed();
    QStringList lista;
    for (const QString &c : std::as_const(columnas)) {
        const QString campo = CampoSQL(tabla, c);
        if (campo.isEmpty())
            throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                                 QStringLiteral("No se puede consultar la columna \"%1\" de la tabla \"%2\"").arg(c, tabla),
                                 QStringLiteral("ConsultaTabla"));
        lista << campo;
    }
    DLL_Consulta &consulta = gConsulta();
    consulta.CampoDevuelto = clave;
    // Rows are sorted by the first column after the key, or by the key when it stands alone.
    consulta.MuestraConsulta(QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + tabla +
                                 QStringLiteral("] ORDER BY ") + lista.value(1, lista.first()),
                             nullptr);
    CampoClave = consulta.ValorDevuelto;
}
