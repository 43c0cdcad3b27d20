/*
 * Works out how a voucher is printed and writes the outcome into the print component. The set-up
 * is read first into a DestinoComprobante; its default destination then becomes a code in the
 * component's Destino. The printer check acts on that code, so the destination has to be resolved
 * before the printer is checked. A false result from the check means the operator chose not to
 * print.
 */
#include "printing/voucher_print/destino_comprobante.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/salida_reporte_componente.h"
#include "platform/utilidades.h"
#include "printing/dispatch/impresoras_comprobante.h"

int CodigoDestinoDefault(const QString &DestinoDefault, const DLL_Print &impresion)
{
    const QString d = DestinoDefault.trimmed();
    auto es = [&](const char *t) { return d.compare(QLatin1StringView(t), Qt::CaseInsensitive) == 0; };
    if (es("Pantalla") || es("Ninguno")) return impresion.DestinoPantalla;
    if (es("Impresora")) return impresion.DestinoImpresora;
    if (es("E-M@ail")) return impresion.DestinoCorreo;
    return -1;
}

void AsignaDestinoComprobante(const QString &TC, const QString &IdComprobante, bool UnaCopia,
                              DestinoComprobante &destino)
{
    // Only the set-up lookup sees "PE"; the electronic voucher query below keeps the caller's TC.
    const QString tipo = TC.trimmed().compare(QStringLiteral("PEC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("PE") : TC;
    QString usuario;
    ObtieneImpresoraComprobante(tipo, IdComprobante.mid(12, 1), destino.impresora, destino.copias, destino.lineas,
                                destino.destinoDefault, usuario);
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ? AND IDCOMPROBANTE = ?"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, IdComprobante}))
        LanzaErrorBase(base);
    destino.esElectronico = !rs.vacio();
    rs.Close();
    if (destino.esElectronico) {
        const Currency c = DLL_Utilidades::ConvierteMoneda(Cfg(QStringLiteral("copias_efactura")).trimmed());
        // Replaces the copies of the set-up. diezmilesimos() counts ten-thousandths, so a setting
        // of 3 gives 30000 / 10000 = 3; a result of 0 becomes 1 on the next line.
        destino.copias = int(c.redondeado(0).diezmilesimos() / 10000);
        if (destino.copias == 0) destino.copias = 1;
    }
    // Applied last, so that it overrides both the set-up's copies and the electronic ones.
    if (UnaCopia) destino.copias = 1;
}

// A code other than -1 given by the caller wins over the default. The parameter is updated too, so
// the caller sees the code finally used.
void ResuelveDestinoComprobante(int &CodigoDestino, const QString &DestinoDefault, DLL_Print &impresion)
{
    if (CodigoDestino == -1) CodigoDestino = CodigoDestinoDefault(DestinoDefault, impresion);
    if (CodigoDestino == -1) CodigoDestino = 0;
    impresion.Destino = CodigoDestino;
}

void PartesImpresora(const QString &texto, QString &nombre, QString &puerto)
{
    nombre.clear();
    puerto.clear();
    if (texto.trimmed().isEmpty()) return;
    // Only the first bar splits: "Caja | LPT1" gives "Caja" and "LPT1", while "A|B|C" gives "A"
    // and "B|C".
    const qsizetype barra = texto.indexOf(u'|');
    nombre = (barra < 0 ? texto : texto.left(barra)).trimmed();
    if (barra >= 0) puerto = texto.mid(barra + 1).trimmed();
}

bool VerificaImpresoraComprobante(const QString &textoImpresora, DLL_Print &impresion,
                                  const std::optional<QList<ImpresoraInstalada>> &instaladas)
{
    QString nombre, puerto;
    PartesImpresora(textoImpresora, nombre, puerto);
    return VerificaImpresoraComprobante(nombre, puerto, impresion, instaladas);
}

bool VerificaImpresoraComprobante(const QString &nombre, const QString &puerto, DLL_Print &impresion,
                                  const std::optional<QList<ImpresoraInstalada>> &instaladas)
{
    if (impresion.Destino != impresion.DestinoImpresora) return true;
    // Working copies: they change only once the printer is found, so each retry looks for the
    // configured name and port again.
    QString n = nombre, p = puerto;
    for (;;) {
        QString hallado, puertoHallado = p;
        const bool existe = instaladas ? ExisteImpresora(n, hallado, puertoHallado, *instaladas)
                                       : ExisteImpresora(n, hallado, puertoHallado);
        if (existe) {
            n = hallado;
            p = puertoHallado;
            break;
        }
        const int r = Cajas().Muestra(
            QStringLiteral("La impresora configurada para este comprobante no esta disponible:\r\n") + n +
                QStringLiteral("\r\n\r\nDebe reconfigurarse desde Utilidades > Configuracion de impresion de "
                               "comprobantes (lo debe hacer un administrador).\r\n\r\nSi = Reintentar\r\nNo = Ver el "
                               "comprobante en pantalla\r\nCancelar = No imprimir"),
            EstiloCaja::SiNoCancelar + EstiloCaja::Exclamacion, QStringLiteral("No se pudo imprimir el comprobante"));
        if (r == Respuesta::Si) continue;
        if (r == Respuesta::No) {
            // The loop ends with the configured name and port, which are still written to the
            // component below.
            impresion.Destino = impresion.DestinoPantalla;
            break;
        }
        // Giving up leaves the component as it was: neither Destino nor its printer fields have
        // been changed.
        return false;
    }
    impresion.DispositivoImpresora = n;
    impresion.NombreImpresora = n;
    impresion.PuertoImpresora = p;
    return true;
}
