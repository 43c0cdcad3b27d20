/*
 * Sends the e-mail of a voucher, either by the rule stored for its type or in forced mode, which
 * needs no rule. The free functions read the rule and work out subject, recipients and fields
 * without touching the form. VerificaeMail runs as a list of steps that share local state by
 * reference: mode, documents, checks, footer preview, form members, fields, budget link, message,
 * hand-over and clean-up. The order matters, because later steps read the controls and members
 * that earlier ones fill.
 */
#include "sending/mail_automatico.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "printing/dispatch/mails_cuenta.h"
#include "printing/voucher_tables/archivo_pie.h"
#include "sending/documentos_mail.h"
#include "sending/frm_enviar.h"
#include "ui/framework/navegador.h"
#include "ui/toolbars/twips.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QUrl>

// ---- rules ------------------------------------------------------------------------------

QString SentenciaReglaMail()
{
    return QStringLiteral("select * from v_ma_email where CHARINDEX(?, codigoactivador) > 0 and baja = 0");
}

ReglaMail LeeReglaMail(DLL_BaseDatos &base, const QString &TC)
{
    Recordset rs;
    // One row is read once and nothing is written, so a forward-only, read-only cursor is enough.
    if (!base.AbreRecordset(SentenciaReglaMail(), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC}))
        LanzaErrorBase(base);
    ReglaMail r;
    if (rs.vacio()) return r;
    r.hay = true;
    const QVariant sin = rs.valor(QStringLiteral("SinConfirmacion"));
    // A null leaves the optional empty, and VerificaeMail then keeps its own default, which is to
    // ask the operator.
    if (!sin.isNull()) r.sinConfirmacion = sin.toBool();
    const auto texto = [&](const char *c) {
        return DLL_Utilidades::ValorNoNulo(rs.valor(QString::fromLatin1(c))).toString();
    };
    r.de = texto("De");
    r.para = texto("Para");
    r.asunto = texto("Asunto");
    r.mensaje = texto("mensaje");
    return r;
}

QString AsuntoForzado(const QString &TC, const QString &id, const QString &nombreCuenta)
{
    return TC + u' ' + id + u' ' + nombreCuenta;
}

QString AsuntoRegla(const QString &asuntoRegla, const QString &TC, const QString &id, const QString &nombreCuenta)
{
    return asuntoRegla + u'(' + TC + u' ' + id + QStringLiteral(") ") + nombreCuenta;
}

namespace {

QString destinatarios(const FuenteCamposMail &f)
{
    // The fixed list wins outright. The account's addresses are asked for just when it is empty,
    // so the lookup is not run for nothing; an unset function counts as no addresses.
    if (!f.eMailFijo.isEmpty()) return f.eMailFijo;
    return f.mailsCuenta ? f.mailsCuenta() : QString();
}

} // namespace

CamposMail CamposForzados(const CamposMail &actuales, const FuenteCamposMail &f)
{
    CamposMail c = actuales;
    if (c.de.trimmed().isEmpty()) c.de = f.emailDe.trimmed();
    // Without an account "Para" stays as it is, even when there is a fixed list.
    if (!f.Cuenta.trimmed().isEmpty() && c.para.trimmed().isEmpty()) c.para = destinatarios(f);
    if (c.asunto.trimmed().isEmpty()) c.asunto = AsuntoForzado(f.TC, f.id, f.nombreCuenta);
    return c;
}

CamposMail CamposRegla(const ReglaMail &regla, const FuenteCamposMail &f)
{
    // Starts from blank fields: unlike forced mode, what the form already holds is not taken into
    // account.
    CamposMail c;
    c.de = regla.de;
    c.para = destinatarios(f);
    if (c.para.trimmed().isEmpty()) c.para = regla.para;
    c.asunto = AsuntoRegla(regla.asunto, f.TC, f.id, f.nombreCuenta);
    c.mensaje = regla.mensaje;
    return c;
}

bool LlevaLinkPresupuesto(const QString &TC, const QString &generaLink)
{
    return TC.trimmed().compare(QStringLiteral("PR"), Qt::CaseInsensitive) == 0 &&
           generaLink.trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

QString NombreCuentaMail(DLL_BaseDatos &base, const QString &Cuenta)
{
    return base.ObtieneValorCampo(QStringLiteral("ma_cuentas"), Cuenta, QStringLiteral("descripcion"),
                                  QStringLiteral("codigo"))
        .toString();
}

QString WhatsappCuentaMail(DLL_BaseDatos &base, const QString &Cuenta)
{
    return base.ObtieneValorCampo(QStringLiteral("vt_clientes"), Cuenta, QStringLiteral("fax"),
                                  QStringLiteral("Codigo"))
        .toString();
}

QString MensajeDocumentosNoEscritos(const QStringList &archivos)
{
    return QStringLiteral("No se pudo generar el documento del comprobante:\n") + archivos.join(u'\n') +
           QStringLiteral("\n\nEl correo no se envia.");
}

// ---- the operation on the sending form ------------------------------------------------------------

void FrmEnviar::VerificaeMail(QString &Cuenta, QString &TC, QString &idcomprobante, bool &PorPantalla,
                              bool &ForzarEnvio, const QString &eMailFijo)
{
    // TC, Cuenta, ForzarEnvio and PorPantalla are references, so the changes to the last two made
    // in the steps below reach the caller.
    EstadoSesion &s = Contexto().sesion;
    DLL_BaseDatos &base = Contexto().gBase();
    bool sinConfirmacion = false;
    bool conDocumentos = false;
    bool descargar = true;
    ReglaMail regla;
    DocumentosEnvio docs;
    // Leaves the run early. The flag is stored first because the last line of the method reads it
    // to decide whether the form is unloaded.
    const auto sale = [&](bool descarga) {
        descargar = descarga;
        SaleDeRutina();
    };
    // Built when the fields are filled and not before, because the account's name needs a read of
    // the database. The addresses are read later still, when `mailsCuenta` is called.
    const auto fuente = [&] {
        FuenteCamposMail f;
        f.TC = TC;
        f.id = idcomprobante;
        f.Cuenta = Cuenta;
        f.nombreCuenta = NombreCuentaMail(base, Cuenta);
        f.eMailFijo = eMailFijo;
        f.emailDe = Cfg(QStringLiteral("email_de"));
        f.mailsCuenta = [&] { return ObtieneMailsCuenta(TC, Cuenta); };
        return f;
    };
    const auto campos = [&] {
        return CamposMail{Texto(QStringLiteral("De")), Texto(QStringLiteral("Para")), Texto(QStringLiteral("Asunto")),
                          Texto(QStringLiteral("Mensaje"))};
    };
    const auto ponCampos = [&](const CamposMail &c) {
        PonTexto(QStringLiteral("De"), c.de);
        PonTexto(QStringLiteral("Para"), c.para);
        PonTexto(QStringLiteral("Asunto"), c.asunto);
        PonTexto(QStringLiteral("Mensaje"), c.mensaje);
    };

    // The closures capture the locals above by reference, which holds because they are used within
    // this call. `sigue` tells the last line whether the run may go on to unload the form.
    const bool sigue = EjecutaPasos(QStringLiteral("VerificaeMail"), {
        [&] {
            // The form is loaded first: the check box read next and the controls of the later
            // steps belong to it.
            Carga();
            if (ChkAutomatico->isChecked()) ForzarEnvio = true;
        },
        [&] {
            if (ForzarEnvio) {
                // In forced mode the session's choice decides about confirmation; in rule mode the
                // rule does.
                sinConfirmacion = s.gEleccionEnvio == 1;
                PorPantalla = false;
                // A forced message without a voucher type goes out with no generated documents,
                // and the footer preview is skipped too.
                conDocumentos = !TC.isEmpty();
                return;
            }
            regla = LeeReglaMail(base, TC);
            // No rule for the type: nothing is made or sent.
            if (!regla.hay) sale(true);
            if (regla.sinConfirmacion) sinConfirmacion = *regla.sinConfirmacion;
            conDocumentos = true;
        },
        [&] {
            // The result is kept in `docs` for the whole run: its unwritten files stop the send,
            // its attachments go to the form and its HTML file is deleted at the end.
            if (conDocumentos) docs = GeneraDocumentosEnvio(TC, Cuenta, idcomprobante, PorPantalla);
        },
        [&] {
            // The preview was the whole request.
            if (!ForzarEnvio && PorPantalla) sale(false);
            // Nothing goes out without the documents it should carry.
            if (!docs.noEscritos.isEmpty()) {
                Cajas().Muestra(MensajeDocumentosNoEscritos(docs.noEscritos), EstiloCaja::Critico,
                                QStringLiteral("VerificaeMail"));
                // The clean-up step at the end of the list is not reached from here, so the HTML
                // file is deleted now.
                if (!docs.html.isEmpty()) QFile::remove(docs.html);
                sale(true);
            }
        },
        [&] {
            if (!conDocumentos || !WebBrowser1()) return;
            // The footer page previewed while the message is prepared.
            QWidget *w = WebBrowser1()->widget();
            // The page takes the form's width less 260 twips, from 10 twips in; its top and height
            // stay.
            w->setGeometry(Twips::TwipsAPixeles(10), w->y(), width() - Twips::TwipsAPixeles(260), w->height());
            w->show();
            QString pie;
            GeneraArchivoPie(pie);
            if (!pie.isEmpty()) WebBrowser1()->Navega(QUrl::fromLocalFile(pie));
            repaint();
        },
        // The message: members, fields, budget link.
        [&] {
            MostrarAntes = !sinConfirmacion;
            QString pie;
            GeneraArchivoPie(pie);
            ArchivoWeb = pie;
            // The parameters hide the members of the same names, hence `this->`.
            this->TC = TC;
            this->idcomprobante = idcomprobante;
            this->Cuenta = Cuenta;
            // Filled before the budget link step, which reads the attachments back from this box.
            txtAttach->setText(docs.adjuntos);
            archAdjunto = docs.adjuntos;
        },
        [&] {
            if (Cuenta.trimmed().isEmpty()) return;
            const QString numero = WhatsappCuentaMail(base, Cuenta);
            txtParaWhatsapp->setText(numero);
            txtParaWhatsapp->setToolTip(numero);
        },
        [&] { ponCampos(ForzarEnvio ? CamposForzados(campos(), fuente()) : CamposRegla(regla, fuente())); },
        [&] {
            if (!LlevaLinkPresupuesto(TC, LinkPresupuesto())) return;
            QString adjuntos = txtAttach->text();
            // The voucher id is cut by position into 4, 8 and 1 characters: "000100001234A" gives
            // "0001", "00001234" and "A".
            ObtenerLink(idcomprobante.mid(0, 4), idcomprobante.mid(4, 8), idcomprobante.mid(12, 1), true, QString(),
                        adjuntos);
        },
        [&] {
            // The footer preview gives way to the message field, which is resized and shown before
            // the message is loaded.
            if (WebBrowser1()) WebBrowser1()->widget()->hide();
            QWidget *mensaje = Campo(QStringLiteral("Mensaje"));
            mensaje->resize(mensaje->width(), Twips::TwipsAPixeles(5460));
            mensaje->show();
            CargaMensaje();
            // The value derived from the confirmation choice holds until the message is loaded.
            // The operator's path below sets it to true again before the form is shown.
            MostrarAntes = false;
        },
        // Hand-over: sent at once, or shown for the operator to send.
        [&] {
            if (sinConfirmacion) {
                cmdSend_Click();
                Descarga();
                return;
            }
            pSalir = false;
            MostrarAntes = true;
            // Modal: the clean-up step waits until the operator has closed the form.
            exec();
        },
        [&] {
            // Comes after the sending or the modal form, so the HTML file is still on disk while
            // either runs.
            if (!docs.html.isEmpty() && QFile::exists(docs.html)) QFile::remove(docs.html);
        },
    });
    // An abandoned error leaves the form as it is; screen mode too.
    if (sigue && descargar) Descarga();
}
