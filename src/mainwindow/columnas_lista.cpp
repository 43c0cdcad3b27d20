/*
 * Builds the headings and widths for a list key as plain data, without touching the list view. One
 * if chain fills a result that starts with no columns and the chart flag off, and a key that
 * matches nothing returns it in that state. Sets without column keys go through sinClaves; the one
 * with keys is written out in full.
 */
#include "mainwindow/columnas_lista.h"

namespace {

bool es(const QString &tipo, const char *clave)
{
    return tipo.compare(QLatin1StringView(clave), Qt::CaseInsensitive) == 0;
}

QVector<ColumnaLista> sinClaves(std::initializer_list<std::pair<const char *, int>> columnas)
{
    QVector<ColumnaLista> r;
    for (const auto &[texto, ancho] : columnas) r.append({QString::fromUtf8(texto), QString(), ancho});
    return r;
}

} // namespace

ConjuntoColumnas ColumnasParaClave(const QString &Tipo)
{
    ConjuntoColumnas c;
    if (es(Tipo, "CPTES")) {
        c.columnas = sinClaves({{"Fecha", 1500}, {"Comprobante", 2200}, {"Detalle", 5000}, {"Importe", 2000},
                                {"Vendedor", 2000}});
    } else if (es(Tipo, "CPTES_CHR")) {
        c.columnas = {{QStringLiteral("Fecha"), QStringLiteral("fecha"), 1500},
                      {QStringLiteral("Comprobante"), QStringLiteral("comprobante"), 2200},
                      {QStringLiteral("Detalle"), QStringLiteral("detalle"), 3000},
                      {QStringLiteral("Banco"), QStringLiteral("banco"), 2000},
                      {QStringLiteral("Nro de Cheque"), QStringLiteral("nro_cheque"), 2000},
                      {QStringLiteral("Importe"), QStringLiteral("importe"), 1500},
                      {QStringLiteral("Vencimiento"), QStringLiteral("vencimiento"), 1500}};
    } else if (es(Tipo, "NOVEDADES_TODOS")) {
        // This key also matches the prefix test below, so it has to be tested first; otherwise the
        // "Tipo" column would be lost and five columns would remain instead of six.
        c.columnas = sinClaves({{"Fecha/Hora", 2000}, {"Tipo", 5000}, {"Operador", 1500}, {"Asunto", 1500},
                                {"Contacto", 1500}, {"Observaciones", 1500}});
    } else if (Tipo.left(10).compare(QStringLiteral("NOVEDADES_"), Qt::CaseInsensitive) == 0) {
        // The prefix matches with anything after it, even nothing; "NOVEDADES" without the
        // underscore gets no columns.
        c.columnas = sinClaves({{"Fecha/Hora", 2000}, {"Operador", 5000}, {"Asunto", 1500}, {"Contacto", 1500},
                                {"Observaciones", 1500}});
    } else if (es(Tipo, "ARCHIVOS_RELACIONADOS")) {
        c.columnas = sinClaves({{"Ruta", 8000}, {"Observaciones", 2200}});
    } else if (es(Tipo, "PRECIOS_VENTA")) {
        c.columnas = sinClaves({{"Fecha", 1500}, {"Articulo", 1200}, {"Descripcion", 2400}, {"Precio S/IVA", 1200},
                                {"Precio C/IVA", 1200}, {"Cantidad", 1000}, {"Comprobante", 1200}});
    } else if (es(Tipo, "GRAFICOS_VENTAS") || es(Tipo, "GRAFICOS_COBRANZAS")) {
        // The columns stay empty, so this flag is what tells a chart key from an unknown one.
        c.grafico = true;
    }
    return c;
}
