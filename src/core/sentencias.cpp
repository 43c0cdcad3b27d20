/*
 * Builds INSERT and UPDATE text from column names and ready-made SQL literals, runs groups of
 * statements as one transaction, and records failures and voucher actions in tables.
 * AgregaCampoSQL turns values into literals in the session's gListaCampos; the Arma functions then
 * only join a list, so it has to be filled first. GActualizarDatoScript runs a batch and hands the
 * outcome to ConcluyeLote, which reads the connection's errors, clears them and calls
 * RegistraErrorSQL. EjecutaTransaccion serves callers with their own steps and leaves its errors
 * on the connection, where ConcluyeLote can read them.
 */
#include "core/sentencias.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/dialecto_sql.h"

namespace {

constexpr int kClaveDuplicada = ErrorNativo::ClaveDuplicada;
constexpr int kConflictoRestriccion = ErrorNativo::ConflictoRestriccion;

// Table and column names go into the SQL text bare, so a name that is not a valid identifier stops
// the build with an exception. The name comes back unchanged, which lets the check sit inside a
// concatenation.
QString nombreValidoSentencias(const QString &nombre)
{
    if (!DialectoSql::esIdentificadorValido(nombre))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Nombre de tabla o columna invalido: %1").arg(nombre));
    return nombre;
}

// Works on the session's one shared list, so two statements cannot be collected side by side. The
// callers' name check and literal are finished before this body runs, so an exception in either
// leaves the earlier fields in place even with Reiniciar.
void agregaElemento(const QString &Campo, const QString &literal, bool Reiniciar)
{
    QVector<CampoValor> &lista = Contexto().sesion.gListaCampos;
    if (Reiniciar) lista.clear();
    lista.append({Campo, literal});
}

// Walks the list in the same order as literales, which is what keeps the nth column paired with
// the nth value.
QString columnas(const QVector<CampoValor> &Lista)
{
    QStringList r;
    for (const CampoValor &c : Lista) r << c.NombreCampo;
    return r.join(u',');
}

QString literales(const QVector<CampoValor> &Lista)
{
    QStringList r;
    for (const CampoValor &c : Lista) r << c.ValorCampo;
    return r.join(u',');
}

} // namespace

// ---- builders -------------------------------------------------------------

void AgregaCampoSQL(const QString &Campo, QString &Valor, const QString &Tipo, bool Reiniciar)
{
    // The apostrophes go before the comparison, so a NULL that arrives inside quotes also ends up
    // as the bare literal Null.
    Valor.remove(u'\'');
    const QString literal = Valor.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Null")
                                : Contexto().gBase().FormatoSQL(Valor, Tipo);
    agregaElemento(nombreValidoSentencias(Campo), literal, Reiniciar);
}

void AgregaCampoSQL(const QString &Campo, const QVariant &Valor, const QString &Tipo, bool Reiniciar)
{
    // Texts take the other overload through a local copy, so the caller's value keeps its
    // apostrophes. A null QString also goes this way and is formatted as a text; the isNull test
    // below is for the other types.
    if (Valor.typeId() == QMetaType::QString) {
        QString texto = Valor.toString();
        AgregaCampoSQL(Campo, texto, Tipo, Reiniciar);
        return;
    }
    const QString literal = Valor.isNull() ? QStringLiteral("Null") : Contexto().gBase().FormatoSQL(Valor, Tipo);
    agregaElemento(nombreValidoSentencias(Campo), literal, Reiniciar);
}

// Only the table name is checked here; column names and values enter as they stand, so the list
// must already hold valid names and finished literals. With a = 1 and b = 'x', table T and Where
// "id=3", the update reads "UPDATE T SET a = 1,b = 'x'  WHERE id=3".
void ArmaSentenciaSQL(QVector<CampoValor> &Lista, QStringList &Sentencias, const QString &Tabla, bool EsUpdate,
                      QString &Where, bool Conservar)
{
    QString sentencia;
    if (EsUpdate) {
        QStringList asignaciones;
        for (const CampoValor &c : Lista) asignaciones << c.NombreCampo + QStringLiteral(" = ") + c.ValorCampo;
        if (!Where.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive)) Where.prepend(QStringLiteral(" WHERE "));
        sentencia = QStringLiteral("UPDATE ") + nombreValidoSentencias(Tabla) + QStringLiteral(" SET ") + asignaciones.join(u',')
                    + u' ' + Where;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + nombreValidoSentencias(Tabla) + QStringLiteral(" (") + columnas(Lista)
                    + QStringLiteral(") VALUES (") + literales(Lista) + u')';
    }
    // The blank element is harmless to the batch functions, which skip blank statements when they
    // build the text and when they run it.
    Sentencias << sentencia << QString();
    // The list is left with one blank field, not empty, so the next AgregaCampoSQL needs
    // Reiniciar; otherwise the blank field would lead the column list, as in "(,a)".
    if (!Conservar) Lista = {CampoValor{}};
}

// Texto must already end with the INSERT head and its table, since only the two parenthesised
// lists are added.
void ArmaInsertSQL(QString &Texto, QVector<CampoValor> &Lista, bool Borrar)
{
    Texto += u'(' + columnas(Lista) + QStringLiteral(") VALUES (") + literales(Lista) + u')';
    if (Borrar) Lista.clear();
}

// ---- batches --------------------------------------------------------------

QString TextoLoteSQL(const QStringList &Sentencias)
{
    // {"A", "", "B"} gives "BEGIN TRANSACTION \r\r\rA\rB\r". There is no COMMIT because
    // GActualizarDatoScript does not execute this text: it goes to the caller's Script and to the
    // error row.
    QString cuerpo;
    for (const QString &s : Sentencias)
        if (!s.trimmed().isEmpty()) cuerpo += u'\r' + s;
    if (cuerpo.isEmpty()) return {};
    return QStringLiteral("BEGIN TRANSACTION \r\r") + cuerpo + u'\r';
}

void GActualizarDatoScript(const QStringList &Sentencias, bool &HuboError, int &ErrorNativo, bool IgnorarDuplicados,
                           bool IgnorarFK, QString *Script, QString *MensajeError, bool MostrarMensaje)
{
    // The variables stand outside the steps because one step fills them and later code reads them.
    // The statements run from cuerpo, while lote is their readable record.
    DLL_BaseDatos &base = Contexto().gBase();
    HuboError = false;
    QStringList cuerpo;
    QString lote;
    bool fallo = false;
    const bool corrio = EjecutaPasos(QStringLiteral("GActualizarDatoScript"), {
        [&] {
            for (const QString &s : Sentencias)
                if (!s.trimmed().isEmpty()) cuerpo << s;
            if (cuerpo.isEmpty()) SaleDeRutina();
            lote = TextoLoteSQL(Sentencias);
            if (Script) *Script = lote;
        },
        // One transaction: all the statements or none of them.
        [&] { fallo = !base.EjecutaLote(cuerpo); },
    });
    // With nothing to run, HuboError is false and ErrorNativo keeps whatever value the caller had
    // in it.
    if (!corrio || cuerpo.isEmpty()) return;
    ConcluyeLote(fallo, lote, HuboError, ErrorNativo, IgnorarDuplicados, IgnorarFK, MensajeError, MostrarMensaje);
}

// HuboError follows the connection's error collection and not Fallo alone, so call this before
// other work on the session's database can change those errors.
void ConcluyeLote(bool Fallo, const QString &Script, bool &HuboError, int &ErrorNativo, bool IgnorarDuplicados,
                  bool IgnorarFK, QString *MensajeError, bool MostrarMensaje)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    HuboError = false;
    QString texto;
    Errores errores;
    int nativo = 0;
    EjecutaPasos(QStringLiteral("GActualizarDatoScript"), {
        [&] {
            // A copy is taken because the collection is cleared before the error row is written. A
            // failed batch without errors gets a made-up one with code 0, so that it still counts
            // as a failure.
            errores = base.Errors();
            if (Fallo && errores.Count() == 0)
                errores.agrega({0, QStringLiteral("No se pudo ejecutar el lote de sentencias"), {}, {}});
        },
        [&] {
            // This return ends only the current step; the later ones still run, and so ErrorNativo
            // is set to 0 after a clean batch.
            if (errores.Count() == 0) return;
            nativo = errores.Item(0).NativeError;
            HuboError = true;
            auto linea = [&](int i) {
                return QString::number(errores.Item(i).NativeError) + QStringLiteral(" : ") + errores.Item(i).Description
                       + QStringLiteral("\r\n");
            };
            texto.clear();
            // A single error is shown as it is; with several, the last one is left out, so three
            // errors give the lines of the first two.
            if (errores.Count() == 1) texto = linea(0);
            else
                for (int i = 0; i < errores.Count() - 1; ++i) texto += linea(i);
            if (MensajeError) *MensajeError = texto;
        },
        [&] {
            // Only the first error's code is compared. A match replaces the numbered lines in
            // MensajeError with that error's bare description, and emptying texto is what
            // suppresses the message box further down.
            if ((IgnorarDuplicados && nativo == kClaveDuplicada)
                || (IgnorarFK && nativo == kConflictoRestriccion)) {
                if (MensajeError) *MensajeError = errores.Item(0).Description;
                texto.clear();
            }
        },
        [&] { base.Errors().Clear(); },
        [&] {
            if (!HuboError) return;
            RegistraErrorSQL(Script, ctx.sesion.gNombrePrograma, nativo, texto);
            if (!texto.trimmed().isEmpty() && MostrarMensaje)
                Cajas().Muestra(texto, EstiloCaja::Critico, QStringLiteral("Aviso al Operador!"));
        },
        [&] { ErrorNativo = nativo; },
    });
}

// A step reports failure by returning false or by throwing ErrorEjecucion, which is turned into an
// entry in the connection's errors. The first failure ends the loop, so the steps after it are not
// run.
bool EjecutaTransaccion(DLL_BaseDatos &base, const std::vector<PasoTransaccion> &pasos)
{
    base.Errors().Clear();
    Conexion &c = base.conexion();
    if (!base.Conectado() || !c.BeginTrans()) {
        // An error already reported by the connection is kept; this one is added only when there
        // is none, so a false result comes with a reason.
        if (base.Errors().Count() == 0)
            base.Errors().agrega({3709, QStringLiteral("No se pudo iniciar la transaccion"), {}, {}});
        return false;
    }
    for (const PasoTransaccion &paso : pasos) {
        bool hecho = false;
        try {
            hecho = paso(base);
        } catch (const ErrorEjecucion &e) {
            base.Errors().agrega({e.Numero, e.Descripcion, {}, e.Origen});
        }
        if (!hecho) {
            // The errors are copied before the rollback and put back after it, so whatever the
            // rollback does to the collection, the caller sees why the step failed.
            const Errores errores = base.Errors();
            c.RollbackTrans();
            base.Errors() = errores;
            if (base.Errors().Count() == 0)
                base.Errors().agrega({0, QStringLiteral("No se pudo ejecutar el lote de sentencias"), {}, {}});
            return false;
        }
    }
    if (!c.CommitTrans()) {
        // The rollback comes first and the message is added after it, so the rollback cannot wipe
        // the message.
        c.RollbackTrans();
        base.Errors().agrega({0, QStringLiteral("No se pudo confirmar la transaccion"), {}, {}});
        return false;
    }
    return true;
}

bool EjecutaTransaccion(DLL_BaseDatos &base, const QVector<SentenciaSQL> &sentencias)
{
    std::vector<PasoTransaccion> pasos;
    // Each step captures its own copy of the statement and its parameters, so it does not depend
    // on the loop variable.
    for (const SentenciaSQL &s : sentencias)
        pasos.push_back([s](DLL_BaseDatos &b) { return b.EjecutaSQL(s.texto, s.parametros); });
    return EjecutaTransaccion(base, pasos);
}

void RegistraErrorSQL(const QString &Sentencia, const QString &Proceso, int ErrorNativo, const QString &Descripcion)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    const QString proceso = Proceso.isEmpty() ? ctx.sesion.gNombrePrograma : Proceso;
    Recordset rs;
    // Makes one step per column. The value is worked out while the list of steps is being built,
    // and only the assignment to the recordset happens when the step runs.
    auto campo = [&](const char *nombre, const QVariant &valor) {
        return [&rs, nombre, valor] { rs.Fields(QString::fromLatin1(nombre)) = valor; };
    };
    EjecutaIgnorandoErrores({
        [&] {
            // The row that is read does not matter: the query serves to open an updatable
            // recordset on the table, to which AddNew then adds the new row.
            if (!base.AbreRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, Cursor::Dinamico,
                                    Bloqueo::Optimista))
                LanzaErrorBase(base);
        },
        [&] { rs.AddNew(); },
        campo("Proceso", proceso),
        campo("fecha", QDateTime::currentDateTime().toString(FormatoFechaHora())),
        campo("Error", ErrorNativo),
        campo("Descripcion", DLL_Utilidades::AlineaIzquierda(Descripcion, 250)),
        campo("sql", Sentencia),
        campo("PC", DLL_Sistema::NombreEquipo()),
        campo("Usuario", ctx.sesion.gUsuarioSistema),
        [&] {
            if (!rs.Update()) LanzaErrorBase(base);
        },
    });
    rs.Close();
}

void RegistraAccionComprobante(const QString &TC, const QString &IdComprobante, QString &IdComplemento, bool EsAlta,
                               bool EsModificacion, const QString &SystemUser, const QString &Cuenta, bool EsError)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    if (IdComplemento.isEmpty()) IdComplemento = QStringLiteral("0");
    // This takes over the session's shared list, so fields collected there for another statement
    // are lost; call it before starting one or after finishing it.
    QVector<CampoValor> &lista = ctx.sesion.gListaCampos;
    lista.clear();
    // Each value is written as a literal of the data layer: quotes doubled,
    // the complement checked as a number, the date as the engine reads it.
    auto campo = [&](const char *nombre, std::function<QString()> literal) {
        return [&lista, nombre, literal] { lista.append({QString::fromLatin1(nombre), literal()}); };
    };
    auto texto = [&base](const QString &v) { return base.FormatoSQL(v, QStringLiteral("'")); };
    const QString tipoAccion = EsError ? QStringLiteral("ER")
                               : EsAlta ? QStringLiteral("A")
                               : EsModificacion ? QStringLiteral("M")
                                                : QStringLiteral("B");
    EjecutaIgnorandoErrores({
        campo("TC", [&] { return texto(DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4)); }),
        campo("IdComprobante", [&] { return texto(IdComprobante); }),
        campo("IdComplemento", [&] { return base.FormatoSQL(IdComplemento, QStringLiteral("@")); }),
        campo("Tipo_accion", [&] { return texto(tipoAccion); }),
        campo("FECHAHORA", [&] { return base.FormatoSQL(FechaServidor(), QStringLiteral("'")); }),
        campo("Usuario", [&] { return texto(ctx.sesion.gUsuarioSistema); }),
        campo("PC", [&] { return texto(DLL_Sistema::NombreEquipo()); }),
        campo("SYSTEMUSER", [&] { return texto(DLL_Utilidades::AlineaIzquierda(SystemUser, 255).trimmed()); }),
        campo("Proceso", [&] {
            return texto(DLL_Utilidades::AlineaIzquierda(
                ctx.sesion.gNombrePrograma.trimmed() + u' ' + ctx.sesion.gParametroAdicional, 255));
        }),
        campo("ProcesoLote", [] { return QStringLiteral("''"); }),
        campo("Cuenta", [&] { return texto(DLL_Utilidades::AlineaIzquierda(Cuenta.trimmed(), 15).trimmed()); }),
        [&] {
            QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
            ArmaInsertSQL(sql, lista, true);
            base.EjecutaSQL(sql);
        },
    });
    // Repeats the clearing for the case where the insert step did not get as far as ArmaInsertSQL,
    // so no audit fields leak into the next statement.
    lista.clear();
}

// ---- server adaptation and small tests ------------------------------------

QString AdaptaSQLMotor(const QString &Sql)
{
    return AdaptaSQLMotor(Sql, Contexto().gBase().CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive));
}

// "select top 10 * from T" is split at "top" and at the first asterisk, and the count between them
// moves to the end: "select  *  from T WHERE ROWNUM <=  10 ". The condition is simply appended, so
// the statement must come without a WHERE or ORDER BY of its own.
QString AdaptaSQLMotor(const QString &Sql, bool Oracle)
{
    if (!Oracle) return Sql;
    // A single word is taken as a function name and not as a statement, so only an exact LEN is
    // translated.
    if (DLL_Utilidades::CuentaPalabras(Sql) < 2)
        return Sql.compare(QStringLiteral("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH") : Sql;
    if (!Sql.contains(QStringLiteral("top "), Qt::CaseInsensitive)) return Sql;
    const qsizetype top = Sql.indexOf(QStringLiteral("top"), 0, Qt::CaseInsensitive);
    const QString cabeza = Sql.left(top), resto = Sql.mid(top + 3);
    const qsizetype asterisco = resto.indexOf(u'*');
    if (asterisco < 0)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Sentencia TOP sin '*': %1").arg(Sql));
    return cabeza + QStringLiteral(" * ") + resto.mid(asterisco + 1) + QStringLiteral(" WHERE ROWNUM <= ")
           + resto.left(asterisco);
}

int BuscaEnArreglo(const QStringList &Arreglo, const QString &Valor, int Desde)
{
    // A negative Desde starts at 0, and one past the end skips the loop and gives -1.
    for (int i = qMax(0, Desde); i < Arreglo.size(); ++i)
        if (Arreglo.at(i).compare(Valor, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool TieneApostrofe(const QString &Texto) { return Texto.contains(u'\''); }
