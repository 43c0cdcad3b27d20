/*
 * Runs database steps under an operator-driven error trap and turns field values into numbers and
 * fixed-width texts. A step signals failure by throwing ErrorEjecucion; paso catches it and asks
 * the operator, and Abandono carries the decision to leave up to the routine's top. A write goes
 * through IniciaEscritura, then the caller's statements, then ConfirmaEscritura or
 * DeshaceEscritura.
 */
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/formato.h"
#include "platform/utilidades.h"

#include <QSqlError>

#include <cmath>

namespace numeracion {

void Trampa::paso(const std::function<void()> &f) const
{
    // Retry runs the whole of f again, so a step must be repeatable from its start. Exceptions
    // other than ErrorEjecucion pass straight through.
    for (;;) {
        try {
            f();
            return;
        } catch (const ErrorEjecucion &e) {
            const int r = MuestraError(e, rutina_);
            if (r == Respuesta::Reintentar) continue;
            if (r == Respuesta::Ignorar) return;
            throw Abandono{};
        }
    }
}

bool Trampa::abre(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores) const
{
    // paso also returns normally after Ignore, so only this flag, set after the open succeeded,
    // tells the two outcomes apart.
    bool abierto = false;
    paso([&] {
        AbreOLanza(base, sql, rs, valores);
        abierto = true;
    });
    return abierto;
}

bool Trampa::ejecuta(DLL_BaseDatos &base, const QString &sql, const QVariantList &valores) const
{
    bool hecho = false;
    paso([&] {
        if (!base.EjecutaSQL(sql, valores)) LanzaErrorBase(base);
        hecho = true;
    });
    return hecho;
}

bool IniciaEscritura(DLL_BaseDatos &base, const QString &rutina)
{
    try {
        Trampa(rutina).paso([&] {
            if (!base.BeginTransEscritura()) LanzaErrorBase(base);
        });
    } catch (const Abandono &) {
        return false;
    }
    // An ignored failure leaves no transaction: nothing may be recorded.
    return base.conexion().abierta() && base.Errors().Count() == 0;
}

bool ConfirmaEscritura(DLL_BaseDatos &base, const QString &rutina)
{
    if (base.conexion().CommitTrans()) return true;
    // The error is copied before the rollback, which can replace the connection's last error. The
    // rollback precedes the message so that no transaction stays open while the operator reads it.
    const QSqlError e = base.conexion().db().lastError();
    base.conexion().RollbackTrans();
    const QString texto = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    MuestraError(ErrorEjecucion(NumeroError::ErrorBaseDatos, texto, QStringLiteral("DLL_BaseDatos")), rutina);
    return false;
}

void DeshaceEscritura(DLL_BaseDatos &base) { base.conexion().RollbackTrans(); }

void AbreOLanza(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores)
{
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) LanzaErrorBase(base);
}

bool SinFilas(const Recordset &rs) { return !rs.estaAbierto() || rs.vacio() || rs.Eof(); }

QString TextoCampo(const Recordset &rs, const QString &nombre)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(nombre)).toString();
}

double NumeroDe(const QVariant &v)
{
    if (v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return v.toDouble();
    default:
        break;
    }
    // The id of a custom type is not a compile-time constant, so it cannot be a case label above.
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().aDouble();
    return ValorNumerico(v.toString());
}

QVariant ValorSQL(double valor)
{
    // Below 9e15 a double holds every whole number exactly and the cast fits 64 bits; larger
    // values, fractions and NaN stay doubles.
    return valor == std::floor(valor) && std::fabs(valor) < 9e15 ? QVariant(qlonglong(valor)) : QVariant(valor);
}

QString Ceros(double valor, int digitos)
{
    const double r = std::round(valor);
    const QString cifras = QString::number(std::fabs(r), 'f', 0).rightJustified(digitos, u'0');
    // The sign is added outside the padded width: -7 with 4 digits gives "-0007", while -0.4
    // rounds to zero and gives "0000".
    return r < 0 ? u'-' + cifras : cifras;
}

QString Ceros(const Currency &valor, int digitos)
{
    const qint64 d = valor.diezmilesimos();
    const qint64 mitad = Currency::kEscala / 2;
    // Integer division truncates, so half a unit is added to the magnitude first: at a scale of
    // 10000, 125000 (12.5) gives 13 and -125000 gives -13.
    const qint64 entero = d >= 0 ? (d + mitad) / Currency::kEscala : -((-d + mitad) / Currency::kEscala);
    const QString cifras = QString::number(entero < 0 ? -entero : entero).rightJustified(digitos, u'0');
    return entero < 0 ? u'-' + cifras : cifras;
}

QString TextoNumero(const Currency &valor)
{
    QString t = valor.aTexto(4);
    while (t.endsWith(u'0')) t.chop(1);
    // The decimal point stops the loop above, so "600.0000" becomes "600." and then "600", keeping
    // its own zeros.
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}

bool EsUnoDe(const QString &valor, std::initializer_list<const char *> codigos)
{
    const QString v = valor.trimmed();
    for (const char *c : codigos)
        if (v.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace numeracion
