/*
 * Turns a stock entry held as values into the SQL that stores it in MV_ASIENTOS, and reads back
 * what is stored of it. One list of columns feeds both the bound INSERT and its text form, and one
 * condition on voucher, number, month, period and register finds the entry's lines for updates and
 * queries alike. The queries therefore need the number the entry was stored under. No write runs
 * here: the statements go back to the caller.
 */
#include "vouchers/entry/asiento_stock.h"

#include "platform/basedatos.h"
#include "core/errores.h"
#include "platform/utilidades.h"

namespace {

// A column of a ledger line: its name, its value and how the text form
// writes it (between apostrophes, or bare).
struct Columna {
    const char *nombre;
    QVariant valor;
    bool comillas = true;
};

// Names and values travel together, so a column added here reaches the INSERT and its text form at
// once, in the same place in both lists. The brackets belong to names that hold a space or a
// hyphen.
QVector<Columna> columnas(const AsientoStock &a, const LineaAsientoStock &l)
{
    const QDateTime fecha(a.Fecha, QTime(0, 0));
    QVector<Columna> c = {
        {"Cuenta", l.Cuenta},
        {"Secuencia", l.Secuencia},
        {"Mes_Operativo", a.MesOperativo},
        {"[Numero Asiento]", qlonglong(a.NumeroAsiento)},
        {"Fecha", fecha},
        {"FechaSubDiario", fecha},
        {"Detalle", a.Detalle},
        {"TC", a.TC},
        {"SUCURSAL", a.Sucursal},
        {"NUMERO", a.Numero},
        {"LETRA", a.Letra},
        {"PERIODO", a.Periodo},
        {"Tipo_Reg", a.TipoReg},
        {"[DEBE-HABER]", l.DebeHaber},
        {"FechaHora_Grabacion", a.Grabacion},
        {"USUARIO_LOGEADO", a.Usuario},
        {"Importe", QVariant::fromValue(l.Importe), false},
        {"Moneda", QStringLiteral("   1")},
        {"Cotizacion", 1, false},
        {"CABImporte", QVariant::fromValue(a.Total), false},
        {"CABCuenta", a.Contracuenta},
        {"CABNombre", a.Motivo},
        {"Unegocio", a.UNegocio},
        {"IdCajas", a.Caja},
    };
    // Other entries leave these two columns out of the INSERT altogether: it names 24 columns
    // without them, 26 with them.
    if (a.CostoMercaderia) {
        c.append({"TC_ORIGEN", a.TcOrigen});
        c.append({"CPTE_ORIGEN", a.CpteOrigen});
    }
    return c;
}

QString nombres(const QVector<Columna> &c)
{
    QStringList l;
    for (const Columna &x : c) l << QLatin1StringView(x.nombre);
    return l.join(u',');
}

// The condition of the stored lines of the entry (its voucher, number,
// month, period and register), and of one of them by account and side.
const char *const kCondicionAsiento =
    " WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? AND [NUMERO ASIENTO] = ? AND MES_OPERATIVO = ?"
    " AND PERIODO = ? AND TIPO_REG = ?";
// Follows the entry's condition directly, so its two marks are the ninth and tenth.
// valoresCondicion and kNombresCondicion keep the same order; a change in one must be made in the
// others.
const char *const kCondicionLinea = " AND CUENTA = ? AND [DEBE-HABER] = ?";

QVariantList valoresAsiento(const AsientoStock &a)
{
    // The entry number is a qlonglong because QVariant has no constructor for long; Texto also
    // tells numbers from texts by these types.
    return {DLL_Utilidades::FormateaCodigo(a.TC, 4), a.Sucursal, a.Numero, a.Letra, qlonglong(a.NumeroAsiento),
            a.MesOperativo, a.Periodo, a.TipoReg};
}

QVariantList valoresCondicion(const AsientoStock &a, const LineaAsientoStock &l)
{
    return valoresAsiento(a) + QVariantList{l.Cuenta, l.DebeHaber};
}

// The names of the condition's values, in order, for the text form.
const char *const kNombresCondicion[] = {"TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO",
                                         "PERIODO", "TIPO_REG", "CUENTA", "[DEBE-HABER]"};

} // namespace

QVector<SentenciaSQL> AsientoStock::Sentencias() const
{
    QVector<SentenciaSQL> r;
    for (const LineaAsientoStock &l : Lineas) {
        if (l.Suma) {
            // The amount is bound first, as its mark stands before the WHERE: 11 values in all,
            // the amount, eight for the entry and two for the line.
            r.append({QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ?") + QLatin1StringView(kCondicionAsiento)
                          + QLatin1StringView(kCondicionLinea),
                      QVariantList{QVariant::fromValue(l.Importe)} + valoresCondicion(*this, l)});
            continue;
        }
        const QVector<Columna> c = columnas(*this, l);
        QStringList marcas;
        QVariantList valores;
        for (const Columna &x : c) {
            marcas << QStringLiteral("?");
            valores << x.valor;
        }
        r.append({QStringLiteral("INSERT INTO MV_ASIENTOS (") + nombres(c) + QStringLiteral(") VALUES (")
                      + marcas.join(u',') + u')',
                  valores});
    }
    return r;
}

QString AsientoStock::Texto(const DLL_BaseDatos &base) const
{
    const QString comilla = QStringLiteral("'"), bare = QStringLiteral("@");
    QString texto;
    for (const LineaAsientoStock &l : Lineas) {
        texto += QStringLiteral("\r\n");
        if (l.Suma) {
            const QVariantList v = valoresCondicion(*this, l);
            texto += QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ")
                     + base.FormatoSQL(QVariant::fromValue(l.Importe), bare);
            for (int i = 0; i < v.size(); ++i) {
                // Entry number, month and period go bare; the other seven values go between
                // apostrophes.
                const bool numero = v[i].typeId() == QMetaType::Int || v[i].typeId() == QMetaType::LongLong;
                texto += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND "))
                         + QLatin1StringView(kNombresCondicion[i]) + QStringLiteral(" = ")
                         + base.FormatoSQL(v[i], numero ? bare : comilla);
            }
            continue;
        }
        const QVector<Columna> c = columnas(*this, l);
        QStringList literales;
        for (const Columna &x : c) literales << base.FormatoSQL(x.valor, x.comillas ? comilla : bare);
        texto += QStringLiteral("INSERT INTO MV_ASIENTOS (") + nombres(c) + QStringLiteral(") VALUES (")
                 + literales.join(u',') + u')';
    }
    return texto;
}

int AsientoStock::LineaGuardada(DLL_BaseDatos &base, const LineaAsientoStock &linea, bool sinBloqueo) const
{
    Recordset rs;
    // The hint must stand between the table and the WHERE. With it the count may include lines
    // that another transaction has not committed.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")
                        + (sinBloqueo ? QStringLiteral("  with(nolock) ") : QString())
                        + QLatin1StringView(kCondicionAsiento) + QLatin1StringView(kCondicionLinea);
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valoresCondicion(*this, linea)))
        LanzaErrorBase(base);
    return rs.estaAbierto() && !rs.Eof() ? rs.valor(0).toInt() : 0;
}

int AsientoStock::UltimaSecuenciaGuardada(DLL_BaseDatos &base) const
{
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT MAX(SECUENCIA) FROM MV_ASIENTOS") + QLatin1StringView(kCondicionAsiento),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valoresAsiento(*this)))
        LanzaErrorBase(base);
    // MAX over no lines gives one row holding NULL, not an empty set, and toInt makes 0 of it.
    // With sequences 1 to 3 stored the result is 3.
    return rs.estaAbierto() && !rs.Eof() ? rs.valor(0).toInt() : 0;
}

Currency AsientoStock::TotalGuardado(DLL_BaseDatos &base) const
{
    Recordset rs;
    // SentenciaTotal gives the entry's lines one same total, so MAX just picks the shared value.
    if (!base.AbreRecordset(QStringLiteral("SELECT MAX(CABIMPORTE) FROM MV_ASIENTOS") + QLatin1StringView(kCondicionAsiento),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valoresAsiento(*this)))
        LanzaErrorBase(base);
    return rs.estaAbierto() && !rs.Eof() ? Currency::desdeVariant(rs.valor(0)) : Currency{};
}

// Has no line condition, so it reaches all the entry's lines stored by then; one inserted later
// carries the Total of its own AsientoStock.
SentenciaSQL AsientoStock::SentenciaTotal(const Currency &total) const
{
    return {QStringLiteral("UPDATE MV_ASIENTOS SET CABIMPORTE = ?") + QLatin1StringView(kCondicionAsiento),
            QVariantList{QVariant::fromValue(total)} + valoresAsiento(*this)};
}

// Built from the character code, so it does not depend on the source file's encoding.
QString RegistroPorDefecto() { return QString(QChar(0xFF)) + QStringLiteral("RS"); }
