#include "demo_envio.h"

#include <string>

namespace teska::demo {

void datosEnvio(sqlite3 *db, Avisos &avisos)
{
    // The company's sending account (the company's name, which signs an
    // empty message, is the demo's NOMBRE): a local SMTP server (a sink such as
    // "python3 -m aiosmtpd -n -l 127.0.0.1:2525"), which users without an
    // account of their own (OPERADOR) send through.
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        const std::pair<const char *, const char *> valores[] = {
            {"EMAIL_SERVER", "Otro"},
            {"EMAIL_OTROSERVER", "127.0.0.1"},
            {"EMAIL_PUERTO", "2525"},
            {"EMAIL_USUARIO", "envios@teska.com.ar"},
            {"EMAIL_PASSWORD", "envios-demo"},
            {"EMAIL_DE", "info@teska.com.ar"},
            {"EMAIL_OUTLOOK", "NO"},
            {"EMAIL_SERVERHOTMAIL", "smtp-mail.outlook.com"},
            {"EMAIL_SERVERGMAIL", "smtp.gmail.com"},
        };
        for (const auto &[clave, valor] : valores) c.t("DATOS").t(clave).t(valor).n().b(false).fin();
        // Default bodies: ADMIN's is taken; VENDEDOR1's holds a link, so the
        // form starts from the signature instead.
        c.t("DATOS").t("UM_ADMINV_TESKA").t("")
            .t("Estimado cliente:\r\n\r\nLe enviamos la informacion solicitada.\r\n\r\nSaludos cordiales,\r\n"
               "Distribuidora Teska S.A.")
            .b(false).fin();
        c.t("DATOS").t("UM_VENDEDOR1V_TESKA").t("")
            .t("Consulte la lista de precios en http://www.teska.com.ar/precios").b(false).fin();
    }

    // Contacts of the first customers with an address: one without a mobile
    // (its phone stands in for it) and one whose name holds an apostrophe.
    {
        const std::string cliente1 = consultaTexto(
            db, "SELECT a.CODIGO FROM MA_CUENTASADIC a JOIN MA_CUENTAS c ON c.CODIGO = a.CODIGO "
                "WHERE c.TIPOVISTA = 'CL' AND ifnull(a.Mail, '') <> '' ORDER BY a.CODIGO LIMIT 1");
        const std::string cliente2 = consultaTexto(
            db, "SELECT a.CODIGO FROM MA_CUENTASADIC a JOIN MA_CUENTAS c ON c.CODIGO = a.CODIGO "
                "WHERE c.TIPOVISTA = 'CL' AND ifnull(a.Mail, '') <> '' ORDER BY a.CODIGO LIMIT 1 OFFSET 1");
        int64_t id = consultaEntero(db, "SELECT ifnull(MAX(IdContacto), 0) FROM MA_CONTACTOS");
        Insercion con(db, "MA_CONTACTOS",
                      {"IdContacto", "Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono", "Cargo", "CELULAR",
                       "email", "CuentaRel", "mailPGCB", "MAILOT", "MAILOC"},
                      avisos);
        Insercion lnk(db, "MA_CONTACTOS_CUENTAS", {"IDCONTACTO", "CUENTA"}, avisos);
        struct Contacto {
            const std::string &cuenta;
            const char *nombre, *telefono, *cargo, *celular, *email;
        };
        const Contacto contactos[] = {
            {cliente1, "Maria O'Connor", "011 4555-0101", "Compras", "", "maria.oconnor@correo.com.ar"},
            {cliente1, "Jorge Benitez", "011 4555-0102", "Tesoreria", "11 5010-2020", "jbenitez@correo.com.ar"},
            {cliente2, "Lucia Ferreyra", "0351 422-3344", "Administracion", "351 555-7788", "lferreyra@correo.com.ar"},
        };
        for (const Contacto &k : contactos) {
            if (k.cuenta.empty()) continue;
            ++id;
            con.i(id).t(k.nombre).t("").t("").t(k.telefono).t(k.cargo).t(k.celular).t(k.email).t(k.cuenta)
                .b(true).b(false).b(false).fin();
            lnk.i(id).t(k.cuenta).fin();
        }
    }

    // Mails received into the company's box, two still unanswered.
    {
        const std::string hoy = consultaTexto(db, "SELECT MAX(FechaHora) FROM V_MA_EMAILMOV");
        Insercion q(db, "V_MA_EMAILMOV",
                    {"De", "Para", "Asunto", "mensaje", "Adjunto", "CodigoActivador", "FechaHora", "Usuario", "TC",
                     "idcomprobante", "status", "Cuenta", "CuentaEmail", "Tipo", "uidl", "contestadopor"},
                    avisos);
        struct Recibido {
            const char *de, *asunto, *uidl, *status, *contestado;
        };
        const Recibido recibidos[] = {
            {"jbenitez@correo.com.ar", "Consulta por saldo", "UIDL-0001", "NUEVO", ""},
            {"lferreyra@correo.com.ar", "Pedido de presupuesto", "UIDL-0002", "NUEVO", ""},
            {"maria.oconnor@correo.com.ar", "Confirmacion de entrega", "UIDL-0003", "HTML", "ADMIN"},
        };
        for (const Recibido &r : recibidos)
            q.t(r.de).t("info@teska.com.ar").t(r.asunto).t("Mensaje recibido.").t("").t("").tn(hoy).t("").t("").t("")
                .t(r.status).t("").t("info@teska.com.ar").t("R").t(r.uidl).tn(r.contestado).fin();
    }
}

} // namespace teska::demo
