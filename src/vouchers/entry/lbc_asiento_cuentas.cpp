// The accounting-entry class on the chart of accounts and the fixed assets.

#include "vouchers/entry/lbc_asiento.h"

#include "core/errores.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/numbering/trampa.h"

using namespace asiento;
using numeracion::Abandono;
using numeracion::NumeroDe;
using numeracion::SinFilas;
using numeracion::Trampa;

namespace {

// The maximum of the first column plus one, as text; "1" when there is none.
QString siguiente(const Recordset &rs)
{
    // MAX over an empty table still returns one row, holding null, so the null test is what
    // detects the first code; a maximum of 41 gives "42".
    const QVariant maximo = SinFilas(rs) ? QVariant() : rs.valor(0);
    if (maximo.isNull()) return QStringLiteral("1");
    return numeracion::TextoNumero(Currency::desdeDouble(NumeroDe(maximo) + 1)).trimmed();
}

} // namespace

// True for an account that exists, is neither deleted nor blocked, and is not a heading.
// ExisteCuentas lets headings through and reports them in Tipo, so the two are not
// interchangeable.
bool Lbc_Asiento::CuentaImputable(const QString &Cuenta)
{
    const Trampa t(QStringLiteral("CuentaImputable"));
    bool resultado = false;
    try {
        // Null characters inside the text are removed, since trimming does not take them away and
        // the code would then match no account.
        const QString codigo = DLL_Utilidades::QuitaCaracteres(Cuenta.trimmed(), QString(QChar(0)));
        Recordset rs;
        t.paso([&] {
            AbreLectura(base_,
                        QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO =? AND DADA_DE_BAJA=0 AND BLOQUEO = 0"),
                        rs, {codigo});
        });
        if (!SinFilas(rs)) {
            // A heading account takes no postings.
            bool titulo = true;
            // An empty flag counts as an ordinary account, while the initial true refuses the
            // account if the flag could not be read at all.
            t.paso([&] { titulo = Bandera(rs.valor(QStringLiteral("Titulo"))).value_or(false); });
            resultado = !titulo;
        }
        rs.Close();
    } catch (const Abandono &) {
    }
    return resultado;
}

qint16 Lbc_Asiento::CalculoDV(const QVariant &Cuenta)
{
    // Null is refused with an error rather than treated as an empty code, which would give 0.
    if (Cuenta.isNull()) throw ErrorEjecucion(kUsoNulo, QStringLiteral("Uso no válido de Null"));
    static constexpr int kPesos[] = {9, 7, 5, 3, 1};
    const QString codigo = TextoValor(Cuenta);
    qint32 suma = 0;
    // The weights 9, 7, 5, 3, 1 repeat every five characters: "11205" gives 9+7+10+0+5 = 31. A
    // character that is not a digit adds nothing but uses up its weight, so "1.2" gives 9+0+10 =
    // 19. Above 99 the last digit is dropped: "999999" adds up to 306 and returns 30.
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const char16_t c = codigo.at(i).unicode();
        const int digito = c >= u'0' && c <= u'9' ? int(c - u'0') : 0;
        suma += kPesos[i % 5] * digito;
    }
    while (suma > 99) suma /= 10;
    return qint16(suma);
}

QString Lbc_Asiento::UltimoIDBienDeUso()
{
    // Nothing is stored here, so the code is taken only once the caller saves the asset. An empty
    // text means that the query was given up, not that the table is empty.
    const Trampa t(QStringLiteral("UltimoIdBienDeUso"));
    QString codigo;
    try {
        Recordset rs;
        t.paso([&] { AbreLectura(base_, QStringLiteral("SELECT MAX(CODIGO) AS [ELCODIGO] FROM MA_BIENES"), rs); });
        t.paso([&] { codigo = siguiente(rs); });
        rs.Close();
    } catch (const Abandono &) {
    }
    return codigo;
}

bool Lbc_Asiento::ExisteDatosAdicionales(const QString &Valor_Buscado, Recordset &LRsTmp)
{
    const Trampa t(QStringLiteral("ExisteDatosAdicionales"));
    bool resultado = false;
    try {
        // The caller's recordset is used as working space: whatever it held is closed first, and
        // it is closed again before returning, so the rows found cannot be read from it.
        base_.CierraRecordset(LRsTmp);
        t.paso([&] {
            AbreLectura(base_, QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE Codigo = ?"), LRsTmp,
                        {Valor_Buscado.trimmed()});
        });
        // Set before the test, so a failure in checking the rows, if the method goes on, counts as
        // existing data.
        resultado = true;
        t.paso([&] { resultado = !SinFilas(LRsTmp); });
        base_.CierraRecordset(LRsTmp);
    } catch (const Abandono &) {
        base_.CierraRecordset(LRsTmp);
    }
    return resultado;
}

QString Lbc_Asiento::UltimoIDNovedadBienDeUso(const QString &CodigoBien)
{
    const Trampa t(QStringLiteral("UltimoIdNovedadBienDeUso"));
    QString id;
    try {
        Recordset rs;
        t.paso([&] {
            // Numbers run separately for each asset, so the first entry of an asset is "1"
            // whatever the others have.
            AbreLectura(base_, QStringLiteral("SELECT MAX(ID) AS [ELID] FROM MA_BIENES_novedades WHERE CODIGO = ?"), rs,
                        {NumeroOLanza(CodigoBien.trimmed())});
        });
        t.paso([&] { id = siguiente(rs); });
        rs.Close();
    } catch (const Abandono &) {
    }
    return id;
}

bool Lbc_Asiento::ExisteCuentas(const QString &Valor_Buscado, QVariant *Tipo, QVariant *NombreLeido,
                                QVariant *BiendeUso, QVariant *Ajustable)
{
    const Trampa t(QStringLiteral("ExisteCuentas"));
    bool resultado = false;
    try {
        Recordset rs;
        t.paso([&] {
            AbreLectura(base_, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = ?"), rs,
                        {Valor_Buscado.trimmed()});
        });
        bool hay = true;
        t.paso([&] { hay = !SinFilas(rs); });
        if (!hay) {
            base_.CierraRecordset(rs);
            return false;
        }
        // Deleted or blocked: it does not exist for postings.
        bool deBaja = true;
        t.paso([&] {
            deBaja = NumeroDe(rs.valor(QStringLiteral("DADA_DE_BAJA"))) == 1
                     || NumeroDe(rs.valor(QStringLiteral("BLOQUEO"))) == 1;
        });
        // The outputs have not been touched at this point: a caller that gets false keeps its
        // earlier values.
        if (deBaja) return false;
        t.paso([&] {
            // Callers pass null for the fields they do not want; the rest are handed over as read,
            // nulls included.
            if (Tipo) *Tipo = rs.valor(QStringLiteral("Titulo"));
            if (NombreLeido) *NombreLeido = rs.valor(QStringLiteral("Descripcion"));
            if (BiendeUso) *BiendeUso = rs.valor(QStringLiteral("BIENES"));
            if (Ajustable) *Ajustable = rs.valor(QStringLiteral("Ajuste"));
        });
        base_.CierraRecordset(rs);
        resultado = true;
    } catch (const Abandono &) {
    }
    return resultado;
}
