/*
 * Moves through the rows of a read and gives or changes the values of the current one. A
 * forward-only read is stepped through the native SQLite reader or the driver's query; other reads
 * keep their rows in memory, with a position, a deletion mark per row and an edit buffer. Values
 * set through a Field wait in that buffer until Update hands them to the connection, and moving to
 * another row discards them. Callers number only the visible columns, and real() turns those
 * numbers into positions in the stored row.
 */
#include "platform/basedatos.h"

#include "platform/basedatos_datos.h"
#include "platform/error_ejecucion.h"

#include <sqlite3.h>

using namespace teska::bd;

Recordset::Recordset() : d(std::make_unique<Datos>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

// A recordset that has been moved from has no state at all, hence the test of d before its base.
bool Recordset::estaAbierto() const { return d && d->base; }

// Fresh state drops rows, edits and this object's hold on its reader in one step, and makes a
// moved-from recordset usable again.
void Recordset::Close() { d = std::make_unique<Datos>(); }

bool Recordset::Eof() const
{
    if (!estaAbierto()) return true;
    if (d->adelante) return d->eof;
    // In memory the position runs from -1 (before the first row) to the row count (after the
    // last); an empty result is at both ends at once.
    return d->pos >= d->filas.size() || d->filas.isEmpty();
}

bool Recordset::BOF() const
{
    if (!estaAbierto()) return true;
    if (d->adelante) return d->bof;
    return d->pos < 0 || d->filas.isEmpty();
}

void Recordset::MoveNext()
{
    if (!estaAbierto()) throw ErrorEjecucion(3704, QStringLiteral("El conjunto de registros esta cerrado"));
    if (d->adelante) {
        if (d->eof) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
        // Cleared before stepping: from here on MoveFirst can no longer be honoured, even if the
        // step finds no row.
        d->enPrimera = false;
        d->bof = false;
        if (!d->nativa) {
            if (!d->q->next()) d->eof = true;
            return;
        }
        QString mensaje;
        const int rc = d->nativa->siguiente(&mensaje);
        if (rc == SQLITE_ROW) return;
        // Set before the failure is reported, so the read counts as ended whatever fallaLectura
        // does.
        d->eof = true;
        // A row that cannot be read ends the read with an error, not as if
        // the rows had ended there.
        if (rc != SQLITE_DONE) d->base->fallaLectura(rc, mensaje);
        return;
    }
    if (Eof()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    CancelUpdate();
    // Deleted rows stay in the list and are stepped over: with row 1 of 0 to 3 deleted, moving on
    // from 0 lands on 2. After the last live row the position is the row count, which is Eof.
    do { ++d->pos; } while (d->pos < d->filas.size() && d->borradas[d->pos]);
}

void Recordset::MovePrevious()
{
    if (!estaAbierto() || d->adelante)
        throw ErrorEjecucion(3219, QStringLiteral("El conjunto de registros solo avanza"));
    if (BOF()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    CancelUpdate();
    // With no live row before this one the position ends at -1, which is BOF.
    do { --d->pos; } while (d->pos >= 0 && d->borradas[d->pos]);
}

void Recordset::MoveFirst()
{
    if (!estaAbierto()) throw ErrorEjecucion(3704, QStringLiteral("El conjunto de registros esta cerrado"));
    if (d->adelante) {
        // Both marks are set together only for an empty result, since MoveNext clears bof; there,
        // as on the first row, there is nothing to go back over.
        if (d->enPrimera || (d->eof && d->bof)) return;
        throw ErrorEjecucion(3219, QStringLiteral("El conjunto de registros solo avanza"));
    }
    CancelUpdate();
    // If every row is deleted the search ends at the row count, so the recordset is at Eof.
    d->pos = 0;
    while (d->pos < d->filas.size() && d->borradas[d->pos]) ++d->pos;
    if (d->pos >= d->filas.size()) d->pos = int(d->filas.size());
}

void Recordset::MoveLast()
{
    if (!estaAbierto() || d->adelante)
        throw ErrorEjecucion(3219, QStringLiteral("El conjunto de registros solo avanza"));
    CancelUpdate();
    d->pos = int(d->filas.size()) - 1;
    while (d->pos >= 0 && d->borradas[d->pos]) --d->pos;
}

int Recordset::RecordCount() const
{
    if (!estaAbierto()) return 0;
    // Counts the rows not marked as deleted, so the figure falls after a Delete without the list
    // being shortened.
    if (!d->adelante) return int(d->borradas.count(false));
    // A forward-only read counts its statement's rows when first asked.
    if (d->cuenta < 0) d->cuenta = d->base->cuentaFilas(d->texto, d->parametros);
    return d->cuenta;
}

int Recordset::AbsolutePosition() const
{
    if (!estaAbierto() || d->adelante || !d->filaValida()) return -1;
    // Counts live rows up to the current one: at position 2 with row 1 deleted the answer is 2,
    // not 3.
    int n = 0;
    for (int i = 0; i <= d->pos; ++i)
        if (!d->borradas[i]) ++n;
    return n;
}

int Recordset::FieldCount() const
{
    if (!estaAbierto()) return 0;
    return d->visibleCount() - (d->columnaFila >= 0 ? 1 : 0);
}

// Visible index → real index (skipping the hidden row column).
static int real(const Recordset::Datos *d, int i)
{
    // With the hidden column at 2, visible 1 stays 1 and visible 2 becomes 3. With no hidden
    // column (columnaFila negative) the index is unchanged.
    return (d->columnaFila >= 0 && i >= d->columnaFila) ? i + 1 : i;
}

int Recordset::indiceCampo(const QString &nombre) const
{
    if (!estaAbierto()) return -1;
    const auto it = d->indice.constFind(nombre.trimmed().toLower());
    // The hidden column is reported as absent, so callers cannot reach it by name.
    if (it == d->indice.constEnd() || it.value() == d->columnaFila) return -1;
    const int r = it.value();
    // The inverse of real(): with the hidden column at 2, stored column 3 is visible column 2.
    return (d->columnaFila >= 0 && r > d->columnaFila) ? r - 1 : r;
}

QString Recordset::nombreCampo(int i) const
{
    if (!estaAbierto() || i < 0 || i >= FieldCount()) return {};
    return d->columnas.at(real(d.get(), i));
}

QVariant Recordset::valor(int i) const
{
    if (!estaAbierto() || i < 0 || i >= FieldCount())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el elemento en la coleccion (%1)").arg(i));
    const int r = real(d.get(), i);
    if (d->adelante) {
        if (d->eof || d->bof) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
        if (d->nativa) {
            if (!d->nativa->enFila()) throw ErrorEjecucion(3704, QStringLiteral("El conjunto de registros esta cerrado"));
            return d->nativa->valor(r);
        }
        return d->q->value(r);
    }
    // During an edit or an AddNew the buffer is read, so a value just set is seen before Update;
    // for a new row this holds whatever the position.
    if (d->nueva || (d->filaValida() && !d->edicion.isEmpty())) return d->edicion.at(r);
    if (!d->filaValida()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    return d->filas.at(d->pos).at(r);
}

// The current row's stored value i of an embedded forward-only read; none
// elsewhere. Asked for every cell of a long page: its checks made here.
static const LecturaSqlite *lecturaCruda(const Recordset::Datos *d, int i)
{
    // Answers null where valor() would throw, so the raw readers can return false and leave the
    // caller to use valor().
    if (!d || !d->base || !d->adelante || !d->nativa || d->eof || d->bof || i < 0) return nullptr;
    const int visibles = d->visibleCount() - (d->columnaFila >= 0 ? 1 : 0);
    if (i >= visibles || !d->nativa->enFila()) return nullptr;
    return d->nativa.get();
}

// The stored value r of the current row, read in place where the row is in
// a block read ahead (the rows of a long page), else made.
static void ponCrudo(const LecturaSqlite *l, int r, bool sinFecha, Recordset::ValorCrudo &v)
{
    Clase clase = l->tipos[r].clase;
    // Taken as a text column, a stored date text skips the date parsing in ponValorEnClase and
    // comes out as Texto with its bytes untouched.
    if (sinFecha && clase == Clase::Fecha) clase = Clase::Texto;
    if (l->bloque) {
        // Values lie row after row: with 3 columns, column 1 of row 2 is at 2 * 3 + 1 = 7.
        const size_t k = size_t(l->enBloque) * size_t(l->tipos.size()) + size_t(r);
        teska::bd::ponValorEnClase(l->bloque->valores[k], clase, v);
        return;
    }
    teska::bd::ponValorEnClase(l->almacenado(r), clase, v);
}

bool Recordset::valorCrudo(int i, ValorCrudo &v) const
{
    const LecturaSqlite *l = lecturaCruda(d.get(), i);
    if (!l) return false;
    ponCrudo(l, real(d.get(), i), false, v);
    return true;
}

bool Recordset::valorCrudoSinFecha(int i, ValorCrudo &v) const
{
    const LecturaSqlite *l = lecturaCruda(d.get(), i);
    if (!l) return false;
    ponCrudo(l, real(d.get(), i), true, v);
    return true;
}

QVariant Recordset::valor(const QString &nombre) const
{
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorEjecucion(3265, QStringLiteral("No se encontro el campo %1").arg(nombre));
    return valor(i);
}

Field Recordset::Fields(int i)
{
    if (i < 0 || i >= FieldCount())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el elemento en la coleccion (%1)").arg(i));
    // The Field holds this recordset's address and a column number, not a value: it follows the
    // current row as it moves, and must not outlive the recordset.
    return Field(this, i);
}

Field Recordset::Fields(const QString &nombre)
{
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorEjecucion(3265, QStringLiteral("No se encontro el campo %1").arg(nombre));
    return Field(this, i);
}

bool Recordset::editable() const { return estaAbierto() && d->editable; }

void Recordset::AddNew()
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros no admite agregar filas"));
    d->nueva = true;
    // One null per stored column, the hidden one included, so real() indexes fit. An edit not yet
    // saved is lost here, and the position does not change.
    d->edicion = QVariantList(d->columnas.size());
    d->cambiadas = QVector<bool>(d->columnas.size(), false);
}

// The index is not tested here; Fields has checked it when making the Field.
void Recordset::ponValor(int i, const QVariant &v)
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros es de solo lectura"));
    const int r = real(d.get(), i);
    if (!d->nueva) {
        if (!d->filaValida()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
        // The first change to a row copies it twice: edicion takes the new values, originales
        // keeps the old ones. The row in filas is left alone, so CancelUpdate only has to empty
        // the buffers.
        if (d->edicion.isEmpty()) {
            d->edicion = d->filas.at(d->pos);
            d->originales = d->filas.at(d->pos);
            d->cambiadas = QVector<bool>(d->columnas.size(), false);
        }
    }
    d->edicion[r] = v;
    d->cambiadas[r] = true;
}

bool Recordset::Update()
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros es de solo lectura"));
    // With no edit open this succeeds without writing anything.
    if (!d->enEdicion()) { CancelUpdate(); return true; }
    return d->base->actualizaFila(*this);
}

bool Recordset::Delete()
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros es de solo lectura"));
    if (!d->filaValida() || d->borradas[d->pos])
        throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    // Changes pending on the row are dropped first, so the deletion starts with no edit open.
    CancelUpdate();
    return d->base->borraFila(*this);
}

void Recordset::CancelUpdate()
{
    // The moves call this too; on a closed recordset, which may have no state, it does nothing.
    if (!estaAbierto()) return;
    d->nueva = false;
    d->edicion.clear();
    d->cambiadas.clear();
    d->originales.clear();
}

QString Field::Name() const { return rs_->nombreCampo(i_); }
int Field::Type() const { return rs_->tipoCampo(i_); }

int TipoCampo::DeTipo(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Bool: return Booleano;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: return Entero;
    case QMetaType::LongLong: case QMetaType::ULongLong: return EnteroLargo;
    case QMetaType::Double: case QMetaType::Float: return Doble;
    case QMetaType::QString: return Texto;
    case QMetaType::QDate: return FechaBase;
    case QMetaType::QTime: return HoraBase;
    case QMetaType::QDateTime: return FechaHoraBase;
    case QMetaType::QByteArray: return Binario;
    // Currency is not a built-in Qt type, so its id is only known at run time and cannot be a case
    // label.
    default: return tipo.id() == qMetaTypeId<Currency>() ? Moneda : Variante;
    }
}

int Recordset::tipoCampo(int i) const
{
    if (!estaAbierto() || i < 0 || i >= FieldCount())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el elemento en la coleccion (%1)").arg(i));
    const int r = real(d.get(), i);
    // The native reader keeps its own list because a computed column may get its type only after
    // some rows; asking there gives the code as it stands now.
    const QVector<TipoColumna> &tipos = d->nativa ? d->nativa->tipos : d->tipos;
    return r < tipos.size() ? tipos.at(r).codigo : TipoCampo::Variante;
}
QVariant Field::Value() const { return rs_->valor(i_); }
void Field::setValue(const QVariant &v) { rs_->ponValor(i_, v); }
