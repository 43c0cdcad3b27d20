// Every kind of voucher the demo prints, printed to PDF through the printing
// entry and read back as a customer or the tax authority would read it:
// the text (pdftotext), the place of every word (pdftotext -bbox), the
// pictures (pdfimages) and the QR of the rendered page (zbarimg), each
// figure checked against the database and against the others it adds up
// with.
#include "core/configuracion.h"
#include "core/importe_letras.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "demo_impresion_prueba.h"
#include "lector_qr.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/formula_seleccion.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "platform/sistema.h"
#include "printing/receipt_tables/generador_recibos.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "printing/voucher_tables/imagenes_autoridad.h"
#include "support/lector_xlsx.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>

namespace {

// GoogleTest messages cannot stream a QString directly, so each text shown on a failure passes
// through here as UTF-8.
std::string ss(const QString &q) { return q.toStdString(); }

// What a voucher is, for what its sheet must show.
enum class Clase {
    Factura,       // a fiscal voucher of the sales side: VAT breakdown, customer's tax data
    Interno,       // a work order, budget, order, delivery note: no CAE
    Recibo,        // a receipt or payment order
    Certificado    // a withholding certificate of a payment order
};

// The table in the test fills this aggregate by position, so a field moved or inserted here shifts
// the values of each row below it. Fields left out at the end of a row take the defaults given
// here.
struct CasoImpreso {
    const char *nombre;
    // The id is thirteen characters, cut by position: 009300000001A gives the prefix 0093, the
    // number 00000001 and the letter A.
    const char *tc, *id;
    const char *tipo = "";        // the printing variant (a certificate's kind)
    Clase clase = Clase::Factura;
    const char *titulo = "";
    int imagenes = 0;             // pictures of the sheet: logo, QR, authority
    // Also decides the opposite check: a case without it must not show the word CAE anywhere on
    // its sheet.
    bool qr = false;
    // The lines (as the print table holds them) add up to the total with
    // their VAT, rather than to the net.
    bool lineasConIva = false;
    // Runs just before the case is printed and before its header is read, so the expected figures
    // include its changes. Nothing undoes them, and later cases see them too.
    std::function<void(DLL_BaseDatos &)> prepara = {};
};

// An amount as the sheets write it: "1.234,56".
QString importe(const QVariant &v)
{
    // A variant that already holds a Currency is taken as it is; other types, such as a number or
    // text from a recordset, are converted first.
    const Currency c = v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency::desdeVariant(v);
    return TextoCelda(QVariant::fromValue(c), FormatoColumna{FormatoCelda::Importe});
}

// Blocks until the program ends, for at most 60 seconds. The standard output comes back even after
// a failure, so a caller that must tell an empty result from a failed run has to pass ok.
QString corre(const QString &programa, const QStringList &argumentos, bool *ok = nullptr)
{
    QProcess p;
    p.start(programa, argumentos);
    // The order matters: waitForFinished is false when the program could not start or ran out of
    // time, and the exit code means something only after a normal exit.
    const bool bien = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = bien;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The fixture changes state of the whole process: the default locale, an environment variable and
// the list of installed printers. SetUp keeps the old locale and variable, and TearDown puts them
// back so that other tests in the same run do not inherit them.
class ImpresosDemo : public DemoImpresion {
protected:
    void SetUp() override
    {
        // The inherited set-up goes first because the lines below use ctx, dir and plantilla_,
        // which come from the base fixture.
        DemoImpresion::SetUp();
        // Must be taken before setDefault: a default-constructed QLocale is a copy of whatever the
        // default is at that moment.
        localAntes_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        reportesAntes_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        // Built from the same machine and user names that the test later joins with a bar to
        // select its own rows of AUX_MV_CPTE.
        ctx.sesion.gIdentidadPuesto = ArmaIdentidadPuesto(DLL_Sistema::NombreEquipo(), DLL_Sistema::NombreUsuario());
        ctx.sesion.gCantidadDecimales = QStringLiteral("2");
        // The tests see a single printer called PDF, whatever the machine has installed; TearDown
        // removes this list by passing nullopt.
        FijaImpresorasPrueba(QList<ImpresoraInstalada>{{QStringLiteral("PDF"), QString()}});
        // The authority's pictures and the company's logo where their settings look.
        QString error;
        // A fatal failure in SetUp keeps the test body from running, so missing pictures are
        // reported here and not as a wrong picture count later.
        ASSERT_TRUE(EscribeImagenesAutoridad(DLL_Sistema::CarpetaDatos(), &error)) << ss(error);
        // QFile::copy does not create folders, so the target folder has to exist before the logo
        // is copied.
        QDir().mkpath(dir.filePath(QStringLiteral("datos/imagenes")));
        ASSERT_TRUE(QFile::copy(plantilla_->filePath(QStringLiteral("imagenes/logo.jpg")),
                                dir.filePath(QStringLiteral("datos/imagenes/logo.jpg"))));
    }
    void TearDown() override
    {
        FijaImpresorasPrueba(std::nullopt);
        // A null value means the variable was not set at all, which is different from set but
        // empty; only in the first case is it removed.
        if (reportesAntes_.isNull()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", reportesAntes_);
        QLocale::setDefault(localAntes_);
        // The base is torn down last, the reverse of SetUp.
        DemoImpresion::TearDown();
    }

    // Gives the first row as a map, or an empty map when there is none or the query fails. Keys
    // are upper-cased, so a column created as ImporteIva is read as IMPORTEIVA, and a lookup with
    // lower-case letters finds nothing.
    QVariantMap fila(const QString &sql, const QVariantList &valores = {})
    {
        Recordset rs;
        // EXPECT and not ASSERT, since the fatal macros return without a value and so cannot be
        // used in a function that returns one.
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) << ss(sql);
        QVariantMap r;
        if (rs.estaAbierto() && !rs.Eof())
            for (int i = 0; i < rs.FieldCount(); ++i) r.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
        return r;
    }
    // Like fila, but keeps every row in the order the query gives them; a query that fails to open
    // adds a test failure and returns an empty list.
    QVector<QVariantMap> filas(const QString &sql, const QVariantList &valores = {})
    {
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) << ss(sql);
        QVector<QVariantMap> r;
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) {
            QVariantMap f;
            for (int i = 0; i < rs.FieldCount(); ++i) f.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
            r << f;
        }
        return r;
    }
    QString cfg(const char *clave) { return Cfg(QLatin1StringView(clave)).trimmed(); }

    // Fills the voucher's print tables as the workbench does and prints its
    // first copy to a PDF; the receipt builder's formulas come back.
    QString imprime(const CasoImpreso &c, QStringList &formulas)
    {
        const QString tc = QLatin1StringView(c.tc), id = QLatin1StringView(c.id), tipo = QLatin1StringView(c.tipo);
        // The folder is named after the case and not after the voucher, because several cases
        // print the same voucher and would otherwise write over each other's PDF.
        const QString carpeta = salida_.filePath(QLatin1StringView(c.nombre));
        EXPECT_TRUE(QDir().mkpath(carpeta));
        DLL_Print &imp = ctx.gImpresion();
        const QString archivo = carpeta + QStringLiteral("/impreso.pdf");
        // The output path has to be set before ImprimirComprobante is called with the file
        // destination; the test then looks for the PDF at this same path.
        imp.AsignaPropiedad(QStringLiteral("PrintFileName"), archivo);
        imp.AsignaPropiedad(QStringLiteral("PrintFileType"), 31);
        // Starts with one empty entry. Only the receipt builder is given this list; for other
        // vouchers it goes on to the printing call as it is.
        formulas = {QString()};
        static const QStringList recibos = {"CB", "CBFP", "CBCT", "PG", "OPG", "PGFP"};
        // The choice is made by the voucher code and not by the variant, so a withholding
        // certificate, whose code is OPG, has its tables filled by the receipt builder as well.
        if (recibos.contains(tc)) {
            GeneraAuxiliarRecibo_PagoCobranza(tc, id.left(4), id.mid(4, 8), id.right(1), QString(), formulas, 1, -1);
        } else {
            // The generator works on its own copy, because tc is const and the printing call below
            // needs the original code.
            QString t = tc;
            GeneraAuxiliarComprobantes(t, id.left(4), id.mid(4, 8), id.right(1), QStringLiteral("0"), 3);
        }
        // A copy of the formulas, so nothing the printing call does to its argument reaches the
        // list that the test reads its figures from.
        QStringList orden{QString()}, adicionales = formulas;
        QString seleccion, fecha, reporte;
        bool soloTipo = false, contable = false, unaCopia = true;
        int destino = DLL_Print::DestinoArchivo;
        // With no variant the voucher code is passed as its own kind; a certificate passes for
        // example RETIGAN while the code stays OPG.
        ImprimirComprobante(tc, id, QStringLiteral("0"), tipo.isEmpty() ? tc : tipo, orden, seleccion, adicionales, destino,
                            soloTipo, fecha, reporte, contable, unaCopia);
        // The path comes back whether or not anything was printed, so the caller has to check that
        // the file exists.
        return archivo;
    }

    // Keeps each message raised while printing in llamadas. The test expects none and empties the
    // list after each case.
    CajaMensajesGuionada cajasImpresos{{}, Respuesta::Aceptar};
    // Holds the PDFs of all the cases and is deleted together with the fixture.
    QTemporaryDir salida_;

private:
    QLocale localAntes_;
    QByteArray reportesAntes_;
};

// The words of a pdftotext -bbox file, each with its box, and the pages' sizes.
struct PalabraPdf {
    // Counted from 1, so the page's size is at pagina - 1 in the list of sizes.
    int pagina = 0;
    // In PDF points, 72 to the inch, with y growing downwards from the top of the page.
    QRectF caja;
    QString texto;
};

// Sizes are appended to paginas, so the caller must pass an empty list. When pdftotext fails or
// its file cannot be opened, no words come back and the sizes stay untouched.
QVector<PalabraPdf> PalabrasPdf(const QString &archivo, QVector<QSizeF> &paginas)
{
    QVector<PalabraPdf> r;
    QTemporaryDir d;
    const QString html = d.filePath(QStringLiteral("cajas.html"));
    bool ok = false;
    corre(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, html}, &ok);
    QFile f(html);
    if (!ok || !f.open(QIODevice::ReadOnly)) return r;
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        // readNextStartElement is also false on a closing tag, so continuing here is what lets the
        // loop climb out of one page and into the next. Broken XML makes atEnd true and ends the
        // loop with the words read so far.
        if (!x.readNextStartElement()) continue;
        const auto a = x.attributes();
        if (x.name() == u"page") {
            paginas << QSizeF(a.value(QStringLiteral("width")).toDouble(), a.value(QStringLiteral("height")).toDouble());
        } else if (x.name() == u"word") {
            PalabraPdf p;
            // A page's size is added when its tag opens, before its words, so the current count is
            // the number of the page this word stands on.
            p.pagina = int(paginas.size());
            p.caja = QRectF(QPointF(a.value(QStringLiteral("xMin")).toDouble(), a.value(QStringLiteral("yMin")).toDouble()),
                            QPointF(a.value(QStringLiteral("xMax")).toDouble(), a.value(QStringLiteral("yMax")).toDouble()));
            p.texto = x.readElementText();
            r << p;
        }
    }
    return r;
}

// The amount in words of a voucher's total, as the builders write it.
QString EnLetras(const QVariant &total, const QString &moneda = QStringLiteral("Pesos"))
{
    // Trimmed because the result is searched for right after "Son: " in text whose runs of spaces
    // have been collapsed.
    return ImporteEnLetras(TextoDeNumero(Currency::desdeVariant(total)), 0, moneda, QStringLiteral("Centavos")).trimmed();
}

// Each case is printed to its own PDF and its header row is read from the database. The sheet's
// text is then compared with that row, part by part: issuer, customer, figures, layout, pictures
// and QR. Most checks use EXPECT, so one run reports all the differences of a voucher; ASSERT is
// kept for what later steps cannot do without, and it ends the whole test, later cases included.
TEST_F(ImpresosDemo, CadaClaseDeComprobanteImpresaCompletaYSumada)
{
    ctx.cajaMensajes = &cajasImpresos;
    // An ASSERT returns from the middle of the test, so a scope guard puts the fixture's usual
    // message box back on every way out.
    const auto restituye = qScopeGuard([this] { ctx.cajaMensajes = &cajas; });
    // A long invoice: its lines run over three pages, its totals follow them.
    const auto largo = [](DLL_BaseDatos &b) {
        // Each line is 2 x 12.5 = 25 net at 21 %, so 90 lines add 2250 to the net.
        for (int i = 0; i < 90; ++i)
            b.EjecutaSQL(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, "
                                        "DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, AlicIva, IMPORTE_S_IVA) VALUES "
                                        "('ND', '009300000001A', 0, 'A00001', ?, '   1', 2, 12.5, 25, 21, 12.5)"),
                         {QStringLiteral("Cargo adicional %1 por servicio de entrega programada").arg(i + 1)});
        // The header must grow by the same amounts or the sums below fail: 2250 net, 21 % of it is
        // 472.5 of VAT, and both together are 2722.5.
        b.EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET IMPORTE_S_IVA = IMPORTE_S_IVA + 2250, ImporteIva = ImporteIva + "
                                    "472.5, IMPORTE = IMPORTE + 2722.5 WHERE TC = 'ND' AND IDCOMPROBANTE = '009300000001A'"));
    };
    // The order counts for the debit note: the plain case has to come before the long one, because
    // the added lines stay in the database. The payment order appears four times, once as itself
    // and once for each kind of certificate.
    const CasoImpreso casos[] = {
        {"factura A", "FC", "009300000001A", "", Clase::Factura, "FACTURA A", 3, true},
        {"factura A en dolares", "FC", "009300000002A", "", Clase::Factura, "FACTURA A", 3, true},
        {"factura B", "FC", "009300000001B", "", Clase::Factura, "FACTURA B", 3, true, true},
        {"factura C", "FC", "009300000001C", "", Clase::Factura, "FACTURA C", 3, true},
        {"factura E", "FC", "009300000001E", "", Clase::Factura, "FACTURA E", 3, true},
        {"factura de credito MiPyME", "FCE", "009300000001A", "", Clase::Factura, "FACTURA DE CRÉDITO ELECTRÓNICA MiPyME A", 3,
         true},
        {"nota de debito", "ND", "009300000001A", "", Clase::Factura, "NOTA DE DÉBITO A", 3, true},
        {"nota de debito larga", "ND", "009300000001A", "", Clase::Factura, "NOTA DE DÉBITO A", 3, true, false, largo},
        {"nota de credito", "NC", "009300000001B", "", Clase::Factura, "NOTA DE CRÉDITO B", 3, true, true},
        {"tique", "TK", "000100000001B", "", Clase::Factura, "TIQUE B", 0},
        {"remito", "RM", "009300000001R", "", Clase::Interno, "REMITO", 0},
        {"nota de pedido", "NP", "009300000001X", "", Clase::Interno, "NOTA DE PEDIDO", 0},
        {"orden de trabajo", "OT", "009300000001X", "", Clase::Interno, "ORDEN DE TRABAJO", 0, false, true},
        {"presupuesto", "PR", "009300000001X", "", Clase::Interno, "PRESUPUESTO", 0, false, true},
        {"proforma", "FP", "009300000001X", "", Clase::Interno, "FACTURA DE PEDIDO", 0, false, true},
        {"orden de produccion", "OP", "009300000001X", "", Clase::Interno, "ORDEN DE PRODUCCIÓN", 0},
        {"recibo", "CB", "009200000002X", "", Clase::Recibo, "RECIBO DE COBRANZA", 0},
        {"recibo con cada medio", "CB", "009200000003X", "", Clase::Recibo, "RECIBO DE COBRANZA", 0},
        {"cobranza por cuenta de terceros", "CBCT", "009200000001X", "", Clase::Recibo, "COBRANZA POR CUENTA DE TERCEROS", 0},
        {"orden de pago", "OPG", "009200000002X", "", Clase::Recibo, "ORDEN DE PAGO", 0},
        {"certificado de ganancias", "OPG", "009200000002X", "RETIGAN", Clase::Certificado, "CERTIFICADO DE RETENCIÓN", 0},
        {"certificado de IVA", "OPG", "009200000002X", "RETIVA", Clase::Certificado, "CERTIFICADO DE RETENCIÓN", 0},
        {"certificado de SUSS", "OPG", "009200000002X", "RETSUSS", Clase::Certificado, "CERTIFICADO DE RETENCIÓN", 0},
    };
    for (const CasoImpreso &c : casos) {
        // Adds the name of the case to each failure below, which would otherwise point only to a
        // line shared by all the cases.
        SCOPED_TRACE(c.nombre);
        if (c.prepara) c.prepara(ctx.gBase());
        const QString tc = QLatin1StringView(c.tc), id = QLatin1StringView(c.id);
        QStringList formulas;
        const QString pdf = imprime(c, formulas);
        ASSERT_TRUE(QFile::exists(pdf));
        EXPECT_TRUE(cajasImpresos.llamadas.isEmpty()) << ss(cajasImpresos.llamadas.value(0).mensaje);
        const QString texto = TextoPdf(pdf);
        // Line breaks and form feeds become single spaces here, so a caption and its figure are
        // found side by side. Checks that depend on the page use texto, which keeps the form
        // feeds.
        const QString plano = texto.simplified();
        // pdftotext ends every page with a form feed, the last one too, so their count is the
        // number of pages.
        const int paginas = int(texto.count(u'\f'));
        ASSERT_GE(paginas, 1);
        const auto tiene = [&](const QString &t) { EXPECT_TRUE(plano.contains(t)) << ss(t) << "\n" << ss(texto); };

        const bool compras = tc == u"PG";
        const QVariantMap v = fila(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"), {tc, id});
        ASSERT_FALSE(v.isEmpty() && !compras);
        const QString unidad = v.value(QStringLiteral("UNEGOCIO")).toString();
        const QVariantMap un = fila(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO = ?"), {unidad});
        // A business unit with its own tax id issues under its own name and data; otherwise the
        // company's general settings are what the sheet must show.
        const bool propia = !un.value(QStringLiteral("CUIT")).toString().trimmed().isEmpty();
        const QString u = unidad.trimmed();
        // The unit's settings carry its code at the end of the key: for a unit 2 the VAT condition
        // is under CONDICIONIVA_UN_2.
        const auto deUnidad = [&](const char *general, const char *propio) {
            return propia ? Cfg(QLatin1StringView(propio) + u).trimmed() : cfg(general);
        };

        // The issuer: its name, tax ids and start of activities, its VAT
        // condition, its address with the postal code and locality once.
        tiene(QString::fromUtf8(c.titulo));
        const QString empresa = propia ? un.value(QStringLiteral("RAZON_SOCIAL")).toString().trimmed() : cfg("NOMBRE");
        const QString cuit = propia ? un.value(QStringLiteral("CUIT")).toString().trimmed() : cfg("CUIT");
        tiene(empresa);
        const QString condicion = fila(QStringLiteral("SELECT DESCRIPCION FROM TA_CONDIVA WHERE Codigo = ?"),
                                       {DLL_Utilidades::FormateaCodigo(deUnidad("CONDIVAEMPRESA", "CONDICIONIVA_UN_"), 4)})
                                      .value(QStringLiteral("DESCRIPCION"))
                                      .toString();
        // In the table only the production order, OP, is left out here; the other internal
        // vouchers must show the issuer's tax data too.
        if (c.clase != Clase::Interno || tc != u"OP") {
            tiene(cuit);
            // Every text contains the empty string, so without this check a condition not found in
            // TA_CONDIVA would pass the next line unnoticed.
            EXPECT_FALSE(condicion.isEmpty());
            tiene(condicion);
            tiene(QStringLiteral("Ingresos Brutos: ") + deUnidad("NROINGRESOSBRUTOS", "INGRESOS_BRUTOS_UN_"));
        }
        if (c.clase == Clase::Factura || c.clase == Clase::Recibo || c.clase == Clase::Interno)
            if (tc != u"OP") tiene(QStringLiteral("Inicio de actividades: ") + deUnidad("INICIOACTIVIDADES", "INICIO_ACTIVIDADES_UN_"));
        if (propia) {
            // The general key can be empty because in this branch the unit's own key is the one
            // read.
            tiene(deUnidad("", "DOMICILIO_UN_"));
        } else {
            tiene(cfg("CALLE") + u' ' + cfg("NUMERO"));
            const QString localidad = u'(' + cfg("CPOSTAL") + QStringLiteral(") ") + cfg("LOCALIDAD");
            EXPECT_EQ(plano.count(localidad), paginas) << ss(localidad);    // once on each page
            EXPECT_FALSE(plano.contains(localidad + QStringLiteral(" - ") + cfg("PROVINCIA"))) << "the locality again as its province";
        }

        // The voucher's number, date and copy label; the customer's data.
        if (c.clase != Clase::Certificado) {
            // The id 009300000001A must read as 0093-00000001; the letter is not part of the
            // number and shows in the title of the fiscal vouchers.
            tiene(QStringLiteral("Nº ") + id.left(4) + u'-' + id.mid(4, 8));
            // (A production order gets no formula lines, and so no copy label.)
            if (tc != u"OP") {
                // An exact count, so a page without its copy label fails, and so does a page that
                // carries it twice.
                EXPECT_EQ(plano.count(QStringLiteral("ORIGINAL")), paginas);
            }
        } else {
            tiene(QStringLiteral("Orden de pago Nº ") + id.left(4) + u'-' + id.mid(4, 8));
        }
        tiene(v.value(QStringLiteral("FECHA")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
        const QString cliente = v.value(QStringLiteral("NOMBRE")).toString().trimmed();
        if (tc != u"OP") {
            const QString cuenta = v.value(QStringLiteral("CUENTA")).toString().trimmed() + QStringLiteral(" - ") + cliente;
            EXPECT_EQ(plano.count(cuenta), paginas) << ss(cuenta);
            const QString documento = v.value(QStringLiteral("DOCUMENTONUMERO")).toString().trimmed();
            // An empty document or a plain 0 is not looked for: the first would match any text,
            // and the second nearly any.
            if (!documento.isEmpty() && documento != u"0") tiene(documento);
            const QString ivaCliente = fila(QStringLiteral("SELECT DESCRIPCION FROM TA_CONDIVA WHERE Codigo = ?"),
                                            {v.value(QStringLiteral("CONDICIONIVA"))}).value(QStringLiteral("DESCRIPCION")).toString();
            if (!ivaCliente.isEmpty()) tiene(QStringLiteral("Condición frente al IVA: ") + ivaCliente);
            if (c.clase == Clase::Factura) tiene(QStringLiteral("Condición de venta: "));
        }

        // The figures, as the database holds them and adding up.
        const QVariant total = v.value(QStringLiteral("IMPORTE"));
        const Currency totalC = Currency::desdeVariant(total);
        if (c.clase == Clase::Factura || (c.clase == Clase::Interno && tc != u"OP")) {
            // Starts from the net and gathers the VAT of both rates in the loop, to be compared
            // with the total of the header.
            Currency suma = Currency::desdeVariant(v.value(QStringLiteral("IMPORTE_S_IVA")));
            tiene(QStringLiteral("Subtotal ") + importe(v.value(QStringLiteral("IMPORTE_S_IVA"))));
            for (const auto &[tasa, monto] : {QPair<QString, QString>{"ALICIVA", "IMPORTEIVA"}, {"ALICIVA2", "IMPORTEIVA2"}}) {
                const Currency m = Currency::desdeVariant(v.value(monto));
                // A rate with no amount needs no line on the sheet, so it is neither searched for
                // nor added.
                if (m == Currency()) continue;
                tiene(QStringLiteral("IVA ") + TextoTasa(v.value(tasa)) + QStringLiteral(" % ") + importe(v.value(monto)));
                suma += m;
            }
            // Currency values are compared exactly, with no tolerance, so a difference of one cent
            // fails.
            EXPECT_EQ(suma, totalC) << "subtotal and VAT add up to the total";
            tiene(importe(total));
            // The lines as printed add up to the net, or to the total when priced with VAT.
            Currency lineas;
            // The print table is asked for this workstation's rows only, with the code in the
            // four-wide form that FormateaCodigo gives. The receipts' query further down uses the
            // bare code instead.
            for (const QVariantMap &l : filas(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? AND "
                                                             "Tipo IN ('IN', 'TA', 'OC') AND USUARIO = ?"),
                                              {DLL_Utilidades::FormateaCodigo(tc, 4), id,
                                               DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario()})) {
                // The column holds the amount as formatted text, so it is turned back into a
                // number before adding.
                const Currency m = NumeroDeTexto(l.value(QStringLiteral("COLUMNA6")).toString());
                lineas += m;
                if (m != Currency()) tiene(importe(QVariant::fromValue(m)));
            }
            EXPECT_EQ(lineas, c.lineasConIva ? totalC : Currency::desdeVariant(v.value(QStringLiteral("IMPORTE_S_IVA"))));
            // A currency counts as foreign when ConvierteMoneda gives more than 1 for it; the
            // sheet must then name it as TA_MONEDAS does and not as Pesos.
            const bool extranjera = DLL_Utilidades::ConvierteMoneda(v.value(QStringLiteral("MONEDA")).toString()) > Currency::desdeEntero(1);
            const QString moneda = extranjera ? fila(QStringLiteral("SELECT DESCRIPCION FROM TA_MONEDAS WHERE CODIGO = ?"),
                                                     {v.value(QStringLiteral("MONEDA"))}).value(QStringLiteral("DESCRIPCION")).toString()
                                              : QStringLiteral("Pesos");
            tiene(QStringLiteral("Son: ") + EnLetras(total, moneda));
            if (extranjera) {
                tiene(QStringLiteral("Moneda: ") + moneda);
                tiene(QStringLiteral("Total ") + moneda);
                // The amount columns' captions name the currency as well.
                EXPECT_GE(plano.count(moneda), 5) << ss(texto);
            }
            // Nothing of the totals before the last page.
            if (paginas > 1) {
                // Sections are counted from 0, so with three pages this takes sections 0 and 1 and
                // leaves out the last page, where the totals belong.
                EXPECT_FALSE(texto.section(u'\f', 0, paginas - 2).contains(QStringLiteral("Subtotal"))) << "totals on the last page";
            }
        }
        if (c.clase == Clase::Recibo) {
            tiene(QStringLiteral("Total ") + importe(total));
            tiene(QStringLiteral("Son: ") + EnLetras(total));
            // The values, retentions and discounts make the total; what it
            // applies is them with the credits, less what it pays on account.
            const auto formula = [&](const char *nombre) {
                // Looks a parameter up by name, ignoring case, in the lines the receipt builder
                // returned. The first and last characters of the value are its delimiters and are
                // cut off before reading the number. A parameter that is not there gives zero,
                // just like one whose amount is zero.
                for (const QString &f : formulas) {
                    QString n, valor;
                    if (PartesLineaFormula(f, n, valor) && n.compare(QLatin1StringView(nombre), Qt::CaseInsensitive) == 0)
                        return NumeroDeTexto(valor.mid(1, valor.size() - 2));
                }
                return Currency();
            };
            Currency valores, creditos, aplicado;
            static const QStringList tiposCredito = {"NC", "CB", "CBCT", "CBFP", "NCC", "NCCP", "ND", "FC", "PG", "OPG"};
            for (const QVariantMap &l : filas(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? AND Tipo = '1'"),
                                              {tc, id})) {
                // One row can carry two things: a means of payment or credit in column 8, told
                // apart by the code in column 4, and an applied amount in column 3. Both sums
                // therefore come from the same pass.
                const Currency m = NumeroDeTexto(l.value(QStringLiteral("COLUMNA8")).toString());
                (tiposCredito.contains(l.value(QStringLiteral("COLUMNA4")).toString().trimmed()) ? creditos : valores) += m;
                aplicado += NumeroDeTexto(l.value(QStringLiteral("COLUMNA3")).toString());
            }
            Currency retenciones;
            for (const char *r : {"Prm_RetGanancias", "Prm_RetIVA", "Prm_RetIBrtos", "Prm_RetSUSS"}) {
                retenciones += formula(r);
                if (formula(r) != Currency()) tiene(importe(QVariant::fromValue(formula(r))));
            }
            const Currency descuentos = formula("Prm_DescuentosOtorgados");
            // Credits are left out on purpose: they settle vouchers in the same operation but are
            // not part of the receipt's own total.
            EXPECT_EQ(valores + retenciones + descuentos, totalC);
            tiene(QStringLiteral("Total de valores ") + importe(QVariant::fromValue(valores)));
            tiene(QStringLiteral("Totales ") + importe(QVariant::fromValue(aplicado)));
            // The amount on account has a different parameter name in each kind: Anticipo in a
            // payment order, TOTAL in the receipts.
            const Currency aCuenta = formula(tc == u"OPG" ? "Anticipo" : "TOTAL");
            // For example, values of 800, credits of 150 and withholdings of 50 with 100 left on
            // account must give 900 applied, while the total of the voucher is 850.
            EXPECT_EQ(valores + creditos + retenciones + descuentos - aCuenta, aplicado);
            if (creditos != Currency()) tiene(QStringLiteral("Créditos aplicados en la misma operación: ") + importe(QVariant::fromValue(creditos)));
            if (aCuenta != Currency()) tiene(importe(QVariant::fromValue(aCuenta)));
            // A payment order's withholdings table: the header's withholdings.
            if (tc == u"OPG")
                for (const char *r : {"RETGAN_IMPORTE", "RETIVA_IMPORTE", "RETSUSS_IMPORTE"})
                    tiene(importe(v.value(QLatin1StringView(r))));
        }
        if (c.clase == Clase::Certificado) {
            static const QMap<QString, QString> columnas = {
                {"RETIGAN", "RETGAN_IMPORTE"}, {"RETIVA", "RETIVA_IMPORTE"}, {"RETSUSS", "RETSUSS_IMPORTE"}};
            const QVariant retenido = v.value(columnas.value(QLatin1StringView(c.tipo)));
            // A certificate for nothing withheld would make the next check prove little, so the
            // demo data must hold a real amount.
            EXPECT_NE(Currency::desdeVariant(retenido), Currency());
            tiene(QStringLiteral("Total retenido ") + importe(retenido));
            tiene(QStringLiteral("Sujeto retenido: "));
        }
        // Rich text prints as its text.
        EXPECT_FALSE(texto.contains(QStringLiteral("{\\")) || texto.contains(QStringLiteral("\\par"))) << ss(texto);
        // This sentence belongs to the work order's rich text; finding it whole shows that the
        // words survived and not only that the codes are gone.
        if (tc == u"OT") tiene(QStringLiteral("Revision general del camion: bateria, frenos y direccion"));

        // Amounts are grouped ("1.234,56"), never "1234,56" nor "1234.56".
        static const QRegularExpression sinGrupos(QStringLiteral("(?<![\\d.,/-])\\d{4,}[,.]\\d{2}(?!\\d)"));
        // Four or more digits in a row before a separator and exactly two decimals count as
        // ungrouped: 12345,67 matches, while 12.345,67 has only three digits before its comma. The
        // characters ruled out in front keep parts of dates and voucher numbers from matching.
        const QRegularExpressionMatch mal = sinGrupos.match(texto);
        EXPECT_FALSE(mal.hasMatch()) << ss(mal.captured(0));

        // Every word inside the page's margins.
        QVector<QSizeF> hojas;
        const QVector<PalabraPdf> palabras = PalabrasPdf(pdf, hojas);
        ASSERT_FALSE(palabras.isEmpty());
        // Two separate readings of the PDF have to agree on the number of pages before the boxes
        // are matched with their sheets.
        ASSERT_EQ(hojas.size(), paginas);
        // Ten millimetres are about 28.3 points; one point of slack leaves 27.3. The top and
        // bottom checks allow two more, as a word's box can be taller than its letters.
        const double margen = 10 / 25.4 * 72 - 1;
        for (const PalabraPdf &p : palabras) {
            const QSizeF hoja = hojas.value(p.pagina - 1);
            EXPECT_TRUE(p.caja.left() >= margen && p.caja.top() >= margen - 2 && p.caja.right() <= hoja.width() - margen &&
                        p.caja.bottom() <= hoja.height() - margen + 2)
                << ss(p.texto) << " at " << p.caja.left() << "," << p.caja.top() << "-" << p.caja.right() << "," << p.caja.bottom();
        }
        // Each page numbered, and continued ones say so.
        for (int n = 1; n <= paginas; ++n) tiene(QStringLiteral("Página %1 de %2").arg(n).arg(paginas));
        // Every page but the last carries the notice, so a single-page voucher must have none.
        EXPECT_EQ(plano.count(QStringLiteral("Continúa en la página siguiente")), paginas - 1);

        // The pictures (the logo on the first page, the QR and the authority's
        // on the last), and the QR read off the printed page as a phone would.
        bool ok = false;
        const QString lista = corre(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &ok);
        ASSERT_TRUE(ok);
        // The logo heads every page.
        const int logos = c.imagenes == 3 ? paginas - 1 : 0;
        // The listing opens with two heading lines, which are taken off. A voucher with three
        // pictures over three pages must list five: the three and the logo again on the two
        // further pages.
        EXPECT_EQ(int(lista.trimmed().split(u'\n').size()) - 2, c.imagenes + logos) << ss(lista);
        const QVariantMap electronico = fila(QStringLiteral("SELECT * FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                             {tc, id});
        if (c.qr) {
            const QString cae = electronico.value(QStringLiteral("CAE")).toString();
            tiene(QStringLiteral("CAE Nº: ") + cae);
            tiene(QStringLiteral("Fecha de vto. del CAE: ") +
                  electronico.value(QStringLiteral("FECHAVTOCAE")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
            QTemporaryDir d;
            // Only the last page is drawn, since the QR is there, and at 300 dots per inch so that
            // its modules come out sharp enough to read.
            corre(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                              QString::number(paginas), QStringLiteral("-l"), QString::number(paginas), pdf,
                                              d.filePath(QStringLiteral("pagina"))},
                  &ok);
            ASSERT_TRUE(ok);
            // pdftoppm adds the page number to the name, with a width that depends on the
            // document, so the file is found by pattern.
            const QStringList png = QDir(d.path()).entryList({QStringLiteral("pagina*.png")});
            ASSERT_EQ(png.size(), 1);
            QFile f(d.filePath(png.first()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QString error;
            const QString leido = LeeQR(f.readAll(), &error);
            // Fatal, because the checks below decode the data that follows this prefix and would
            // only repeat the same failure.
            ASSERT_TRUE(leido.startsWith(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p="))) << ss(error);
            const QJsonObject q = JsonDeDireccionQR(leido);
            // The QR holds the tax id as a plain number, so the dashes of the printed form are
            // removed before comparing.
            EXPECT_EQ(QString::number(q[u"cuit"].toInteger()), QString(cuit).remove(u'-'));
            // Read as numbers because the QR has no leading zeros: 0093 is compared as 93 and
            // 00000001 as 1.
            EXPECT_EQ(q[u"ptoVta"].toInt(), id.left(4).toInt());
            EXPECT_EQ(q[u"nroCmp"].toInt(), id.mid(4, 8).toInt());
            EXPECT_EQ(q[u"tipoCmp"].toInt(), v.value(QStringLiteral("CODCPTEAFIP")).toString().trimmed().toInt());
            // The JSON figure is a double, so it is brought to Currency first; comparing doubles
            // could fail on the binary fraction alone.
            EXPECT_EQ(Currency::desdeDouble(q[u"importe"].toDouble()), totalC);
            EXPECT_EQ(QString::number(q[u"codAut"].toInteger()), cae);
            EXPECT_EQ(q[u"fecha"].toString(), v.value(QStringLiteral("FECHA")).toDateTime().date().toString(Qt::ISODate));
        } else {
            EXPECT_FALSE(plano.contains(QStringLiteral("CAE")));
        }
        // Without this, a message from one case would be counted against each of the cases after
        // it.
        cajasImpresos.llamadas.clear();
    }
}

} // namespace
