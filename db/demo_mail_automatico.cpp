#include "demo_mail_automatico.h"

#include "demo_envio.h"

#include <string>

namespace teska::demo {

void datosMailAutomatico(sqlite3 *db, Avisos &avisos)
{
    // The rules: invoices and notes go at once, receipts wait for the
    // operator, budgets are active (their message carries the budget link),
    // payment orders leave the confirmation empty (as asked).
    ejecuta(db, "UPDATE V_MA_EMAIL SET SinConfirmacion = 1 WHERE Evento = 'Envio de Facturas';"
                "UPDATE V_MA_EMAIL SET SinConfirmacion = 0 WHERE Evento = 'Envio de Recibos';"
                "UPDATE V_MA_EMAIL SET baja = 0, SinConfirmacion = 0 WHERE Evento = 'Presupuestos'");
    {
        Insercion q(db, "V_MA_EMAIL", {"Evento", "codigoactivador", "baja", "SinConfirmacion", "De", "Para", "Asunto",
                                       "mensaje"},
                    avisos);
        q.t("Ordenes de Pago").t("OPG,PG").i(0).n().t("pagos@teska.com.ar").t("proveedores@teska.com.ar")
            .t("Orden de pago ").t("Adjuntamos la orden de pago y sus certificados de retencion.").fin();
        q.t("Notas de Pedido (baja)").t("NP").i(1).b(true).t("ventas@teska.com.ar").t("").t("Nota de pedido")
            .t("").fin();
    }
    // The attachment format, blank: the saved report becomes a PDF.
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("eMail_formatoadjunto").t("").n().b(false).fin();
    }

    // WhatsApp numbers (the customer's "fax") of the customers of branch
    // 0092's invoices and receipts and of the budgets.
    ejecuta(db, "UPDATE MA_CUENTASADIC SET FAX = '+54 9 11 5' || substr('000' || (rowid % 1000), -3) || '-' || "
                "substr('0000' || (rowid * 7 % 10000), -4) "
                "WHERE CODIGO IN (SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'PR' "
                "OR (substr(IDCOMPROBANTE, 1, 4) = '0092' AND TC IN ('FC', 'CB')))");

    // The supplier of the payment order: one contact who receives payments
    // and one who does not.
    const std::string proveedor = consultaTexto(
        db, "SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'OPG' AND IDCOMPROBANTE = '009200000002X'");
    if (!proveedor.empty()) {
        ContactosDemo alta(db, avisos);
        alta.agrega(proveedor, "Rosa Quiroga", "011 4999-1200", "Cuentas a pagar", "11 6444-1200",
                    "rquiroga@proveedor.com.ar", true, false, true);
        alta.agrega(proveedor, "Diego Salas", "011 4999-1201", "Ventas", "", "dsalas@proveedor.com.ar", false, false,
                    false);

        // Income-tax and VAT withholdings on the supplier's line of the
        // payment PG 0092-00000002-X and of the payment order
        // OPG 0092-00000002-X: their certificates GAN and IVA (no
        // gross-income one). The order's entry withholds 2.500 of income
        // tax and 1.500 of VAT (and 2.020 of SUSS, which has no certificate
        // of these), as its lines on the withholding accounts say.
        ejecuta(db, "UPDATE MV_ASIENTOS SET LIVA_Ret_Ganancias = 2500, LIVA_Ret_Perc = 1500, LIVA_Ret_IBtos = 0 "
                    "WHERE TC IN ('PG', 'OPG') AND SUCURSAL = '0092' AND NUMERO = '00000002' AND LETRA = 'X' AND "
                    "CUENTA = '" +
                        proveedor + "'");
    }
    // The report files of the payments and of the certificates (the payment
    // orders' row, with its two copies, comes with the voucher forms).
    {
        Insercion q(db, "TA_REPORTES", {"NOMBRE", "Archivo", "Archivo2", "Archivo3", "Archivo4"}, avisos);
        for (const char *n : {"PG-X", "RETIGAN", "RETIVA", "RETIBR"})
            q.t(n).t(std::string(n) + ".rpt").n().n().n().fin();
    }
}

} // namespace teska::demo
