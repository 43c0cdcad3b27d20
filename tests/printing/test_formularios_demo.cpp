// The voucher forms shipped in the report folder, printed from the demo
// database: a voucher of each group to PDF files (a file per copy, the copy
// labels, the header, lines and totals in the text of each), the copies
// over the report rows' files, the department copies of an order note, an
// accounting voucher's entries in the preview, a set-up that prints
// nothing, the kitchen ticket, and each form that does not read the print
// tables reading rows of the demo.
#include "core/sesion.h"
#include "demo_impresion_prueba.h"
#include "par_serie.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "platform/sistema.h"
#include "printing/dispatch/registro_comandera.h"
#include "printing/receipt_tables/generador_recibos.h"
#include "printing/voucher_print/formulas_comprobante.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "support/lector_xlsx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// Stands for the preview window: keeps every request and the rows it read.
struct PresentadorGrabador : PresentadorReporte {
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &sol) override
    {
        vistos << NombreReporte(sol.archivoReporte);
        filas << t.filas.size();
        return {true, {}, false};
    }
    ResultadoSalida Imprime(const TablaReporte &, const SolicitudReporte &sol) override
    {
        impresos << NombreReporte(sol.archivoReporte);
        return {true, {}, false};
    }
    QStringList vistos, impresos;
    QList<qsizetype> filas;
};

// What one print left: its files in order of copy and their text.
struct Impreso {
    QStringList archivos;
    QStringList textos;
    QList<bool> conImagen;
    QString seleccion;
};

class FormulariosDemo : public DemoImpresion {
protected:
    void SetUp() override
    {
        DemoImpresion::SetUp();
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        // The workstation identity as the start-up makes it.
        ctx.sesion.gIdentidadPuesto = ArmaIdentidadPuesto(DLL_Sistema::NombreEquipo(), DLL_Sistema::NombreUsuario());
        ctx.sesion.gCantidadDecimales = QStringLiteral("2");
        FijaPresentadorReporte(&presentador);
        FijaImpresorasPrueba(QList<ImpresoraInstalada>{{QStringLiteral("PDF"), QString()}});
    }
    void TearDown() override
    {
        FijaImpresorasPrueba(std::nullopt);
        FijaPresentadorReporte(nullptr);
        if (anterior_.isNull()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
        DemoImpresion::TearDown();
    }

    QString valor(const QString &sql, const QVariantList &valores = {})
    {
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) << s(sql);
        return rs.estaAbierto() && !rs.Eof() ? rs.valor(0).toString().trimmed() : QString();
    }

    // Fills the print tables of a voucher (a receipt's or a payment
    // order's, or another voucher's) as the workbench does, and prints it
    // to PDF files in a folder of its own.
    Impreso imprime(const QString &tc, const QString &id, const QString &tipo = {}, const QString &tablasDe = {},
                    const QString &seleccionInicial = {})
    {
        const QString carpeta = salida.filePath(tc + u'-' + id + tipo +
                                                (seleccionInicial.isEmpty() ? QString() : u'-' + QString::number(qHash(seleccionInicial))));
        EXPECT_TRUE(QDir().mkpath(carpeta));
        DLL_Print &imp = ctx.gImpresion();
        imp.AsignaPropiedad(QStringLiteral("PrintFileName"), carpeta + u'/' + tc + u'-' + id + QStringLiteral(".pdf"));
        imp.AsignaPropiedad(QStringLiteral("PrintFileType"), 31);
        QStringList formulas;
        const QString tablas = tablasDe.isEmpty() ? tc : tablasDe;
        static const QStringList recibos = {"CB", "CBFP", "CBCT", "PG", "OPG", "PGFP"};
        if (recibos.contains(tablas)) {
            GeneraAuxiliarRecibo_PagoCobranza(tablas, id.left(4), id.mid(4, 8), id.right(1), QString(), formulas, 1, -1);
        } else {
            QString t = tablas;
            GeneraAuxiliarComprobantes(t, id.left(4), id.mid(4, 8), id.right(1), QStringLiteral("0"), 3);
        }
        QStringList orden{QString()};
        QString seleccion = seleccionInicial, fecha, archivo;
        bool soloTipo = false, contable = false, unaCopia = false;
        int destino = DLL_Print::DestinoArchivo;
        ImprimirComprobante(tc, id, QStringLiteral("0"), tipo.isEmpty() ? tc : tipo, orden, seleccion, formulas, destino,
                            soloTipo, fecha, archivo, contable, unaCopia);
        Impreso r;
        r.seleccion = seleccion;
        QDir d(carpeta);
        QStringList nombres = d.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        // The copies in their order: "X.pdf", "X-2.pdf", ...
        std::sort(nombres.begin(), nombres.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (const QString &n : nombres) {
            r.archivos << n;
            r.textos << TextoPdf(d.filePath(n));
            QFile f(d.filePath(n));
            r.conImagen << (f.open(QIODevice::ReadOnly) && f.readAll().contains("/Subtype /Image"));
        }
        return r;
    }

    QStringList mensajes() const
    {
        QStringList r;
        for (const auto &c : cajas.llamadas) r << c.mensaje;
        return r;
    }

    PresentadorGrabador presentador;
    QTemporaryDir salida;

private:
    QByteArray anterior_;
};

TEST_F(FormulariosDemo, UnComprobanteDeCadaGrupoAArchivos)
{
    const QString empresa = QStringLiteral("Distribuidora Teska S.A.");
    struct Caso {
        const char *tc, *id, *tipo, *tablas;
        int copias;
        QStringList textos;   // in the first copy's text, in this order
        bool imagen = false;
    };
    const QByteArray cb = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM V_MV_CPTE WHERE TC = 'CB'")).toLatin1();
    const QString articuloFc = valor(QStringLiteral("SELECT DESCRIPCION FROM V_MV_CPTEINSUMOS WHERE TC = 'FC' AND "
                                                    "IDCOMPROBANTE = '009300000001A' ORDER BY ID"));
    const QString articuloFcc = valor(QStringLiteral("SELECT DESCRIPCION FROM C_MV_CPTEINSUMOS WHERE TC = 'FCC' AND "
                                                     "IDCOMPROBANTE = '009200000001A' ORDER BY ID"));
    ASSERT_FALSE(articuloFc.isEmpty());
    const std::vector<Caso> casos = {
        // An electronic invoice after the QR code: its form of the electronic
        // folder, "copias_efactura" copies, the QR picture.
        {"FC", "009300000001A", "", "", 2,
         {QStringLiteral("FACTURA A"), empresa, QStringLiteral("Responsable Inscripto"), QStringLiteral("CUIT: 30-71234567-3"),
          QStringLiteral("ORIGINAL"), articuloFc, QStringLiteral("Total"), QStringLiteral("CAE Nº: 74480012345671")},
         true},
        // One authorised before the QR code: the form without it.
        {"FC", "000100000001A", "", "", 2, {QStringLiteral("FACTURA A"), empresa, QStringLiteral("71030011223344")}},
        // A delivery note "R" of the unit with its own forms folder.
        {"RM", "000200000001R", "", "", 3, {QStringLiteral("REMITO - SUCURSAL NORTE"), empresa, QStringLiteral("ORIGINAL")}},
        {"OT", "009300000001X", "", "", 1,
         {QStringLiteral("ORDEN DE TRABAJO"), empresa, QStringLiteral("Detalles de Tareas a Realizar"), QStringLiteral("Total")}},
        {"AutOt", "009300000001X", "", "OT", 1, {QStringLiteral("AUTORIZACIÓN DE ORDEN DE TRABAJO"), empresa}},
        {"T3", "009300000001X", "", "OT", 1, {QStringLiteral("TRABAJOS DE TERCEROS"), empresa, QStringLiteral("Importe")}},
        {"LQ", "009300000001X", "", "OT", 1, {QStringLiteral("LIQUIDACIÓN DE COMISIONES"), QStringLiteral("Técnico:")}},
        {"CB", cb.constData(), "", "", 2,
         {QStringLiteral("RECIBO DE COBRANZA"), empresa, QStringLiteral("ORIGINAL"), QStringLiteral("Total")}},
        {"OPG", "009200000001X", "", "", 1,
         {QStringLiteral("ORDEN DE PAGO"), empresa, QStringLiteral("Total"), QStringLiteral("Retenciones practicadas")}},
        {"PG", "009200000001X", "", "", 1, {QStringLiteral("LIQUIDACIÓN DE PAGO"), empresa}},
        {"OPG", "009200000001X", "RETIGAN", "", 1,
         {QStringLiteral("CERTIFICADO DE RETENCIÓN"), QStringLiteral("Impuesto: Impuesto a las Ganancias"), empresa,
          QStringLiteral("Total retenido")}},
        {"OP", "009300000001X", "", "", 1,
         {QStringLiteral("ORDEN DE PRODUCCIÓN"), empresa, QStringLiteral("Producir antes del cierre del mes")}},
        {"IR", "009200000001X", "", "", 1, {QStringLiteral("INFORME DE RECEPCIÓN"), QStringLiteral("IR 009200000001X")}},
        {"FCC", "009200000001A", "", "", 1,
         {QStringLiteral("COMPROBANTE DE COMPRA"), articuloFcc, QStringLiteral("Total"), QStringLiteral("Flete de la mercaderia"),
          QStringLiteral("Entregar en el deposito central")}},
    };
    for (const Caso &c : casos) {
        const QString tc = QLatin1StringView(c.tc), id = QString::fromLatin1(c.id);
        const Impreso r = imprime(tc, id, QLatin1StringView(c.tipo), QLatin1StringView(c.tablas));
        const std::string que = std::string(c.tc) + " " + c.id + " " + c.tipo;
        EXPECT_EQ(mensajes(), QStringList{}) << que << " " << s(mensajes().join(u'|'));
        cajas.llamadas.clear();
        ASSERT_EQ(r.archivos.size(), c.copias) << que << " " << s(r.archivos.join(u','));
        // The texts are laid out side by side (the company beside the
        // voucher's own): each one is there.
        const QString plano = r.textos.value(0).simplified();
        for (const QString &t : c.textos) EXPECT_TRUE(plano.contains(t)) << que << ": " << s(t) << "\n" << s(plano);
        for (int i = 0; i < r.archivos.size(); ++i) {
            EXPECT_EQ(r.conImagen[i], c.imagen) << que;
            // Every copy draws lines under its column captions.
            EXPECT_GT(r.textos[i].count(u'\n'), 8) << que;
        }
        if (c.copias >= 2) {
            EXPECT_TRUE(r.textos[1].contains(QStringLiteral("DUPLICADO"))) << que;
        }
    }
}

// A purchase voucher prints each of its VAT amounts, with its rate: the
// figures printed add up to its total, as the voucher stored them.
TEST_F(FormulariosDemo, CompraConDosAlicuotasSumaSuTotal)
{
    const QString id = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM C_MV_CPTE WHERE TC = 'FCC' AND ImporteIva > 0 AND "
                                            "ImporteIva2 > 0"));
    ASSERT_FALSE(id.isEmpty());
    const auto importe = [&](const char *columna) {
        FormatoColumna f;
        f.formato = FormatoCelda::Importe;
        const double v = valor(QStringLiteral("SELECT %1 FROM C_MV_CPTE WHERE TC = 'FCC' AND IDCOMPROBANTE = ?")
                                   .arg(QLatin1StringView(columna)),
                               {id})
                             .toDouble();
        return TextoCelda(QVariant::fromValue(Currency::desdeVariant(QVariant(v))), f);
    };
    const Impreso r = imprime(QStringLiteral("FCC"), id);
    ASSERT_FALSE(r.textos.isEmpty());
    const QString plano = r.textos.value(0).simplified();
    for (const QString &t : {QStringLiteral("Subtotal ") + importe("IMPORTE_S_IVA"), QStringLiteral("IVA 21 % ") + importe("ImporteIva"),
                             QStringLiteral("IVA 10,5 % ") + importe("ImporteIva2"), QStringLiteral("Total ") + importe("IMPORTE")})
        EXPECT_TRUE(plano.contains(t)) << s(t) << "\n" << s(plano);
    EXPECT_EQ(valor(QStringLiteral("SELECT ROUND(IMPORTE_S_IVA + ImporteIva + ImporteIva2 + IFNULL(ImporteIvaRec, 0) + "
                                   "IFNULL(ImporteImpuestosInternos, 0) - IMPORTE, 2) FROM C_MV_CPTE WHERE TC = 'FCC' AND "
                                   "IDCOMPROBANTE = ?"),
                    {id})
                  .toDouble(),
              0.0);
    // Every purchase voucher of the demo adds up so: a form printed from
    // any of them shows each VAT amount that makes its total.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE TC IN ('FCC', 'NCC', 'NDC') AND abs(IFNULL(IMPORTE_S_IVA, 0) + "
                                   "IFNULL(ImporteIva, 0) + IFNULL(ImporteIva2, 0) + IFNULL(ImporteIvaRec, 0) + "
                                   "IFNULL(ImporteImpuestosInternos, 0) - IMPORTE) > 0.005")),
              QStringLiteral("0"));
}

// A receipt in dollars: the vouchers it pays show their totals in pesos, as
// the amounts applied to them and their balances are (the ledger's own); a
// dollar means shows its amount in dollars to the cent; the receipt's own
// total is in dollars and says so, beside it and in words.
TEST_F(FormulariosDemo, ReciboEnDolaresDiceSuMonedaYSusCifrasEnPesos)
{
    const QString id = valor(QStringLiteral(
        "SELECT MIN(c.IDCOMPROBANTE) FROM V_MV_CPTE c WHERE c.TC = 'CB' AND trim(c.MONEDA) = '2' AND EXISTS (SELECT 1 FROM "
        "MV_APLICACION a JOIN V_MV_CPTE o ON o.TC = a.TCO_ORIGEN AND o.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN WHERE "
        "a.TC_PRINT = 'CB' AND a.IDCOMPROBANTE_PRINT = c.IDCOMPROBANTE AND trim(o.MONEDA) = '2')"));
    ASSERT_FALSE(id.isEmpty());
    FormatoColumna fmt;
    fmt.formato = FormatoCelda::Importe;
    const auto importe = [&](const QString &v) {
        return TextoCelda(QVariant::fromValue(Currency::desdeVariant(QVariant(v.toDouble()))), fmt);
    };
    const Impreso r = imprime(QStringLiteral("CB"), id);
    ASSERT_FALSE(r.textos.isEmpty());
    const QString plano = r.textos.value(0).simplified();
    // Each dollar voucher it pays: its total in pesos is its entry's.
    QStringList pagados;
    Recordset rs;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(
        QStringLiteral("SELECT DISTINCT a.IDCOMPROBANTE_ORIGEN FROM MV_APLICACION a JOIN V_MV_CPTE o ON o.TC = a.TCO_ORIGEN AND "
                       "o.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN WHERE a.TC_PRINT = 'CB' AND a.IDCOMPROBANTE_PRINT = ? AND "
                       "trim(o.MONEDA) = '2'"),
        rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {id}));
    for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) pagados << rs.valor(0).toString();
    ASSERT_FALSE(pagados.isEmpty());
    for (const QString &origen : pagados) {
        const QString pesos = valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = 'FC' AND SUCURSAL || NUMERO || "
                                                    "LETRA = ? AND SECUENCIA = 1"),
                                     {origen});
        const QString dolares = valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = ?"), {origen});
        const QString linea = QStringLiteral("FC ") + origen.left(4) + u'-' + origen.mid(4, 8) + u' ' + origen.right(1) + u' ';
        EXPECT_TRUE(plano.contains(linea + importe(pesos))) << s(linea + importe(pesos)) << "\n" << s(plano);
        EXPECT_FALSE(plano.contains(linea + importe(dolares) + u' ')) << s(origen);
    }
    // Its values, net of the gap between its rate and its vouchers' (booked
    // apart), are what it credits the customer with; nothing of that gap
    // reads as paid on account.
    const QString acreditado = valor(QStringLiteral("SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = 'CB' AND SUCURSAL || NUMERO || "
                                                    "LETRA = ? AND SECUENCIA = 1"),
                                     {id});
    EXPECT_TRUE(plano.contains(QStringLiteral("Total de valores ") + importe(acreditado))) << s(importe(acreditado)) << "\n" << s(plano);
    const QString aplicado = valor(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_APLICACION WHERE TC_PRINT = 'CB' AND "
                                                  "IDCOMPROBANTE_PRINT = ?"),
                                   {id});
    if (qAbs(acreditado.toDouble() - aplicado.toDouble()) < 0.005) {
        EXPECT_FALSE(plano.contains(QStringLiteral("Importe a cuenta"))) << s(plano);
    }
    // The receipt's total in its currency, named.
    const QString total = valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'CB' AND IDCOMPROBANTE = ?"), {id});
    const QString moneda = valor(QStringLiteral("SELECT trim(DESCRIPCION) FROM TA_MONEDAS WHERE trim(CODIGO) = '2'"));
    ASSERT_FALSE(moneda.isEmpty());
    EXPECT_TRUE(plano.contains(QStringLiteral("Total ") + moneda + u' ' + importe(total))) << s(plano);
    EXPECT_TRUE(plano.contains(u' ' + moneda + QStringLiteral(" con "))) << s(plano);
    EXPECT_FALSE(plano.contains(QStringLiteral("Pesos con"))) << s(plano);
    // A dollar means: its amount to the cent.
    static const QRegularExpression cantidad(QStringLiteral("Cant: ([0-9.,]+)"));
    const QRegularExpressionMatch m = cantidad.match(plano);
    ASSERT_TRUE(m.hasMatch()) << s(plano);
    EXPECT_LE(m.captured(1).section(u',', 1).size(), 2) << s(m.captured(0));
    // No amount of a million or more wraps in its column, its bold total neither.
    static const QRegularExpression partido(QStringLiteral("\\d\\. \\d{3}"));
    EXPECT_FALSE(plano.contains(partido)) << s(plano);
}

// A purchase voucher prints the services and observations of the purchase
// tables under its own key (type, id and supplier): all of its rows and
// none of another voucher's, not even one of the same number of another
// type or supplier; a voucher without any prints neither box. Its page
// header carries the company's VAT condition, its number is written as
// every voucher's, its units by name.
TEST_F(FormulariosDemo, CompraImprimeSusServiciosYObservacionesYNingunaAjena)
{
    const QString dos = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM C_MV_CPTE WHERE TC = 'FCC' AND ImporteIva > 0 AND "
                                             "ImporteIva2 > 0"));
    const QString visor = QStringLiteral("009000000001A");
    ASSERT_FALSE(dos.isEmpty());
    const auto lista = [&](const QString &sql, const QVariantList &valores) {
        QStringList r;
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) << s(sql);
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) r << rs.valor(0).toString().trimmed();
        return r;
    };
    struct Caso {
        QString tc, id;
        QString proveedor;   // the caller's supplier condition; none: the voucher's only supplier
    };
    std::vector<Caso> casos = {{QStringLiteral("FCC"), dos, {}},
                               {QStringLiteral("FCC"), visor, QStringLiteral("211010001")},
                               {QStringLiteral("FCC"), visor, QStringLiteral("211010002")},
                               {QStringLiteral("FCC"), QStringLiteral("009200000001A"), {}}};
    // The vouchers of other types with the invoice's number, and one without services or observations.
    for (const QString &tc : lista(QStringLiteral("SELECT DISTINCT TC FROM C_MV_CPTE WHERE IDCOMPROBANTE = ? AND TC <> 'FCC'"), {dos}))
        casos.push_back({tc, dos, {}});
    casos.push_back({QStringLiteral("FCC"),
                     valor(QStringLiteral("SELECT MIN(c.IDCOMPROBANTE) FROM C_MV_CPTE c WHERE c.TC = 'FCC' AND NOT EXISTS (SELECT 1 "
                                          "FROM C_MV_CPTE_OBSERV o WHERE o.IDCOMPROBANTE = c.IDCOMPROBANTE) AND NOT EXISTS (SELECT 1 "
                                          "FROM C_MV_CPTETAREAS t WHERE t.IDCOMPROBANTE = c.IDCOMPROBANTE) AND (SELECT COUNT(*) FROM "
                                          "C_MV_CPTE d WHERE d.TC = 'FCC' AND d.IDCOMPROBANTE = c.IDCOMPROBANTE) = 1")),
                     {}});
    int conServicios = 0, conObservaciones = 0, conAjenas = 0, sinNada = 0;
    for (const Caso &c : casos) {
        const QString &tc = c.tc, &proveedor = c.proveedor;
        const std::string que = s(tc) + " " + s(c.id) + " " + s(proveedor);
        QString cuenta = proveedor;
        if (cuenta.isEmpty()) {
            const QStringList cuentas = lista(QStringLiteral("SELECT CUENTA FROM C_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"), {tc, c.id});
            ASSERT_EQ(cuentas.size(), 1) << que;
            cuenta = cuentas.first();
        }
        const QVariantList clave{tc, c.id, cuenta};
        const QString suyas = QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ? AND CUENTA = ? ORDER BY ID");
        const QStringList servicios = lista(QStringLiteral("SELECT DESCRIPCION FROM C_MV_CPTETAREAS") + suyas, clave);
        const QStringList observaciones = lista(QStringLiteral("SELECT OBSERVACION FROM C_MV_CPTE_OBSERV") + suyas, clave);
        // Rows of the same number under another type or supplier, and the sales tables' of that number.
        const QString ajenas = QStringLiteral(" WHERE IDCOMPROBANTE = ? AND NOT (TC = ? AND CUENTA = ?)");
        QStringList otras = lista(QStringLiteral("SELECT DESCRIPCION FROM C_MV_CPTETAREAS") + ajenas, {c.id, tc, cuenta}) +
                            lista(QStringLiteral("SELECT OBSERVACION FROM C_MV_CPTE_OBSERV") + ajenas, {c.id, tc, cuenta}) +
                            lista(QStringLiteral("SELECT DESCRIPCION FROM V_MV_CPTETAREAS WHERE IDCOMPROBANTE = ?"), {c.id}) +
                            lista(QStringLiteral("SELECT OBSERVACION FROM V_MV_CPTE_OBSERV WHERE IDCOMPROBANTE = ?"), {c.id});
        for (const QString &o : servicios + observaciones) otras.removeAll(o);
        conServicios += !servicios.isEmpty();
        conObservaciones += !observaciones.isEmpty();
        conAjenas += !otras.isEmpty();
        sinNada += servicios.isEmpty() && observaciones.isEmpty();

        const QString condicion = proveedor.isEmpty() ? QString() : QStringLiteral("{C_MV_CPTE.CUENTA} = '") + proveedor + u'\'';
        const Impreso r = imprime(tc, c.id, {}, {}, condicion);
        EXPECT_EQ(mensajes(), QStringList{}) << que;
        cajas.llamadas.clear();
        ASSERT_EQ(r.archivos.size(), 1) << que;
        const QString plano = r.textos.value(0).simplified();
        for (const QString &t : servicios + observaciones) EXPECT_TRUE(plano.contains(t)) << que << ": " << s(t) << "\n" << s(plano);
        for (const QString &t : otras) EXPECT_FALSE(plano.contains(t)) << que << ": " << s(t);
        EXPECT_EQ(plano.contains(QStringLiteral("Servicios del comprobante")), !servicios.isEmpty()) << que;
        EXPECT_EQ(plano.contains(QStringLiteral("Observaciones del comprobante")), !observaciones.isEmpty()) << que;
        EXPECT_FALSE(plano.contains(QStringLiteral("de los comprobantes"))) << que;

        EXPECT_TRUE(plano.contains(QStringLiteral("Comprobante: ") + tc + u' ' + c.id.left(4) + u'-' + c.id.mid(4, 8) + u' ' +
                                   c.id.right(1)))
            << que << "\n" << s(plano);
        EXPECT_TRUE(plano.contains(QStringLiteral("Proveedor: ") + cuenta + QStringLiteral(" - "))) << que;
        const QString iva = valor(QStringLiteral("SELECT DESCRIPCION FROM TA_CONDIVA WHERE TRIM(Codigo) = ?"),
                                  {valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CONDIVAEMPRESA'"))});
        ASSERT_FALSE(iva.isEmpty());
        EXPECT_TRUE(plano.contains(QStringLiteral("IVA: ") + iva)) << que << "\n" << s(plano);
        for (const QString &u : lista(QStringLiteral("SELECT DISTINCT u.DESCRIPCION FROM C_MV_CPTEINSUMOS i JOIN V_TA_UNIDAD u ON "
                                                    "u.IDUNIDAD = i.IDUNIDAD WHERE i.TC = ? AND i.IDCOMPROBANTE = ? AND i.CUENTA = ?"),
                                      clave))
            EXPECT_TRUE(plano.contains(u)) << que << ": " << s(u);
    }
    // The cases hold what they are meant to.
    EXPECT_GE(conServicios, 2);
    EXPECT_GE(conObservaciones, 3);
    EXPECT_GE(conAjenas, 2);
    EXPECT_GE(sinNada, 1);
}

// The company's VAT condition is a code of TA_CONDIVA however the setting
// writes it ("1" for "   1"): the header formula and the issuer's text
// give its name; a purchase delivery note gets neither VAT nor tax-id line.
TEST_F(FormulariosDemo, LaCondicionIvaDeLaEmpresaPorSuCodigo)
{
    const QString codigo = valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CONDIVAEMPRESA'"));
    ASSERT_EQ(codigo, codigo.trimmed());
    const QString nombre = valor(QStringLiteral("SELECT DESCRIPCION FROM TA_CONDIVA WHERE TRIM(Codigo) = ?"), {codigo});
    ASSERT_FALSE(nombre.isEmpty());
    const struct {
        const char *tc, *tipo;
        bool lineasIva;
    } casos[] = {{"FCC", "FCC", true}, {"FC", "FC", true}, {"OC", "OC", true}, {"RMC", "RMC", false}};
    for (const auto &c : casos) {
        FormulasComprobante f;
        const QString tc = QLatin1StringView(c.tc);
        ArmaFormulasComprobante(tc, QStringLiteral("000100000001A"), QLatin1StringView(c.tipo), {}, false, f);
        AgregaDatosEmisor(tc, QStringLiteral("000100000001A"), false, f);
        EXPECT_EQ(f.lista.contains(QStringLiteral("Condicion IVA= 'IVA:") + nombre + u'\''), c.lineasIva) << c.tc << " "
                                                                                                          << s(f.lista.join(u'|'));
        EXPECT_EQ(f.lista.filter(QStringLiteral("Condicion IVA=")).size(), c.lineasIva ? 1 : 0) << c.tc;
        EXPECT_TRUE(f.lista.contains(QStringLiteral("EmisorCondicionIva = '") + nombre + u'\'')) << c.tc;
    }
}

TEST_F(FormulariosDemo, CincoCopiasSobreCuatroFormularios)
{
    const QString id = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM V_MV_CPTE WHERE TC = 'ND' AND IDCOMPROBANTE LIKE '%A'"));
    ASSERT_FALSE(id.isEmpty());
    const Impreso r = imprime(QStringLiteral("ND"), id);
    ASSERT_EQ(r.archivos, (QStringList{"ND-" + id + ".pdf", "ND-" + id + "-2.pdf", "ND-" + id + "-3.pdf",
                                       "ND-" + id + "-4.pdf", "ND-" + id + "-5.pdf"}));
    const char *titulos[] = {"NOTA DE DÉBITO A", "NOTA DE DÉBITO A - DUPLICADO", "NOTA DE DÉBITO A - TRIPLICADO",
                             "NOTA DE DÉBITO A - CUADRUPLICADO", "NOTA DE DÉBITO A - CUADRUPLICADO"};
    const char *etiquetas[] = {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO", "TRIPLICADO"};
    for (int i = 0; i < 5; ++i) {
        const QString plano = r.textos[i].simplified();
        EXPECT_TRUE(plano.contains(QString::fromUtf8(titulos[i]))) << i << " " << s(plano);
        for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(plano.contains(QString::fromUtf8(titulos[j]))) << i << " " << j;
        EXPECT_TRUE(r.textos[i].contains(QLatin1StringView(etiquetas[i]))) << i;
    }
    EXPECT_FALSE(r.textos[3].contains(QStringLiteral("DUPLICADO")));

    // A general row's empty columns repeat the copy before.
    const QString nc = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM V_MV_CPTE WHERE TC = 'NC' AND IDCOMPROBANTE LIKE '%A' "
                                            "AND IDCOMPROBANTE NOT IN (SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = 'NC')"));
    const Impreso n = imprime(QStringLiteral("NC"), nc);
    ASSERT_EQ(n.archivos.size(), 3);
    EXPECT_TRUE(n.textos[0].simplified().contains(QStringLiteral("NOTA DE CRÉDITO A")));
    EXPECT_FALSE(n.textos[0].simplified().contains(QStringLiteral("NOTA DE CRÉDITO A - DUPLICADO")));
    for (int i : {1, 2})
        EXPECT_TRUE(n.textos[i].simplified().contains(QStringLiteral("NOTA DE CRÉDITO A - DUPLICADO"))) << i;
}

TEST_F(FormulariosDemo, LaNotaDePedidoAgregaUnaCopiaPorSector)
{
    const Impreso r = imprime(QStringLiteral("NP"), QStringLiteral("009300000001X"));
    ASSERT_EQ(r.archivos, (QStringList{"NP-009300000001X.pdf", "NP-009300000001X-DEPOSITO.pdf", "NP-009300000001X-MOSTRADOR.pdf"}));
    const auto descripcion = [&](const char *articulo) {
        return valor(QStringLiteral("SELECT DESCRIPCION FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE = '009300000001X' "
                                    "AND LTRIM(IDARTICULO) = ?"),
                     {QLatin1StringView(articulo)});
    };
    const QString deposito = descripcion("A00001"), mostrador = descripcion("1234");
    ASSERT_FALSE(deposito.isEmpty());
    ASSERT_FALSE(mostrador.isEmpty());
    EXPECT_TRUE(r.textos[0].contains(deposito) && r.textos[0].contains(mostrador));
    // Each department's copy, with the copy's label, holds its own lines only.
    EXPECT_TRUE(r.textos[1].contains(deposito));
    EXPECT_FALSE(r.textos[1].contains(mostrador));
    EXPECT_TRUE(r.textos[2].contains(mostrador));
    EXPECT_FALSE(r.textos[2].contains(deposito));
    for (const QString &t : r.textos) EXPECT_TRUE(t.contains(QStringLiteral("ORIGINAL")));
}

TEST_F(FormulariosDemo, UnComprobanteContableMuestraSusAsientos)
{
    QStringList orden{QString()}, formulas;
    QString seleccion, fecha = QStringLiteral("20/05/2025"), archivo;
    bool soloTipo = false, contable = false, unaCopia = false;
    int destino = DLL_Print::DestinoArchivo;
    ImprimirComprobante(QStringLiteral("RN"), QStringLiteral("000100000001X"), QStringLiteral("0"), QStringLiteral("RN"), orden,
                        seleccion, formulas, destino, soloTipo, fecha, archivo, contable, unaCopia);
    EXPECT_TRUE(contable);
    EXPECT_EQ(mensajes(), QStringList{});
    // The entry goes to the preview whatever the destination asked.
    ASSERT_EQ(presentador.vistos.size(), 1);
    EXPECT_GT(presentador.filas.value(0), 0);
    EXPECT_TRUE(presentador.impresos.isEmpty());
}

TEST_F(FormulariosDemo, SelectivoNoImprimeNada)
{
    // This workstation's set-up of "PEBR" is "Selectivo".
    const Impreso r = imprime(QStringLiteral("PEBR"), QStringLiteral("009500000001X"), {}, QStringLiteral("PE"));
    EXPECT_TRUE(r.archivos.isEmpty());
    EXPECT_TRUE(presentador.vistos.isEmpty());
    EXPECT_TRUE(presentador.impresos.isEmpty());
    EXPECT_EQ(mensajes(), QStringList{});
}

TEST_F(FormulariosDemo, LaComanderaRecibeElTicketDeBarra)
{
    ParSerie par;
    ASSERT_TRUE(par.ok()) << s(par.error());
    ctx.sesion.gDatosFijados.insert(QStringLiteral("PUERTOSERIE_COM1"), par.puerto());
    RegistroComandera barra;
    barra.Puesto = DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario();
    barra.Nombre = QStringLiteral("BARRA");
    barra.Puerto = QStringLiteral("COM1");
    QFile f(dir.filePath(QStringLiteral("Comanderas.cfg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(barra.Bytes());
    f.close();
    // "PEBA" is set up for everybody as "Comandera : BARRA".
    const Impreso r = imprime(QStringLiteral("PEBA"), QStringLiteral("009500000001X"), {}, QStringLiteral("PE"));
    const QByteArray ticket = par.LeeHastaMarca();
    EXPECT_TRUE(ticket.contains("** BARRA **")) << ticket.toStdString();
    EXPECT_TRUE(r.archivos.isEmpty());
    EXPECT_EQ(mensajes(), QStringList{});
}

// The forms that read the vouchers' own tables, each over a demo voucher.
TEST_F(FormulariosDemo, CadaFormularioSinTablasDeImpresionLeeFilas)
{
    struct Caso {
        const char *reporte, *seleccion;
    };
    const Caso casos[] = {
        {"STK5", "{V_PRASKO.TC} = 'AJP' and {V_PRASKO.IDCOMPROBANTE} = '<AJP>'"},
        {"ParteConsumoPE", "{V_PRASKO.TC} = 'PE' and {V_PRASKO.IDCOMPROBANTE} = '<PE>'"},
        {"IR-OC", "{V_PRASKO.TC} = 'IR' and {V_PRASKO.IDCOMPROBANTE} = '009200000001X'"},
        {"COMANDA", "{V_MV_CPTE.IDCOMPROBANTE} = '009500000001X' AND {V_MV_CPTE.TC} = 'PE'"},
        {"COMANDA_COCINA", "{V_MV_CPTE.IDCOMPROBANTE} = '009500000001X' AND {V_MV_CPTE.TC} = 'PE'"},
        {"COMANDA_BAR", "{V_MV_CPTE.IDCOMPROBANTE} = '009500000001X' AND {V_MV_CPTE.TC} = 'PE'"},
        {"COMANDA_BAR2", "{V_MV_CPTE.IDCOMPROBANTE} = '009500000001X' AND {V_MV_CPTE.TC} = 'PE'"},
        {"RP_MV_3ros", "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '009300000001X' )"},
        {"RP_Liq_Com", "{V_MV_CPTE.IDCOMPROBANTE} = '009300000001X' AND {V_MV_CPTE.TC} = 'OT'"},
        {"OP-X", "{V_MV_CPTE.TC} = 'OP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '009300000001X' "},
        {"CpteCompras", "{C_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND {C_MV_CPTE.TC} = 'OC'"},
        {"RETIGAN", "{V_MV_CPTE.TC} = 'OPG ' AND {V_MV_CPTE.IDCOMPROBANTE} = '009200000001X'"},
        {"RETIVA", "{V_MV_CPTE.TC} = 'OPG ' AND {V_MV_CPTE.IDCOMPROBANTE} = '009200000001X'"},
        {"RETIBR", "{V_MV_CPTE.TC} = 'OPG ' AND {V_MV_CPTE.IDCOMPROBANTE} = '009200000001X'"},
        {"RETSUSS", "{V_MV_CPTE.TC} = 'OPG ' AND {V_MV_CPTE.IDCOMPROBANTE} = '009200000001X'"},
    };
    const QString ajp = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM V_PRASKO WHERE TC = 'AJP'"));
    const QString pe = valor(QStringLiteral("SELECT MIN(IDCOMPROBANTE) FROM V_PRASKO WHERE TC = 'PE'"));
    for (const Caso &c : casos) {
        SolicitudReporte sol;
        sol.archivoReporte = QLatin1StringView(c.reporte);
        sol.formulaSeleccion = QString::fromLatin1(c.seleccion).replace(QStringLiteral("<AJP>"), ajp).replace(QStringLiteral("<PE>"), pe);
        sol.usuario = ctx.gImpresion().Usuario;
        sol.formulas = {QStringLiteral("NombreEmpresa = 'Distribuidora Teska S.A.'")};
        TablaReporte t;
        const ResultadoSalida r = LeeTablaReporte(ctx.gBase(), sol, t);
        ASSERT_TRUE(r.ok) << c.reporte << ": " << s(r.error);
        EXPECT_GT(t.filas.size(), 0) << c.reporte;
        EXPECT_TRUE(t.formulario.has_value()) << c.reporte;
    }
}

} // namespace
