#include "demo_impresion.h"

#include "generador.h"
#include "plan_cuentas.h"

#include <cmath>
#include <map>
#include <vector>

#include <QDir>
#include <QImage>
#include <QPainter>

namespace teska::demo {

namespace {

// The company logo: a drawing of shapes (no text, so that no font is
// needed where the demo is built).
bool escribeLogo(const QString &ruta)
{
    QImage imagen(240, 96, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 94, 160));
    p.drawEllipse(QRectF(8, 8, 80, 80));
    p.setBrush(QColor(240, 160, 0));
    p.drawRect(QRectF(104, 20, 124, 18));
    p.setBrush(QColor(0, 94, 160));
    p.drawRect(QRectF(104, 46, 96, 12));
    p.drawRect(QRectF(104, 66, 110, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(38, 24, 20, 50));
    p.drawRect(QRectF(24, 24, 48, 14));
    p.end();
    return imagen.save(ruta, "JPG", 90);
}

} // namespace

void datosImpresion(sqlite3 *db, const std::string &carpeta, Avisos &avisos)
{
    // The company logo beside the database, and the settings of the printed
    // forms. The logo's folder is given relative to the program folder, as
    // the demo database lies in its "datos" folder, so that the database is
    // the same wherever it is built.
    const QString imagenes = QDir(QString::fromStdString(carpeta)).filePath(QStringLiteral("imagenes"));
    if (!QDir().mkpath(imagenes) || !escribeLogo(QDir(imagenes).filePath(QStringLiteral("logo.jpg"))))
        avisos.agrega("the company logo could not be written in " + imagenes.toStdString());
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("RUTAIMAGENES").t("datos/imagenes/").n().b(false).fin();
        c.t("DATOS").t("PRINTLOGO_FC_NC_ND").t("SI").n().b(false).fin();
        c.t("DATOS").t("PRINTLOGO_PROFORMA").t("NO").n().b(false).fin();
    }

    const auto nombre = [db](const std::string &cuenta) {
        return consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
    };
    Insercion cab(db, "V_MV_CPTE",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD",
                   "CODIGOPOSTAL", "CondicionIva", "IDCOND_CPRA_VTA", "UNEGOCIO", "ANULADA", "IdVendedor", "IMPORTE",
                   "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "AlicIva", "AlicIva2", "ImporteIva", "ImporteIva2", "USUARIO",
                   "documentotipo", "DOCUMENTONUMERO", "CodCpteAfip", "FechaHora_Grabacion"},
                  avisos);
    Insercion lin(db, "V_MV_CPTEINSUMOS",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                   "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA", "Secuencia"},
                  avisos);
    Insercion obs(db, "V_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION", "IMPORTE"},
                  avisos);
    Insercion cae(db, "V_MV_CPTE_ELECTRONICOS", {"TC", "IDCOMPROBANTE", "Fecha_CPTE", "CAE", "FechaVtoCAE"}, avisos);
    Insercion asi(db, "MV_ASIENTOS", ColumnasLineaAsiento(),
                  avisos);
    const std::string articulo = consultaTexto(db, "SELECT IDARTICULO FROM MA_ARTICULOS ORDER BY IDARTICULO LIMIT 1");
    const std::string descripcion =
        consultaTexto(db, "SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '" + articulo + "'");

    // The customers as their vouchers carry them: address, postal code,
    // locality and VAT condition (TA_CONDIVA).
    struct Cliente {
        const char *cuenta, *domicilio, *localidad, *codigoPostal, *condicionIva;
    };
    static const Cliente clientes[] = {
        {"112010003", "Av. Corrientes 1234, piso 3", "Ciudad Autonoma de Buenos Aires", "C1043AAZ", "   1"},
        {"112010004", "Ruta 8 km 45, Parque Industrial", "Pilar, Buenos Aires", "B1629", "   1"},
        {"112010005", "Belgrano 250", "Cordoba", "X5000", "   4"},
    };
    struct Voucher {
        const char *tc;
        char letra;
        const char *fecha;        // yyyy-mm-dd
        const char *cuenta;
        int unidad;
        int64_t neto;             // cents, without VAT
        bool conIva;              // 21% on the net (invoices C and E carry none)
        int moneda;
        double cotizacion;
        const char *documentoTipo, *documento;
        const char *codigoAfip;   // null: none
        const char *cae;          // null: not electronic
        const char *encabezado;   // null: no 'EN' observation
        const char *pie;          // null: no 'PP' observation
        bool asiento;             // booked: its accounting entry
        const char *condicionVenta = nullptr;   // V_TA_CPRA_VTA; null: the business unit's payment form
        const char *nombre = nullptr;           // the voucher's customer name; null: the account's
        const char *linea = nullptr;            // the line's description; null: the article's
    };
    // Numbered from 1 per type and letter, in date order.
    static const Voucher vouchers[] = {
        {"FC", 'A', "2024-11-29", "112010003", 1, 1000041, true, 1, 1, "  80", "30-70844512-1", "   1", "74480012345671",
         "Entrega en el deposito de O'Brien, puerta 3", "Garantia de 6 meses por defectos de fabricacion", true, "   1"},
        {"FC", 'A', "2024-12-03", "112010004", 1, 200000, true, 2, 1050.25, "  80", "30/69012345/8", "   1",
         "74490033334444", "Importe expresado en dolares estadounidenses", nullptr, true, "   3"},
        {"FC", 'B', "2024-12-02", "112010005", 2, 40000, true, 1, 1, "  96", "28 456 789", "   6", "74490098765432",
         "Mercaderia entregada segun remito", "Cambios dentro de los 30 dias", true, "   1"},
        {"FCE", 'A', "2024-12-05", "112010003", 1, 152892562, true, 1, 1, "  80", "30-70844512-1", " 201",
         "74490011112222", "Factura de Credito Electronica MiPyME", "Vence a los 30 dias de su recepcion", false, "   3"},
        {"NC", 'B', "2024-12-04", "112010005", 2, 10000, true, 1, 1, "  96", "28456789", "   8", "74490055556666", nullptr,
         nullptr, true, "   1"},
        {"FP", 'X', "2024-12-04", "112010003", 1, 100000, true, 1, 1, "  80", "30-70844512-1", nullptr, nullptr,
         "Proforma valida por 15 dias", "Precios sujetos a cambio sin previo aviso", false},
        {"RM", 'R', "2024-12-04", "112010004", 3, 0, true, 1, 1, "  99", "0", nullptr, nullptr,
         "Retira: transporte del cliente", "Firma y aclaracion del receptor", false},
        {"OT", 'X', "2024-12-06", "112010003", 1, 0, true, 1, 1, "  80", "30-70844512-1", nullptr, nullptr,
         "Trabajo autorizado por el Sr. D'Angelo", "Garantia de 90 dias sobre la mano de obra", false},
        // A debit note for late payment; an invoice C of the franchise (exempt
        // of VAT: it issues C); an export invoice E in dollars, without VAT.
        {"ND", 'A', "2024-12-09", "112010003", 1, 100000, true, 1, 1, "  80", "30-70844512-1", "   2", "74500012121212",
         "Intereses por pago fuera de termino", nullptr, true, "   1", nullptr,
         "Intereses por mora sobre factura 0093-00000001 A"},
        {"FC", 'C', "2024-12-10", "112010005", 3, 250000, false, 1, 1, "  96", "28456789", "  11", "74500034343434",
         "Servicio prestado en el local del cliente", nullptr, true, "   1", nullptr, "Servicio de instalacion electrica"},
        {"FC", 'E', "2024-12-03", "112010004", 1, 150000, false, 2, 1050.25, "  80", "55000002126", "  19",
         "74490077778888", "Exportacion de bienes - Incoterm FOB Buenos Aires", nullptr, true, "   3",
         "Importadora del Pacifico SpA"},
    };
    std::map<std::string, int> numeros;
    for (const Voucher &v : vouchers) {
        const int numero = ++numeros[std::string(v.tc) + v.letra];
        const std::string cpte = std::string(kSucursalImpresion) + ceros(numero, 8) + v.letra;
        const std::string fecha = std::string(v.fecha) + " 00:00:00";
        const int64_t iva = v.conIva ? (v.neto * 21 + 50) / 100 : 0;
        const int64_t total = v.neto + iva;
        const Cliente *cliente = nullptr;
        for (const Cliente &k : clientes)
            if (std::string(k.cuenta) == v.cuenta) cliente = &k;
        const bool exterior = v.letra == 'E';
        cab.t(v.tc).t(cpte).i(0).t(fecha).t(v.cuenta).t(v.nombre ? v.nombre : nombre(v.cuenta))
            .t(exterior ? "Av. Providencia 1550, oficina 402" : cliente->domicilio)
            .t(exterior ? "Santiago, Chile" : cliente->localidad).t(exterior ? "7500000" : cliente->codigoPostal)
            .t(exterior ? "   3" : cliente->condicionIva).tn(v.condicionVenta ? v.condicionVenta : "").t(cod4(v.unidad)).b(false).t(cod4(1))
            .m(total).t(cod4(v.moneda)).d(v.cotizacion).m(v.neto).d(v.conIva ? 21 : 0).d(v.conIva ? 10.5 : 0).m(iva).m(0)
            .t("VENDEDOR1").t(v.documentoTipo).t(v.documento).tn(v.codigoAfip ? v.codigoAfip : "")
            .t(std::string(v.fecha) + " 09:30:00").fin();
        if (v.neto > 0)
            lin.t(v.tc).t(cpte).i(0).t(articulo).t(v.linea ? v.linea : descripcion).t(cod4(1)).d(1).m(v.neto).m(v.neto)
                .d(v.conIva ? 21 : 0).m(v.neto).i(1).fin();
        // The authorisation code expires ten days after the voucher.
        if (v.cae)
            cae.t(v.tc).t(cpte).t(fecha).t(v.cae)
                .t(consultaTexto(db, std::string("SELECT date('") + v.fecha + "', '+10 day')") + " 00:00:00").fin();
        if (v.encabezado) obs.t(v.tc).t(cpte).i(0).t("EN").t(v.encabezado).m(0).fin();
        if (v.pie) obs.t(v.tc).t(cpte).i(0).t("PP").t(v.pie).m(0).fin();
        if (std::string(v.tc) == "FC" && v.letra == 'B')   // a second header text: only the first one prints
            obs.t(v.tc).t(cpte).i(0).t("EN").t("Segundo encabezado, no se imprime").m(0).fin();
        if (!v.asiento) continue;
        // The sales entry: the customer for the total, sales and VAT (a
        // credit note the other way round).
        const bool credito = std::string(v.tc) == "NC";
        const std::string anio(v.fecha, 4), mes(v.fecha + 5, 2);
        const int64_t asiento = consultaEntero(
            db, "SELECT IFNULL(MAX([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = " + anio +
                    " AND Mes_Operativo = " + std::to_string(std::stoi(mes)) + " AND Tipo_Reg = 'VE'");
        // The ledger is kept in pesos: a dollar voucher's total and VAT at its
        // rate, to the cent, and the sales what they leave.
        const int64_t cotizacion = std::llround(v.cotizacion * 10000);
        const auto enPesos = [&](int64_t centavos) {
            return v.moneda == 1 ? centavos : (centavos * cotizacion + 5000) / 10000;
        };
        const int64_t totalPesos = enPesos(total), ivaPesos = enPesos(iva);
        struct Linea { std::string cuenta; bool debe; int64_t importe; };
        std::vector<Linea> lineas = {{v.cuenta, !credito, totalPesos}, {cta::kVentas, credito, totalPesos - ivaPesos}};
        if (iva != 0) lineas.push_back({cta::kIvaDebito, credito, ivaPesos});
        int secuencia = 0;
        for (const Linea &l : lineas)
            asi.t(v.tc).t(kSucursalImpresion).t(ceros(numero, 8)).t(std::string(1, v.letra)).i(++secuencia).t(l.cuenta)
                .t(fecha).t(fecha).t(std::string(v.tc) + " " + cpte).m(l.importe).t(l.debe ? "D" : "H")
                .t(cod4(v.moneda)).d(v.cotizacion).t("VE").i(std::stoi(mes)).i(asiento).i(std::stoi(anio))
                .t(cod4(v.unidad)).b(false).b(false).b(false).t(v.cuenta).t(nombre(v.cuenta)).m(totalPesos).b(false)
                .t(std::string(v.fecha) + " 09:30:00").t("ADMIN").fin();
    }

    // The dollar invoice's day: a morning rate and the day's last one.
    {
        Insercion cot(db, "TA_COTIZACION", {"FECHA_HORA", "MONEDA2", "MONEDA3"}, avisos);
        cot.t("2024-12-03 11:00:00").d(1032.5).d(1101.75).fin();
        cot.t("2024-12-03 16:00:00").d(1050.25).d(1120.4).fin();
    }

    // The work order's tasks: task 6 has its row; task 8 only its diary.
    const std::string ot = std::string(kSucursalImpresion) + "00000001X";
    {
        Insercion t(db, "V_MV_CPTETAREAS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"},
                    avisos);
        t.t("OT").t(ot).i(0).t("   6").t("Mantenimiento preventivo").i(90).m(1800000).m(2700000).fin();
        Insercion d(db, "V_MV_DIARIOS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "OBSERVACIONES", "MINUTOS",
                     "IDTECNICO", "FECHA"},
                    avisos);
        d.t("OT").t(ot).i(0).t("   8").t(" Cambio de aceite ").t("Se uso aceite 10W40 del cliente's stock").i(45)
            .t(cod4(1)).t("2024-12-06 10:00:00").fin();
        d.t("OT").t(ot).i(0).t("   8").t("Control de frenos").t("   ").i(130).t(cod4(1)).t("2024-12-06 15:00:00").fin();
        d.t("OT").t(ot).i(0).t("   8").t("Prueba en ruta").n().n().t(cod4(2)).t("2024-12-07 09:00:00").fin();
    }
}

} // namespace teska::demo
