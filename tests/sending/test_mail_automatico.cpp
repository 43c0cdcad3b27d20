// The automatic e-mail of a stored voucher, end to end on the demo database:
// the sending rules, the documents in the dated send folder (read back with
// pdftotext), the mail in an SMTP sink on this machine with its log row,
// the form shown modally and sent with F2, a payment order's certificates,
// a document that could not be written, the preview, and a budget published
// on the document server (FTP and HTTPS servers on this machine).

#include "core/configuracion.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte.h"
#include "printing/dispatch/mails_cuenta.h"
#include "sending/documento_web.h"
#include "sending/documentos_mail.h"
#include "sending/entorno_documentos.h"
#include "sending/mail_automatico.h"
#include "sending/reglas_envio.h"
#include "support/lector_xlsx.h"
#include "support/reportes_prueba.h"
#include "support/sumidero_smtp.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QLineEdit>
#include <QTimer>

using namespace documentos_prueba;

namespace {

std::string s(const QString &t) { return t.toStdString(); }

const QString kUsuario = QStringLiteral("admin@teska.com.ar");   // ADMIN's address
const QString kClave = QStringLiteral("envios-demo");            // the company's password

// The forms the demo's vouchers print with: a title and one line per row of the print tables.
const char *const kFormularios[] = {"FC-A", "FC-B", "CB-X", "OPG-X", "LiqOPG", "OPGSR", "RETIGAN", "RETIVA", "RETIBR", "PR-X"};

QByteArray formulario(const char *nombre)
{
    return QByteArray(R"({"titulo": "Formulario )") + nombre +
           R"(", "origen": "AUX_MV_CPTE", "columnaPuesto": "",
             "uniones": [{"tabla": "V_MV_CPTE", "en": "{V_MV_CPTE.TC} = {AUX_MV_CPTE.TC} and {V_MV_CPTE.IDCOMPROBANTE} = {AUX_MV_CPTE.IDCOMPROBANTE}"}],
             "columnas": [{"titulo": "Comprobante", "valor": "{AUX_MV_CPTE.TC} & ' ' & {AUX_MV_CPTE.IDCOMPROBANTE}"}]})";
}

// The preview of screen mode.
class PresentadorPrueba : public PresentadorReporte {
public:
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &) override
    {
        mostrados << t.titulo;
        return {true, {}, false};
    }
    ResultadoSalida Imprime(const TablaReporte &, const SolicitudReporte &) override { return {false, {}, false}; }
    QStringList mostrados;
};

struct Comprobante {
    QString tc, id, cuenta;
};

class MailAutomatico : public EntornoDocumentos {
protected:
    void SetUp() override
    {
        EntornoDocumentos::SetUp();
        if (HasFatalFailure()) return;
        sumidero_ = std::make_unique<SumideroSmtp>(SumideroSmtp::Modo::Plano, kUsuario, kClave);
        ASSERT_TRUE(sumidero_->arrancado()) << s(sumidero_->error());
        configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        configura(QStringLiteral("email_puerto"), QString::number(sumidero_->puerto()));
        for (const char *n : kFormularios) reportes.define(QString::fromLatin1(n), formulario(n));
    }
    void TearDown() override
    {
        FijaPresentadorReporte(nullptr);
        EntornoDocumentos::TearDown();
    }

    Comprobante comprobante(const QString &sql)
    {
        Recordset rs;
        if (!ctx.gBase().AbreRecordset(sql, rs) || rs.vacio()) return {};
        return {rs.valor(0).toString(), rs.valor(1).toString(), rs.valor(2).toString()};
    }
    Comprobante factura()
    {
        return comprobante(QStringLiteral("SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_CPTE WHERE TC = 'FC' AND "
                                          "substr(IDCOMPROBANTE, 1, 4) = '0092' ORDER BY ID LIMIT 1"));
    }
    // Runs the operation as a caller does; the flags as it leaves them.
    struct Salida {
        QString cuenta, tc;
        bool pantalla, forzar;
    };
    Salida verifica(const Comprobante &c, bool pantalla = false, bool forzar = false, const QString &fijo = {})
    {
        Salida r{c.cuenta, c.tc, pantalla, forzar};
        QString id = c.id;
        form().VerificaeMail(r.cuenta, r.tc, id, r.pantalla, r.forzar, fijo);
        return r;
    }
    QString nombreCuenta(const QString &cuenta) { return NombreCuentaMail(ctx.gBase(), cuenta); }
    QStringList adjuntosDe(const QJsonObject &m)
    {
        QStringList r;
        for (const QJsonValue &a : m.value(u"adjuntos").toArray()) r << a.toObject().value(u"nombre").toString();
        return r;
    }
    QString archivosEn(const QString &carpeta) { return QDir(carpeta).entryList(QDir::Files, QDir::Name).join(u'|'); }

    std::unique_ptr<SumideroSmtp> sumidero_;
    CarpetaReportesPrueba reportes;
};

TEST_F(MailAutomatico, FacturaSinConfirmacion)
{
    const Comprobante c = factura();
    ASSERT_FALSE(c.id.isEmpty());
    const int filas = filasLog();
    const QString para = ObtieneMailsCuenta(c.tc, c.cuenta);
    ASSERT_FALSE(para.isEmpty());

    verifica(c);

    // The documents: the saved report and its PDF stay, the HTML export goes.
    FrmEnviar &f = form();
    const QString pdf = f.archAdjunto;
    const QString carpeta = QFileInfo(pdf).absolutePath();
    ASSERT_EQ(s(QFileInfo(pdf).fileName()), s(c.cuenta + QStringLiteral("_FC1.PDF"))) << s(mensajes().join(u'|'));
    EXPECT_TRUE(carpeta.contains(QStringLiteral("/E-MAILS/ENVIOS/") + TextoFechaEnvio(QDate::currentDate()) + u'/'))
        << s(carpeta);
    EXPECT_EQ(s(archivosEn(carpeta)), s(c.cuenta + QStringLiteral("_FC1.PDF|") + c.cuenta + QStringLiteral("_FC1.RPT")));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Formulario FC-"))) << s(texto);
    EXPECT_TRUE(texto.contains(c.id)) << s(texto);

    // The mail, sent at once through the form, which is unloaded.
    const QList<QJsonObject> m = sumidero_->mensajes();
    ASSERT_EQ(m.size(), 1);
    const QString asunto = AsuntoRegla(QStringLiteral("Comprobante electronico"), c.tc, c.id, nombreCuenta(c.cuenta));
    EXPECT_EQ(s(m[0].value(u"subject").toString()), s(MotivoDeAsunto(asunto)));
    // The rule's sender is where answers go.
    EXPECT_TRUE(m[0].value(u"reply_to").toString().contains(QStringLiteral("facturacion@teska.com.ar")))
        << s(m[0].value(u"reply_to").toString());
    QStringList destinos;
    for (const QJsonValue &v : m[0].value(u"rcpt_tos").toArray()) destinos << v.toString();
    EXPECT_EQ(destinos, para.split(u';'));
    EXPECT_EQ(adjuntosDe(m[0]), QStringList{c.cuenta + QStringLiteral("_FC1.PDF")});
    EXPECT_FALSE(f.Cargado());

    // Its row of the send log.
    EXPECT_EQ(filasLog(), filas + 1);
    const QVariantMap r = ultimaFila();
    EXPECT_EQ(s(r.value(QStringLiteral("TC")).toString().trimmed()), "FC");
    EXPECT_EQ(s(r.value(QStringLiteral("idcomprobante")).toString()), s(c.id));
    EXPECT_EQ(s(r.value(QStringLiteral("Cuenta")).toString()), s(c.cuenta));
    EXPECT_EQ(s(r.value(QStringLiteral("Asunto")).toString()), s(asunto));
    EXPECT_EQ(s(r.value(QStringLiteral("Adjunto")).toString()), s(pdf));
}

// An account with seven long addresses and a rule with a long subject:
// every address and the whole subject reach the server (the form no longer
// cuts what it is filled with), and the log row holds them.
TEST_F(MailAutomatico, SieteDireccionesLargasYUnAsuntoLargoLleganEnteros)
{
    const Comprobante c = factura();
    ASSERT_FALSE(c.id.isEmpty());
    DLL_BaseDatos &b = ctx.gBase();
    ASSERT_TRUE(b.EjecutaSQL(QStringLiteral("DELETE FROM MA_CONTACTOS WHERE CuentaRel = ?"), {c.cuenta}));
    QStringList siete;
    for (int i = 1; i <= 7; ++i) {
        siete << QStringLiteral("administracion.compras.sucursal%1@taller-mecanico-del-cliente.com.ar").arg(i);
        ASSERT_TRUE(b.EjecutaSQL(QStringLiteral("INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, email, CuentaRel, mailPGCB, "
                                                "MAILOT, MAILOC) VALUES (?, ?, ?, 1, 0, 0)"),
                                 {QStringLiteral("Contacto %1").arg(i), siete.last(), c.cuenta}));
    }
    const QString lista = siete.join(u';');
    ASSERT_GT(lista.size(), 150);
    ASSERT_EQ(s(ObtieneMailsCuenta(c.tc, c.cuenta)), s(lista));
    // The rule's subject of 1,200 characters goes whole too (folded for the server).
    QString largo;
    while (largo.size() < 1200) largo += QStringLiteral("Comprobante electronico del mes ");
    largo = largo.left(1200);
    ASSERT_TRUE(b.EjecutaSQL(QStringLiteral("UPDATE V_MA_EMAIL SET Asunto = ? WHERE Evento = 'Envio de Facturas'"), {largo}));

    verifica(c);

    const QList<QJsonObject> m = sumidero_->mensajes();
    ASSERT_EQ(m.size(), 1) << s(mensajes().join(u'|'));
    QStringList destinos;
    for (const QJsonValue &v : m[0].value(u"rcpt_tos").toArray()) destinos << v.toString();
    EXPECT_EQ(destinos, siete);
    EXPECT_EQ(s(m[0].value(u"to").toString()), s(siete.join(QStringLiteral(", "))));
    const QString asunto = AsuntoRegla(largo, c.tc, c.id, nombreCuenta(c.cuenta));
    EXPECT_EQ(s(m[0].value(u"subject").toString()), s(MotivoDeAsunto(asunto)));
    EXPECT_EQ(s(ultimaFila().value(QStringLiteral("Para")).toString()), s(lista));
    EXPECT_EQ(s(ultimaFila().value(QStringLiteral("Asunto")).toString()), s(asunto));
}

TEST_F(MailAutomatico, ReciboConConfirmacionYF2)
{
    const Comprobante c = comprobante(QStringLiteral(
        "SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_CPTE WHERE TC = 'CB' AND substr(IDCOMPROBANTE, 1, 4) = '0092' "
        "ORDER BY ID LIMIT 1"));
    ASSERT_FALSE(c.id.isEmpty());
    const QString whatsapp = WhatsappCuentaMail(ctx.gBase(), c.cuenta);
    EXPECT_FALSE(whatsapp.isEmpty());
    FrmEnviar &f = form();
    bool visto = false;
    // Once the form shows (the documents are made before, with events of their own).
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (!f.isVisible()) return;
        espera.stop();
        visto = f.isModal();
        EXPECT_EQ(s(f.Texto(QStringLiteral("De"))), "cobranzas@teska.com.ar");
        EXPECT_EQ(s(f.Texto(QStringLiteral("Asunto"))),
                  s(AsuntoRegla(QStringLiteral("Recibo de pago"), c.tc, c.id, nombreCuenta(c.cuenta))));
        EXPECT_EQ(s(f.Texto(QStringLiteral("Mensaje"))), "Adjuntamos el recibo de su pago. Muchas gracias.");
        EXPECT_EQ(s(f.txtAttach->text()), s(f.archAdjunto));
        EXPECT_EQ(s(f.txtParaWhatsapp->text()), s(whatsapp));
        EXPECT_TRUE(f.MostrarAntes);
        tecla(f.Campo(QStringLiteral("Mensaje")), Qt::Key_F2);
    });
    espera.start(20);
    verifica(c);
    EXPECT_TRUE(visto);
    const QList<QJsonObject> m = sumidero_->mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(adjuntosDe(m[0]), QStringList{c.cuenta + QStringLiteral("_CB1.PDF")});
    EXPECT_FALSE(f.Cargado());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(f.archAdjunto).absolutePath() + u'/' + c.cuenta + QStringLiteral("_CB.htm")));
}

TEST_F(MailAutomatico, OrdenDePagoConSusCertificados)
{
    const Comprobante opg = comprobante(QStringLiteral(
        "SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_CPTE WHERE TC = 'OPG' AND IDCOMPROBANTE = '009200000002X'"));
    ASSERT_FALSE(opg.id.isEmpty());
    ctx.sesion.gEleccionEnvio = 1;   // forced, without confirmation

    // A payment with income-tax and VAT withholdings: the liquidation, then
    // the certificates GAN and IVA, with no empty element between them.
    const Comprobante pg{QStringLiteral("PG"), QStringLiteral("009200000002X"), opg.cuenta};
    const Salida salida = verifica(pg, true, true);
    EXPECT_FALSE(salida.pantalla);
    EXPECT_EQ(s(salida.tc), "PG");
    ASSERT_TRUE(form().archAdjunto.contains(u';')) << s(mensajes().join(u'|'));
    const QString carpeta = QFileInfo(form().archAdjunto.section(u';', 0, 0)).absolutePath() + u'/';
    const QString base = carpeta + pg.cuenta + u'_';
    EXPECT_EQ(s(form().archAdjunto),
              s(base + QStringLiteral("PG1.PDF;") + base + QStringLiteral("GAN1.PDF;") + base + QStringLiteral("IVA1.PDF")));
    const QList<QJsonObject> m = sumidero_->mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(s(adjuntosDe(m[0]).join(u'|')), s(pg.cuenta + QStringLiteral("_PG1.PDF|") + pg.cuenta +
                                                 QStringLiteral("_GAN1.PDF|") + pg.cuenta + QStringLiteral("_IVA1.PDF")));
    EXPECT_EQ(s(m[0].value(u"subject").toString()),
              s(MotivoDeAsunto(AsuntoForzado(QStringLiteral("PG"), pg.id, nombreCuenta(pg.cuenta)))));
    EXPECT_TRUE(TextoPdf(base + QStringLiteral("GAN1.PDF")).contains(QStringLiteral("Formulario RETIGAN")));
    EXPECT_TRUE(TextoPdf(base + QStringLiteral("IVA1.PDF")).contains(QStringLiteral("Formulario RETIVA")));

    // A payment order without withholdings: the liquidation alone. (The
    // send took the form's box, unticked, as the next choice.)
    const Comprobante sin = comprobante(QStringLiteral(
        "SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_CPTE v WHERE TC = 'OPG' AND NOT EXISTS (SELECT 1 FROM MV_ASIENTOS a "
        "WHERE a.TC = v.TC AND CONCAT(a.SUCURSAL, a.NUMERO, a.LETRA) = v.IDCOMPROBANTE AND a.CUENTA LIKE '21201%') "
        "ORDER BY ID LIMIT 1"));
    ASSERT_FALSE(sin.id.isEmpty());
    EXPECT_EQ(ctx.sesion.gEleccionEnvio, 0);
    ctx.sesion.gEleccionEnvio = 1;
    verifica(sin, false, true);
    EXPECT_EQ(s(QFileInfo(form().archAdjunto).fileName()), s(sin.cuenta + QStringLiteral("_OPG1.PDF")))
        << s(mensajes().join(u'|'));
    EXPECT_EQ(sumidero_->mensajes().size(), 2);

    // The payment order with its withholdings: its certificates too.
    ctx.sesion.gEleccionEnvio = 1;
    verifica(opg, false, true);
    const QString otra = QFileInfo(form().archAdjunto.section(u';', 0, 0)).absolutePath() + u'/' + opg.cuenta + u'_';
    EXPECT_EQ(s(form().archAdjunto), s(otra + QStringLiteral("OPG1.PDF;") + otra + QStringLiteral("GAN1.PDF;") + otra +
                                       QStringLiteral("IVA1.PDF")));
    EXPECT_EQ(sumidero_->mensajes().size(), 3);
}

TEST_F(MailAutomatico, DocumentoNoEscritoNoSeEnvia)
{
    const Comprobante c = factura();
    CarpetaReportesPrueba vacia;   // no form at all
    const int filas = filasLog();
    verifica(c);
    EXPECT_TRUE(sumidero_->mensajes().isEmpty());
    EXPECT_EQ(filasLog(), filas);
    const QString todo = mensajes().join(u'|');
    EXPECT_TRUE(todo.contains(QStringLiteral("No se pudo generar el documento"))) << s(todo);
    EXPECT_TRUE(todo.contains(c.cuenta + QStringLiteral("_FC1.RPT"))) << s(todo);
    EXPECT_FALSE(form().Cargado());
}

TEST_F(MailAutomatico, PantallaYSinRegla)
{
    PresentadorPrueba presentador;
    FijaPresentadorReporte(&presentador);
    const Comprobante c = factura();
    // A blank account: the voucher id takes its place, and the caller sees it.
    const Salida salida = verifica({c.tc, c.id, QStringLiteral("  ")}, true);
    EXPECT_EQ(s(salida.cuenta), s(c.id));
    EXPECT_TRUE(salida.pantalla);
    EXPECT_FALSE(presentador.mostrados.isEmpty());
    EXPECT_TRUE(sumidero_->mensajes().isEmpty());
    EXPECT_TRUE(form().Cargado());   // screen mode leaves the form as it is
    EXPECT_TRUE(mensajes().isEmpty()) << s(mensajes().join(u'|'));
    form().Descarga();

    // No active rule for the type: nothing is made, the form is unloaded.
    const QString antes = form().archAdjunto;
    verifica({QStringLiteral("NP"), c.id, c.cuenta});
    EXPECT_EQ(form().archAdjunto, antes);
    EXPECT_TRUE(sumidero_->mensajes().isEmpty());
    EXPECT_FALSE(form().Cargado());

}

TEST_F(MailAutomatico, ReglasPorTipo)
{
    DLL_BaseDatos &b = ctx.gBase();
    ASSERT_TRUE(b.EjecutaLote({
        QStringLiteral("DELETE FROM V_MA_EMAIL"),
        QStringLiteral("INSERT INTO V_MA_EMAIL (Evento, codigoactivador, baja, Asunto) VALUES ('compras', 'FCC,NCC', 0, 'A')"),
        QStringLiteral("INSERT INTO V_MA_EMAIL (Evento, codigoactivador, baja, Asunto) VALUES ('tickets', 'TK  ,RM', 0, 'B')"),
        QStringLiteral("INSERT INTO V_MA_EMAIL (Evento, codigoactivador, baja, Asunto) VALUES ('baja', 'OT', 1, 'C')"),
        QStringLiteral("INSERT INTO V_MA_EMAIL (Evento, codigoactivador, baja, Asunto) VALUES ('otra', 'NC', 0, 'D')"),
    }));
    const std::pair<const char *, const char *> casos[] = {
        {"FCC", "A"}, {"NCC", "A"}, {"CC", "A"}, {"ncc", "A"}, {"FC", "A"},   // shorter codes inside
        {"TKFC", ""}, {"OT", ""}, {"PG", ""},                              // a longer type, an inactive rule
        {"TK  ", "B"}, {"RM  ", ""}, {"RM", "B"},                          // the type as given, blanks too
        {"%", ""}, {"_C", ""}, {"F%", ""},                                 // never read as a pattern
    };
    for (const auto &[tc, asunto] : casos) {
        const ReglaMail r = LeeReglaMail(b, QString::fromLatin1(tc));
        EXPECT_EQ(r.hay, *asunto != 0) << tc;
        if (r.hay) {
            EXPECT_EQ(s(r.asunto), asunto) << tc;
        }
    }
    // The first row the database returns when two apply.
    EXPECT_EQ(s(LeeReglaMail(b, QStringLiteral("NC")).asunto), "A");
}

TEST_F(MailAutomatico, PresupuestoPublicadoDosVeces)
{
    const Comprobante pr = comprobante(
        QStringLiteral("SELECT TC, IDCOMPROBANTE, CUENTA FROM V_MV_CPTE WHERE TC = 'PR' AND IDCOMPROBANTE NOT IN "
                       "(SELECT NroPresupuesto FROM MA_CUENTAS_ARCHIVOS_RELACIONADOS) ORDER BY ID LIMIT 1"));
    ASSERT_FALSE(pr.id.isEmpty());
    const QString filas = QStringLiteral(
        "MA_CUENTAS_ARCHIVOS_RELACIONADOS WHERE NroPresupuesto = '") + pr.id + u'\'';
    FrmEnviar &f = form();
    f.Carga();
    for (int vez = 1; vez <= 2; ++vez) {
        f.TC = pr.tc;
        f.idcomprobante = pr.id;
        f.Cuenta = pr.cuenta;
        QString adjunto;
        f.ObtenerLink(pr.id.mid(0, 4), pr.id.mid(4, 8), pr.id.mid(12, 1), false, QString(), adjunto);
        EXPECT_EQ(s(QFileInfo(adjunto).fileName()), s(pr.cuenta + QStringLiteral("1.PDF")));
        EXPECT_EQ(s(archivosEn(QFileInfo(adjunto).absolutePath())),
                  s(pr.cuenta + QStringLiteral("1.PDF|") + pr.cuenta + QStringLiteral("1.RPT")));
        EXPECT_EQ(s(f.txtAttach->text()), s(adjunto));
        EXPECT_EQ(cuenta(filas), 1) << vez;
        // The message is the budget anchor alone.
        const QString mensaje = f.Texto(QStringLiteral("Mensaje"));
        EXPECT_TRUE(mensaje.startsWith(QStringLiteral("<a href='https://"))) << s(mensaje);
        EXPECT_TRUE(mensaje.contains(QStringLiteral("/ac/budget_file?id="))) << s(mensaje);
        EXPECT_TRUE(mensaje.contains(kLeyendaPresupuesto)) << s(mensaje);
        EXPECT_TRUE(f.MostrarAntes);
    }
    const QString remoto = QStringLiteral("Clientes/") + kCodigo + QStringLiteral("/PRESUPUESTOS/") + pr.id + QStringLiteral(".PDF");
    EXPECT_TRUE(ftp_->existe(remoto));
    EXPECT_TRUE(ftp_->contenido(remoto).startsWith("%PDF"));
    EXPECT_EQ(s(valor(QStringLiteral("SELECT CONCAT(CUENTA, '|', RUTA_ARCHIVO, '|', OBSERVACIONES, '|', EsPresupuesto) FROM ") +
                      filas)
                    .toString()),
              s(pr.cuenta.trimmed() + u'|' + pr.id + QStringLiteral(".PDF|") + pr.id + QStringLiteral(".PDF|1")));
}

} // namespace
