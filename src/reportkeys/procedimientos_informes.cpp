#include "reportkeys/procedimientos_informes.h"

#include "platform/basedatos.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool EsIdentificador(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString Corchetes(const QString &s) { return u'[' + s + u']'; }

bool Falla(QString *error, const QString &texto)
{
    if (error) *error = texto;
    return false;
}

bool CrossTab(DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &resultado, QString *error)
{
    if (args.size() < 6) return Falla(error, QStringLiteral("PR_CROSSTAB: faltan argumentos"));
    const QString origen = args.at(0).toString().trimmed();
    const QString pivote = args.at(1).toString().trimmed();
    QStringList filas = args.at(2).toString().split(u',');
    for (QString &f : filas) f = f.trimmed();
    const QString valor = args.at(3).toString().trimmed();
    const QString agregado = args.at(4).toString().trimmed().toUpper();
    const QString condicion = args.at(5).toString();
    // The values of the condition's "?" follow the sixth argument, or the
    // seventh when that one is given.
    const qsizetype marcas = condicion.count(u'?');
    QVariantList valores;
    if (args.size() == 6 + marcas) {
        valores = args.mid(6);
    } else {
        if (args.size() >= 7 && !args.at(6).toString().trimmed().isEmpty())
            return Falla(error, QStringLiteral("PR_CROSSTAB: el séptimo argumento debe ir vacío"));
        valores = args.mid(7);
    }

    for (const QString &n : QStringList{origen, pivote, valor} + filas)
        if (!EsIdentificador(n)) return Falla(error, QStringLiteral("PR_CROSSTAB: nombre no válido: %1").arg(n));
    static const QStringList agregados{QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
                                       QStringLiteral("MAX"), QStringLiteral("AVG")};
    if (!agregados.contains(agregado))
        return Falla(error, QStringLiteral("PR_CROSSTAB: función no válida: %1").arg(agregado));

    const QString where = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;

    // The distinct values of the pivot column become the value columns.
    QStringList columnas;
    QVariantList valoresPivote;
    {
        Recordset rs;
        const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2%3 ORDER BY 1")
                                .arg(Corchetes(pivote), Corchetes(origen), where);
        if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores))
            return Falla(error, base.Errors().descripciones());
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant v = rs.valor(0);
            valoresPivote << v;
            columnas << agregado + u'_' + (v.isNull() ? QStringLiteral("NULL") : v.toString().trimmed());
        }
    }

    QStringList select;
    QVariantList parametros;
    for (const QVariant &v : valoresPivote) {
        if (v.isNull()) {
            select << QStringLiteral("%1(CASE WHEN %2 IS NULL THEN %3 END)")
                          .arg(agregado, Corchetes(pivote), Corchetes(valor));
        } else {
            select << QStringLiteral("%1(CASE WHEN %2 = ? THEN %3 END)").arg(agregado, Corchetes(pivote), Corchetes(valor));
            parametros << v;
        }
    }
    QStringList grupo;
    for (const QString &f : filas) grupo << Corchetes(f);
    select += grupo;
    parametros += valores;
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4 ORDER BY %4")
                            .arg(select.join(QStringLiteral(", ")), Corchetes(origen), where, grupo.join(u','));
    Recordset rs;
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros))
        return Falla(error, base.Errors().descripciones());
    resultado.columnas = columnas + filas;
    const int n = resultado.columnas.size();
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila << rs.valor(i);
        resultado.filas << fila;
    }
    return true;
}

bool StockFranquicia(DLL_BaseDatos &base, const QVariantList &, ResultadoProcedimiento &, QString *error)
{
    const QStringList lote{
        QStringLiteral("DELETE FROM TMP_STOCK_FRANQUICIA"),
        QStringLiteral(
            "INSERT INTO TMP_STOCK_FRANQUICIA (IdArticulo, Descripcion, Unidad, Rubro, Stock, CodigoTPV, Franquicia) "
            "SELECT p.IDARTICULO, MAX(a.DESCRIPCION), MAX(a.IDUNIDAD), MAX(r.DESCRIPCION), SUM(p.CANTIDAD), "
            "t.codigo, MAX(t.Descripcion) "
            "FROM V_PRASKO p "
            "INNER JOIN V_TA_TPV t ON t.IDDEPOSITO = p.IDDEPOSITO AND t.FRANQUICIA = 1 "
            "LEFT JOIN V_DESKORA a ON a.IDARTICULO = p.IDARTICULO "
            "LEFT JOIN V_TA_RUBROS r ON r.IDRUBRO = a.IDRUBRO "
            "GROUP BY p.IDARTICULO, t.codigo"),
    };
    if (!base.EjecutaLote(lote)) return Falla(error, base.Errors().descripciones());
    return true;
}

}  // namespace

void RegistraProcedimientosInformes()
{
    RegistroProcedimientos::registra(QStringLiteral("PR_CROSSTAB"), CrossTab);
    RegistroProcedimientos::registra(QStringLiteral("sp_StockFranquicia"), StockFranquicia);
}
