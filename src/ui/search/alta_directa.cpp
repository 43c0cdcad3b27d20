/*
 * Adds a typed text as a new row of a small code table and reports the code it received.
 * AltaDirecta checks the request against the table list, then inside one transaction looks for the
 * same description, works out a free number from the stored codes and inserts the row in the form
 * its table asks for; a new sale or purchase motive also gets eight account rows. Once the
 * transaction is open, a failing step keeps the database's reason, rolls back and only then builds
 * the error result. AltaDisponible answers beforehand whether the insert is offered and how wide
 * the new code is.
 */
#include "ui/search/alta_directa.h"

#include "core/formato.h"
#include "platform/basedatos.h"
#include "platform/dialecto_sql.h"
#include "platform/utilidades.h"

#include <QDateTime>
#include <QSet>

#include <cmath>

namespace {

// The list decides both who may insert and how: a table missing here is refused by AltaDisponible
// and by AltaDirecta alike. Lookups hand out pointers into this static array, so they stay valid
// for the whole run. A new entry needs a forma whose INSERT fits the table's columns.
const TablaAlta kTablas[] = {
    {"TA_ESTADOS", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_CCOSTO", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_CLASIFICACIONES", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_TIPOVEHICULO", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_MARCAVEHICULO", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_PAISES", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_TIPICOS", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"TA_TIPODOCUMENTO", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_Bancos", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_Ta_Cajas", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_Categoria", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_Cpra_Vta", "D010301", 4, FormaAlta::CondicionCpraVta, PlantillaAlta::Ninguna},
    {"V_TA_DEPOSITO", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_DESTINO", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_MotivoCpra", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Compras},
    {"V_TA_MotivoStock", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_MotivoVta", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ventas},
    {"V_TA_Origen", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_Rubros", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_Tecnicos", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_TipoArticulo", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_Unidad", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_UnidadNegocio", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_STATUS", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_TA_TIPOACEITES", "D010301", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
    {"V_MA_MANTENIMIENTOS", "D010180", 25, FormaAlta::Mantenimiento, PlantillaAlta::Ninguna},
    {"V_TA_VENDEDORES", "D010160", 4, FormaAlta::Plana, PlantillaAlta::Ninguna},
};

// Columns that both account templates share. The names go into the INSERT as text and are also
// used to read the template row, so each must exist in both V_TA_Input_Ventas and
// V_TA_Input_Compras.
const char *const kColumnasComunes[] = {
    "Repuestos",     "Servicios",    "Otros",        "V_DFI_CTAVTA",  "V_DFI_IMPINT",  "V_DFI_PERCIB",   "V_DFI_PERCIVA",
    "V_DFI_PERCGAN", "V_DFI_DESCUENTO", "C_CFI_CTACPRA", "C_CFI_IMPINT", "C_CFI_PERCIB", "C_CFI_PERCIVA",
    "C_CFI_PERCGAN", "C_CFI_DESCUENTO", "PG_DESCUENTO", "PG_RETGAN",    "PG_RETIB",     "PG_RETIVA",
    "PG_ANTICIPOS",  "CB_DESCUENTO", "CB_RETGAN",    "CB_RETIB",      "CB_RETIVA",     "CB_ANTICIPOS"};
const char *const kColumnasVentas[] = {"DFI_IVARI", "DFI_IVARNI", "COSTO_MERCADERIA", "V_DFI_IMPITC"};
const char *const kColumnasCompras[] = {"CFI_IVARI", "CFI_IVARNI", "C_CFI_IMPITC", "CFI_IVARI1", "CFI_IVARI2"};

// A failed step: its statement and what the database said.
struct FalloAlta {
    QString sentencia;
    QString motivo;
};

// Must be read before a rollback or another statement runs on the same base, since it takes
// whatever the error list holds at that moment. An empty list still gives the operator a sentence.
QString motivoBase(DLL_BaseDatos &base)
{
    const QString d = base.Errors().descripciones().trimmed();
    return d.isEmpty() ? QStringLiteral("La base de datos no informo el motivo.") : d;
}

// Table and field names cannot be bound as parameters and are spliced into the SQL, so each one
// has to pass this test first; blank names fail it.
bool plano(const QString &n) { return !n.trimmed().isEmpty() && DialectoSql::esIdentificadorValido(n.trimmed()); }

} // namespace

const TablaAlta *TablaAltaDirecta(const QString &tabla)
{
    // A linear scan is enough for a list this short; blanks around the name asked for are ignored.
    for (const TablaAlta &t : kTablas)
        if (tabla.trimmed().compare(QLatin1StringView(t.tabla), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

bool AltaDisponible(DLL_BaseDatos &base, const QString &tabla, const QString &usuario, int &ancho)
{
    // Set before the lookup, so the caller has a usable width even when the table is not listed.
    ancho = 4;
    const TablaAlta *t = TablaAltaDirecta(tabla);
    if (!t) return false;
    ancho = t->ancho;
    // Without a user there is no right to look up, and the listed table is offered without a
    // query.
    if (DLL_Utilidades::ValorNoNulo(usuario).toString().trimmed().isEmpty()) return true;
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT tarea FROM ta_tareas where tarea = ? and usuario = ?"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {QString::fromLatin1(t->tarea), usuario}))
        return true;
    return !rs.vacio();
}

QString CodigoAlta(qint64 numero, int ancho)
{
    const QString digitos = QString::number(numero);
    // With a width of 4, number 7 becomes three blanks and "7", while 12345 keeps its five digits.
    // The left blanks make codes of equal width sort as numbers in text order.
    return digitos.size() >= ancho ? digitos : QString(ancho - digitos.size(), u' ') + digitos;
}

qint64 NumeroPropuesto(const QString &maximo, bool hayMaximo)
{
    // A missing maximum is told by the flag and not by the text.
    if (!hayMaximo) return 1;
    // A greatest code of "  12" gives 13; a fraction is dropped before the 1 is added, so 12.7
    // also gives 13.
    return static_cast<qint64>(std::floor(ValorNumerico(maximo.trimmed()))) + 1;
}

qint64 NumeroLibre(qint64 propuesto, const QStringList &tomados)
{
    // Codes are compared trimmed, so "13" and "  13" count as the same number. With 13 and 14
    // taken, a proposal of 13 ends at 15. The set keeps each step of the search cheap on a long
    // table.
    QSet<QString> usados;
    for (const QString &c : tomados) usados.insert(c.trimmed());
    qint64 n = propuesto;
    while (usados.contains(QString::number(n))) ++n;
    return n;
}

QString DescripcionAlta(const QString &texto)
{
    // The cut to 50 comes before the removal, so a text with one comma ends up 49 characters long,
    // padding included.
    return DLL_Utilidades::QuitaCaracteres(DLL_Utilidades::AlineaIzquierda(texto.trimmed(), 50), QStringLiteral(","),
                                           QStringLiteral("'"));
}

QString MensajeErrorAlta(const QString &tabla, const QString &sentencia, const QString &motivo)
{
    QString m = kMensajeErrorAlta + QStringLiteral("\r\n") + tabla;
    // Unknown parts leave no empty line behind: a refusal made before any SQL shows just the
    // title, the table and the reason.
    if (!sentencia.isEmpty()) m += QStringLiteral("\r\n") + sentencia;
    if (!motivo.isEmpty()) m += QStringLiteral("\r\n") + motivo;
    return m;
}

QStringList ColumnasPlantilla(PlantillaAlta plantilla)
{
    QStringList r;
    if (plantilla == PlantillaAlta::Ninguna) return r;
    for (const char *c : kColumnasComunes) r << QString::fromLatin1(c);
    // The order returned here is the order of both the column list and the bound values in
    // AltaDirecta. Sales give 25 + 4 = 29 columns and purchases 25 + 5 = 30.
    if (plantilla == PlantillaAlta::Ventas)
        for (const char *c : kColumnasVentas) r << QString::fromLatin1(c);
    else
        for (const char *c : kColumnasCompras) r << QString::fromLatin1(c);
    return r;
}

ResultadoAlta AltaDirecta(DLL_BaseDatos &base, const PedidoAlta &pedido)
{
    ResultadoAlta r;
    const QString texto = pedido.texto.trimmed();
    const QString tabla = pedido.tabla.trimmed();
    // Leaves the state at Nada with no message, and no transaction has been opened yet.
    if (texto.isEmpty() || tabla.isEmpty()) return r;
    const QString &c = pedido.campoCodigo;
    const QString &d = pedido.campoDesc;
    const TablaAlta *t = TablaAltaDirecta(tabla);
    // Clears the code and the statements gathered so far, because the rollback undid them and a
    // caller must not take them as written.
    const auto falla = [&](const FalloAlta &f) {
        r.estado = ResultadoAlta::Estado::Error;
        r.mensaje = MensajeErrorAlta(tabla, f.sentencia, f.motivo);
        r.codigo.clear();
        r.sentencias.clear();
        return r;
    };
    // The test comes before the transaction starts, so this refusal has nothing to roll back.
    if (!t || !plano(tabla) || !plano(c) || !plano(d))
        return falla({QString(), QStringLiteral("La tabla no admite el alta directa.")});

    // Opened before the duplicate check, so that the check, the choice of number and the insert
    // belong to the same transaction.
    if (!base.BeginTransEscritura()) return falla({QString(), motivoBase(base)});
    bool terminada = false;
    // The flag allows one rollback at most. Every return between here and the commit has to call
    // this first, or the transaction would stay open on the connection.
    const auto deshace = [&] {
        if (!terminada) base.conexion().RollbackTrans();
        terminada = true;
    };
    // Captures the reason at once, before the caller's rollback can disturb the error list; an
    // empty optional means the recordset is open.
    const auto lee = [&](const QString &sql, const QVariantList &valores, Recordset &rs) -> std::optional<FalloAlta> {
        if (base.AbreRecordset(sql, rs, Cursor::Estatico, Bloqueo::SoloLectura, valores)) return std::nullopt;
        return FalloAlta{QString(), motivoBase(base)};
    };

    // The description must be new.
    {
        Recordset rs;
        if (auto f = lee(QStringLiteral("SELECT %1 FROM %2 where ltrim(rtrim(%1)) = ? ").arg(d, tabla), {texto}, rs)) {
            deshace();
            return falla(*f);
        }
        if (!rs.vacio()) {
            deshace();
            r.estado = ResultadoAlta::Estado::Duplicado;
            r.mensaje = kMensajeDuplicadoAlta;
            return r;
        }
    }

    // The number: what the rule proposes, or the next one that is free.
    qint64 numero = 1;
    {
        Recordset rs;
        // Codes beginning with a letter or another digit are left out, as in text order they would
        // win the maximum without giving a useful next number. A 9 sorts after a blank, so with "
        // 11" and "9001" stored the maximum is "9001" and the proposal 9002.
        const QString sql = QStringLiteral("SELECT MAX(%1) as %1 FROM %2 where (left(%1,1) = ' ' or left(%1,1) = '9') ")
                                .arg(c, tabla);
        if (auto f = lee(sql, {}, rs)) {
            deshace();
            return falla(*f);
        }
        // MAX without a matching row still returns one row holding null, so both conditions are
        // needed to tell that there is no maximum.
        const bool hay = !rs.vacio() && !rs.valor(0).isNull();
        numero = NumeroPropuesto(hay ? rs.valor(0).toString() : QString(), hay);
        Recordset todos;
        // Reads the codes the maximum skipped too: a left-aligned "13" would otherwise clash with
        // a proposed "  13".
        if (auto f = lee(QStringLiteral("SELECT %1 FROM %2").arg(c, tabla), {}, todos)) {
            deshace();
            return falla(*f);
        }
        QStringList tomados;
        for (; !todos.Eof(); todos.MoveNext()) tomados << todos.valor(0).toString();
        numero = NumeroLibre(numero, tomados);
    }
    // The request's width wins over the table's, so a caller adding maintenance records has to
    // pass 25; the default of 4 in PedidoAlta would be used as it is.
    const QString codigo = CodigoAlta(numero, pedido.ancho > 0 ? pedido.ancho : t->ancho);
    const QString descripcion = DescripcionAlta(pedido.texto);

    QString sql;
    // The first two placeholders of each form are the code and the description; the cases below
    // append their extra values in the order of their own column lists.
    QVariantList valores{codigo, descripcion};
    switch (t->forma) {
    case FormaAlta::CondicionCpraVta:
        sql = QStringLiteral("INSERT INTO %1(%2,%3,CantidadDias,HabilitadoPara,DtoMaximo,FechaHora_Grabacion) "
                             "VALUES (?,?,1,'VC',100,?)")
                  .arg(tabla, c, d);
        valores << base.valorParaMotor(QDate::currentDate());
        break;
    case FormaAlta::Mantenimiento:
        sql = QStringLiteral("INSERT INTO %1(%2,%3, CUENTA) VALUES (?,?,?)").arg(tabla, c, d);
        valores << pedido.cuenta.trimmed();
        break;
    case FormaAlta::Plana: sql = QStringLiteral("INSERT INTO %1(%2,%3) VALUES (?,?)").arg(tabla, c, d); break;
    }
    int filas = 0;
    if (!base.EjecutaSQL(sql, valores, &filas)) {
        const FalloAlta f{sql, motivoBase(base)};
        deshace();
        return falla(f);
    }
    // A statement can succeed and still add no row; that counts as a failure and is undone.
    if (filas < 1) {
        deshace();
        return falla({sql, QStringLiteral("No se agrego ningun registro.")});
    }
    r.sentencias << sql;

    // A new motive's account rows, from the template of the lowest motive.
    if (t->plantilla != PlantillaAlta::Ninguna) {
        // A listed template other than Ventas is read as purchases, both here and in
        // ColumnasPlantilla.
        const bool ventas = t->plantilla == PlantillaAlta::Ventas;
        const QString tablaPlantilla = ventas ? QStringLiteral("V_TA_Input_Ventas") : QStringLiteral("V_TA_Input_Compras");
        const QString clave = ventas ? QStringLiteral("IdMotivoVta") : QStringLiteral("IdMotivoCpra");
        Recordset rs;
        if (auto f = lee(QStringLiteral("SELECT top 1 * FROM %1 order by %2 asc").arg(tablaPlantilla, clave), {}, rs)) {
            deshace();
            return falla(*f);
        }
        // An empty template table is no error: the motive is stored without account rows.
        if (!rs.vacio()) {
            const QStringList columnas = ColumnasPlantilla(t->plantilla);
            QVariantList copiados;
            // The values are copied out as text, with nulls passed through ValorNoNulo, so the
            // cursor can be closed before the inserts into the same table begin.
            for (const QString &col : columnas) copiados << DLL_Utilidades::ValorNoNulo(rs.valor(col)).toString();
            rs.Close();
            // Two placeholders more than the copied columns, for the motive and the IVA condition:
            // 31 for sales, 32 for purchases.
            const QString insert = QStringLiteral("INSERT INTO %1 (%2,CondIva,%3) VALUES (%4)")
                                       .arg(tablaPlantilla, clave, columnas.join(u','),
                                            QStringList(columnas.size() + 2, QStringLiteral("?")).join(u','));
            // The conditions are written as four-character codes, "   1" to "   8", and everything
            // else in the eight rows is the same. One failure undoes the motive row as well.
            for (int iva = 1; iva <= 8; ++iva) {
                if (!base.EjecutaSQL(insert, QVariantList{codigo, CodigoAlta(iva, 4)} + copiados)) {
                    const FalloAlta f{insert, motivoBase(base)};
                    deshace();
                    return falla(f);
                }
                r.sentencias << insert;
            }
        }
    }
    // A commit that fails leaves terminada false, so the rollback still runs.
    if (!base.conexion().CommitTrans()) {
        const FalloAlta f{QString(), motivoBase(base)};
        deshace();
        return falla(f);
    }
    terminada = true;
    r.estado = ResultadoAlta::Estado::Hecho;
    r.codigo = codigo;
    return r;
}
