#include "demo_formularios.h"

#include "generador.h"
#include "plan_cuentas.h"

#include "platform/sistema.h"

namespace teska::demo {

void datosFormularios(sqlite3 *db, Avisos &avisos)
{
    const std::string puesto =
        (DLL_Sistema::NombreEquipo() + QLatin1Char('|') + DLL_Sistema::NombreUsuario()).toStdString();

    // Report files: the credit notes "A" print their duplicate form from the
    // second copy on (an empty column repeats the one before); this
    // workstation prints its own duplicate of credit notes "B"; debit notes
    // "A" have a form for each of their first four copies.
    ejecuta(db, "UPDATE TA_REPORTES SET Archivo2 = 'NC-A_DUPLICADO.rpt', Archivo3 = '', Archivo4 = NULL "
                "WHERE NOMBRE = 'NC-A'");
    ejecuta(db, "UPDATE TA_REPORTES SET Archivo2 = 'ND-A_DUPLICADO.rpt', Archivo3 = 'ND-A_TRIPLICADO.rpt', "
                "Archivo4 = 'ND-A_CUADRUPLICADO.rpt' WHERE NOMBRE = 'ND-A'");
    {
        Insercion q(db, "TA_REPORTES", {"NOMBRE", "Archivo", "Archivo2", "Archivo3", "Archivo4"}, avisos);
        q.t(puesto + "|NC-B").t("NC-B.rpt").t("NC-B_DUPLICADO.rpt").t("NC-B_DUPLICADO.rpt").t("NC-B_DUPLICADO.rpt").fin();
        q.t("OPG-X").t("OPG-X.rpt").t("OPG-X.rpt").n().n().fin();
    }

    // Copies: five debit notes "A", three credit notes "A", two of this
    // workstation's credit notes "B".
    {
        Insercion q(db, "TA_CONFIG_IMP_CPTE",
                    {"TC", "LETRA", "USUARIO", "impresora", "CantCopias", "CantLineas", "DestinoDefault"}, avisos);
        q.t("ND").t("A").n().t("PDF").t("5").i(30).t("Pantalla").fin();
        q.t("NC").t("A").n().t("PDF").t("3").i(30).t("Pantalla").fin();
        q.t("NC").t("B").t(puesto).t("PDF").t("2").i(30).t("Pantalla").fin();
    }

    // Settings: the electronic forms folder (from the report folder), the
    // copies of electronic vouchers, the invoices' legend, the payment
    // orders' subreport and two departments of order notes with their
    // printers (categories "|" business units).
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("RUTA_FORMULARIOS_EFACTURA").t("efactura").n().b(false).fin();
        c.t("DATOS").t("copias_efactura").t("2").n().b(false).fin();
        c.t("DATOS").t("LEYENDACOMPROBANTES").t("Gracias por su compra").n().b(false).fin();
        c.t("DATOS").t("ImpresionPagosConSubReporte").t("SI").n().b(false).fin();
        c.t("DATOS").t("NPS_IMPRESION_DEPOSITO").t("PDF|").t("1|").b(false).fin();
        c.t("DATOS").t("NPS_IMPRESION_MOSTRADOR").t("PDF|").t("2|").b(false).fin();
    }

    // The second business unit prints its delivery notes "R" with the form
    // of its own folder.
    ejecuta(db, "UPDATE V_TA_UNIDADNEGOCIO SET ruta_reporte = 'unidad2' WHERE CODIGO = '" + cod4(2) + "'");

    // An electronic invoice authorised before the QR code.
    {
        Insercion q(db, "V_MV_CPTE_ELECTRONICOS", {"TC", "IDCOMPROBANTE", "Fecha_CPTE", "CAE"}, avisos);
        q.t("FC").t("000100000001A").t("2021-01-15 00:00:00").t("71030011223344").fin();
    }

    // The observation of a production order (a purchase invoice's are in
    // the purchase tables, demo_impresion_lineas).
    {
        Insercion o(db, "V_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION"}, avisos);
        o.t("OP").t("009300000001X").i(0).t("OC").t("Producir antes del cierre del mes").fin();
    }

    // Every authorisation code expires ten days after its voucher, as the
    // tax authority gives them.
    ejecuta(db, "UPDATE V_MV_CPTE_ELECTRONICOS SET FechaVtoCAE = datetime(Fecha_CPTE, '+10 day') WHERE FechaVtoCAE IS NULL");

    // An accounting voucher "RN" with its entry of two lines.
    {
        Insercion asi(db, "MV_ASIENTOS", ColumnasLineaAsiento(),
                      avisos);
        const int64_t numero = consultaEntero(db, "SELECT IFNULL(MAX([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS "
                                                  "WHERE PERIODO = 2025 AND Mes_Operativo = 5 AND Tipo_Reg = 'CO'");
        const char *fecha = "2025-05-20 00:00:00";
        const struct {
            const char *cuenta, *dh;
        } lineas[] = {{cta::kMercaderias, "D"}, {cta::kCajaPesos, "H"}};
        int secuencia = 0;
        for (const auto &l : lineas)
            asi.t("RN").t("0001").t("00000001").t("X").i(++secuencia).t(l.cuenta).t(fecha).t(fecha)
                .t("Reintegro de gastos").m(4500000).t(l.dh).t(cod4(1)).d(1).t("CO").i(5).i(numero).i(2025).t(cod4(1))
                .b(false).b(false).b(false).t(cta::kCajaPesos).t("Caja").m(4500000).b(false).t("2025-05-20 10:00:00")
                .t("ADMIN").fin();
    }
}

} // namespace teska::demo
