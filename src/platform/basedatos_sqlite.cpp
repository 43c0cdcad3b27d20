#include "platform/basedatos_sqlite.h"

#include <QSqlDriver>

#include <chrono>

namespace teska::bd {

qint64 msAhora()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool esOcupada(int codigo) { return (codigo & 0xff) == SQLITE_BUSY || (codigo & 0xff) == SQLITE_LOCKED; }

QString mensajeSinEspacio()
{
    return QStringLiteral("No queda espacio para la base de datos (el disco o el archivo de la base están llenos): "
                          "libere espacio y vuelva a intentarlo.");
}

QString mensajeOcupada(int segundos)
{
    return QStringLiteral("La base de datos está ocupada por otro proceso y no se liberó en %1 segundos. "
                          "Intente de nuevo más tarde.")
        .arg(segundos);
}

int mapeaErrorSqlite(int codigo, const QString &texto)
{
    if (esOcupada(codigo)) return ErrorNativo::TiempoBloqueoAgotado;
    if ((codigo & 0xff) == SQLITE_FULL) return ErrorNativo::SinEspacio;
    switch (codigo) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrorNativo::ClaveDuplicada;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_TRIGGER:
        return ErrorNativo::ConflictoRestriccion;
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErrorNativo::ValorNuloNoPermitido;
    default:
        break;
    }
    if (texto.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive)) return ErrorNativo::ClaveDuplicada;
    if (texto.contains(QStringLiteral("FOREIGN KEY constraint failed"), Qt::CaseInsensitive)
        || texto.contains(QStringLiteral("CHECK constraint failed"), Qt::CaseInsensitive))
        return ErrorNativo::ConflictoRestriccion;
    if (texto.contains(QStringLiteral("NOT NULL constraint failed"), Qt::CaseInsensitive)) return ErrorNativo::ValorNuloNoPermitido;
    if (texto.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive)) return ErrorNativo::TiempoBloqueoAgotado;
    if (texto.contains(QStringLiteral("database or disk is full"), Qt::CaseInsensitive)) return ErrorNativo::SinEspacio;
    if (texto.contains(QStringLiteral("no such table"), Qt::CaseInsensitive)) return ErrorNativo::ObjetoInexistente;
    if (texto.contains(QStringLiteral("no such column"), Qt::CaseInsensitive)) return ErrorNativo::ColumnaInexistente;
    if (texto.contains(QStringLiteral("syntax error"), Qt::CaseInsensitive)) return ErrorNativo::SintaxisIncorrecta;
    return codigo;
}

sqlite3 *manejadorSqlite(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

QString corchetes(const QString &nombre)
{
    QString n = nombre;
    n.replace(u']', QStringLiteral("]]"));
    return u'[' + n + u']';
}

// What every embedded connection asks of the engine beyond its defaults,
// within a stated memory budget: reads through a memory map of the file (up
// to 2 GB of address space; its pages are the system's file cache, shared
// and given back under pressure, not the program's own memory) and a page
// cache of 16 MB per connection (the default is 2 MB) for what the map does
// not cover and for the sorts and groupings of the reports.
void afinaMotor(sqlite3 *h)
{
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648; PRAGMA cache_size=-16384;", nullptr, nullptr, nullptr);
}

// The engine keeps no count of the memory it takes: the count is kept under

// Binds a value as the driver does, once made ready for the engine.
int enlazaSqlite(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (v.isNull()) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace teska::bd
