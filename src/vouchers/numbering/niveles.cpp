/*
 * Loads the digit counts and end positions of the six-level account and family codes, and writes a
 * voucher number in its printed form. The four load methods differ in their setting names and
 * target fields: each passes six keys and six field pointers, in the same level order, to
 * cargaDigitos or cargaPosiciones. Both helpers narrow their values through entero16, so a number
 * too large raises an error instead of wrapping.
 */
#include "vouchers/numbering/niveles.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/trampa.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kDesbordamiento = 6;

// A 16-bit whole number, rounded halves to even; overflow outside its range.
qint16 entero16(double v)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range test below is written
    // as a negation so that a NaN fails it too.
    const double r = std::nearbyint(v);
    if (!(r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max()))
        throw ErrorEjecucion(kDesbordamiento, QStringLiteral("Desbordamiento"));
    return qint16(r);
}

double ajuste(const char *clave) { return ValorNumerico(Cfg(QString::fromLatin1(clave), nullptr, kGrupoDatos)); }

void cargaDigitos(const char *const claves[6], qint16 *const digitos[6], qint16 &total)
{
    // The six fields are stored before they are added up. An overflow of the sum therefore leaves
    // the new digits beside the old total.
    for (int i = 0; i < 6; ++i) *digitos[i] = entero16(ajuste(claves[i]));
    qint16 suma = 0;
    for (int i = 0; i < 6; ++i) suma = entero16(double(suma) + double(*digitos[i]));
    total = suma;
}

void cargaPosiciones(const char *const claves[6], qint16 *const fines[6], qint16 &largo)
{
    // Running end of the levels: sizes 1, 1, 2, 2, 3, 0 give ends 1, 2, 4, 6, 9, 9. A level of
    // size 0 ends where the one before it does.
    qint16 fin = 0;
    for (int i = 0; i < 6; ++i) {
        fin = entero16(ajuste(claves[i]) + double(fin));
        *fines[i] = fin;
    }
    largo = fin;
}

// The order of the keys must match the order of the field pointers in the load methods, as they
// are paired by index.
const char *const kCuentas[6] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                 "Digitos_SubRubro", "Digitos_Cuenta", "Digitos_SubCuenta"};
const char *const kCuentasMayusculas[6] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                                           "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA", "DIGITOS_SUBCUENTA"};
const char *const kFamilias[6] = {"FLIA_NIVEL1", "FLIA_NIVEL2", "FLIA_NIVEL3",
                                  "FLIA_NIVEL4", "FLIA_NIVEL5", "FLIA_NIVEL6"};

} // namespace

void NivelesCodigos::CargaDigitosNivelesCuentas()
{
    qint16 *const d[6] = {&gDigitosCapitulo, &gDigitosSubCapitulo, &gDigitosRubro,
                          &gDigitosSubRubro, &gDigitosCuenta, &gDigitosSubCuenta};
    cargaDigitos(kCuentas, d, gDigitosTotalCuentas);
}

void NivelesCodigos::CargaPosicionesNivelesCuentas()
{
    qint16 *const p[6] = {&gPosCapitulo, &gPosSubCapitulo, &gPosRubro, &gPosSubRubro, &gPosCuenta, &gPosSubCuenta};
    cargaPosiciones(kCuentasMayusculas, p, gLargoCuenta);
}

void NivelesCodigos::CargaDigitosNivelesFamilias()
{
    qint16 *const d[6] = {&gDigitosFlia1, &gDigitosFlia2, &gDigitosFlia3,
                          &gDigitosFlia4, &gDigitosFlia5, &gDigitosFlia6};
    cargaDigitos(kFamilias, d, gDigitosTotalFlias);
}

void NivelesCodigos::CargaPosicionesNivelesFamilias()
{
    qint16 *const p[6] = {&gPosFlia1, &gPosFlia2, &gPosFlia3, &gPosFlia4, &gPosFlia5, &gPosFlia6};
    cargaPosiciones(kFamilias, p, gLargoFlia);
}

QString FormateaNroComprobante(const QString &Sucursal, const QString &Numero, const QString &Letra)
{
    return numeracion::Ceros(ValorNumerico(Sucursal), 4) + u'-' + numeracion::Ceros(ValorNumerico(Numero), 8)
           + DLL_Utilidades::AlineaDerecha(Letra, 1);
}
