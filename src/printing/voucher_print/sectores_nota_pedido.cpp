/*
 * Repeats an order note's report for each department whose item groups or business units occur in
 * the order. The settings are read into a list first; then, one department at a time, a setting
 * becomes an SQL condition, the matching articles are looked up, and these narrow the voucher's
 * own selection formula. Printer check, file name and print come last, so a department without
 * matching articles costs only a query. The output file name is a property of the shared component
 * and is put back after each department.
 */
#include "printing/voucher_print/sectores_nota_pedido.h"

#include "core/errores.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "platform/utilidades.h"
#include "printing/voucher_print/destino_comprobante.h"
#include "printing/voucher_print/formulas_comprobante.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Builds one mark per code and appends the code to valores in the same pass, so marks and values
// stay in step. Blank pieces are dropped: "1, ,23" gives two marks and two values. The list is not
// cleared here, because the second call has to add to the first one's codes.
QString condiciones(const QString &lista, const QString &campo, QStringList &valores)
{
    QStringList partes;
    for (const QString &c : lista.split(u',')) {
        if (c.trimmed().isEmpty()) continue;
        partes << u' ' + campo + QStringLiteral("=?");
        valores << DLL_Utilidades::FormateaCodigo(c.trimmed(), 4);
    }
    return partes.join(QStringLiteral(" or "));
}

} // namespace

QString ArchivoDeSector(const QString &archivo, const QString &clave)
{
    // The 14 characters cut are the length of the prefix. For "pedido.pdf" and
    // "NPS_IMPRESION_Cocina 1" the rest is "Cocina 1", the blank becomes "_", and the result is
    // "pedido-Cocina_1.pdf". Replacing slashes and dots also keeps the key from pointing to
    // another folder.
    QString sector = clave.trimmed();
    if (sector.startsWith(QStringLiteral("NPS_IMPRESION_"), Qt::CaseInsensitive)) sector = sector.mid(14);
    // Only letters, digits, "-" and "_" reach the file name.
    static const QRegularExpression otros(QStringLiteral("[^A-Za-z0-9_-]"));
    sector.replace(otros, QStringLiteral("_"));
    if (archivo.isEmpty() || sector.isEmpty()) return archivo;
    const QFileInfo f(archivo);
    const QString sufijo = f.suffix();
    const QString base = sufijo.isEmpty() ? archivo : archivo.left(archivo.size() - sufijo.size() - 1);
    return base + u'-' + sector + (sufijo.isEmpty() ? QString() : u'.' + sufijo);
}

QString CondicionSector(const QString &ValorAux, QStringList &valores)
{
    valores.clear();
    // A setting without "|" yields no condition at all, even if it lists codes.
    if (ValorAux.trimmed().isEmpty() || !ValorAux.contains(u'|')) return {};
    const qsizetype barra = ValorAux.indexOf(u'|');
    // Groups are turned into marks before units because their marks come first in the text.
    // "12,15|3" gives two idrubro marks joined by "or", then "and" and one unegocio mark, with the
    // three values in that order.
    QString rubros = condiciones(ValorAux.left(barra), QStringLiteral("idrubro"), valores);
    // The parentheses hold the "or" chain together; without them it would escape the "and" that
    // ties the query to one voucher.
    if (!rubros.trimmed().isEmpty()) rubros = QStringLiteral(" (") + rubros + QStringLiteral(") ");
    const QString unidades = condiciones(ValorAux.mid(barra + 1), QStringLiteral("unegocio"), valores);
    if (unidades.trimmed().isEmpty()) return rubros;
    if (!rubros.trimmed().isEmpty()) return rubros + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
    return QStringLiteral(" (") + unidades + QStringLiteral(") ");
}

bool ImprimeSectoresNotaPedido(DLL_BaseDatos &base, DLL_Print &impresion, const QString &TC,
                               const QString &IdComprobante, const QStringList &OrdenRegistros,
                               const QString &Seleccion, const QString &ArchivoReporte, const QString &Etiqueta,
                               const std::optional<QList<ImpresoraInstalada>> &instaladas)
{
    struct Sector {
        QString valorAux, impresora, clave;
    };
    // Filled completely before any department is printed, and the inner braces end the settings
    // recordset before the article queries begin.
    QList<Sector> sectores;
    {
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"), rs))
            LanzaErrorBase(base);
        for (; !rs.Eof(); rs.MoveNext())
            sectores << Sector{DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("ValorAux"))).toString(),
                               DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("valor"))).toString(),
                               DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("CLAVE"))).toString()};
    }
    for (const Sector &s : sectores) {
        QStringList valores;
        const QString condicion = CondicionSector(s.valorAux, valores);
        // An empty condition would leave a dangling "and" in the query below, so such a department
        // is skipped.
        if (condicion.trimmed().isEmpty()) continue;
        // The voucher's type and number go first, matching the two marks that stand before the
        // department condition in the query.
        QVariantList parametros{TC, IdComprobante};
        for (const QString &v : valores) parametros << v;
        Recordset rs;
        // The outer joins keep an order without lines, or an article that V_DESKORA does not list,
        // as a row with nulls. A condition on units alone can therefore return a row with no
        // article.
        if (!base.AbreRecordset(
                QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro ") +
                    QStringLiteral(" from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = "
                                   "b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO ") +
                    QStringLiteral(" LEFT JOIN V_DESKORA c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC=? and "
                                   "a.IDCOMPROBANTE=? ") +
                    QStringLiteral(" and ") + condicion,
                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros))
            LanzaErrorBase(base);
        // Only lines with an article: a blank one would select the print's other rows.
        QStringList articulos;
        for (; !rs.Eof(); rs.MoveNext()) {
            // The code as stored: the print rows keep a code's leading blanks.
            const QString articulo = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("IDARTICULO"))).toString();
            // Quotes in a code are doubled so that it cannot end the formula text early: O'B is
            // written as 'O''B'. An article on two lines adds its condition twice, which selects
            // the same rows.
            if (!articulo.trimmed().isEmpty())
                articulos << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") + QString(articulo).replace(u'\'', QStringLiteral("''")) +
                                 QStringLiteral("' ");
        }
        rs.Close();
        // With no article the added condition would be empty parentheses; leaving here also spares
        // the operator a printer check for a department with nothing to print.
        if (articulos.isEmpty()) continue;
        QString nombre, puerto;
        PartesImpresora(s.impresora, nombre, puerto);
        // Leaves before the file name is touched, so there is nothing to put back. Departments
        // already printed stay printed.
        if (!VerificaImpresoraComprobante(nombre, puerto, impresion, instaladas)) return false;
        // To a file, each department's copy in a file of its own beside the voucher's.
        const QVariant archivo = impresion.propiedad(QStringLiteral("PrintFileName"));
        const bool aArchivo = impresion.Destino == DLL_Print::DestinoArchivo;
        if (aArchivo)
            impresion.AsignaPropiedad(QStringLiteral("PrintFileName"), ArchivoDeSector(archivo.toString(), s.clave));
        // The name is put back on both ways out. If it were left changed, the next department
        // would add its ending to this one's.
        try {
            // The article list is joined with a leading "and", so Seleccion must not be blank; for
            // an order note it holds at least the type condition. The parentheses make the "or"
            // list narrow the voucher's selection instead of widening it.
            impresion.Imprime(base, ArchivoReporte, OrdenRegistros,
                              Seleccion + QStringLiteral(" and (") + articulos.join(QStringLiteral(" or ")) + u')',
                              LineasEtiqueta(Etiqueta), {});
        } catch (...) {
            if (aArchivo) impresion.AsignaPropiedad(QStringLiteral("PrintFileName"), archivo);
            throw;
        }
        if (aArchivo) impresion.AsignaPropiedad(QStringLiteral("PrintFileName"), archivo);
    }
    // Also the result when no department is set up or none matches: only a refused printer gives
    // false.
    return true;
}
