/*
 * Supplies the parts a receipt build is made of: reading lists, composing a row column by column,
 * inserting it, and turning amounts and values into text. Database calls report refusal by
 * throwing, and the step runner catches those errors and decides whether the build goes on, asks
 * the operator or unwinds. Reads and inserts therefore belong inside a step, since outside one
 * their errors go straight to the caller. Steps are counted as they run, and that number
 * identifies a failed step to the code that builds the document again.
 */
#include "printing/receipt_tables/armado_recibo.h"

#include "core/errores.h"
#include "core/formato.h"
#include "platform/dialecto_sql.h"
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

namespace {

// The description is read before Clear empties it, with a general text standing in for a blank
// one. The statement is appended on a single line, and the error number is the one the step runner
// recognises as a database refusal.
ErrorEjecucion ErrorDeLaBase(DLL_BaseDatos &base, const QString &sql)
{
    QString descripcion = base.Errors().descripciones();
    base.Errors().Clear();
    if (descripcion.trimmed().isEmpty()) descripcion = QStringLiteral("Error de la base de datos");
    return ErrorEjecucion(NumeroError::ErrorBaseDatos, descripcion + QStringLiteral(" - ") + sql.simplified(),
                          QStringLiteral("DLL_BaseDatos"));
}

// Column names are joined into the INSERT text because they cannot be bound as values, so each
// must be a valid identifier. A bad name raises a different error number from a refused statement,
// so the step runner does not pass over it.
QString NombreColumna(const QString &nombre)
{
    if (!DialectoSql::esIdentificadorValido(nombre))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Columna invalida: ") + nombre);
    return nombre;
}

} // namespace

bool EsTipoUnoDe(const QString &tc, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (tc.trimmed().compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---- the row being written --------------------------------------------------

void FilaRecibo::pon(const QString &columna, const QVariant &valor)
{
    // Setting a column again replaces its value in place, whatever the letter case. A caller can
    // thus change a default such as Tipo without naming the column twice in the INSERT.
    for (auto &[nombre, v] : columnas_) {
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    }
    columnas_.append({columna, valor});
}

void FilaRecibo::ponNulo(const QString &columna)
{
    // A typed null is still a valid QVariant, so the column is written as null and stays
    // distinguishable from one that was not set.
    pon(columna, QVariant(QMetaType::fromType<QString>()));
}

QVariant FilaRecibo::valor(const QString &columna) const
{
    for (const auto &[nombre, v] : columnas_)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) return v;
    return {};
}

QString FilaRecibo::texto(const QString &columna) const
{
    const QVariant v = valor(columna);
    return v.isValid() ? DLL_Utilidades::ValorNoNulo(v).toString() : QString();
}

// ---- one build ----------------------------------------------------------------

ArmadoRecibo::ArmadoRecibo(const EntornoImpresion &e, QString tc_, QString sucursal_, QString numero_, QString letra_,
                           QString cuenta_)
    : entorno(e), base(*e.base), tc(std::move(tc_)), sucursal(std::move(sucursal_)), numero(std::move(numero_)),
      letra(std::move(letra_)), cuenta(std::move(cuenta_))
{
}

QString ArmadoRecibo::tc4() const
{
    return DLL_Utilidades::FormateaCodigo(tc.trimmed(), 4);
}

QString ArmadoRecibo::condicionCuenta(QVariantList &valores) const
{
    // The value is appended only together with its "?", keeping marks and values in step. The
    // caller must place the returned text where that mark comes next in the statement.
    const QString c = cuenta.trimmed();
    if (c.isEmpty()) return {};
    valores << c;
    return QStringLiteral(" AND CUENTA = ? ");
}

void ArmadoRecibo::paso(const std::function<void()> &f)
{
    // Counted once per call, before the step runs, so a retry inside the trap keeps the number.
    // The count is not reset, so a rebuild matches pasosIgnorados only with a new object that runs
    // its steps in the same order.
    const int numero = ++pasos_;
    const bool sigue = EjecutaPasos(
        [this, numero](const ErrorEjecucion &e) -> int {
            const QString rutina = paso_.isEmpty() ? kRutinaRecibos : kRutinaRecibos + u'.' + paso_;
            // Tested before the transaction check, so a refused statement does not roll back the
            // build even while the transaction is open.
            if (e.Numero == NumeroError::ErrorBaseDatos) {
                // The database refused a statement: passed over, and kept in
                // the log.
                AnotaErrorEnLog(e, rutina, Respuesta::Ignorar);
                return Respuesta::Ignorar;
            }
            // Outside the transaction the operator can be asked at once, and the answer goes back
            // to the runner.
            if (!enTransaccion) return MuestraError(e, kRutinaRecibos);
            // A step the operator chose to ignore after an earlier attempt is logged and skipped
            // here; otherwise it would fail the rebuild again.
            if (pasosIgnorados.contains(numero)) {
                AnotaErrorEnLog(e, rutina, Respuesta::Ignorar);
                return Respuesta::Ignorar;
            }
            // The box waits until the build is rolled back.
            throw FallaArmadoRecibo{e, numero};
        },
        {f});
    // A false result means the answer was neither Retry nor Ignore; the exception leaves all the
    // remaining steps at once.
    if (!sigue) throw SalidaArmadoRecibo{};
}

QVector<FilaComprobante> ArmadoRecibo::lee(const QString &sql, const QVariantList &valores)
{
    Recordset rs;
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) throw ErrorDeLaBase(base, sql);
    return FilaComprobante::LeeTodas(rs);
}

void ArmadoRecibo::ejecuta(const QString &sql, const QVariantList &valores)
{
    if (!base.EjecutaSQL(sql, valores)) throw ErrorDeLaBase(base, sql);
}

FilaRecibo ArmadoRecibo::nuevaFila() const
{
    FilaRecibo f;
    f.pon(QStringLiteral("Usuario"), usuario());
    f.pon(QStringLiteral("TC"), tc);
    f.pon(QStringLiteral("idcomprobante"), idComprobante());
    f.pon(QStringLiteral("IdComplemento"), 0);
    f.pon(QStringLiteral("Tipo"), QStringLiteral("1"));
    return f;
}

void ArmadoRecibo::guarda(const FilaRecibo &fila)
{
    QStringList nombres, marcas;
    QVariantList valores;
    // Names, marks and values grow in the same pass, so each "?" lines up with its column: Usuario
    // and TC give "(Usuario,TC) VALUES (?,?)".
    for (const auto &[nombre, v] : fila.columnas()) {
        nombres << NombreColumna(nombre);
        marcas << QStringLiteral("?");
        valores << v;
    }
    ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (") + nombres.join(u',') + QStringLiteral(") VALUES (")
                + marcas.join(u',') + u')',
            valores);
}

// ---- texts ----------------------------------------------------------------------

QString ImporteRecibo(const Currency &importe)
{
    return FmtMoneda(TextoDeNumero(importe), DecimalesMoneda::DeLaSesion, 0, 0);
}

QString ImporteMedio(const Currency &importe)
{
    // Made on each call: the workstation's separators may change.
    return FormatoImporte(2, false)(importe);
}

QString TextoValorRecibo(const QVariant &valor)
{
    const QVariant v = DLL_Utilidades::ValorNoNulo(valor);
    // Floating-point values need their own case because QVariant's toString writes "." whatever
    // the workstation's separator is. Integers and plain text fall through to toString.
    switch (v.typeId()) {
    case QMetaType::QDateTime: return teska::textoFecha(v.toDateTime());
    case QMetaType::QDate: return teska::textoFecha(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float: return TextoDeNumero(v.toDouble());
    default: break;
    }
    // Currency is not a built-in Qt type and has no constant id to use as a case label, so it is
    // compared here.
    if (v.metaType() == QMetaType::fromType<Currency>()) return TextoDeNumero(v.value<Currency>());
    return v.toString();
}
