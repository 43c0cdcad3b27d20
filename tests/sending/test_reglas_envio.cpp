// The sending form's rules without a window or a database: the account and
// its server and port, the default body, the subject and bodies as they
// leave, the lists, the lookups' results, the boxes of a failed send, the
// log row of a WhatsApp message, and the text helpers they rest on.

#include "platform/utilidades.h"
#include "sending/componente_correo.h"
#include "sending/registro_envio.h"
#include "sending/reglas_envio.h"

#include <gtest/gtest.h>

namespace {

// The values go by position: the hosts for Hotmail and Gmail, the installation's own host, its
// address and its password, and a second address that also goes out through the own host.
ServidoresCorreo propios()
{
    return {QStringLiteral("smtp-mail.outlook.com"), QStringLiteral("smtp.gmail.com"), QStringLiteral("mail.propio.com.ar"),
            QStringLiteral("envios@propio.com.ar"), QStringLiteral("clave12345"), QStringLiteral("avisos@propio.com.ar")};
}

TEST(ReglasEnvio, CuentaDelUsuarioYDeLaConfiguracion)
{
    // Every setting has blanks around it, to show that they are trimmed when they fill in for a
    // value the user lacks.
    const DatosCuenta config{QStringLiteral(" Gmail "), QStringLiteral(" empresa@gmail.com "), QStringLiteral(" clave "),
                             QStringLiteral(" smtp.empresa.com "), QStringLiteral(" info@empresa.com ")};
    // The user's address, no server of its own: the settings' server.
    CuentaCorreo c = ArmaCuentaCorreo({QString(), QStringLiteral("yo@empresa.com"), QString(), QString(), QString()},
                                      config, propios());
    EXPECT_EQ(c.Servidor, QStringLiteral("Gmail"));
    EXPECT_EQ(c.Usuario, QStringLiteral("yo@empresa.com"));
    // The user gave only an address, so the password comes from the settings even though the
    // address does not.
    EXPECT_EQ(c.Password, QStringLiteral("clave"));
    EXPECT_EQ(c.ServidorOtro, QStringLiteral("smtp.empresa.com"));
    EXPECT_EQ(c.De, QStringLiteral("info@empresa.com"));
    // The user's values as stored, not trimmed.
    c = ArmaCuentaCorreo({QStringLiteral("Otro"), QStringLiteral(" yo@empresa.com"), QStringLiteral(" x "),
                          QStringLiteral("smtp.yo.com"), QStringLiteral("de@yo.com")},
                         config, propios());
    EXPECT_EQ(c.Usuario, QStringLiteral(" yo@empresa.com"));
    EXPECT_EQ(c.Password, QStringLiteral(" x "));
    // A sender of the user's own goes before the one in the settings.
    EXPECT_EQ(c.De, QStringLiteral("de@yo.com"));

    // No address anywhere: the installation's own account replaces server,
    // address and password, even those configured; De still from the settings.
    c = ArmaCuentaCorreo({QStringLiteral("Hotmail"), QString(), QStringLiteral("suya"), QString(), QString()},
                         {QString(), QString(), QString(), QString(), QStringLiteral("info@empresa.com")}, propios());
    EXPECT_EQ(c.Servidor, QStringLiteral("mail.propio.com.ar"));
    EXPECT_EQ(c.Usuario, QStringLiteral("envios@propio.com.ar"));
    EXPECT_EQ(c.Password, QStringLiteral("clave12345"));
    EXPECT_EQ(c.De, QStringLiteral("info@empresa.com"));
    // Nor an own account: no account at all.
    c = ArmaCuentaCorreo({}, {}, {});
    // An empty Usuario is how a caller can tell that there is no account to send with.
    EXPECT_TRUE(c.Usuario.isEmpty());
}

TEST(ReglasEnvio, ServidorYPuertoPorTipoDeCuenta)
{
    // A configured port replaces the default of Hotmail (25) and Gmail (465), but not the 465 of
    // the own host, whether reached by its name or by one of its addresses. Any other server has
    // no default and gives 0. Upper and lower case do not matter in names or addresses.
    struct Caso {
        const char *servidor, *usuario, *puerto;
        const char *host;
        int esperado;
    } casos[] = {
        {"Hotmail", "yo@hotmail.com", "", "smtp-mail.outlook.com", 25},
        {"HOTMAIL", "yo@hotmail.com", "587", "smtp-mail.outlook.com", 587},
        {"Gmail", "yo@gmail.com", "", "smtp.gmail.com", 465},
        {"gmail", "yo@gmail.com", "587", "smtp.gmail.com", 587},
        {"Gmail", "yo@gmail.com", " 587 ", "smtp.gmail.com", 587},
        {"mail.propio.com.ar", "envios@propio.com.ar", "", "mail.propio.com.ar", 465},
        {"mail.propio.com.ar", "ENVIOS@PROPIO.COM.AR", "587", "mail.propio.com.ar", 465},
        {"Otro", "avisos@propio.com.ar", "587", "mail.propio.com.ar", 465},
        {"Otro", "yo@empresa.com", "", "smtp.empresa.com", 0},
        {"Otro", "yo@empresa.com", "587", "smtp.empresa.com", 587},
        {"Otro", "yo@empresa.com", "2525 (local)", "smtp.empresa.com", 2525},
        {"Otro", "yo@empresa.com", "puerto", "smtp.empresa.com", 0},
        {"", "", "", "smtp.empresa.com", 0},
    };
    for (const Caso &c : casos) {
        CuentaCorreo cuenta;
        cuenta.Servidor = QString::fromLatin1(c.servidor);
        cuenta.Usuario = QString::fromLatin1(c.usuario);
        // The blanks must be gone from the resulting host.
        cuenta.ServidorOtro = QStringLiteral(" smtp.empresa.com ");
        // The port goes through PuertoConfigurado as it was typed, so the cases cover both steps:
        // "2525 (local)" ends as 2525, and "puerto" as 0, the same as no port.
        const DestinoCorreo d = ServidorYPuerto(cuenta, PuertoConfigurado(QString::fromLatin1(c.puerto)), propios());
        EXPECT_EQ(d.host, QString::fromLatin1(c.host)) << c.servidor << " " << c.puerto;
        EXPECT_EQ(d.puerto, c.esperado) << c.servidor << " " << c.puerto;
    }
    // A blank own address is nobody's.
    CuentaCorreo sinUsuario;
    sinUsuario.Servidor = QStringLiteral("Otro");
    // The account's address and the own ones are all empty here, so a plain comparison would find
    // them equal and give the own host's 465.
    EXPECT_EQ(ServidorYPuerto(sinUsuario, 0, {}).puerto, 0);
    EXPECT_FALSE(EsCuentaPropia(QString(), ServidoresCorreo{}));
}

TEST(ReglasEnvio, PuertoConfigurado)
{
    // The number at the start of the text counts and the rest is ignored. Halves go to the even
    // number, so 2.5 gives 2 and 3.5 gives 4. What cannot be a port, below zero or above 65535,
    // gives 0, which stands for no port configured.
    const std::pair<const char *, int> casos[] = {{"", 0},     {" ", 0},      {"587", 587}, {"  465", 465},
                                                  {"25abc", 25}, {"abc", 0},    {"2.5", 2},   {"3.5", 4},
                                                  {"-1", 0},   {"70000", 0}};
    for (const auto &[texto, puerto] : casos) EXPECT_EQ(PuertoConfigurado(QString::fromLatin1(texto)), puerto) << texto;
}

TEST(ReglasEnvio, PaginasComoEnlace)
{
    CuentaCorreo c;
    // The account type "otro" and the own host's name, in any case, send a page as a link.
    c.Servidor = QStringLiteral("otro");
    EXPECT_TRUE(EnviaPaginaComoEnlace(c, propios()));
    c.Servidor = QStringLiteral("MAIL.PROPIO.COM.AR");
    EXPECT_TRUE(EnviaPaginaComoEnlace(c, propios()));
    c.Servidor = QStringLiteral("Gmail");
    EXPECT_FALSE(EnviaPaginaComoEnlace(c, propios()));
    c.Servidor.clear();
    // With no server in the account and none of its own in the installation, the two empty names
    // must not count as a match.
    EXPECT_FALSE(EnviaPaginaComoEnlace(c, ServidoresCorreo{}));
}

TEST(ReglasEnvio, CuerpoPorDefectoYFirma)
{
    // The key joins both trimmed names with nothing between them, so changing its form would leave
    // bodies saved under the old keys unfound.
    EXPECT_EQ(ClaveCuerpoMensaje(QStringLiteral(" ADMIN "), QStringLiteral("V_TESKA ")), QStringLiteral("UM_ADMINV_TESKA"));
    EXPECT_EQ(CuerpoGuardadoUsable(QStringLiteral("Vea http://x")), QString());
    EXPECT_EQ(CuerpoGuardadoUsable(QStringLiteral("Vea HTTP://x")), QString());
    EXPECT_EQ(CuerpoGuardadoUsable(QStringLiteral("Vea https://x")), QStringLiteral("Vea https://x"));
    // Blanks, line breaks and control characters alone do not make a message; one visible
    // character does.
    EXPECT_TRUE(MensajeVacio(QStringLiteral(" \r\n\x01\x02 ")));
    EXPECT_FALSE(MensajeVacio(QStringLiteral(".")));
    // The signature brings its own line breaks, so it can be added straight after a body.
    EXPECT_EQ(FirmaMensaje(QStringLiteral(" Empresa S.A. ")), QStringLiteral("\r\n\r\nEmpresa S.A."));
    EXPECT_TRUE(EsPrograma(QStringLiteral("v_quintarosa "), ProgramaEnvio::QuintaRosa));
    EXPECT_FALSE(EsPrograma(QStringLiteral("V_TESKA"), ProgramaEnvio::QuintaRosa));
}

TEST(ReglasEnvio, AsuntoYCuerpos)
{
    // The first letter goes to upper case and the rest to lower, accented letters and ñ included.
    EXPECT_EQ(MotivoDeAsunto(QStringLiteral("FACTURA DE MAYO")), QStringLiteral("Factura de mayo"));
    EXPECT_EQ(MotivoDeAsunto(QStringLiteral("ñANDÚ")), QStringLiteral("Ñandú"));
    EXPECT_EQ(MotivoDeAsunto(QString()), QString());
    // In the HTML the vowels lose their accents, the capital Ó coming out as a small o, while ñ
    // stays. The line break turns into a BR tag and a lone LF.
    EXPECT_EQ(CuerpoHTMLDe(QStringLiteral("Línea uno\r\nAcción ÓPTIMA ñ")),
              QStringLiteral("<HTML><BODY>Linea uno<BR>\nAccion oPTIMA ñ</BODY></HTML>"));
    // The control character goes from both bodies, but only the HTML one loses its accents.
    const Cuerpos e = CuerposMensajeEscrito(QStringLiteral("Revisión\x07\r\nfin"));
    EXPECT_EQ(e.texto, QStringLiteral("Revisión\r\nfin"));
    EXPECT_EQ(e.html, QStringLiteral("<HTML><BODY>Revision<BR>\nfin</BODY></HTML>"));
    // A page: the page itself as the HTML part (one document) and what it
    // reads as the text part; through a link account, the link; without a
    // link, the page all the same (never a document inside another's body).
    const QString pagina = QStringLiteral("<HTML><HEAD><TITLE>Resumen</TITLE><STYLE>td {color: red}</STYLE></HEAD>"
                                          "<BODY>Acción&nbsp;y<BR>cuenta <B>1</B><TABLE><TR><TD>a</TD></TR>"
                                          "<TR><TD>b</TD></TR></TABLE><P>&lt;fin&gt;</P></BODY></HTML>");
    // What the page reads as: the title and the style are left out, the nbsp is a plain blank, BR
    // and each table row start a line, P leaves an empty line, and the entities are decoded last
    // of all in this text, as <fin>.
    const QString texto = QStringLiteral("Acción y\r\ncuenta 1\r\na\r\nb\r\n\r\n<fin>");
    struct Caso {
        const char *nombre;
        Cuerpos cuerpos;
        QString texto, html;
    };
    // A link made only of blanks counts as no link. A written message that is itself a page gets
    // the same treatment as a page, and is not wrapped in a second body.
    const Caso casos[] = {
        {"pagina", CuerposPagina(pagina, false, QStringLiteral("https://x")), texto, pagina},
        {"enlace vacio", CuerposPagina(pagina, true, QStringLiteral("  ")), texto, pagina},
        {"mensaje que es una pagina", CuerposMensajeEscrito(pagina), texto, pagina},
        {"enlace", CuerposPagina(pagina, true, QStringLiteral("https://docs/x.htm")),
         QStringLiteral("Adjunto link con la informacion: https://docs/x.htm"),
         QStringLiteral("Adjunto link con la informacion: https://docs/x.htm")},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(c.cuerpos.texto, c.texto) << c.nombre;
        EXPECT_EQ(c.cuerpos.html, c.html) << c.nombre;
        // Counts the opening tags: exactly one for a page, so it was not put inside another
        // document, and none for a link.
        EXPECT_EQ(c.cuerpos.html.count(QStringLiteral("<HTML>"), Qt::CaseInsensitive), c.html == pagina ? 1 : 0);
    }
}

TEST(ReglasEnvio, RemitenteYRespuesta)
{
    // The answers go to the first value if it is an address, otherwise to the second one, trimmed.
    // With neither, as in "ventas" and a blank, there is no result.
    struct Caso {
        const char *de, *emailDe;
        bool ok;
        const char *respuesta;
    } casos[] = {
        {"ventas@empresa.com", "", true, "ventas@empresa.com"},
        {"ventas@empresa.com", "info@empresa.com", true, "ventas@empresa.com"},
        {"ventas", " info@empresa.com ", true, "info@empresa.com"},
        {"", "info@empresa.com", true, "info@empresa.com"},
        {"ventas", " ", false, ""},
        {"", "", false, ""},
    };
    for (const Caso &c : casos) {
        const Remitencia r = RemitenteYRespuesta(QString::fromLatin1(c.de), QString::fromLatin1(c.emailDe),
                                                 QStringLiteral("cuenta@empresa.com"));
        EXPECT_EQ(r.ok, c.ok) << c.de << "|" << c.emailDe;
        // After a failure the other fields are not looked at, as nothing is promised about them.
        if (!c.ok) continue;
        // The sender is the account's address whatever was typed; what was typed only decides
        // where the answers go.
        EXPECT_EQ(r.remitente, QStringLiteral("cuenta@empresa.com"));
        EXPECT_EQ(r.responderA, QString::fromLatin1(c.respuesta));
    }
}

TEST(ReglasEnvio, ListasYConsultas)
{
    // The pieces are trimmed, and a separator at the end leaves an empty last piece, so whoever
    // walks the list has to skip the empty ones.
    EXPECT_EQ(PiezasLista(QStringLiteral(" a@x.com;b@y.com; ")), (QStringList{"a@x.com", "b@y.com", ""}));
    // An empty text gives one empty piece and not an empty list.
    EXPECT_EQ(PiezasLista(QString()), QStringList{QString()});
    EXPECT_EQ(AgregaAdjuntos(QString(), {"/a/1", "/a/2"}), QStringLiteral("/a/1;/a/2"));
    // The separator goes only between paths: none in front when the list was empty, and none at
    // the end.
    EXPECT_EQ(AgregaAdjuntos(QStringLiteral("/a/1"), {"/b/3"}), QStringLiteral("/a/1;/b/3"));
    EXPECT_EQ(AgregaAdjuntos(QStringLiteral("/a/1"), {}), QStringLiteral("/a/1"));

    EleccionDestinatarios e = DestinatariosElegidos({"a@x.com", "b@x.com", "c@x.com"});
    // With several chosen, the field shows a label that is not an address, and the addresses are
    // in the list alone.
    EXPECT_EQ(e.para, QStringLiteral("Seleccion Multiple"));
    // The list starts with an empty entry, so the first address is at position 1.
    EXPECT_EQ(e.lista, (QStringList{"", "a@x.com", "b@x.com", "c@x.com"}));
    e = DestinatariosElegidos({"a@x.com"});
    EXPECT_EQ(e.para, QStringLiteral("a@x.com"));
    EXPECT_EQ(e.lista, (QStringList{"", "a@x.com"}));
    e = DestinatariosElegidos({});
    EXPECT_TRUE(e.para.isEmpty());
    // With nothing chosen there is not even the empty entry.
    EXPECT_TRUE(e.lista.isEmpty());

    EXPECT_EQ(NumeroWhatsapp(QStringLiteral("11 5"), {"11 5", "4555"}), QStringLiteral("11 5"));
    // A blank number is passed over, both as the first argument and inside the list, until one
    // with text is found.
    EXPECT_EQ(NumeroWhatsapp(QStringLiteral(" "), {" ", "4555"}), QStringLiteral("4555"));
    EXPECT_EQ(NumeroWhatsapp(QString(), {}), QString());

    // The prompt still in the box means that nothing was typed, so it must not be stored as a
    // name.
    EXPECT_EQ(ValorContacto(QStringLiteral("INGRESE EL NOMBRE"), kMarcadorNombre), QString());
    EXPECT_EQ(ValorContacto(QStringLiteral("Ana"), kMarcadorNombre), QStringLiteral("Ana"));
    EXPECT_TRUE(EsModoPrueba(QStringLiteral("EMAIL_PRUEBA")));
    // The whole name has to match; one that only starts the same is not test mode.
    EXPECT_FALSE(EsModoPrueba(QStringLiteral("Email_Prueba2")));
}

TEST(ReglasEnvio, CajasDeError)
{
    struct Caso {
        int numero;
        const char *titulo;
        QString texto;
    } casos[] = {
        {3749, "Aviso al Operador",
         QStringLiteral("Los datos de cuenta no son correctos. Por favor verifique la configuracion de su Cuenta")},
        {int(0x80040213), "Error al enviar correo", QStringLiteral(" No hay conexión a internet. Proceso cancelado.")},
        {int(0x8004020D), "Error al enviar correo", QStringLiteral("Faltan Datos. Verifique su Configuracion")},
        {int(0x80040211), " No se envió el correo ", QStringLiteral("La direccion de correo y/o la contraseña\nno son correctas.")},
        {5, " No se enviar el correo. ", QStringLiteral("lo que paso")},
    };
    for (const Caso &c : casos) {
        // The detail given here appears only in the box for a number with no text of its own, such
        // as 5. The known numbers show their fixed text and ignore it.
        const CajaError b = CajaErrorEnvio(c.numero, QStringLiteral("lo que paso"));
        EXPECT_EQ(b.titulo, QString::fromUtf8(c.titulo)) << c.numero;
        EXPECT_EQ(b.texto, c.texto) << c.numero;
    }
    // The result is the stored number plus one: "1" gives 2 and "4" gives 5. No value counts as
    // zero and gives 1.
    EXPECT_EQ(EstiloBarraEnvio(QStringLiteral("1")), 2);
    EXPECT_EQ(EstiloBarraEnvio(QStringLiteral("4")), 5);
    EXPECT_EQ(EstiloBarraEnvio(QString()), 1);
}

TEST(ReglasEnvio, FilasDelRegistro)
{
    // The first argument says whether there was a failure. Without one, the text is ignored even
    // if it is not empty.
    EXPECT_EQ(EstadoEnvio(false, QStringLiteral("x")), QStringLiteral("OK"));
    EXPECT_EQ(EstadoEnvio(true, QStringLiteral("No se pudo")), QStringLiteral("ERROR AL ENVIAR: No se pudo"));
    const FilaEnvio w = FilaEnvioWhatsapp(QStringLiteral("ADMIN"), QStringLiteral(" 11 4555-01/02\x01"), QStringLiteral("Hola"));
    EXPECT_EQ(w.De, QStringLiteral("ADMIN"));
    // The blanks, the dash, the slash and the control character are gone, so the row has the
    // number as digits alone.
    EXPECT_EQ(w.Para, QStringLiteral("1145550102"));
    EXPECT_EQ(w.Asunto, QStringLiteral("Enviado Via Whatsapp"));
    EXPECT_EQ(w.mensaje, QStringLiteral("Hola"));
    // The attachment column stays empty, and the account column says Whatsapp in place of an
    // address.
    EXPECT_TRUE(w.Adjunto.isEmpty());
    EXPECT_EQ(w.CuentaEmail, QStringLiteral("Whatsapp"));
    EXPECT_EQ(w.Tipo, QStringLiteral("E"));
}

TEST(ReglasEnvio, Direcciones)
{
    // Blanks around the address are accepted, but not inside it. Line breaks, angle brackets,
    // commas and semicolons are refused, so a valid value is one bare address, not a list or a
    // name with its address.
    const std::pair<const char *, bool> casos[] = {
        {"a@b.com", true},  {" a@b.com ", true}, {"a.b+c@d.com.ar", true}, {"", false},
        {"sin arroba", false}, {"@b.com", false}, {"a@", false},          {"a b@c.com", false},
        {"a@b.com\r\nRCPT TO:<x@y>", false}, {"<a@b.com>", false}, {"a@b.com;c@d.com", false}, {"a@b,c", false},
    };
    for (const auto &[d, valida] : casos) EXPECT_EQ(DireccionValida(QString::fromLatin1(d)), valida) << d;
}

TEST(ReglasEnvio, UtilidadesDeTexto)
{
    // Tab, CR and LF are kept among the control characters. The others go, with DEL and the
    // invisible U+200B and U+FEFF. The blank at the end stays, so this does not trim.
    EXPECT_EQ(DLL_Utilidades::LimpiaTexto(QStringLiteral("a\x01\tb\r\nc\x7f\u200Bd\uFEFF é ")), QStringLiteral("a\tb\r\ncd é "));
    QString carpeta, archivo, extension;
    // The folder keeps its final separator, so folder and name joined give the path again. The
    // name includes the extension, and the extension comes without its dot.
    DLL_Utilidades::DescomponeRuta(QStringLiteral("/tmp/envios/Style_VedeROZO.css"), carpeta, archivo, extension);
    EXPECT_EQ(carpeta, QStringLiteral("/tmp/envios/"));
    EXPECT_EQ(archivo, QStringLiteral("Style_VedeROZO.css"));
    EXPECT_EQ(extension, QStringLiteral("css"));
    // Backslashes separate folders too, whatever the system, and only the last dot starts the
    // extension: x.tar.gz gives gz.
    DLL_Utilidades::DescomponeRuta(QStringLiteral("C:\\Temp\\x.tar.gz"), carpeta, archivo, extension);
    EXPECT_EQ(carpeta, QStringLiteral("C:\\Temp\\"));
    EXPECT_EQ(archivo, QStringLiteral("x.tar.gz"));
    EXPECT_EQ(extension, QStringLiteral("gz"));
    // The three variables still hold the values of the call before, so this also shows that a
    // missing folder or extension is cleared and not left as it was.
    DLL_Utilidades::DescomponeRuta(QStringLiteral("LEEME"), carpeta, archivo, extension);
    EXPECT_EQ(carpeta, QString());
    EXPECT_EQ(archivo, QStringLiteral("LEEME"));
    EXPECT_EQ(extension, QString());
}

} // namespace
