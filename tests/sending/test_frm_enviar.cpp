// The sending form offscreen on the demo database: its two openers, the
// load (account, default body, contact boxes, preview, toolbar), the keys,
// the recipient lookups, the attachment field, leaving it, and the mark of
// a received mail as answered.

#include "sending/cuenta_correo.h"
#include "sending/entorno_envio.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"

#include <QApplication>
#include <QPushButton>

#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QFocusEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

const QString kCuerpoAdmin = QStringLiteral("Estimado cliente:\r\n\r\nLe enviamos la informacion solicitada.\r\n\r\n"
                                            "Saludos cordiales,\r\nDistribuidora Teska S.A.");
const QString kFirma = QStringLiteral("\r\n\r\nDistribuidora Teska S.A.");

class FormularioEnvio : public EntornoEnvio {};

TEST_F(FormularioEnvio, DesdeUnVisor)
{
    const QString ruta = pagina("<HTML>\r\n<BODY>Cami\xf3n\r\n<B>1</B>\r\n</BODY></HTML>\r\n");
    FrmEnviar &f = form();
    f.EnviarMail_Especial(QString(), ruta);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario Envio de eMail"));
    EXPECT_TRUE(f.MostrarAntes);
    EXPECT_EQ(f.ArchivoWeb, ruta);
    // No account: no recipient. The box shows what the page reads (its
    // lines joined, without breaks, and without its markup).
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), QString());
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), QStringLiteral("Camión1"));
    EXPECT_EQ(f.Texto(QStringLiteral("Adjunto")), ruta + u';');
    EXPECT_EQ(f.Texto(QStringLiteral("De")), QStringLiteral("admin@teska.com.ar"));
    EXPECT_FALSE(f.Campo(QStringLiteral("Mensaje"))->isHidden());
    // The style sheet in the temporary folder; the page previewed.
    EXPECT_TRUE(QFileInfo::exists(DLL_Sistema::CarpetaTemporal() + QStringLiteral("/Style_VedeROZO.css")));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    EXPECT_FALSE(f.WebBrowser1Widget()->isHidden());
    // With the preview the message box is short.
    EXPECT_EQ(f.Campo(QStringLiteral("Mensaje"))->height(), Twips::TwipsAPixeles(1260));

    // An account with an address gives the recipient, and its contact.
    f.Descarga();
    const QString cuenta = valor(QStringLiteral("SELECT MIN(CODIGO) FROM MA_CUENTASADIC WHERE Mail <> ''")).toString();
    const QString mail = valor(QStringLiteral("SELECT Mail FROM MA_CUENTASADIC WHERE CODIGO = ?"), {cuenta}).toString();
    f.EnviarMail_Especial(cuenta, ruta);
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), mail);

    // No page: the form loads but does not show.
    f.Descarga();
    f.EnviarMail_Especial(QString(), QString());
    EXPECT_TRUE(f.Cargado());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormularioEnvio, DesdeLaVentanaPrincipal)
{
    const QString ruta = pagina("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                "charset=iso-8859-1\"></HEAD>\r\n<BODY>Ca\xf1\x61</BODY></HTML>");
    const QString estilo = dir.filePath(QStringLiteral("Style_VedeROZO.css"));
    const QString adjuntos = ruta + u';' + estilo;
    FrmEnviar &f = form();
    f.EnviarPaginaPrincipal(ruta, QStringLiteral("admin@teska.com.ar"), QStringLiteral("cliente@correo.com.ar"),
                            LeePaginaUnida(ruta), adjuntos);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    // The page is previewed in place of the message box.
    EXPECT_TRUE(f.Campo(QStringLiteral("Mensaje"))->isHidden());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
    EXPECT_EQ(f.Texto(QStringLiteral("Adjunto")), adjuntos);
    EXPECT_EQ(f.archAdjunto, adjuntos);
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), QStringLiteral("cliente@correo.com.ar"));
    EXPECT_TRUE(f.Texto(QStringLiteral("Mensaje")).endsWith(QStringLiteral("<BODY>Caña</BODY></HTML>")));
}

TEST_F(FormularioEnvio, CargaCuentaYCuerpo)
{
    FrmEnviar &f = form();
    f.Carga();
    // ADMIN's row gives the address; the company's settings the rest.
    const CuentaCorreo &c = f.cuentaCorreo();
    EXPECT_EQ(c.Usuario, QStringLiteral("admin@teska.com.ar"));
    EXPECT_EQ(c.Servidor, QStringLiteral("Otro"));
    EXPECT_EQ(c.ServidorOtro, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(c.Password, QStringLiteral("envios-demo"));
    EXPECT_EQ(c.De, QStringLiteral("admin@teska.com.ar"));
    EXPECT_EQ(f.Texto(QStringLiteral("De")), QStringLiteral("admin@teska.com.ar"));
    // The user's stored body.
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), kCuerpoAdmin);
    EXPECT_EQ(Contexto().sesion.gDestinatariosSeleccionados, QStringList{QString()});
    // Without a preview the message box is tall.
    EXPECT_EQ(f.Campo(QStringLiteral("Mensaje"))->height(), Twips::TwipsAPixeles(5460));
    EXPECT_EQ(f.WebBrowser1Widget(), nullptr);
    EXPECT_FALSE(f.lblinfo2->isVisibleTo(&f));

    // A body holding a link (any case) is not taken: the signature is.
    f.Descarga();
    configura(QStringLiteral("UM_ADMINV_TESKA"), QString(), QStringLiteral("Vea HTTP://www.teska.com.ar"));
    f.Carga();
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), kFirma);

    // Under V_QUINTAROSA no stored body is read, whatever is stored.
    f.Descarga();
    configura(QStringLiteral("UM_ADMINV_QUINTAROSA"), QString(), QStringLiteral("Cuerpo guardado"));
    Contexto().sesion.gNombrePrograma = QStringLiteral("v_quintarosa");
    f.Carga();
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), kFirma);

    // A message an opener wrote is kept.
    f.Descarga();
    Contexto().sesion.gNombrePrograma = QStringLiteral("V_TESKA");
    f.PonTexto(QStringLiteral("Mensaje"), QStringLiteral("Texto del opener"));
    f.CargaMensaje();
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), QStringLiteral("Texto del opener"));
    // One of characters the cleaning removes becomes the signature.
    f.PonTexto(QStringLiteral("Mensaje"), QStringLiteral("\x01\x02"));
    f.CargaMensaje();
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), kFirma);

    // The settings say Outlook: the label shows.
    f.Descarga();
    configura(QStringLiteral("eMail_Outlook"), QStringLiteral("si"));
    f.Carga();
    EXPECT_TRUE(f.lblinfo2->isVisibleTo(&f));
}

TEST_F(FormularioEnvio, BarraYModos)
{
    FrmEnviar &f = form();
    f.Carga();
    QStringList tags;
    for (int i = 0; i < f.UtilNet1->ItemCount(); ++i)
        if (f.UtilNet1->ItemVisible(f.UtilNet1->ItemTag(i))) tags << f.UtilNet1->ItemTag(i);
    EXPECT_EQ(tags, (QStringList{"ENVIAR", "CONSULTAR_50", "SALIR_50", "Email", "Whatsapp"}));
    EXPECT_TRUE(f.UtilNet1->ItemChecked(QStringLiteral("Email")));
    EXPECT_FALSE(f.UtilNet1->ItemChecked(QStringLiteral("Whatsapp")));
    EXPECT_EQ(f.UtilNet1->TopOffset(), 90);
    // Under V_TESKA the WhatsApp option is off.
    EXPECT_FALSE(f.optMetodoEnvio[1]->isEnabled());
    EXPECT_TRUE(f.optMetodoEnvio[0]->isChecked());

    // The toolbar's WhatsApp item switches the mode (the option stays off under V_TESKA).
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Factura"));
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(f.ModoWhatsapp());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario Envio de Whatsapp"));
    EXPECT_TRUE(f.frameWhatsapp->isVisibleTo(&f));
    EXPECT_FALSE(f.fraDatos->isVisibleTo(&f));
    EXPECT_FALSE(f.UtilNet1->ItemChecked(QStringLiteral("Email")));
    EXPECT_TRUE(f.UtilNet1->ItemChecked(QStringLiteral("Whatsapp")));
    // Esc does nothing in this mode.
    tecla(f.txtMensajeWhatsapp, Qt::Key_Escape);
    EXPECT_TRUE(f.Cargado());
    f.UtilNet1_click(QStringLiteral("EMAIL"));
    EXPECT_TRUE(f.UtilNet1->ItemChecked(QStringLiteral("Email")));
    EXPECT_FALSE(f.ModoWhatsapp());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario Envio de eMail"));
    EXPECT_FALSE(f.frameWhatsapp->isVisibleTo(&f));
    EXPECT_TRUE(f.fraDatos->isVisibleTo(&f));

    // Another program: the option stays.
    f.Descarga();
    Contexto().sesion.gNombrePrograma = QStringLiteral("V_OTRO");
    f.Carga();
    EXPECT_TRUE(f.optMetodoEnvio[1]->isEnabled());
}

TEST_F(FormularioEnvio, VistaPreviaBajoTimerBolvo)
{
    Contexto().sesion.gNombrePrograma = QStringLiteral("TIMERBOLVO");
    FrmEnviar &f = form();
    f.EnviarMail_Especial(QString(), pagina("<HTML></HTML>"));
    QWidget *vista = f.WebBrowser1Widget();
    ASSERT_NE(vista, nullptr);
    QWidget *mensaje = f.Campo(QStringLiteral("Mensaje"));
    EXPECT_EQ(vista->height(), Twips::TwipsAPixeles(5460));
    EXPECT_EQ(vista->y(), mensaje->y());

    // A manual send: no preview.
    f.Descarga();
    f.EnvioManual = true;
    f.MostrarAntes = true;
    f.Carga();
    EXPECT_TRUE(f.WebBrowser1Widget()->isHidden());
}

TEST_F(FormularioEnvio, CajasDeContacto)
{
    FrmEnviar &f = form();
    f.Carga();
    EXPECT_EQ(f.TxtNombre->placeholderText(), QStringLiteral("Ingrese el Nombre"));
    EXPECT_EQ(f.TxtCargo->placeholderText(), QStringLiteral("Ingrese el Cargo"));
    EXPECT_EQ(f.TxtTelefono->placeholderText(), QStringLiteral("Ingrese el Celular"));
    EXPECT_EQ(f.TxtNombre->toolTip(), QStringLiteral("Nombre del contacto"));
    EXPECT_EQ(f.TxtCargo->toolTip(), QStringLiteral("Cargo"));
    EXPECT_EQ(f.TxtTelefono->toolTip(), QStringLiteral("Telefono"));

    // A known address: its contact; the phone of the view.
    f.PonTexto(QStringLiteral("Para"), QStringLiteral(" maria.oconnor@correo.com.ar "));
    f.VerificarContacto();
    EXPECT_EQ(f.TxtNombre->text(), QStringLiteral("Maria O'Connor"));
    EXPECT_EQ(f.TxtCargo->text(), QStringLiteral("Compras"));
    EXPECT_EQ(f.TxtTelefono->text(), QStringLiteral("011 4555-0101"));
    // An unknown one: the boxes show their placeholders, the name takes the focus.
    f.PonTexto(QStringLiteral("Para"), QStringLiteral("nadie@correo.com.ar"));
    f.VerificarContacto();
    for (QLineEdit *c : {f.TxtNombre, f.TxtCargo, f.TxtTelefono}) EXPECT_TRUE(c->text().isEmpty());
    EXPECT_EQ(f.focusWidget(), f.TxtNombre);
    // Up moves back along the strip.
    tecla(f.TxtTelefono, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.TxtCargo);
    tecla(f.TxtCargo, Qt::Key_Up);
    EXPECT_EQ(f.focusWidget(), f.TxtNombre);
}

TEST_F(FormularioEnvio, ModoDePrueba)
{
    Contexto().sesion.gParametroAdicional = QStringLiteral("email_prueba");
    FrmEnviar &f = form();
    f.Carga();
    EXPECT_EQ(f.Texto(QStringLiteral("Asunto")), QStringLiteral("MENSAJE DE PRUEBA ORVA NET"));
    EXPECT_TRUE(f.Texto(QStringLiteral("Mensaje")).startsWith(
        QStringLiteral("Este es un mensaje de prueba para ajustar el envio de e-mail, si lo recibe le agradecira "
                       "responder. \r\nMuchas gracias\r\n\r\n")));
    // Each time the recipient is left, not when the window is.
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Otro"));
    QFocusEvent ventana(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(f.Campo(QStringLiteral("Para")), &ventana);
    EXPECT_EQ(f.Texto(QStringLiteral("Asunto")), QStringLiteral("Otro"));
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f.Campo(QStringLiteral("Para")), &sale);
    EXPECT_EQ(f.Texto(QStringLiteral("Asunto")), QStringLiteral("MENSAJE DE PRUEBA ORVA NET"));
}

TEST_F(FormularioEnvio, ConsultaDeDestinatarios)
{
    FrmEnviar &f = form();
    f.Carga();
    QStringList vistos;
    eleccionVarios = [&](ModeloConsulta &filas, const QString &campo) {
        const int c = filas.columna(campo);
        for (int i = 0; i < 3; ++i) vistos << filas.texto(i, c);
        return QList<int>{0, 1, 2};
    };
    tecla(f.Campo(QStringLiteral("Asunto")), Qt::Key_F5);
    EXPECT_EQ(consultas, QStringList{QStringLiteral("Select * from vt_e_mail order by razonsocial")});
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), QStringLiteral("Seleccion Multiple"));
    EXPECT_EQ(Contexto().sesion.gDestinatariosSeleccionados, QStringList{QString()} + vistos);
    EXPECT_FALSE(gConsulta().SeleccionMultiple);

    // The next send stores no contact for "Seleccion Multiple".
    const int contactos = cuenta(QStringLiteral("MA_CONTACTOS"));
    QString email;
    f.GrabarContacto(email, QString(), QString());
    EXPECT_EQ(cuenta(QStringLiteral("MA_CONTACTOS")), contactos);

    // One address: itself; none: the field emptied.
    eleccionVarios = [](ModeloConsulta &, const QString &) { return QList<int>{1}; };
    f.CmdConsultar_Click();
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), vistos.value(1));
    eleccionVarios = [](ModeloConsulta &, const QString &) { return QList<int>{}; };
    f.UtilNet1_click(QStringLiteral("CONSULTAR_50"));
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), QString());
}

TEST_F(FormularioEnvio, ContactoVinculadoAUnaCuenta)
{
    // A known address with an account's name: its row is updated with the
    // boxes (the name, when none is typed, is the account's) and linked to
    // the account, once.
    FrmEnviar &f = form();
    f.Carga();
    const auto fila = [&] {
        return valor(QStringLiteral("SELECT Nombre_y_Apellido || '|' || Cargo || '|' || CELULAR FROM MA_CONTACTOS WHERE "
                                    "email = ?"),
                     {QStringLiteral("jbenitez@correo.com.ar")})
            .toString();
    };
    const auto vinculos = [&] {
        return valor(QStringLiteral("SELECT COUNT(*) FROM MA_CONTACTOS_CUENTAS k JOIN MA_CONTACTOS c ON c.IdContacto = "
                                    "k.IDCONTACTO WHERE c.email = ? AND k.CUENTA = ?"),
                     {QStringLiteral("jbenitez@correo.com.ar"), QStringLiteral("112019999")})
            .toInt();
    };
    const int contactos = cuenta(QStringLiteral("MA_CONTACTOS"));
    f.PonTexto(QStringLiteral("Para"), QStringLiteral("jbenitez@correo.com.ar"));
    f.TxtNombre->clear();
    f.TxtCargo->setText(QStringLiteral("Gerente de Compras"));
    f.TxtTelefono->setText(QStringLiteral("11 6000-0000"));
    QString email;
    f.GrabarContacto(email, QStringLiteral(" 112019999 "), QStringLiteral("Cliente O'Higgins"));
    EXPECT_EQ(email, QStringLiteral("jbenitez@correo.com.ar"));
    EXPECT_EQ(fila(), QStringLiteral("Cliente O'Higgins|Gerente de Compras|11 6000-0000"));
    EXPECT_EQ(vinculos(), 1);
    f.GrabarContacto(email, QStringLiteral("112019999"), QStringLiteral("Cliente O'Higgins"));
    EXPECT_EQ(vinculos(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("MA_CONTACTOS")), contactos);
    EXPECT_EQ(f.ObtenerIdContacto(QString()),
              valor(QStringLiteral("SELECT IdContacto FROM MA_CONTACTOS WHERE email = 'jbenitez@correo.com.ar'")).toInt());
    EXPECT_EQ(f.ObtenerIdContacto(QStringLiteral("nadie@x.com")), f.ObtenerIdContacto(QString()));
    f.PonTexto(QStringLiteral("Para"), QStringLiteral("nadie@x.com"));
    EXPECT_EQ(f.ObtenerIdContacto(QString()), 0);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(FormularioEnvio, ConsultaDeContactosDeLaCuenta)
{
    const QString cuenta = valor(QStringLiteral("SELECT CuentaRel FROM MA_CONTACTOS WHERE email = ?"),
                                 {QStringLiteral("maria.oconnor@correo.com.ar")})
                               .toString();
    FrmEnviar &f = form();
    f.Cuenta = cuenta;
    f.Carga();
    QStringList nombres;
    eleccion = [&](ModeloConsulta &filas, const QString &) {
        for (int i = 0; i < filas.rowCount(); ++i) nombres << filas.texto(i, filas.columna(QStringLiteral("nombre_y_apellido")));
        return int(nombres.indexOf(QStringLiteral("Maria O'Connor")));
    };
    f.cmdConsultarContacto_Click();
    EXPECT_TRUE(consultas.value(0).startsWith(QStringLiteral("select nombre_y_apellido,celular,telefono From "
                                                             "vt_ma_cuentas_contactos where cuenta=?")));
    EXPECT_TRUE(nombres.contains(QStringLiteral("Jorge Benitez")));
    // Her mobile is blank: the phone.
    EXPECT_EQ(f.NumeroWhatsapp(), QStringLiteral("011 4555-0101"));
    eleccion = [&](ModeloConsulta &, const QString &) { return int(nombres.indexOf(QStringLiteral("Jorge Benitez"))); };
    f.cmdConsultarContacto_Click();
    EXPECT_EQ(f.NumeroWhatsapp(), QStringLiteral("11 5010-2020"));
    EXPECT_EQ(f.txtParaWhatsapp->text(), QStringLiteral("11 5010-2020"));
    eleccion = [](ModeloConsulta &, const QString &) { return -1; };
    f.cmdConsultarContacto_Click();
    EXPECT_EQ(f.NumeroWhatsapp(), QString());
    // Nothing picked: the number typed stays.
    EXPECT_EQ(f.txtParaWhatsapp->text(), QStringLiteral("11 5010-2020"));
}

TEST_F(FormularioEnvio, EscSaleYDescarga)
{
    FrmEnviar &f = form();
    f.EnviarMail_Especial(QString(), pagina("<HTML></HTML>"));
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Algo"));
    f.EnvioManual = true;
    Contexto().sesion.gEleccionEnvio = 0;
    tecla(f.Campo(QStringLiteral("Asunto")), Qt::Key_Escape);
    EXPECT_EQ(Contexto().sesion.gEleccionEnvio, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Cargado());
    EXPECT_TRUE(f.pSalir);
    EXPECT_FALSE(f.EnvioManual);
    // The members stay; the controls start again at the next load.
    EXPECT_FALSE(f.ArchivoWeb.isEmpty());
    EXPECT_EQ(f.Texto(QStringLiteral("Asunto")), QString());
    EXPECT_TRUE(f.Cargado());

    // The close box unloads too, without a choice.
    Contexto().sesion.gEleccionEnvio = 0;
    f.MostrarModeless();
    f.close();
    EXPECT_FALSE(f.Cargado());
    EXPECT_EQ(Contexto().sesion.gEleccionEnvio, 0);

    // "Cerrar" of the toolbar as Esc.
    f.MostrarModeless();
    f.UtilNet1_click(QStringLiteral("salir_50"));
    EXPECT_EQ(Contexto().sesion.gEleccionEnvio, 2);
    EXPECT_FALSE(f.Cargado());
}

TEST_F(FormularioEnvio, AsuntoVacioNoEnvia)
{
    FrmEnviar &f = form();
    f.MostrarModeless();
    f.PonTexto(QStringLiteral("Para"), QStringLiteral("cliente@correo.com.ar"));
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("   "));
    f.ChkAutomatico->setChecked(true);
    const int filas = filasLog();
    tecla(f.Campo(QStringLiteral("Mensaje")), Qt::Key_F2);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe informar el asunto del mensaje")});
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador!"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Informacion);
    EXPECT_EQ(Contexto().sesion.gEleccionEnvio, 1);
    EXPECT_EQ(f.focusWidget(), f.Campo(QStringLiteral("Asunto")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(filasLog(), filas);
    // Also in silent mode.
    f.pSilencioso = true;
    f.cmdSend_Click();
    EXPECT_EQ(cajas.llamadas.size(), 2);
}

TEST_F(FormularioEnvio, Adjuntos)
{
    FrmEnviar &f = form();
    f.Carga();
    archivosElegidos = QStringList{QStringLiteral("/tmp/a/uno.pdf"), QStringLiteral("/tmp/a/dos.pdf"),
                                   QStringLiteral("/tmp/a/tres.jpg")};
    f.cmdBrowse->click();
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/tmp/a/uno.pdf;/tmp/a/dos.pdf;/tmp/a/tres.jpg"));
    archivosElegidos = QStringList{QStringLiteral("/tmp/b/cuatro.xlsx")};
    f.cmdBrowse_Click();
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/tmp/a/uno.pdf;/tmp/a/dos.pdf;/tmp/a/tres.jpg;/tmp/b/cuatro.xlsx"));
    // Cancelled: said, and the field keeps its text.
    archivosElegidos.reset();
    f.cmdBrowse_Click();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
    EXPECT_TRUE(f.txtAttach->text().endsWith(QStringLiteral("cuatro.xlsx")));
    // "Abrir" opens what the field holds.
    f.txtAttach->setText(QStringLiteral("/tmp/a/uno.pdf"));
    f.CmdAbrir->click();
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("/tmp/a/uno.pdf")});
}

TEST_F(FormularioEnvio, ReporteAdjuntoSeVuelvePdf)
{
    // A report among other paths: the whole text is the report's path, which
    // does not exist; the attachment becomes the PDF path all the same.
    FrmEnviar &f = form();
    f.archAdjunto = QStringLiteral("Inexistente.RPT;otro.pdf");
    f.Carga();
    ASSERT_FALSE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se encontró el Reporte:")));
    EXPECT_TRUE(f.archAdjunto.endsWith(QStringLiteral(".PDF")));
    EXPECT_TRUE(f.archAdjunto.startsWith(DLL_Sistema::CarpetaTemporal()));
    EXPECT_EQ(f.Texto(QStringLiteral("Adjunto")), f.archAdjunto);
    // A path without a report stays as it is.
    f.Descarga();
    f.archAdjunto = QStringLiteral("uno.pdf");
    f.Carga();
    EXPECT_EQ(f.archAdjunto, QStringLiteral("uno.pdf"));
    EXPECT_EQ(f.Texto(QStringLiteral("Adjunto")), QString());
}

TEST_F(FormularioEnvio, ContestadoPorUidl)
{
    FrmEnviar &f = form();
    const auto estado = [&](const char *uidl) {
        return valor(QStringLiteral("SELECT status || '|' || ifnull(contestadopor, '') FROM V_MA_EMAILMOV WHERE uidl = ?"),
                     {QString::fromLatin1(uidl)})
            .toString();
    };
    EXPECT_EQ(estado("UIDL-0001"), QStringLiteral("NUEVO|"));
    f.ActualizaContestado(QStringLiteral(" OPERADOR "), QStringLiteral("UIDL-0001"), QStringLiteral("x@y"));
    EXPECT_EQ(estado("UIDL-0001"), QStringLiteral("HTML|OPERADOR"));
    // Blanks change nothing.
    const int html = valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_EMAILMOV WHERE status = 'HTML'")).toInt();
    f.ActualizaContestado(QStringLiteral("OPERADOR"), QStringLiteral("   "), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_EMAILMOV WHERE status = 'HTML'")).toInt(), html);
    EXPECT_EQ(estado("UIDL-0002"), QStringLiteral("NUEVO|"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

} // namespace
