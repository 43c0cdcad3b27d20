/*
 * Keeps one table of C++ procedure bodies by name and runs calls through it on the embedded
 * engine, or as a CALL statement on the others. llamaProcedimientoEmbebido only recognises an EXEC
 * text and gathers its arguments; EjecutaProcedimiento finds the body, runs it and turns its
 * result into a read-only recordset held in memory. A body must be registered before it is called,
 * or the call fails with error 2812.
 */
#include "platform/basedatos.h"

#include "platform/basedatos_datos.h"

#include <QHash>
#include <QRegularExpression>

using namespace teska::bd;

namespace {

QHash<QString, Procedimiento> &procedimientos()
{
    // Built at the first call, so a registration made while another file's statics are being
    // initialised finds it ready.
    static QHash<QString, Procedimiento> h;
    return h;
}

} // namespace

// ---- procedures -----------------------------------------------------------

void RegistroProcedimientos::registra(const QString &nombre, Procedimiento p)
{
    // Keyed in lower case, as busca looks names up; registering a name again replaces its body.
    procedimientos().insert(nombre.toLower(), std::move(p));
}

const Procedimiento *RegistroProcedimientos::busca(const QString &nombre)
{
    const auto &h = procedimientos();
    const auto it = h.constFind(nombre.toLower());
    // The pointer goes into the table itself, so it must not be kept across a later registra,
    // which may move the entries.
    return it == h.constEnd() ? nullptr : &it.value();
}

// "EXEC name args" on the embedded engine runs the procedure's C++ body; the
// bound values follow the literal arguments.
bool DLL_BaseDatos::llamaProcedimientoEmbebido(const QString &sql, const QVariantList &parametros, QString *nombre,
                                               QVariantList *args) const
{
    // The engine is tested first, so on the other engines the text is not parsed here.
    if (conexion_.motor() != Motor::Sqlite || !DialectoSql::esLlamadaProcedimiento(sql, nombre, args)) return false;
    args->append(parametros);
    return true;
}

bool DLL_BaseDatos::EjecutaProcedimiento(const QString &nombre, const QVariantList &args, Recordset *rs)
{
    conexion_.Errors().Clear();
    if (rs) rs->Close();
    if (!exigeConexion()) return false;
    if (!DialectoSql::esIdentificadorValido(nombre)) {
        registraErrorTexto(ErrorNativo::ObjetoInexistente, QStringLiteral("Nombre de procedimiento invalido: %1").arg(nombre));
        return false;
    }
    if (conexion_.motor() == Motor::Sqlite) {
        QString n = nombre;
        // Bodies are looked up without the schema: "dbo.Saldos" is searched as "Saldos".
        n.remove(QRegularExpression(QStringLiteral(R"(^(\[?dbo\]?\.))"), QRegularExpression::CaseInsensitiveOption));
        const Procedimiento *p = RegistroProcedimientos::busca(n);
        if (!p) {
            registraErrorTexto(2812, QStringLiteral("El procedimiento %1 no esta disponible en la base embebida").arg(nombre));
            return false;
        }
        ResultadoProcedimiento r;
        QString error;
        if (!(*p)(*this, args, r, &error)) {
            // Errors() was cleared on entry, so a count above zero means the call has already
            // recorded its own error, which is kept instead of a general one.
            if (conexion_.Errors().Count() == 0)
                registraErrorTexto(50000, error.isEmpty() ? QStringLiteral("Fallo el procedimiento %1").arg(nombre) : error);
            return false;
        }
        if (rs) {
            Recordset::Datos &d = *rs->d;
            d.base = this;
            d.adelante = false;
            d.editable = false;
            d.columnas = r.columnas;
            for (int i = 0; i < r.columnas.size(); ++i) {
                const QString k = r.columnas.at(i).toLower();
                if (!d.indice.contains(k)) d.indice.insert(k, i);
            }
            d.filas = r.filas;
            // A column's type is that of its first value that is not Null.
            d.tipos = QVector<TipoColumna>(r.columnas.size());
            // Rows shorter than the column list are tolerated; a column with no value at all keeps
            // the default code, Variante (12).
            for (int i = 0; i < r.columnas.size(); ++i)
                for (const QVariantList &fila : std::as_const(d.filas))
                    if (i < fila.size() && fila.at(i).isValid() && !fila.at(i).isNull()) {
                        d.tipos[i] = {Clase::Motor, TipoCampo::DeTipo(fila.at(i).metaType())};
                        break;
                    }
            d.borradas = QVector<bool>(d.filas.size(), false);
            d.pos = d.filas.isEmpty() ? -1 : 0;
        }
        return true;
    }
    QStringList marcas(args.size(), QStringLiteral("?"));
    // Three arguments give "{CALL name(?, ?, ?)}". The name goes into the text itself, which is
    // why it was validated above.
    const QString sql = QStringLiteral("{CALL %1(%2)}").arg(nombre, marcas.join(QStringLiteral(", ")));
    if (rs) return AbreRecordset(sql, *rs, Cursor::Estatico, Bloqueo::SoloLectura, args);
    return EjecutaSQL(sql, args);
}
