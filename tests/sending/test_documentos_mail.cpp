// The voucher a customer receives by the automatic e-mail is the voucher
// printed, with the forms shipped with the program: for an invoice, a
// receipt and a payment order with its withholding certificates, each
// attachment the SMTP sink received holds, line for line (pdftotext), the
// PDF that the printing entry writes for the same voucher; the receipt's
// lines once, under its copy label, its second printed copy labelled
// apart; the saved report beside the attachment reopens to the same text.
// An RTF attachment holds the same words (unrtf) and pictures, a workbook
// is named for what it is (.xlsx), and an account holding "../" keeps
// every document in the send folder.

#include "core/exportar.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "printing/receipt_tables/generador_recibos.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "sending/documentos_mail.h"
#include "sending/entorno_envio.h"
#include "sending/publicacion_presupuesto.h"
#include "sending/revisa_correo.h"
#include "support/lector_rtf.h"
#include "support/lector_xlsx.h"
#include "support/sumidero_smtp.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>

namespace {

std::string sdoc(const QString &t) { return t.toStdString(); }

const QString kUsuarioSmtpDoc = QStringLiteral("admin@teska.com.ar");   // ADMIN's address
const QString kClaveSmtpDoc = QStringLiteral("envios-demo");            // the company's password

// A voucher of the demo and what its mail carries: the attachment of each
// document ("<account>_<type>1.PDF") and the report kind that prints it.
struct CasoDocumento {
    const char *tc, *id, *cuenta;
    std::vector<std::pair<const char *, const char *>> documentos;   // type in the file name, report kind
};

class DocumentosMail : public EntornoEnvio {
protected:
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        if (HasFatalFailure()) return;
        sumidero_ = std::make_unique<SumideroSmtp>(SumideroSmtp::Modo::Plano, kUsuarioSmtpDoc, kClaveSmtpDoc);
        ASSERT_TRUE(sumidero_->arrancado()) << sdoc(sumidero_->error());
        configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        configura(QStringLiteral("email_puerto"), QString::number(sumidero_->puerto()));
    }

    static bool esRecibo(const QString &tc) { return EsTipoRecibo(tc) || EsTipoPago(tc); }

    // The voucher printed to a PDF through the printing entry, as the
    // workbench's "imprimir" prints it: its print tables filled, the copies
    // of its set-up, each copy in a file. The file of copy 1.
    QString imprime(const QString &tc, const QString &id, const QString &tipoImpresion, const QString &carpeta)
    {
        QStringList formulas{QString()};
        if (esRecibo(tc)) {
            GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.right(1), QString(), formulas, 1, -1);
        } else {
            QString tipo = tc;
            GeneraAuxiliarComprobantes(tipo, id.left(4), id.mid(4, 8), id.right(1), QStringLiteral("0"), 3);
        }
        if (tipoImpresion.startsWith(QStringLiteral("RET"))) formulas = QStringList{QString()};
        DLL_Print &imp = ctx.gImpresion();
        QDir().mkpath(carpeta);
        const QString pdf = QDir(carpeta).filePath(tipoImpresion + QStringLiteral(".pdf"));
        imp.AsignaPropiedad(QStringLiteral("PrintFileName"), pdf);
        imp.AsignaPropiedad(QStringLiteral("PrintFileType"), 31);
        QStringList orden{QString()};
        QString seleccion, fecha, archivo;
        int destino = DLL_Print::DestinoArchivo;
        bool soloTipo = false, esContable = false, unaCopia = false;
        ImprimirComprobante(tc, id, QStringLiteral("0"), tipoImpresion, orden, seleccion, formulas, destino, soloTipo,
                            fecha, archivo, esContable, unaCopia);
        return pdf;
    }

    // Mails the voucher at once (forced, without confirmation); the
    // attachments the sink received, by name, written to a folder.
    struct Adjuntos {
        QStringList nombres;              // in the mail's order
        QMap<QString, QString> rutas;     // by name
        QString primero() const { return rutas.value(nombres.value(0)); }
    };
    Adjuntos envia(const QString &tc, const QString &id, const QString &cuenta, const QString &carpeta)
    {
        ctx.sesion.gEleccionEnvio = 1;
        QString c = cuenta, t = tc, i = id;
        bool pantalla = false, forzar = true;
        const qsizetype antes = sumidero_->mensajes().size();
        form().VerificaeMail(c, t, i, pantalla, forzar, QStringLiteral("cliente@prueba.com.ar"));
        Adjuntos r;
        const QList<QJsonObject> m = sumidero_->mensajes();
        EXPECT_EQ(m.size(), antes + 1) << sdoc(mensajes().join(u'|'));
        if (m.size() != antes + 1) return r;
        QDir().mkpath(carpeta);
        for (const QJsonValue &a : m.last().value(u"adjuntos").toArray()) {
            const QString nombre = a.toObject().value(u"nombre").toString();
            const QString ruta = QDir(carpeta).filePath(nombre);
            QFile f(ruta);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromBase64(a.toObject().value(u"datos").toString().toLatin1()));
            r.nombres << nombre;
            r.rutas.insert(nombre, ruta);
        }
        return r;
    }

    // The pictures of a PDF (pdfimages -list: two lines of heading, one per picture).
    static int imagenesPdf(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
        return int(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size()) - 2;
    }

    std::unique_ptr<SumideroSmtp> sumidero_;
};

TEST_F(DocumentosMail, ElAdjuntoEsElComprobanteImpreso)
{
    const CasoDocumento casos[] = {
        {"FC", "009300000001A", "112010003", {{"FC", "FC"}}},
        {"CB", "009200000002X", "112010013", {{"CB", "CB"}}},
        {"OPG", "009200000002X", "211010006", {{"OPG", "OPG"}, {"GAN", "RETIGAN"}, {"IVA", "RETIVA"}}},
    };
    for (const CasoDocumento &c : casos) {
        const QString tc = QString::fromLatin1(c.tc), id = QString::fromLatin1(c.id), cuenta = QString::fromLatin1(c.cuenta);
        SCOPED_TRACE(c.tc);
        const Adjuntos adjuntos = envia(tc, id, cuenta, dir.filePath(tc + QStringLiteral("/mail")));
        QStringList esperados;
        for (const auto &[tipo, reporte] : c.documentos) esperados << cuenta + u'_' + QLatin1StringView(tipo) + QStringLiteral("1.PDF");
        ASSERT_EQ(sdoc(adjuntos.nombres.join(u'|')), sdoc(esperados.join(u'|'))) << sdoc(mensajes().join(u'|'));
        // The send folder keeps the saved report beside each attachment.
        const QString carpetaEnvio = QFileInfo(form().archAdjunto.section(u';', 0, 0)).absolutePath();
        // The mail as a client reads it; each attachment the very bytes of its file there.
        const QString crudo = sumidero_->mensajes().last().value(u"crudo").toString();
        EXPECT_EQ(sdoc(DefectosCorreo(crudo).join(u'\n')), "") << sdoc(crudo.left(2000));
        for (const QString &nombre : adjuntos.nombres) {
            QFile enviado(adjuntos.rutas.value(nombre)), original(QDir(carpetaEnvio).filePath(nombre));
            ASSERT_TRUE(enviado.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly)) << sdoc(nombre);
            EXPECT_EQ(enviado.readAll(), original.readAll()) << sdoc(nombre);
        }

        for (const auto &[tipo, reporte] : c.documentos) {
            SCOPED_TRACE(tipo);
            const QString nombre = cuenta + u'_' + QLatin1StringView(tipo) + QStringLiteral("1.PDF");
            const QString mail = TextoPdf(adjuntos.rutas.value(nombre));
            const QString impreso = imprime(tc, id, QLatin1StringView(reporte), dir.filePath(tc + QStringLiteral("/impreso")));
            const QString textoImpreso = TextoPdf(impreso);
            ASSERT_FALSE(textoImpreso.trimmed().isEmpty());
            EXPECT_EQ(sdoc(mail), sdoc(textoImpreso));
            EXPECT_EQ(imagenesPdf(adjuntos.rutas.value(nombre)), imagenesPdf(impreso));

            // The saved report beside it reopens to the same document.
            const QString rpt = QDir(carpetaEnvio).filePath(cuenta + u'_' + QLatin1StringView(tipo) + QStringLiteral("1.RPT"));
            ASSERT_TRUE(QFileInfo::exists(rpt)) << sdoc(rpt);
            const QString reabierto = dir.filePath(tc + QStringLiteral("/reabierto.pdf"));
            ASSERT_TRUE(ExportarReporte(rpt, reabierto, FormatoExportacion::Pdf));
            EXPECT_EQ(sdoc(TextoPdf(reabierto)), sdoc(mail));
        }
        if (tc == u"FC") {
            // The whole voucher: its customer, totals and authorisation are there.
            const QString mail = TextoPdf(adjuntos.primero());
            for (const char *t : {"112010003", "Total", "CAE"}) EXPECT_TRUE(mail.contains(QLatin1StringView(t))) << t;
        }
        if (tc == u"CB") {
            // One copy per document: its lines once, under its label; the
            // printed second copy is the duplicate.
            const QString mail = TextoPdf(adjuntos.primero());
            EXPECT_EQ(mail.count(QStringLiteral("FC 0092-00000004 A")), 1) << sdoc(mail);
            EXPECT_EQ(mail.count(QStringLiteral("ORIGINAL")), 1);
            EXPECT_EQ(mail.count(QStringLiteral("DUPLICADO")), 0);
            const QString copia2 = TextoPdf(dir.filePath(QStringLiteral("CB/impreso/CB-2.pdf")));
            EXPECT_EQ(copia2.count(QStringLiteral("DUPLICADO")), 1) << sdoc(copia2);
            EXPECT_EQ(copia2.count(QStringLiteral("ORIGINAL")), 0);
            EXPECT_EQ(copia2.count(QStringLiteral("FC 0092-00000004 A")), 1);
        }
    }
}

TEST_F(DocumentosMail, RtfYPlanillaComoLoDiceElAjuste)
{
    const QString tc = QStringLiteral("FC"), id = QStringLiteral("009300000001A"), cuenta = QStringLiteral("112010003");
    const QString impreso = imprime(tc, id, tc, dir.filePath(QStringLiteral("impreso")));
    const QString textoImpreso = TextoPdf(impreso);
    ASSERT_FALSE(textoImpreso.isEmpty());

    configura(kClaveFormatoAdjunto, QStringLiteral("RTF"));
    const Adjuntos rtf = envia(tc, id, cuenta, dir.filePath(QStringLiteral("rtf")));
    ASSERT_EQ(sdoc(rtf.nombres.join(u'|')), sdoc(cuenta + QStringLiteral("_FC1.RTF")));
    const LecturaRtf leido = LeeRtf(rtf.primero());
    ASSERT_TRUE(leido.ok) << sdoc(leido.error);
    EXPECT_EQ(sdoc(DiferenciaPalabras(leido.texto, textoImpreso)), "");
    EXPECT_EQ(int(leido.imagenes.size()), imagenesPdf(impreso));

    // "XLS" writes a workbook of the newer format, and names it so.
    configura(kClaveFormatoAdjunto, QStringLiteral("XLS"));
    const Adjuntos xls = envia(tc, id, cuenta, dir.filePath(QStringLiteral("xls")));
    ASSERT_EQ(sdoc(xls.nombres.join(u'|')), sdoc(cuenta + QStringLiteral("_FC1.XLSX")));
    QFile f(xls.primero());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "PK");
    bool total = false;
    for (const QStringList &fila : CeldasXlsx(xls.primero())) total = total || fila.contains(QStringLiteral("Total"));
    EXPECT_TRUE(total);
}

TEST_F(DocumentosMail, UnaCuentaConBarrasNoSaleDeLaCarpetaDeEnvio)
{
    const QString id = QStringLiteral("009300000001A");
    for (const char *cuenta : {"../x", "..\\..\\y", "..", "a/b:c"}) {
        SCOPED_TRACE(cuenta);
        QString tc = QStringLiteral("FC"), c = QString::fromLatin1(cuenta);
        const DocumentosEnvio d = GeneraDocumentosEnvio(tc, c, id, false);
        ASSERT_FALSE(d.adjuntos.isEmpty());
        EXPECT_TRUE(d.noEscritos.isEmpty()) << sdoc(d.noEscritos.join(u'|'));
        const QString carpeta = QFileInfo(d.carpeta).canonicalFilePath();
        for (const QString &archivo : {d.adjuntos, d.html}) {
            EXPECT_EQ(sdoc(QFileInfo(archivo).absoluteDir().canonicalPath()), sdoc(carpeta)) << sdoc(archivo);
            EXPECT_FALSE(QFileInfo(archivo).fileName().contains(u'/'));
        }
        EXPECT_TRUE(QFileInfo::exists(d.adjuntos));
        EXPECT_EQ(sdoc(QFileInfo(d.adjuntos).fileName()), sdoc(NombreArchivoSeguro(c + QStringLiteral("_FC1.PDF"))));
        EXPECT_FALSE(QFileInfo(d.adjuntos).fileName().startsWith(u'.'));
    }
    // Nothing was written beside the send folders, nor in the folder of the
    // dated folders.
    int vistos = 0;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.contains(QStringLiteral("_FC"))) continue;
        ++vistos;
        // <temporary>/E-MAILS/ENVIOS/<date>/<time>/<file>
        EXPECT_TRUE(QDir(QFileInfo(f).absolutePath() + QStringLiteral("/../..")).canonicalPath().endsWith(
            QStringLiteral("/E-MAILS/ENVIOS")))
            << sdoc(f);
    }
    EXPECT_EQ(vistos, 4 * 3);   // the saved report, its PDF and the HTML export of each

    // The budget's documents too.
    const QString pr = valor(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'PR' ORDER BY ID LIMIT 1")).toString();
    ASSERT_FALSE(pr.isEmpty());
    const DocumentosPresupuesto p =
        GeneraDocumentosPresupuesto(QStringLiteral("PR"), pr.left(4), pr.mid(4, 8), pr.right(1), QStringLiteral("../x"), pr);
    for (const QString &archivo : {p.html, p.adjunto})
        EXPECT_EQ(sdoc(QFileInfo(archivo).fileName()).rfind("___x", 0), 0u) << sdoc(archivo);
    EXPECT_TRUE(QFileInfo::exists(p.adjunto)) << sdoc(p.adjunto);
}

TEST(NombreArchivoSeguro, SoloUnNombre)
{
    const std::pair<const char *, const char *> casos[] = {
        {"112010003", "112010003"},   {"112010003  ", "112010003  "}, {"../x", "___x"},
        {"..\\..\\y", "___.._y"},     {"..", "__"},                   {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"Ñandú 1.a", "Ñandú 1.a"},   {"\t\n", "__"},                   {".x", "_x"},
    };
    for (const auto &[nombre, seguro] : casos)
        EXPECT_EQ(sdoc(NombreArchivoSeguro(QString::fromUtf8(nombre))), seguro) << nombre;
    EXPECT_EQ(sdoc(ArchivoAdjuntoEnvio(QStringLiteral("/tmp/e"), QStringLiteral("../x"), QStringLiteral("FC"),
                                       QStringLiteral("PDF"))),
              "/tmp/e/___x_FC1.PDF");
}

} // namespace
