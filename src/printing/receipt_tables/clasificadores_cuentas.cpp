/*
 * Finds the ledger accounts a receipt prints by. One routine loads a side's retention and discount
 * accounts, and a set of yes/no tests tells what means of payment an account has. The tests mostly
 * share a path: a search helper chooses the code to look up, BuscaCuenta reads the ma_cuentas row,
 * and the group routine writes the outputs and compares MedioDePago. CuentaIVADF stands apart: it
 * runs as a list of steps that share one table row through a local variable, so their order
 * matters. Nothing is cached, so asking twice about one account reads it twice.
 */
#include "printing/receipt_tables/clasificadores_cuentas.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/tablas_impresion.h"

#include <optional>

namespace {

// Ignores letter case but not blanks, so "ch" matches "CH" and "CH " does not; callers trim where
// blanks should not count.
bool Igual(const QString &a, const char *b) { return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0; }

QString CampoClasificadoresCuentas(Recordset &rs, const char *columna)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(columna))).toString();
}

// The account's row by one of its codes; false when there is none. A
// failed read raises the data component's error.
bool BuscaCuenta(const QString &columna, const QString &codigo, Recordset &rs)
{
    DLL_BaseDatos &base = Contexto().gBase();
    try {
        return base.ExisteRegistro(QStringLiteral("ma_cuentas"), codigo, columna, rs, 8);
    } catch (const ErrorEjecucion &) {
        // The connection's error list is emptied before the exception goes on, so a later read
        // does not find this failure still in it.
        base.Errors().Clear();
        throw;
    }
}

// The first group's look-up: by Codigo when the account code is not empty,
// else by the optional code.
bool BuscaPorCuenta(const QString &CodigoOpcional, const QString &Cuenta, Recordset &rs)
{
    // Emptiness is tested before trimming: a Cuenta of two blanks is looked up as an empty code,
    // and the optional code is not tried.
    if (!Cuenta.isEmpty()) return BuscaCuenta(QStringLiteral("Codigo"), Cuenta.trimmed(), rs);
    const QString opcional = CodigoOpcional.trimmed();
    if (opcional.isEmpty()) return false;
    return BuscaCuenta(QStringLiteral("CodigoOpcional"), opcional, rs);
}

// The second group's: by CodigoOpcional when the optional code is not
// empty, else by Codigo. `porOpcional` tells which found the row.
bool BuscaPorOpcional(const QString &CodigoOpcional, const QString &Cuenta, Recordset &rs, bool &porOpcional)
{
    // Set before the look-up, so it tells which key was used even when no row is found.
    porOpcional = !CodigoOpcional.isEmpty();
    if (porOpcional) return BuscaCuenta(QStringLiteral("CodigoOpcional"), CodigoOpcional.trimmed(), rs);
    const QString cuenta = Cuenta.trimmed();
    if (cuenta.isEmpty()) return false;
    return BuscaCuenta(QStringLiteral("Codigo"), cuenta, rs);
}

bool PrimerGrupo(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta, const char *medio)
{
    Recordset rs;
    if (!BuscaPorCuenta(CodigoOpcional, Cuenta, rs)) return false;
    // Written before the means of payment is compared, so a "no" can still change the caller's
    // description.
    Descripcion = CampoClasificadoresCuentas(rs, "Descripcion").trimmed();
    return Igual(CampoClasificadoresCuentas(rs, "MedioDePago").trimmed(), medio);
}

bool SegundoGrupo(const QString &CodigoOpcional, QString &Cuenta, QString &Descripcion, const char *medio,
                  bool exigeBanco)
{
    Recordset rs;
    bool porOpcional = false;
    if (!BuscaPorOpcional(CodigoOpcional, Cuenta, rs, porOpcional)) return false;
    // Kept untrimmed at first because the next test decides. With "DB " in the row, a search by
    // Codigo trims it and matches "DB", while one by CodigoOpcional compares the blank too and
    // answers no.
    QString valor = CampoClasificadoresCuentas(rs, "MedioDePago");
    // A cheque account's code is compared trimmed; the bank documents'
    // only when the row was found by its code.
    if (exigeBanco || !porOpcional) valor = valor.trimmed();
    const bool si = Igual(valor, medio) && (!exigeBanco || Igual(CampoClasificadoresCuentas(rs, "TipoVista").trimmed(), "BC"));
    Descripcion = CampoClasificadoresCuentas(rs, "Descripcion").trimmed();
    // Cuenta is also the search key, so it can be replaced only after the look-up. A caller that
    // still needs its own code must pass a copy.
    Cuenta = CampoClasificadoresCuentas(rs, "Codigo").trimmed();
    return si;
}

} // namespace

void CuentaIVADF(QString &CuentaIVA, QString &CuentaIIBB, QString &CuentaGanancias, QString &CuentaDescuento,
                 bool EsRecibo)
{
    const QString clave = EsRecibo ? QStringLiteral("CuentaDesCuentosOtorgados") : QStringLiteral("CuentaDesCuentosObtenidos");
    const QString lado = EsRecibo ? QStringLiteral("CB_") : QStringLiteral("PG_");
    std::optional<FilaComprobante> fila;
    // Reads through fila without checking it, so a row must be there; that is why the step for an
    // empty table comes before the column steps.
    const auto columna = [&](const QString &nombre) { return fila->texto(nombre).trimmed(); };
    // For a receipt, "RETIVA" reads CB_RETIVA and, if that is blank, CFI_RETPERC; for a payment
    // order it starts from PG_RETIVA.
    const auto conRespaldo = [&](const QString &propia, const char *respaldo) {
        const QString valor = columna(lado + propia);
        return valor.isEmpty() ? columna(QLatin1StringView(respaldo)) : valor;
    };
    EjecutaPasos(QStringLiteral("CuentaIVADF"), {
        [&] {
            DLL_BaseDatos &base = Contexto().gBase();
            Recordset rs;
            if (!base.AbreRecordset(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs)) {
                // The text is copied before Clear, which would otherwise lose it for the
                // exception.
                const QString descripcion = base.Errors().descripciones();
                base.Errors().Clear();
                throw ErrorEjecucion(NumeroError::ErrorBaseDatos, descripcion, QStringLiteral("DLL_BaseDatos"));
            }
            const QVector<FilaComprobante> filas = FilaComprobante::LeeTodas(rs);
            if (!filas.isEmpty()) fila = filas.first();
        },
        [&] {
            // Also reached with no row when the read failed and the user chose to ignore it; the
            // accounts then come out as for an empty table.
            if (fila) return;
            CuentaIVA.clear();
            CuentaIIBB.clear();
            CuentaGanancias.clear();
            CuentaDescuento = Cfg(clave);
            SaleDeRutina();
        },
        [&] { CuentaIVA = conRespaldo(QStringLiteral("RETIVA"), "CFI_RETPERC"); },
        [&] { CuentaGanancias = conRespaldo(QStringLiteral("RETGAN"), "CFI_RETIGAN"); },
        [&] { CuentaIIBB = conRespaldo(QStringLiteral("RETIB"), "CFI_RETIBTOS"); },
        [&] {
            CuentaDescuento = columna(lado + QStringLiteral("DESCUENTO"));
            if (CuentaDescuento.isEmpty()) CuentaDescuento = Cfg(clave);
        },
    });
}

bool EsCuentaEfectivoORetencion(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta)
{
    Descripcion.clear();
    Recordset rs;
    bool hallada = false;
    if (!Cuenta.isEmpty()) {
        hallada = BuscaCuenta(QStringLiteral("Codigo"), Cuenta.trimmed(), rs);
    } else {
        QString opcional = CodigoOpcional.trimmed();
        if (opcional.isEmpty()) return false;
        // By the optional code first, then by the code.
        bool porOpcional = true;
        hallada = ExisteCuenta(opcional, rs, true, porOpcional);
    }
    if (!hallada) return false;
    Descripcion = CampoClasificadoresCuentas(rs, "Descripcion").trimmed();
    const QString medio = CampoClasificadoresCuentas(rs, "MedioDePago").trimmed();
    // Cash and the four retention kinds share one yes, so a caller that must tell them apart has
    // to test for retentions first.
    for (const char *m : {"EF", "RI", "RG", "RB", "RO"})
        if (Igual(medio, m)) return true;
    return false;
}

bool EsCuentaChequeTerceros(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta)
{
    // TipoVista is not looked at, so a bank account marked "CH" answers yes here as well as in
    // EsCuentaBancoCheque.
    return PrimerGrupo(CodigoOpcional, Descripcion, Cuenta, "CH");
}

bool EsCuentaTarjeta(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta)
{
    return PrimerGrupo(CodigoOpcional, Descripcion, Cuenta, "TJ");
}

bool EsCuentaBancoCheque(const QString &CodigoOpcional, QString &Cuenta, const QString &, QString &Descripcion)
{
    // The flag adds the second condition: "CH" alone is not enough, TipoVista must be "BC" too.
    return SegundoGrupo(CodigoOpcional, Cuenta, Descripcion, "CH", true);
}

bool EsCuentaMedioDB(const QString &CodigoOpcional, QString &Cuenta, const QString &, QString &Descripcion)
{
    return SegundoGrupo(CodigoOpcional, Cuenta, Descripcion, "DB", false);
}

bool EsCuentaMedioDC(const QString &CodigoOpcional, QString &Cuenta, const QString &, QString &Descripcion)
{
    return SegundoGrupo(CodigoOpcional, Cuenta, Descripcion, "DC", false);
}
