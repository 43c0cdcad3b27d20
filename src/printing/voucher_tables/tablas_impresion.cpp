/*
 * Gives the steps of a build their shared tools: the session's environment, rows read into memory,
 * statement runners and the writer of print rows. Failures take two paths. Action statements go
 * through ejecuta, which logs the error and returns false, so the build can go on; reads go
 * through abre, which throws and leaves the step unless its caller catches. The log lines carry
 * the step last set with fijaPaso, so it must be set before the step runs.
 */
#include "printing/voucher_tables/tablas_impresion.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/dialecto_sql.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

// The base is pointed to, not owned, so the session's gBase must outlive whatever uses this
// environment.
EntornoImpresion EntornoImpresionSesion()
{
    EntornoImpresion e;
    e.base = &Contexto().gBase();
    e.identidad = IdentidadPuestoSistema();
    e.identidadSesion = Contexto().sesion.gIdentidadPuesto;
    e.carpetasImagenes = {DLL_Sistema::CarpetaDatos(), DLL_Sistema::CarpetaPrograma()};
    return e;
}

// ---- the voucher row ------------------------------------------------------

QVariant FilaComprobante::valor(const QString &columna) const
{
    // A default-built row has no column map and gives Null for any name.
    if (!columnas_) return {};
    // The upper-case key must match the one LeeTodas stores, which is what makes names work in any
    // case.
    const auto it = columnas_->constFind(columna.toUpper());
    return it == columnas_->constEnd() ? QVariant() : valores_.value(*it);
}

QString FilaComprobante::texto(const QString &columna) const
{
    return DLL_Utilidades::ValorNoNulo(valor(columna)).toString();
}

// One column map is built and shared by all the rows. The recordset ends at Eof and stays open, so
// closing it is left to the caller; one that is not open gives an empty list.
QVector<FilaComprobante> FilaComprobante::LeeTodas(Recordset &rs)
{
    QVector<FilaComprobante> filas;
    if (!rs.estaAbierto()) return filas;
    auto columnas = std::make_shared<QHash<QString, int>>();
    // Goes from the last field to the first because insert replaces an earlier entry: with the
    // same name at positions 0 and 5, position 0 wins.
    for (int i = rs.FieldCount() - 1; i >= 0; --i) columnas->insert(rs.nombreCampo(i).toUpper(), i);
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList valores;
        valores.reserve(rs.FieldCount());
        for (int i = 0; i < rs.FieldCount(); ++i) valores << rs.valor(i);
        filas << FilaComprobante(columnas, std::move(valores));
    }
    return filas;
}

qlonglong ComprobanteImpresion::complemento() const
{
    return qlonglong(ValorNumerico(IdComplemento));
}

// ---- one build ------------------------------------------------------------

CorridaImpresion::CorridaImpresion(const EntornoImpresion &e) : entorno(e), base(*e.base) {}

QString CorridaImpresion::rutina() const
{
    // Step "Lotes" gives "GeneraAuxiliarComprobantes.Lotes"; with no step set, the routine name
    // stands alone.
    return paso_.isEmpty() ? kRutinaComprobantes : kRutinaComprobantes + u'.' + paso_;
}

void CorridaImpresion::anota(const ErrorEjecucion &error)
{
    AnotaErrorEnLog(error, rutina(), Respuesta::Ignorar);
}

bool CorridaImpresion::ejecuta(const QString &sql, const QVariantList &valores)
{
    if (base.EjecutaSQL(sql, valores)) return true;
    // The descriptions are taken before Clear, which drops the errors they come from.
    const QString descripcion = base.Errors().descripciones();
    base.Errors().Clear();
    anota(ErrorEjecucion(NumeroError::ErrorBaseDatos, descripcion + QStringLiteral(" - ") + sql.simplified(),
                         QStringLiteral("DLL_BaseDatos")));
    return false;
}

// Returns only with the recordset open, so callers can read from it without a check of their own.
void CorridaImpresion::abre(const QString &sql, const QVariantList &valores, Recordset &rs)
{
    if (base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) return;
    const QString descripcion = base.Errors().descripciones();
    base.Errors().Clear();
    throw ErrorEjecucion(NumeroError::ErrorBaseDatos, descripcion + QStringLiteral(" - ") + sql.simplified(),
                         QStringLiteral("DLL_BaseDatos"));
}

QVariant CorridaImpresion::valor(const QString &sql, const QVariantList &valores)
{
    Recordset rs;
    abre(sql, valores, rs);
    // A missing row and a Null field look the same to the caller.
    return rs.vacio() ? QVariant() : rs.valor(0);
}

bool CorridaImpresion::agregaFila(const ComprobanteImpresion &c, const QVector<QPair<QString, QVariant>> &columnas)
{
    QStringList nombres = {QStringLiteral("Usuario"), QStringLiteral("TC"), QStringLiteral("IdComprobante"),
                           QStringLiteral("IdComplemento")};
    QVariantList valores = {entorno.identidad, TC, c.idComprobante(), c.complemento()};
    for (const auto &[nombre, v] : columnas) {
        // Names are joined into the statement and cannot be bound as values are, so each must pass
        // as an identifier. A bad one throws before anything is inserted, unlike a failed insert,
        // which returns false.
        if (!DialectoSql::esIdentificadorValido(nombre))
            throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Columna invalida: ") + nombre);
        nombres << nombre;
        valores << v;
    }
    // One marker for each name; names and values grow in pairs, so two columns passed in make six
    // of each.
    QStringList marcas;
    for (qsizetype i = 0; i < nombres.size(); ++i) marcas << QStringLiteral("?");
    return ejecuta(QStringLiteral("INSERT INTO Aux_MV_Cpte (") + nombres.join(u',') + QStringLiteral(") VALUES (")
                       + marcas.join(u',') + u')',
                   valores);
}

QString CorridaImpresion::condicionFilas(const ComprobanteImpresion &c, QVariantList &valores) const
{
    // Replaces whatever the list held, so a caller with further conditions must add their values
    // after this call, in marker order.
    valores = {entorno.identidad.trimmed(), DLL_Utilidades::FormateaCodigo(TC, 4), c.idComprobante(), c.complemento()};
    return QStringLiteral(" WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
}

QString CorridaImpresion::filtroComprobante(const ComprobanteImpresion &c, QVariantList &valores) const
{
    // Replaces the list as condicionFilas does, with the three values in the order of the markers.
    valores = {TC, c.idComprobante().trimmed(), c.complemento()};
    return QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
}
