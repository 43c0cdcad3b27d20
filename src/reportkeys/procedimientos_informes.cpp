/*
 * Carries out the two report procedures as functions over plain SQL, and turns a report statement
 * into a form its engine can bind. AbreConsultaInforme is the entry for reading: it passes the
 * statement and its values through SentenciaParaMotor and opens the result on the same connection.
 * For SQLite the text goes through unchanged, and the procedures must have been registered
 * beforehand. For another engine, the marks inside a procedure call's literals are replaced by
 * text from LiteralServidor.
 */
#include "reportkeys/procedimientos_informes.h"

#include "platform/basedatos.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// Table and column names cannot be bound as values, so they go into the SQL text, and CrossTab
// tests them here before Corchetes wraps them. An empty name fails, and so does one with a dot or
// a space.
bool EsIdentificador(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString Corchetes(const QString &s) { return u'[' + s + u']'; }

// Returns false in every case, so a caller can set the message and leave in one statement; error
// may be null.
bool Falla(QString *error, const QString &texto)
{
    if (error) *error = texto;
    return false;
}

// Reads twice: first the distinct pivot values, then one aggregate per value, grouped by the row
// columns. The same condition and values go into both reads, so a pivot value found by the first
// has rows in the second.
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
    // With two marks, 8 arguments put the values at the seventh and eighth places; 9 arguments
    // mean an empty seventh, with the values from the eighth on.
    if (args.size() == 6 + marcas) {
        valores = args.mid(6);
    } else {
        if (args.size() >= 7 && !args.at(6).toString().trimmed().isEmpty())
            return Falla(error, QStringLiteral("PR_CROSSTAB: el séptimo argumento debe ir vacío"));
        valores = args.mid(7);
    }

    // A blank row list splits into one empty name, which fails here, so the GROUP BY below has at
    // least one column.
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
            // Filled in step with valoresPivote: the names here and the expressions built from
            // those values must keep the same order, because the second read is matched to its
            // names by position.
            columnas << agregado + u'_' + (v.isNull() ? QStringLiteral("NULL") : v.toString().trimmed());
        }
    }

    QStringList select;
    QVariantList parametros;
    for (const QVariant &v : valoresPivote) {
        // An equality with a bound Null matches no row, so the Null pivot value gets its own test
        // and adds nothing to parametros.
        if (v.isNull()) {
            select << QStringLiteral("%1(CASE WHEN %2 IS NULL THEN %3 END)")
                          .arg(agregado, Corchetes(pivote), Corchetes(valor));
        } else {
            // Rows of other pivot values give Null, which the aggregates skip. A group without
            // rows for this value therefore gets Null from SUM, but 0 from COUNT.
            select << QStringLiteral("%1(CASE WHEN %2 = ? THEN %3 END)").arg(agregado, Corchetes(pivote), Corchetes(valor));
            parametros << v;
        }
    }
    QStringList grupo;
    for (const QString &f : filas) grupo << Corchetes(f);
    select += grupo;
    // Values are bound in the order of their marks: those of the select list come before those of
    // the WHERE. Two pivot values and one condition value make three, the condition's last.
    parametros += valores;
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3 GROUP BY %4 ORDER BY %4")
                            .arg(select.join(QStringLiteral(", ")), Corchetes(origen), where, grupo.join(u','));
    Recordset rs;
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros))
        return Falla(error, base.Errors().descripciones());
    // The aggregate expressions carry no alias, so the names are set here, in the order of the
    // select list.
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

// Takes no arguments and returns no rows; its result is the refilled table. The delete comes first
// so that a second run does not add to the stock of the one before. The inner join leaves out
// warehouses without a franchise point, while the left joins keep articles lacking a master record
// or a rubro, with Null texts.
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

// A value as a literal of the server's condition (quotes not yet doubled
// for the argument).
QString LiteralServidor(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    const auto fecha = [](const QDateTime &d) {
        return u'\'' + d.toString(d.time() == QTime(0, 0) ? QStringLiteral("yyyyMMdd") : QStringLiteral("yyyyMMdd HH:mm:ss")) +
               u'\'';
    };
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN have no SQL literal, so they become NULL.
        return std::isfinite(d) ? QString::number(d, 'g', 15) : QStringLiteral("NULL");
    }
    case QMetaType::QDate: return fecha(v.toDate().startOfDay());
    case QMetaType::QDateTime: return fecha(v.toDateTime());
    default: break;
    }
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().aTexto(4);
    QString t = v.toString();
    // The engine's dates travel as ISO text.
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$)"));
    // The pattern checks only the shape: 2024-13-01 00:00:00 passes it but is no valid date, and
    // goes on as quoted text.
    if (iso.match(t).hasMatch()) {
        const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid()) return fecha(d);
    }
    t.remove(QChar(0));
    return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\'';
}

}  // namespace

SentenciaConValores SentenciaParaMotor(Motor motor, const QString &sql, const QVariantList &valores)
{
    QString nombre;
    QVariantList args;
    // The name and arguments are not used afterwards; the call only tells whether the statement is
    // a procedure call.
    if (motor == Motor::Sqlite || !sql.contains(u'?') || !DialectoSql::esLlamadaProcedimiento(sql, &nombre, &args))
        return {sql, valores};
    SentenciaConValores r;
    r.sql.reserve(sql.size() + 64);
    bool enLiteral = false;
    qsizetype siguiente = 0;   // the next value
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            // A doubled quote inside a literal stays inside it.
            if (enLiteral && i + 1 < sql.size() && sql.at(i + 1) == u'\'') {
                r.sql += QStringLiteral("''");
                ++i;
                continue;
            }
            enLiteral = !enLiteral;
        } else if (c == u'?') {
            // The position moves on for marks inside and outside literals alike, which keeps
            // values and marks paired. A mark beyond the last value takes an invalid QVariant,
            // written as NULL inside a literal.
            const QVariant v = valores.value(siguiente++);
            if (enLiteral) {
                // Doubled for the second time here: the text D'Or comes back as 'D''Or' and enters
                // the argument as ''D''''Or''. The server undoes one level when it reads the
                // argument and the other when it runs the condition.
                r.sql += LiteralServidor(v).replace(u'\'', QStringLiteral("''"));
                continue;
            }
            r.valores << v;
        }
        r.sql += c;
    }
    return r;
}

bool AbreConsultaInforme(DLL_BaseDatos &base, const QString &sql, const QVariantList &valores, Recordset &rs)
{
    const SentenciaConValores s = SentenciaParaMotor(base.motor(), sql, valores);
    return base.AbreLecturaAnticipada(s.sql, rs, s.valores);
}

void RegistraProcedimientosInformes()
{
    RegistroProcedimientos::registra(QStringLiteral("PR_CROSSTAB"), CrossTab);
    RegistroProcedimientos::registra(QStringLiteral("sp_StockFranquicia"), StockFranquicia);
}
