/*
 * Fills the three grids of a voucher with a few lines taken from real records. Each block reads
 * its records completely through `lee`, then takes a row from nuevaLinea and writes its cells. The
 * grids are cut back first, so a repeated call starts over instead of adding lines. What the
 * database lacks is left out: fewer records give fewer lines, and a failed read raises an error
 * with the lines written so far still in place.
 */
#include "vouchers/entry/ejemplo_lineas.h"

#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/grilla_lineas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"

namespace {

// Copies the whole result into memory, one list per record with the values in the order of the
// SELECT, so callers index columns by position. No records give an empty list; a failed open
// raises the error.
QVector<QVariantList> lee(const QString &sql, const QVariantList &valores = {})
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) LanzaErrorBase(base);
    QVector<QVariantList> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList fila;
        for (int i = 0; i < rs.FieldCount(); ++i) fila << rs.valor(i);
        filas << fila;
    }
    return filas;
}

// The next line of a grid: its last row, then one more empty row.
int nuevaLinea(GrillaLineas &g)
{
    // With 2 rows it returns 1 and leaves 3; the next call returns 2 and leaves 4. The grid must
    // therefore always end in a free row.
    const int fila = g.Rows() - 1;
    g.setRows(g.Rows() + 1);
    return fila;
}

} // namespace

void LlenaLineasEjemplo(GrillaLineas &tareas, GrillaLineas &articulos, GrillaLineas &otros)
{
    // Two rows are the starting point nuevaLinea needs: row 0, which is not written here, and the
    // free row 1.
    for (GrillaLineas *g : {&tareas, &articulos, &otros}) g->setRows(2);

    const QVector<QVariantList> listaTareas =
        lee(QStringLiteral("SELECT TOP 2 IDTAREA, DESCRIPCION FROM V_TA_TAREAS ORDER BY IDTAREA"));
    const char *duraciones[] = {"1:50", "0:20"};
    for (int i = 0; i < listaTareas.size(); ++i) {
        const int f = nuevaLinea(tareas);
        tareas.setTextMatrix(f, ColTarea::Codigo, listaTareas[i][0].toString().trimmed());
        tareas.setTextMatrix(f, ColTarea::Descripcion, listaTareas[i][1].toString());
        tareas.setTextMatrix(f, ColTarea::Cantidad, QString::fromLatin1(duraciones[i % 2]));
    }

    // The first two articles of the first family and the first of the next.
    const QVector<QVariantList> familias = lee(QStringLiteral(
        "SELECT TOP 2 IDRUBRO FROM V_DESKORA WHERE IDRUBRO IS NOT NULL AND LTRIM(IDRUBRO) <> ''"
        " GROUP BY IDRUBRO HAVING COUNT(*) >= 2 ORDER BY IDRUBRO"));
    // Indexed by family and then by article. TOP 2 in both statements keeps the indexes within the
    // table, and a 0 means no line: the second article of the second family is read but skipped,
    // which leaves quantities 2, 3 and 1.
    const int cantidades[2][2] = {{2, 3}, {1, 0}};
    for (int k = 0; k < familias.size(); ++k) {
        const QVector<QVariantList> lista = lee(
            QStringLiteral("SELECT TOP 2 a.IDARTICULO, a.DESCRIPCION, a.IDUNIDAD, a.idTipo, a.IDRUBRO,"
                           " (SELECT SUM(s.CantidadUD) FROM STK_STOCK_UDKG s WHERE s.IDARTICULO = a.IDARTICULO)"
                           " FROM V_DESKORA a WHERE a.IDRUBRO = ? ORDER BY a.IDARTICULO"),
            {familias[k][0]});
        for (int i = 0; i < lista.size(); ++i) {
            if (cantidades[k][i] == 0) continue;
            const QVariantList &a = lista[i];
            const int f = nuevaLinea(articulos);
            articulos.setTextMatrix(f, ColArticulo::Codigo, a[0].toString().trimmed());
            articulos.setTextMatrix(f, ColArticulo::Descripcion, a[1].toString());
            articulos.setTextMatrix(f, ColArticulo::Unidad, a[2].toString().trimmed());
            articulos.setTextMatrix(f, ColArticulo::Cantidad, QString::number(cantidades[k][i]));
            articulos.setTextMatrix(f, ColArticulo::Coeficiente, QStringLiteral("1"));
            articulos.setTextMatrix(f, ColArticulo::TipoArticulo, a[3].toString().trimmed());
            articulos.setTextMatrix(f, ColArticulo::RubroArticulo, a[4].toString().trimmed());
            articulos.setTextMatrix(f, ColArticulo::StockDisponible, NumeroATexto(Currency::desdeVariant(a[5])));
        }
    }

    const QVector<QVariantList> cuenta =
        lee(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?"), {QStringLiteral("521010001")});
    // Without this account the grid of other concepts keeps just its free row.
    if (!cuenta.isEmpty()) {
        const int f = nuevaLinea(otros);
        otros.setTextMatrix(f, ColOtroConcepto::Detalle,
                            cuenta[0][0].toString().trimmed() + u' ' + cuenta[0][1].toString().trimmed());
        otros.setTextMatrix(f, ColOtroConcepto::Cuenta, cuenta[0][0].toString().trimmed());
    }
}
