/*
 * Runs a query, has one or more of its rows chosen, and leaves the chosen values in the
 * DLL_Consulta object for the caller to read. MuestraConsulta builds the sentence, copies the rows
 * into a model in memory, closes the recordset and only then asks for the choice, so no cursor
 * stays open meanwhile. gConsulta keeps one object per application context; ConfiguraConsulta
 * enables it, and MuestraConsulta throws while it is not enabled.
 */
#include "ui/search/consulta.h"

#include "core/caja_texto.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/dialecto_sql.h"
#include "ui/search/frm_consulta.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace {

QList<int> eligeEnDialogo(ModeloConsulta &filas, const QString &campoDevuelto, bool varias)
{
    // With no screen the empty list reads in MuestraConsulta as a cancelled choice.
    if (!HayPantalla()) return {};
    FrmConsulta dialogo(filas, campoDevuelto, QApplication::activeWindow());
    dialogo.setSeleccionMultiple(varias);
    dialogo.exec();
    return dialogo.filasElegidas();
}

} // namespace

QString SentenciaMuestraConsulta(const QString &origen, const QString &condicion, const QString &seleccion)
{
    // The blank after SELECT is required, so a table called SELECTOS still counts as a table name.
    // A full SELECT wins over both seleccion and condicion.
    static const QRegularExpression esSelect(QStringLiteral(R"(^\s*SELECT\s)"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (esSelect.match(origen).hasMatch()) return origen;
    if (!seleccion.trimmed().isEmpty()) return seleccion;
    const QString tabla = origen.trimmed();
    // The name is joined into the SQL text and cannot travel as a parameter, so it must be a valid
    // identifier.
    if (!DialectoSql::esIdentificadorValido(tabla))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("La consulta no nombra una tabla valida: %1").arg(tabla),
                             QStringLiteral("DLL_Consulta"));
    QString sql = QStringLiteral("SELECT * FROM ") + tabla;
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    return sql;
}

void DLL_Consulta::MuestraConsulta(const QString &origen, QStringList *campos, const QString &, const QString &,
                                   const QString &condicion, const QString &seleccion, int, const QString &)
{
    // Cleared before anything can throw or be cancelled, so a caller never reads the values of an
    // earlier showing.
    ValorDevuelto.clear();
    ValoresDevueltos.clear();
    // The further columns of this showing; the collection starts empty for the next.
    const QStringList pedidos = campos ? *campos : QStringList();
    CamposDevueltos.clear();
    // Taken and cleared ahead of the checks: a call that fails does not leave its parameters to
    // the next sentence.
    const QVariantList parametros = Parametros;
    Parametros.clear();

    if (!Habilitada)
        throw ErrorEjecucion(NumeroError::ObjetoNoDisponible, QStringLiteral("El componente de consultas no esta habilitado"),
                             QStringLiteral("DLL_Consulta"));
    const QString sql = SentenciaMuestraConsulta(origen, condicion, seleccion);
    UltimaSentencia = sql;

    DLL_BaseDatos &bd = base ? *base : Contexto().gBase();
    Recordset rs;
    if (!bd.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros)) LanzaErrorBase(bd);
    QStringList columnas;
    for (int i = 0; i < rs.FieldCount(); ++i) columnas << rs.nombreCampo(i);
    QVector<QVariantList> filas;
    // Rows past kMaximoFilas are not read, so the choice is made among the first ones the query
    // returns.
    while (!rs.Eof() && filas.size() < kMaximoFilas) {
        QVariantList fila;
        fila.reserve(columnas.size());
        for (int i = 0; i < columnas.size(); ++i) fila.append(rs.valor(i));
        filas.append(fila);
        rs.MoveNext();
    }
    rs.Close();

    ModeloConsulta modelo;
    modelo.carga(columnas, filas);
    // With CampoDevuelto blank the first column is returned. A name the query lacks throws before
    // any row is shown.
    int columnaDevuelta = 0;
    if (!CampoDevuelto.trimmed().isEmpty()) {
        columnaDevuelta = modelo.columna(CampoDevuelto);
        if (columnaDevuelta < 0)
            throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                                 QStringLiteral("La consulta no devuelve la columna %1").arg(CampoDevuelto.trimmed()),
                                 QStringLiteral("DLL_Consulta"));
    }

    QList<int> elegidas;
    // A multiple choice falls back to the single-row presenter when presentadorVarios is not set;
    // the dialog comes last.
    if (SeleccionMultiple && presentadorVarios) elegidas = presentadorVarios(modelo, CampoDevuelto);
    else if (presentador) elegidas = {presentador(modelo, CampoDevuelto)};
    else elegidas = eligeEnDialogo(modelo, CampoDevuelto, SeleccionMultiple);
    // A presenter can answer -1 for no choice: {-1} becomes an empty list and the results stay
    // cleared.
    elegidas.removeIf([&](int f) { return f < 0 || f >= modelo.rowCount(); });
    if (elegidas.isEmpty()) return;
    const int fila = elegidas.first();
    ValorDevuelto = modelo.texto(fila, columnaDevuelta);
    if (SeleccionMultiple) {
        // In multiple mode the list holds the returned column of each chosen row, and the further
        // columns in pedidos are not used.
        for (int f : std::as_const(elegidas)) ValoresDevueltos << modelo.texto(f, columnaDevuelta);
        return;
    }
    for (const QString &c : pedidos) {
        const int i = modelo.columna(c);
        // An unknown column adds an empty text, which keeps each value at the position of its name
        // in pedidos.
        ValoresDevueltos << (i < 0 ? QString() : modelo.texto(fila, i));
    }
}

DLL_Consulta &gConsulta()
{
    static QHash<const ContextoAplicacion *, std::shared_ptr<DLL_Consulta>> instancias;
    ContextoAplicacion &ctx = Contexto();
    auto it = instancias.find(&ctx);
    if (it == instancias.end()) {
        it = instancias.insert(&ctx, std::make_shared<DLL_Consulta>());
        const ContextoAplicacion *clave = &ctx;
        // The entry goes when its context is released; otherwise a later context at the same
        // address would find the old object.
        ctx.registraLiberacion(OrdenLiberacion::AlFinal, QStringLiteral("gConsulta"), [clave] { instancias.remove(clave); });
    }
    return **it;
}

QString ConfiguraConsulta(const QString &cadenaConexion, const QString &archivoConsultas)
{
    DLL_Consulta &c = gConsulta();
    c.CadenaConexion = cadenaConexion;
    c.Habilitada = true;
    c.ArchivoConsultas = archivoConsultas;
    return archivoConsultas;
}
