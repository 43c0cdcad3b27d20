#include "vouchers/entry/asiento_stock.h"

#include "platform/basedatos.h"
#include "platform/utilidades.h"

namespace {

// A column of a ledger line: its name, its value and how the text form
// writes it (between apostrophes, or bare).
struct Columna {
    const char *nombre;
    QVariant valor;
    bool comillas = true;
};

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

// The condition of a stored line of the voucher, account and side.
const char *const kCondicionLinea =
    " WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? AND CUENTA = ? AND [DEBE-HABER] = ?";

QVariantList valoresCondicion(const AsientoStock &a, const LineaAsientoStock &l)
{
    return {DLL_Utilidades::FormateaCodigo(a.TC, 4), a.Sucursal, a.Numero, a.Letra, l.Cuenta, l.DebeHaber};
}

} // namespace

QVector<SentenciaSQL> AsientoStock::Sentencias() const
{
    QVector<SentenciaSQL> r;
    for (const LineaAsientoStock &l : Lineas) {
        if (l.Suma) {
            r.append({QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ?") + QLatin1StringView(kCondicionLinea),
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
                     + base.FormatoSQL(QVariant::fromValue(l.Importe), bare) + QStringLiteral(" WHERE TC = ")
                     + base.FormatoSQL(v[0], comilla) + QStringLiteral(" AND SUCURSAL = ") + base.FormatoSQL(v[1], comilla)
                     + QStringLiteral(" AND NUMERO = ") + base.FormatoSQL(v[2], comilla) + QStringLiteral(" AND LETRA = ")
                     + base.FormatoSQL(v[3], comilla) + QStringLiteral(" AND CUENTA = ") + base.FormatoSQL(v[4], comilla)
                     + QStringLiteral(" AND [DEBE-HABER] = ") + base.FormatoSQL(v[5], comilla);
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
