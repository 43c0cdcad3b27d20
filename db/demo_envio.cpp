#include "demo_envio.h"

#include <string>

namespace teska::demo {

ContactosDemo::ContactosDemo(sqlite3 *db, Avisos &avisos)
    : id_(consultaEntero(db, "SELECT ifnull(MAX(IdContacto), 0) FROM MA_CONTACTOS")),
      contactos_(db, "MA_CONTACTOS",
                 {"IdContacto", "Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono", "Cargo", "CELULAR", "email",
                  "CuentaRel", "mailPGCB", "MAILOT", "MAILOC"},
                 avisos),
      vinculos_(db, "MA_CONTACTOS_CUENTAS", {"IDCONTACTO", "CUENTA"}, avisos)
{
}

void ContactosDemo::agrega(const std::string &cuenta, const char *nombre, const char *telefono, const char *cargo,
                           const char *celular, const char *email, bool pagos, bool ordenesTrabajo, bool ordenesCompra)
{
    ++id_;
    contactos_.i(id_).t(nombre).t("").t("").t(telefono).t(cargo).t(celular).t(email).t(cuenta).b(pagos)
        .b(ordenesTrabajo).b(ordenesCompra).fin();
    vinculos_.i(id_).t(cuenta).fin();
}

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
            // Documents are not published as links in the demo: nothing starts a
            // document server with it (DOC_FTP_SERVIDOR, DOC_FTP_PUERTO,
            // DOC_FTP_USUARIO, DOC_FTP_PASSWORD and DOC_WEB_SERVIDOR name one),
            // so a page goes as its attachment. The budget page of the links
            // written into a budget's message:
            {"LINK_PRESUPUESTO_SERVIDOR", "127.0.0.1:8443"},
            {"GENERALINKPRESPUESTO", "SI"},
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
        // The customer of the first budget, whose contact the budget link names.
        const std::string presupuesto =
            consultaTexto(db, "SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'PR' ORDER BY ID LIMIT 1");
        const std::string cliente2 = consultaTexto(
            db, "SELECT a.CODIGO FROM MA_CUENTASADIC a JOIN MA_CUENTAS c ON c.CODIGO = a.CODIGO "
                "WHERE c.TIPOVISTA = 'CL' AND ifnull(a.Mail, '') <> '' ORDER BY a.CODIGO LIMIT 1 OFFSET 1");
        ContactosDemo alta(db, avisos);
        struct Contacto {
            const std::string &cuenta;
            const char *nombre, *telefono, *cargo, *celular, *email;
        };
        const Contacto contactos[] = {
            {cliente1, "Maria O'Connor", "011 4555-0101", "Compras", "", "maria.oconnor@correo.com.ar"},
            {cliente1, "Jorge Benitez", "011 4555-0102", "Tesoreria", "11 5010-2020", "jbenitez@correo.com.ar"},
            {cliente2, "Lucia Ferreyra", "0351 422-3344", "Administracion", "351 555-7788", "lferreyra@correo.com.ar"},
            {presupuesto, "Carla Medina", "011 4777-2100", "Compras", "+54 9 11 6020-3040", "cmedina@correo.com.ar"},
        };
        for (const Contacto &k : contactos)
            if (!k.cuenta.empty()) alta.agrega(k.cuenta, k.nombre, k.telefono, k.cargo, k.celular, k.email, true, false, false);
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
