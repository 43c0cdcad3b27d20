/*
 * Publishes a document on the documents server and builds the links that go into a mail.
 * SubeDocumentoWeb copies the file to a working folder, writes its name in a command list, runs
 * the transfer and then asks the web server whether the file is visible. The FTP folder and the
 * public link are built by separate functions that must agree on the same path. The remaining
 * functions post a file over HTTPS and compose or replace the budget link in a message body.
 */
#include "sending/documento_web.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/exportar.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "sending/transferencia_ftp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTime>
#include <QUrl>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kListaComandos = QStringLiteral("ComandosI.txt");

// Lets the window repaint between blocking steps. Other pending events are handled too, so their
// handlers can run in the middle of an upload.
void cede() { QCoreApplication::processEvents(); }

QString cfg(const QString &clave) { return Cfg(clave).trimmed(); }

// The month has two digits, so March 2024 gives "202403".
QString anioMes(const QDate &d) { return QString::number(d.year()) + QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0')); }

} // namespace

ServidorDocumentos ServidorDocumentosConfigurado()
{
    ServidorDocumentos s;
    s.host = cfg(ClaveDocumentos::Servidor);
    s.puerto = cfg(ClaveDocumentos::Puerto);
    if (s.puerto.isEmpty()) s.puerto = QStringLiteral("21");
    s.usuario = cfg(ClaveDocumentos::Usuario);
    s.clave = cfg(ClaveDocumentos::Password);
    s.web = cfg(ClaveDocumentos::Web);
    s.certificados = cfg(ClaveDocumentos::CertificadosWeb);
    return s;
}

QString CarpetaDocumentosWeb()
{
    // Callers append a file name directly to the result, so it has to end in a separator.
    const QString carpeta = QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("documentos_web"));
    QDir().mkpath(carpeta);
    return DLL_Utilidades::CarpetaConBarra(carpeta);
}

// ---- names and places -------------------------------------------------------------------

QString NombreCopiaDocumento(const QString &archivoOriginal, QString &nombreArchivo, QString &Ext, bool &MantenerNombre,
                             bool EsContrato, const QDateTime &fechaServidor)
{
    // The caller's variable changes as well: a contract keeps its name without a time stamp,
    // whatever was asked.
    if (EsContrato) MantenerNombre = true;
    if (nombreArchivo.isEmpty()) nombreArchivo = QStringLiteral("DOCUMENTO_TMP");
    // Every dot is removed, so ".pdf" and "pdf" both become "pdf" and the name below gets a single
    // separator.
    Ext.remove(u'.');
    QString copia;
    if (MantenerNombre) {
        copia = nombreArchivo + u'.' + Ext;
    } else {
        // The parts are not padded: "Factura" on 5 March 2024 at 9:07:03 becomes
        // "Factura_202435973.pdf". The digits therefore cannot be split back into a date.
        const QDate d = fechaServidor.date();
        const QTime t = fechaServidor.time();
        copia = nombreArchivo + u'_' + QString::number(d.year()) + QString::number(d.month()) + QString::number(d.day()) +
                QString::number(t.hour()) + QString::number(t.minute()) + QString::number(t.second()) + u'.' + Ext;
    }
    // For these files the original's name replaces the one built above, time stamp included, and
    // Ext is taken from the original path. nombreArchivo keeps its value.
    if (archivoOriginal.contains(QStringLiteral(".html"), Qt::CaseInsensitive) ||
        archivoOriginal.contains(QStringLiteral(".css"), Qt::CaseInsensitive)) {
        QString carpeta, archivo, extension;
        DLL_Utilidades::DescomponeRuta(archivoOriginal, carpeta, archivo, extension);
        copia = archivo;
        Ext = extension;
    }
    return copia;
}

QString CarpetaRemotaDocumento(const QString &codigo, bool EsContrato, bool EsPresupuesto, const QDate &hoy)
{
    // A contract's or budget's folder as its link names it: the code without
    // trailing blanks (a server that keeps them would hold the file where
    // its link does not look).
    if (EsContrato) return QStringLiteral("Clientes/") + codigo.trimmed() + QStringLiteral("/CONTRATOS/");
    if (EsPresupuesto) return QStringLiteral("Clientes/") + codigo.trimmed() + QStringLiteral("/PRESUPUESTOS/");
    // Other documents are grouped by month: code C1 in March 2024 goes to "Clientes/C1/202403/".
    return QStringLiteral("Clientes/") + codigo + u'/' + anioMes(hoy) + u'/';
}

QString LinkDocumento(const QString &host, const QString &codigo, bool EsContrato, bool EsPresupuesto, const QDate &hoy,
                      const QString &copia)
{
    // The code and the copy's name as parts of an address: a blank, an "&"
    // or an accent of theirs percent-encoded (UTF-8, as the server's names).
    const auto parte = [](const QString &t) { return QString::fromLatin1(QUrl::toPercentEncoding(t)); };
    // The cases and their order mirror CarpetaRemotaDocumento; a folder changed in one must change
    // in the other, or the link leads nowhere. Only the link is encoded: the code "A B" is the
    // folder "A B" there and "A%20B" here.
    if (EsContrato)
        return QStringLiteral("https://") + host.trimmed() + QStringLiteral("/Clientes/") + parte(codigo.trimmed()) +
               QStringLiteral("/CONTRATOS/") + parte(copia);
    if (EsPresupuesto)
        return QStringLiteral("https://") + host.trimmed() + QStringLiteral("/Clientes/") + parte(codigo.trimmed()) +
               QStringLiteral("/PRESUPUESTOS/") + parte(copia);
    return QStringLiteral("https://") + host + QStringLiteral("/Clientes/") + parte(codigo) + u'/' + anioMes(hoy) + u'/' +
           parte(copia);
}

DescriptorFtp DescriptorDocumento(const ServidorDocumentos &s, const QString &carpetaRemota, const QString &carpetaLocal)
{
    DescriptorFtp d;
    d.DOWNLOAD = QStringLiteral("NO");
    d.PUERTO = s.puerto;
    d.SERVER = s.host;
    d.USUARIO = s.usuario;
    d.PASSWORD = s.clave;
    // The descriptor names the command list, not the document; the copy's name is the line written
    // inside that list.
    d.ARCHIVO = kListaComandos;
    d.DIRWEB = carpetaRemota;
    d.DIRDESTINO = carpetaLocal;
    return d;
}

// A failed upload is reported inside the link itself, as this prefix followed by the copy's name.
// Test the link here before using it as an address.
bool EsErrorSubida(const QString &link) { return link.startsWith(kErrorSubida); }

// ---- the upload ------------------------------------------------------------------------------

EntornoSubida EntornoSubidaConfigurado(bool silencioso)
{
    EntornoSubida e;
    e.servidor = ServidorDocumentosConfigurado();
    e.silencioso = silencioso;
    // The upload reaches the transfer only through this function, which reports back by its
    // reference arguments. The local folder is not set here, so SubeDocumentoWeb takes its default
    // one.
    e.transferir = [](const DescriptorFtp &valores, bool &falla, QString &carpetaLista, QString &motivo) {
        TransferirFTP(valores, falla, carpetaLista, PantallaTransferenciaVentanas(), OpcionesTransferenciaConfiguradas(),
                      &motivo);
    };
    return e;
}

void SubeDocumentoWeb(const QString &archivoOriginal, QString &nombreArchivo, QString &Ext, bool &MantenerNombre,
                      bool EsContrato, bool EsPresupuesto, QString &LinkAdjuntoWeb, const EntornoSubida &entorno,
                      QString *motivo)
{
    // The result arrives in LinkAdjuntoWeb: the link, or the error prefix with the copy's name.
    // Without a client code or a configured server it keeps the value it came with, and motivo
    // stays empty.
    if (motivo) motivo->clear();
    const auto caja = [&](const QString &texto) {
        if (!entorno.silencioso) Cajas().Muestra(texto, EstiloCaja::Informacion, QStringLiteral("Aviso"));
    };
    QString codigo = CfgQx(ClaveDocumentos::CodigoCliente);
    if (codigo.isEmpty()) codigo = CfgQx(ClaveDocumentos::CodigoCliente);
    // Leaves before any name is changed or any file is copied.
    if (codigo.trimmed().isEmpty()) {
        caja(QStringLiteral("Debe configurar el codigo de cliente!") + kCrLf + QStringLiteral("Comuniquese con Orva Net Plus."));
        return;
    }
    const QString carpetaLocal = entorno.carpetaLocal.isEmpty() ? CarpetaDocumentosWeb()
                                                                : DLL_Utilidades::CarpetaConBarra(entorno.carpetaLocal);
    // One reading of the server's clock names the copy (six readings could straddle a second).
    const QString copia =
        NombreCopiaDocumento(archivoOriginal, nombreArchivo, Ext, MantenerNombre, EsContrato, FechaServidor());
    const QString rutaCopia = carpetaLocal + copia;
    // When the source already is the working copy, removing that copy would delete the user's own
    // document. This flag guards each removal of rutaCopia below.
    const bool mismaRuta = QFileInfo(archivoOriginal).absoluteFilePath() == QFileInfo(rutaCopia).absoluteFilePath();
    if (QFileInfo(archivoOriginal).isFile() && !mismaRuta) {
        // QFile::copy does not overwrite, so a leftover with the same name has to go first.
        QFile::remove(rutaCopia);
        QFile::copy(archivoOriginal, rutaCopia);
    }
    if (entorno.servidor.configurado() && entorno.transferir) {
        const QString carpetaRemota = CarpetaRemotaDocumento(codigo, EsContrato, EsPresupuesto, QDate::currentDate());
        cede();
        const QString lista = carpetaLocal + kListaComandos;
        // crearArchivo is called below in append mode; without this removal the names of earlier
        // uploads would stay in the list.
        QFile::remove(lista);
        cede();
        crearArchivo(lista, copia, false);
        // Starts as a failure, so a transfer that returns without setting it is not taken for a
        // success.
        bool falla = true;
        QString carpetaLista = carpetaLocal, razon;
        entorno.transferir(DescriptorDocumento(entorno.servidor, carpetaRemota, carpetaLocal), falla, carpetaLista, razon);
        LinkAdjuntoWeb = LinkDocumento(entorno.servidor.hostWeb(), codigo, EsContrato, EsPresupuesto,
                                       QDate::currentDate(), copia);
        // A file that did not arrive is not looked for: a copy left there
        // by an earlier upload would pass for this one.
        bool existe = false;
        if (falla) {
            if (razon.isEmpty()) razon = QStringLiteral("no se pudo subir el archivo al servidor de documentos");
        } else {
            // A finished transfer is not enough: the link counts only when the web server also
            // answers for it.
            existe = ExisteArchivoHTTPS(LinkAdjuntoWeb, entorno.servidor.certificados);
            if (!existe) razon = QStringLiteral("el servidor web de documentos no muestra el archivo subido");
        }
        cede();
        if (!existe) {
            // The link built above is replaced, so a caller never receives an address that failed
            // the check.
            LinkAdjuntoWeb = kErrorSubida + copia;
            if (motivo) *motivo = razon;
        } else if (!mismaRuta) {
            QFile::remove(rutaCopia);
        }
        cede();
    } else {
        caja(QStringLiteral("No esta configurado el servidor de documentos (DOC_FTP_SERVIDOR, DOC_FTP_USUARIO), "
                            "comuniquelo a su proveedor de sistemas."));
    }
    // Cleans up after a failed upload or a missing configuration; after a success the copy is
    // normally gone already.
    if (!mismaRuta && QFileInfo::exists(rutaCopia)) QFile::remove(rutaCopia);
}

bool ExisteArchivoHTTPS(const QString &sURL, const QString &certificados)
{
    TransferenciaCurl t(sURL, "https");
    if (!t.valida()) return false;
    LimitesCurl l;
    l.conexionMs = 5000;    // resolution and connection, TLS included
    l.respuestaMs = 0;
    l.totalMs = 10000;      // a server that does not answer fails within seconds
    l.sinAvanceSeg = 0;
    t.limites(l);
    t.certificados(certificados);
    // Asks for the headers only, so checking a large document does not download it.
    curl_easy_setopt(t.handle(), CURLOPT_NOBODY, 1L);
    const ResultadoCurl r = t.ejecuta();
    // The transfer and the status must both be good: a final 301 or 404 gives false even though
    // the server answered.
    return r.ok && r.respuesta >= 200 && r.respuesta < 300;
}

bool SubirArchivoHTTPS(const QString &sURL, const QString &sRutaArchivo, const QString &sRutaDestino,
                       const QString &certificados)
{
    const auto error = [](const QString &texto) {
        Cajas().Muestra(texto, EstiloCaja::Critico, QStringLiteral("Error"));
        return false;
    };
    if (!QFileInfo(sRutaArchivo).isFile())
        return error(QStringLiteral("Error: El archivo especificado no existe: ") + sRutaArchivo);
    QFile f(sRutaArchivo);
    if (!f.open(QIODevice::ReadOnly)) return error(QStringLiteral("Se produjo un error: ") + f.errorString());
    // The whole file is held in memory, and cuerpo below holds it a second time, so a 100 MB file
    // needs over 200 MB.
    const QByteArray datos = f.readAll();
    // A boundary nobody can foresee and the file does not hold, so that no
    // file's content can close the part and add fields of its own.
    QByteArray limite;
    // The test needs the complete content, and a boundary found in it is drawn again.
    do {
        limite = QByteArray("----------------------------") +
                 QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                 QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    } while (datos.contains(limite));
    // The file name as browsers send it: UTF-8, with a quote, CR and LF as
    // %22, %0D and %0A, so that it cannot leave its quoted parameter.
    QByteArray nombre = QFileInfo(sRutaArchivo).fileName().toUtf8();
    nombre.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    // Each boundary line in the body starts with two more dashes than the value in the
    // Content-Type header, and the last one also ends with two. The empty line closes the part's
    // headers; without it the data would be read as headers.
    const QByteArray cabeza = "--" + limite + kCrLf.toLatin1() +
                              "Content-Disposition: form-data; name=\"archivo\"; filename=\"" + nombre + "\"" +
                              kCrLf.toLatin1() + "Content-Type: application/octet-stream" + kCrLf.toLatin1() +
                              kCrLf.toLatin1();
    const QByteArray cola = kCrLf.toLatin1() + "--" + limite + "--" + kCrLf.toLatin1();
    const QByteArray cuerpo = cabeza + datos + cola;

    // The destination travels in the query, so it is encoded by URLEncode; a "&" in the path would
    // otherwise start another parameter.
    TransferenciaCurl t(sURL + QStringLiteral("?ruta_destino=") + URLEncode(sRutaDestino), "https");
    if (!t.valida()) return error(QStringLiteral("Se produjo un error: no se pudo preparar la solicitud"));
    LimitesCurl l;
    l.conexionMs = 10000;
    l.respuestaMs = 0;
    l.totalMs = 600000;
    l.sinAvanceSeg = 60;
    t.limites(l);
    t.certificados(certificados);
    t.lista(CURLOPT_HTTPHEADER, {"Content-Type: multipart/form-data; boundary=" + limite,
                                 QByteArray("Cache-Control: no-cache")});
    QByteArray respuesta;
    t.recibeEn(&respuesta);
    curl_easy_setopt(t.handle(), CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the data, so cuerpo must live until ejecuta
    // returns. The explicit size is needed because a file may contain zero bytes, where a text
    // length would stop.
    curl_easy_setopt(t.handle(), CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(t.handle(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(cuerpo.size()));
    const ResultadoCurl r = t.ejecuta();
    // r.ok speaks for the transfer alone; the HTTP status is judged apart. Only 200 is a success,
    // and any other status shows the server's reply to the operator.
    if (!r.ok) return error(QStringLiteral("Se produjo un error: ") + r.error);
    if (r.respuesta == 200) return true;
    return error(QStringLiteral("Error en la subida: ") + QString::number(r.respuesta) + QStringLiteral(" - ") +
                 QString::fromUtf8(respuesta));
}

// ---- small helpers ------------------------------------------------------------------------------

void crearArchivo(const QString &ruta, const QString &dato, bool NoAgrega)
{
    QFile f(ruta);
    // True replaces the content and false adds a line at the end. A file that cannot be opened is
    // skipped silently, so the caller gets no sign of it.
    if (!f.open(QIODevice::WriteOnly | (NoAgrega ? QIODevice::Truncate : QIODevice::Append))) return;
    f.write((dato + kCrLf).toUtf8());
}

QString URLEncode(const QString &str)
{
    QString r;
    // Works on the UTF-8 bytes, not on characters: "año 1/2" becomes "a%C3%B1o+1%2F2". The
    // unsigned cast keeps bytes above 127 from turning negative in the hexadecimal step.
    for (const char b : str.toUtf8()) {
        const auto c = static_cast<unsigned char>(b);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.' ||
            c == '!') {
            r += QLatin1Char(char(c));
        } else if (c == ' ') {
            // A plus stands for a blank in a query but is a literal plus in a path, so this
            // encoding suits parameters; LinkDocumento uses percent encoding for its path.
            r += u'+';
        } else {
            r += u'%' + QStringLiteral("%1").arg(int(c), 2, 16, QChar(u'0')).toUpper();
        }
    }
    return r;
}

QString MezclarId(const QString &id, const std::function<int()> &digito)
{
    // The upper bound is excluded, so the digits run from 1 to 9. A supplied digito must also give
    // one digit, or the groups of three below lose their fixed width.
    const auto azar = [&] { return digito ? digito() : int(QRandomGenerator::global()->bounded(1, 10)); };
    QString r;
    for (qsizetype k = 0; k < id.size(); ++k) {
        const QString c = id.mid(k, 1);
        const QString r1 = QString::number(azar());
        const QString r2 = QString::number(azar());
        // Each character becomes a group of three, and its place in the group moves with its
        // position. With the draws 1, 2, 3, 4, 5, 6, the id "457" gives "412", "354" and "567",
        // joined as "412354567".
        switch (k % 3) {
        case 0: r += c + r1 + r2; break;
        case 1: r += r1 + c + r2; break;
        default: r += r1 + r2 + c; break;
        }
    }
    return r;
}

// ---- budget links ------------------------------------------------------------------------------

QString ObtenerLinkPresupuesto(const QString &id, const QString &idc, bool)
{
    QString base = cfg(ClaveDocumentos::IdBaseWeb);
    if (base.isEmpty()) base = QStringLiteral("106");
    // MezclarId draws new digits on each call, so two links to the same budget differ in their
    // text; do not compare them to see whether they match.
    return QStringLiteral("https://") + cfg(ClaveDocumentos::ServidorPresupuestos) +
           QStringLiteral("/ac/budget_file?id=") + MezclarId(id) + QStringLiteral("&ib=") + base +
           QStringLiteral("&idc=") + idc.trimmed();
}

namespace {
bool presupuestoConLink(const QString &TC, const QString &generaLink)
{
    // Both conditions are needed, and case and outer blanks do not count: " pr " with "si" passes.
    return TC.trimmed().compare(QStringLiteral("PR"), Qt::CaseInsensitive) == 0 &&
           generaLink.trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}
} // namespace

QString AnclaPresupuesto(const QString &link, const QString &TC, const QString &generaLink)
{
    // When no link is due the anchor is still built, with an empty caption;
    // MensajeConLinkPresupuesto is what keeps it out of the message.
    const QString leyenda = presupuestoConLink(TC, generaLink) ? kLeyendaPresupuesto : QString();
    return QStringLiteral("<a href='") + link + QStringLiteral("'> '") + leyenda + QStringLiteral("' </a>.");
}

QString MensajeConLinkPresupuesto(const QString &mensaje, const QString &TC, const QString &generaLink,
                                  const QString &ancla)
{
    QString t = mensaje;
    // These two marks must match the start and the end of what AnclaPresupuesto writes, or an
    // earlier anchor is not found and a second one is added.
    const QString apertura = QStringLiteral("<a href='");
    const QString cierre = QStringLiteral("' </a>.");
    const qsizetype desde = t.indexOf(apertura, 0, Qt::CaseInsensitive);
    const qsizetype hasta = t.indexOf(cierre, 0, Qt::CaseInsensitive);
    // Cuts the first anchor with both its marks and puts a line break in its place, so a renewed
    // link replaces the old one. Text after the anchor is kept, and the new anchor goes to the
    // end. If the first closing mark comes before the opening one, nothing is cut.
    if (desde >= 0 && hasta > desde) t = t.left(desde) + kCrLf + t.mid(hasta + cierre.size());
    // Returns the message as received, so an anchor already in it survives when no link is due.
    if (!presupuestoConLink(TC, generaLink)) return mensaje;
    return t + kCrLf + ancla;
}
