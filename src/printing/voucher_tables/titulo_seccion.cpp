/*
 * Builds a section's title band as row kinds and writes one print row for each, only the title row
 * carrying the text; it also picks the heading of the task section.
 */
#include "printing/voucher_tables/titulo_seccion.h"

#include "printing/voucher_tables/tablas_impresion.h"

QStringList FilasBandaTitulo(int filas)
{
    // Integer division: 3 rows give "3", "M", "3"; 4 give "3", "3", "M", "3"; 1 or 0 give just
    // "M".
    const int titulo = filas / 2;
    QStringList r;
    // The first row is always written.
    for (int k = 0; k == 0 || k < filas; ++k) r << (k == titulo ? TipoFila::Titulo : TipoFila::Separador);
    return r;
}

void AgregaTituloSeccion(CorridaImpresion &corrida, const ComprobanteImpresion &c, const QString &titulo)
{
    for (const QString &tipo : FilasBandaTitulo(corrida.FilasTitulo)) {
        if (tipo == TipoFila::Titulo)
            corrida.agregaFila(c, {{QStringLiteral("Tipo"), tipo}, {QStringLiteral("Seccion"), titulo}});
        else
            corrida.agregaFila(c, {{QStringLiteral("Tipo"), tipo}});
    }
}

QString TituloSeccionTareas(const QString &TC)
{
    // Trimmed so that a padded code such as "OT  " still matches.
    const QString tc = TC.trimmed();
    if (tc.compare(u"PR", Qt::CaseInsensitive) == 0 || tc.compare(u"OT", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Detalles de Tareas a Realizar");
    return QStringLiteral("Detalles de Tareas Realizadas");
}
