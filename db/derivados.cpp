// The builder's outline, and the report sources filled from the base rows:
// tables the suite keeps up by its own processes, and the objects the schema
// makes plain tables ("-- plain table: filled by the demo builder").

#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <utility>

namespace teska::demo {

// The schema text comes as bytes with a separate length. tablasMarcadas builds its string from
// both, so it relies on no closing zero byte.
extern const unsigned char kEsquemaSql[];
extern const std::size_t kEsquemaSqlLargo;

namespace {

// Works byte by byte, so the result has the same length as the input and a position found in it
// also holds in the original; nombreEn depends on that. The cast matters because toupper is
// undefined for negative char values, which accented text can produce.
std::string mayus(std::string s)
{
    for (char &c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Names of the tables the schema marks as filled by this builder.
std::vector<std::string> tablasMarcadas()
{
    // The table names come from the schema text itself, so marking another table there is enough
    // for tablasPlanas to pick it up.
    const std::string esquema(reinterpret_cast<const char *>(kEsquemaSql), kEsquemaSqlLargo);
    static const std::string marca = "plain table: filled by the demo builder";
    std::vector<std::string> lineas;
    size_t ini = 0;
    // The <= lets a text ending in a newline yield one last empty line. Without a final newline,
    // fin becomes the size and ini ends one past it, which stops the loop.
    while (ini <= esquema.size()) {
        size_t fin = esquema.find('\n', ini);
        if (fin == std::string::npos)
            fin = esquema.size();
        lineas.push_back(esquema.substr(ini, fin - ini));
        ini = fin + 1;
    }
    // Searches an uppercase copy but cuts the name from the original line, so the name keeps its
    // schema spelling. Returns an empty string when the line has no CREATE TABLE, which the
    // callers below read as "keep looking".
    auto nombreEn = [](const std::string &linea) -> std::string {
        const std::string m = mayus(linea);
        size_t p = m.find("CREATE TABLE");
        if (p == std::string::npos)
            return {};
        // 12 is the length of CREATE TABLE, and the 13 below that of IF NOT EXISTS. The second
        // phrase counts only if it starts within three characters after the first, so the same
        // words later in the line are ignored.
        p += 12;
        const size_t q = m.find("IF NOT EXISTS", p);
        if (q != std::string::npos && q < p + 4)
            p = q + 13;
        while (p < linea.size() && std::isspace(static_cast<unsigned char>(linea[p])))
            ++p;
        std::string n;
        // A quoted name ends at its own closing character and may hold spaces; cierre 0 means a
        // bare name, ending at a space or a parenthesis. So [A B] gives A B, while AB(ID gives AB.
        // At the end of the line, linea[p] reads as a zero character, which C++ allows for a
        // std::string.
        const char cierre = linea[p] == '[' ? ']' : (linea[p] == '"' ? '"' : (linea[p] == '`' ? '`' : 0));
        if (cierre)
            ++p;
        while (p < linea.size()) {
            const char c = linea[p];
            if (cierre ? c == cierre : (std::isspace(static_cast<unsigned char>(c)) || c == '('))
                break;
            n += c;
            ++p;
        }
        return n;
    };
    std::vector<std::string> r;
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (lineas[i].find(marca) == std::string::npos)
            continue;
        std::string n = nombreEn(lineas[i]);
        // The marker's own line is tried first, then up to three lines below, and only then the
        // lines above. The first name found wins, so a marker lying between two tables goes to the
        // one after it.
        for (size_t j = i + 1; n.empty() && j < lineas.size() && j <= i + 3; ++j)
            n = nombreEn(lineas[j]);
        // Reads lineas[j - 1], so it covers up to four lines above the marker, i - 1 to i - 4. The
        // index is unsigned, and j > 0 keeps it from wrapping at the top of the text.
        for (size_t j = i; n.empty() && j > 0 && j + 3 >= i; --j)
            n = nombreEn(lineas[j - 1]);
        // Several markers may lead to the same table; it is listed once, in schema order.
        if (!n.empty() && std::find(r.begin(), r.end(), n) == r.end())
            r.push_back(n);
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------

Generador::Generador(sqlite3 *db, const Parametros &p, Avisos &avisos)
    : db_(db), p_(p), avisos_(avisos), azar_(p.semilla)
{
    // The window runs from desde_ to hasta with both days included, hence the + 1 after going back
    // 24 months.
    desde_ = sumaMeses(p_.hasta, -24) + 1;
}

Generador::~Generador() = default;

// Hands out one Insercion per table and column list, made on first use and kept in inserciones_.
// The key joins them, as in "V_MV_CIERRECAJA|IDCIERRE", so the same columns in another order make
// a separate entry. The key must be built before the columns are moved away. The object sits
// behind a unique_ptr in the map, so a reference stays valid while other entries are added, until
// the generator is destroyed.
Insercion &Generador::ins(const std::string &tabla, std::vector<std::string> columnas)
{
    std::string clave = tabla;
    for (const auto &c : columnas)
        clave += "|" + c;
    auto it = inserciones_.find(clave);
    if (it == inserciones_.end())
        it = inserciones_.emplace(clave, std::make_unique<Insercion>(db_, tabla, std::move(columnas), avisos_)).first;
    return *it->second;
}

// The order carries the data. tablasDerivadas reads voucher and entry tables as well as figures
// held in memory, such as ranking_ and presupuestos_, so it has to follow comprobantes.
// tablasPlanas goes last because it fills only marked tables that are still empty; run earlier, it
// could put its sample rows where a real step was about to write.
void Generador::construye()
{
    tablasBasicas();
    cuentasContables();
    clientesYProveedores();
    articulosYPrecios();
    usuariosYConfiguracion();
    otrasTablas();
    comprobantes();
    tiposDeComprobante();
    tablasDerivadas();
    tablasPlanas();
}

// ---------------------------------------------------------------------------

void Generador::tablasDerivadas()
{
    // Sales VAT book: the header line of every booked sales voucher, credit notes negative.
    ejecuta(db_, "INSERT INTO LibroIvaVentas (fecha, TC, SUCURSAL, NUMERO, letra, LIVA_ImpNetoGrav, "
                 "LIVA_ImpNetoNGrav, LIVA_EXENTO, LIVA_ImpIVA, LIVA_ImpIVA2, LIVA_ImpIVA3, LIVA_ImpIVA4, "
                 "LIVA_ImpIVARec, LIVA_Ret_Ganancias, LIVA_Ret_Perc, LIVA_Ret_IBtos, LIVA_TOTAL, Cuenta, IdVendedor) "
                 "SELECT FECHA, TC, SUCURSAL, NUMERO, LETRA, s * LIVA_ImpNetoGrav, s * LIVA_ImpNetoNGrav, "
                 "s * LIVA_EXENTO, s * LIVA_ImpIVA, s * LIVA_ImpIVA2, s * LIVA_ImpIVA3, s * LIVA_ImpIVA4, "
                 "s * LIVA_ImpIVAREC, s * LIVA_Ret_Ganancias, s * LIVA_Ret_Perc, s * LIVA_Ret_IBtos, s * LIVA_TOTAL, "
                 "CUENTA, IdVendedor FROM (SELECT a.*, CASE WHEN a.TC = 'NC' THEN -1 ELSE 1 END AS s "
                 "FROM MV_ASIENTOS a WHERE a.SECUENCIA = 1 AND a.LIVA_TIPO = 'Ventas' ORDER BY a.ID)");

    // Monthly consumption per article, with its family levels (sales negative).
    {
        // Two digits name a top family and four digits one of its children, so the first two
        // characters of a code lead to its parent. Looking up a code missing here yields an empty
        // name instead of an error.
        std::map<std::string, std::string> familias = {
            {"01", "ALMACEN"}, {"0101", "Bebidas"}, {"0102", "Comestibles"}, {"0103", "Infusiones"},
            {"02", "LIMPIEZA"}, {"0201", "Limpieza del Hogar"}, {"0202", "Limpieza Industrial"},
            {"03", "FERRETERIA"}, {"0301", "Herramientas"}, {"0302", "Electricidad"}, {"0303", "Pintureria"},
            {"04", "SERVICIOS"}, {"0401", "Servicios Tecnicos"}};
        // Indexed directly by the article's rubro, with an empty entry for 0, so rubro must stay
        // between 0 and 7. The stock block below has its own copy; a new rubro belongs in both.
        static const char *const rubros[] = {"", "Bebidas", "Alimentos", "Limpieza", "Ferreteria",
                                             "Electricidad", "Servicios", "Pintureria"};
        Insercion &q = ins("PL_RANKINGCONSUMO",
                           {"fecha", "IdFamilia", "Familia", "Familia_Nivel", "idrubro", "rubro", "IdArticulo",
                            "DESCRIPCION", "Consumo", "ValorCosto", "ValorVenta", "id1", "id2", "id3", "id4", "id5",
                            "id6", "nivel1", "nivel2", "nivel3", "nivel4", "nivel5", "nivel6"});
        // The map is ordered by month and then by article index, so the rows come out in the same
        // order on each run with the same seed.
        for (const auto &[clave, a] : ranking_) {
            const Articulo &art = articulos_[clave.second];
            const std::string n1 = art.familia.substr(0, 2);
            // Values go in the order of the column list, 23 of each. For family 0101, id1 is 01
            // and id2 is 0101, with ALMACEN and Bebidas as nivel1 and nivel2; levels three to six
            // are filled by n(), since the families have two levels.
            q.t(fechaIso(clave.first)).t(art.familia).t(familias[art.familia]).t(familias[n1])
                .t(cod4(art.rubro)).t(rubros[art.rubro]).t(art.codigo).t(art.descripcion).d(a.cantidad)
                .m(a.costo).m(a.venta).t(n1).t(art.familia).n().n().n().n().t(familias[n1])
                .t(familias[art.familia]).n().n().n().n().fin();
        }
    }

    // Cash of the franchise point per day, and its stock per article.
    {
        Insercion &q = ins("TMP_CAJA_FRANQUICIA",
                           {"IdCajas", "Cuenta", "Descripcion", "Inicial", "Cobranzas", "Ingresos", "Egresos",
                            "Transferencias", "Saldo", "Moneda", "Cotizacion", "Fecha", "CodigoTPV", "IdVendedor"});
        // The same number serves as unit in the cash maps and as warehouse in stock_, so both
        // franchise tables describe one place.
        const int unidad = 3;
        int64_t saldo = 15000000;
        // Covers at most 90 days, hasta included, and never starts before the first day of the
        // data.
        for (int64_t d = std::max(desde_, p_.hasta - 89); d <= p_.hasta; ++d) {
            // A skipped day gets no row and leaves saldo alone, so the next row opens with the
            // last written balance.
            if (diaDeSemana(d) == 6)
                continue;
            // find is used rather than [], so a day without movements counts as 0 and adds no
            // entry to the map.
            auto c = cajaCobros_.find({d, unidad});
            auto g = cajaPagos_.find({d, unidad});
            const int64_t cobranzas = c == cajaCobros_.end() ? 0 : c->second;
            // Each day written also bears a made-up expense of 250000 to 310000, depending on d %
            // 7, so the cash moves even without supplier payments.
            const int64_t egresos = (g == cajaPagos_.end() ? 0 : g->second) + 250000 + (d % 7) * 10000;
            // Above 20000000, half of the day's receipts leaves the till. With an opening
            // 15000000, receipts of 24000000, no payments and d % 7 equal to 2, expenses are
            // 270000, the transfer is 12000000 and the day closes at 26730000.
            const int64_t transferencias = cobranzas > 20000000 ? cobranzas / 2 : 0;
            const int64_t inicial = saldo;
            saldo = inicial + cobranzas - egresos - transferencias;
            q.t(cod4(unidad)).t(cta::kCajaPesos).t("Caja Pesos").m(inicial).m(cobranzas).m(0).m(egresos)
                .m(transferencias).m(saldo).t(cod4(1)).d(1).t(fechaIso(d)).t(cod4(unidad)).n().fin();
        }
        static const char *const rubros[] = {"", "Bebidas", "Alimentos", "Limpieza", "Ferreteria",
                                             "Electricidad", "Servicios", "Pintureria"};
        Insercion &s = ins("TMP_STOCK_FRANQUICIA", {"IdArticulo", "Descripcion", "Unidad", "Rubro", "Stock",
                                                    "CodigoTPV", "Franquicia", "IdVendedor", "Cuenta"});
        for (int a : articulosVenta_) {
            const Articulo &art = articulos_[a];
            // stock_ is one flat array, warehouse times number of articles plus article. With 300
            // articles, article 7 in warehouse 3 is at 907. It must already cover this warehouse
            // for the full article list.
            s.t(art.codigo).t(art.descripcion).t(cod4(art.unidad)).t(rubros[art.rubro])
                .d(stock_[size_t(unidad) * articulos_.size() + size_t(a)]).t(cod4(unidad)).t("Franquicia Rosario")
                .n().n().fin();
        }
    }

    // Electronic authorisations of the last month's invoices and notes.
    ejecuta(db_, "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE) "
                 "SELECT TC, IDCOMPROBANTE, FECHA, '7' || substr('0000000000000' || ID, -13, 13) FROM V_MV_CPTE "
                 "WHERE TC IN ('FC', 'NC', 'ND') AND UNEGOCIO IN ('   1', '   2') AND FECHA >= '" +
                     fechaIso(p_.hasta - 30) + "' ORDER BY ID");

    // Header and footer texts of some invoices, header texts of purchase orders.
    ejecuta(db_, "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, "
                 "importe_s_iva) SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 'EN', "
                 "'Mercaderia entregada segun remito. Consulte nuestras condiciones de venta.', 0, 0 FROM V_MV_CPTE "
                 "WHERE TC IN ('FC', 'PR') AND ID % 7 = 0 ORDER BY ID");
    // Uses the same filter as the EN insert above, so the same vouchers get both texts. Change the
    // two conditions together, or some will have a header without a footer.
    ejecuta(db_, "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE, "
                 "importe_s_iva) SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 'PP', "
                 "'Gracias por su compra. Cheques a la orden de Distribuidora Teska S.A.', 0, 0 FROM V_MV_CPTE "
                 "WHERE TC IN ('FC', 'PR') AND ID % 7 = 0 ORDER BY ID");
    ejecuta(db_, "INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA, TIPO_OBS, OBSERVACION, IMPORTE, importe_s_iva) "
                 "SELECT TC, IDCOMPROBANTE, CUENTA, 'EN', 'Entregar en Deposito Central de 8 a 16 hs.', 0, 0 "
                 "FROM C_MV_CPTE WHERE TC = 'OC' ORDER BY ID");

    // Audit rows and session rows of the last days.
    ejecuta(db_, "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, "
                 "SYSTEMUSER, Proceso, ProcesoLote, Cuenta) SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 'A', "
                 "FechaHora_Grabacion, USUARIO, 'PC-VENTAS01', 'V_TESKA', 'V_TESKA', '', CUENTA FROM V_MV_CPTE "
                 "WHERE FECHA >= '" + fechaIso(p_.hasta - 10) + "' ORDER BY ID");
    {
        // One failed login, tied to no voucher: type ER, empty identifiers, and the message in
        // Proceso. 8 * 3600 + 1200 seconds is 08:20, two days before the last date.
        Insercion &q = ins("V_MV_CPTEACCIONES", {"TC", "IdComprobante", "IdComplemento", "Tipo_accion", "FECHAHORA",
                                                 "Usuario", "PC", "SYSTEMUSER", "Proceso", "ProcesoLote", "Cuenta"});
        q.t("").t("").i(0).t("ER").t(fechaIso(p_.hasta - 2, 8 * 3600 + 1200)).t("VENDEDOR1").t("PC-VENTAS01")
            .t("V_TESKA").t("Clave incorrecta").t("").t("").fin();
        Insercion &ca = ins("Control_Acceso", {"Maquina", "Usuario", "Formulario", "Tarea", "Ingreso",
                                               "NombreUsuario", "EGRESO"});
        // Six sessions, one a day, ending on hasta itself; even k is the seller and odd k the
        // administrator.
        for (int k = 0; k < 6; ++k) {
            const FechaCivil f = civilDesdeDias(p_.hasta - 5 + k);
            // These columns get day/month/year text, such as 05/03/26, not the fechaIso form used
            // by the other tables. The minute's last digit is k itself, which works only while k
            // has one digit.
            const std::string dia = ceros(f.dia, 2) + "/" + ceros(f.mes, 2) + "/" + ceros(f.anio % 100, 2);
            ca.t(k % 2 ? "PC-ADMIN" : "PC-VENTAS01").t(k % 2 ? "ADMIN" : "VENDEDOR1").t("V_TESKA")
                .t("Analisis de Ventas y CRM").t(dia + " 08:3" + std::to_string(k)).t(k % 2 ? "Admin" : "Vendedor1")
                .t(dia + " 18:0" + std::to_string(k)).fin();
        }
    }

    // Mail log and published budgets.
    {
        Insercion &q = ins("V_MA_EMAILMOV", {"De", "Para", "Asunto", "mensaje", "Adjunto", "CodigoActivador",
                                             "FechaHora", "Usuario", "TC", "idcomprobante", "status", "Cuenta",
                                             "CuentaEmail", "Tipo"});
        Insercion &ar = ins("MA_CUENTAS_ARCHIVOS_RELACIONADOS",
                            {"CUENTA", "RUTA_ARCHIVO", "OBSERVACIONES", "EsPresupuesto", "NroPresupuesto"});
        int k = 0;
        // cuenta indexes clientes_ here because budgets are sales vouchers. k starts at 1, so each
        // fifth mail gets the error status; the first five budgets are also listed as files, which
        // makes the fifth one both failed and published.
        for (const Cpte &c : presupuestos_) {
            const Cliente &cli = clientes_[c.cuenta];
            ++k;
            q.t("ventas@teska.com.ar").t(cli.email).t("Presupuesto " + c.id).t("Le enviamos el presupuesto solicitado.")
                .t("PR_" + c.id + ".pdf").t("PR").t(fechaIso(c.dia, c.segundos + 600)).t("VENDEDOR1").t("PR").t(c.id)
                .t(k % 5 ? "OK" : "ERROR AL ENVIAR: buzon lleno").t(cli.codigo).t("ventas@teska.com.ar").t("E").fin();
            if (k <= 5)
                ar.t(cli.codigo).t("PR_" + c.id + ".pdf").t("PR_" + c.id + ".pdf").t("1").t(c.id).fin();
        }
    }

    // Calendar reminders.
    {
        Insercion &q = ins("CalendarEvents",
                           {"NombreAgenda", "Subject", "Body", "StartDateTime", "EndDateTime", "IsReminder",
                            "ReminderMinutesBeforeStart", "RecurrenceState", "BusyStatus", "ImportanceLevel", "LabelID",
                            "ScheduleID", "RecurrencePatternID", "location", "IsRecurrenceExceptionDeleted",
                            "IsAllDayEvent", "IsMeeting", "IsPrivate", "RemainderSoundFile", "CustomPropertiesXMLData",
                            "CustomIconsIDs", "tc", "IdComprobante", "Mantenimiento", "Cuenta"});
        // The second condition keeps clientes_[k] within range when there are few customers: with
        // three, only k = 1 and 2 are written. Customer 0 is never used.
        for (int k = 1; k <= 4 && k < int(clientes_.size()); ++k) {
            // 10:00 on each of the days just after the last voucher date, used as both start and
            // end, so the reminders lie ahead of the data.
            const std::string cuando = fechaIso(p_.hasta + k, 10 * 3600);
            q.t("ADMIN").t("Seguimiento de novedad").t("Llamar al cliente para confirmar la visita.").t(cuando)
                .t(cuando).b(true).i(15).i(0).i(0).i(0).i(0).i(0).i(0).t("").b(false).b(false).b(false).b(false)
                .t("0").t("").t("").t("NVDD").t(ceros(k, 13)).tn(k <= 2 ? "MANT-" + ceros(k, 4) : "")
                .t(clientes_[k].codigo).fin();
        }
    }
}

// Goes through the marked tables, picks a recipe by uppercase name and leaves any other table to
// rellenoGenerico. The schema spelling t goes into the SQL; n serves only for comparing, so a
// recipe name must be written in capitals or it will never match.
void Generador::tablasPlanas()
{
    for (const std::string &t : tablasMarcadas()) {
        const std::string n = mayus(t);
        // Tables that earlier steps have filled keep their rows; the recipes below start from an
        // empty table.
        if (consultaEntero(db_, "SELECT COUNT(*) FROM \"" + t + "\"") > 0)
            continue;
        if (n == "VT_MAPINFO_CALLES") {
            Insercion &q = ins(t, {"STREET"});
            for (const char *c : {"Av. Rivadavia", "San Martin", "Belgrano", "Mitre", "Sarmiento", "Av. Corrientes",
                                  "25 de Mayo", "9 de Julio", "Moreno", "Alsina", "Lavalle", "Tucuman", "Av. Santa Fe",
                                  "Av. Cabildo", "Güemes", "Pellegrini", "Urquiza", "Italia", "España", "Av. de Mayo"})
                q.t(c).fin();
        } else if (n == "V_MV_CARGOSAPLICADOS") {
            // Interest and charges (debit notes) still owed, per account.
            std::map<int, int64_t> porCliente;
            // saldo is in the voucher's own currency, so keeping to currency 1 avoids adding up
            // different currencies. Purchase debts are left out because their cuenta indexes
            // suppliers, and would name the wrong customer here.
            for (const Deuda &d : deudas_)
                if (!d.compra && d.tc == "ND" && d.saldo > 0 && d.moneda == 1)
                    porCliente[d.cuenta] += d.saldo;
            Insercion &q = ins(t, {"CUENTA", "SALDO"});
            for (const auto &[c, saldo] : porCliente)
                q.t(clientes_[c].codigo).m(saldo).fin();
        } else if (n == "V_MV_CIERRECAJA") {
            Insercion &q = ins(t, {"IDCIERRE"});
            for (int k = 1; k <= 12; ++k)
                q.t("0001" + ceros(k, 8) + "X").fin();
        } else if (n == "V_MV_COTIZAR") {
            Insercion &q = ins(t, {"IDARTICULO", "COT_OBSERVACIONES"});
            // One row per budget line, so an article quoted in two budgets appears twice, each
            // time with its own budget number and customer.
            for (const Cpte &c : presupuestos_)
                for (const Linea &l : c.lineas)
                    q.t(articulos_[l.articulo].codigo)
                        .t("Presupuesto " + ceros(c.sucursal, 4) + "-" + ceros(c.numero, 8) + " - " +
                           clientes_[c.cuenta].nombre)
                        .fin();
        } else if (n == "V_MV_CPTETERCEROS") {
            Insercion &q = ins(t, {"ID", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "FECHAENVIADO", "FECHARECIBIDO"});
            for (int k = 1; k <= 6; ++k) {
                // Vouchers lie nine days apart, going back from hasta, and are sent a day later.
                // Reception comes three days after the voucher date, except for k = 1, which gets
                // an empty date and so stays unreceived.
                const int64_t d = p_.hasta - 9 * k;
                q.i(k).t("0005" + ceros(200 + k, 8) + "A").i(0).t(fechaIso(d)).t(fechaIso(d + 1))
                    .tn(k > 1 ? fechaIso(d + 3) : "").fin();
            }
        } else if (n == "V_MV_TROPA") {
            Insercion &q = ins(t, {"id", "Dte", "FechaDte", "IdTropa", "Patente", "Chofer", "NroGuia", "CuitVendedor"});
            static const char *const choferes[] = {"Benitez, Ramon", "Sosa, Walter", "Medina, Nestor"};
            // The IdTropa values, T00001 to T00005, are what the V_MV_TROPA_STOCK recipe refers
            // to. Both recipes must build them alike and use the same date, hasta - 4 * k.
            for (int k = 1; k <= 5; ++k)
                q.i(k).t("DTE-" + ceros(45000 + k, 8)).t(fechaIso(p_.hasta - 4 * k)).t("T" + ceros(k, 5))
                    .t(k % 2 ? "AB123CD" : "AC456EF").t(choferes[k % 3]).t(ceros(880000 + k, 8)).t("20-28456123-7")
                    .fin();
        } else if (n == "V_MV_TROPA_STOCK") {
            Insercion &q = ins(t, {"id", "idTropa", "categoria", "secuencia", "lado", "kg", "comprador", "fecha",
                                   "idPlanilla"});
            static const char *const categorias[] = {"Novillo", "Vaquillona", "Ternero"};
            int id = 0;
            // Twelve rows, four for each of the first three IdTropa values, with id running on
            // across them. For k = 1 and sec = 2 the row is Novillo, Derecho, 102.5 kg.
            for (int k = 1; k <= 3; ++k)
                for (int sec = 1; sec <= 4; ++sec) {
                    ++id;
                    q.i(id).t("T" + ceros(k, 5)).t(categorias[(k + sec) % 3]).i(sec).t(sec % 2 ? "Izquierdo" : "Derecho")
                        .d(95.5 + 3 * sec + k).t(clientes_[size_t(k) % clientes_.size()].nombre.substr(0, 50))
                        .t(fechaIso(p_.hasta - 4 * k)).i(1000 + k).fin();
                }
        } else {
            rellenoGenerico(t);
        }
    }
}

// A few rows of plausible values for a table the builder has no recipe for,
// so that whatever reads it is not empty.
void Generador::rellenoGenerico(const std::string &tabla)
{
    // The existence test comes first, so the count is never run on a table that is absent. A table
    // with any row is left as it is.
    if (!existeTabla(db_, tabla) || consultaEntero(db_, "SELECT COUNT(*) FROM \"" + tabla + "\"") > 0)
        return;
    sqlite3_stmt *st = nullptr;
    std::vector<std::pair<std::string, std::string>> cols;   // name, declared type
    const std::string sql = "PRAGMA table_info(\"" + tabla + "\")";
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // In the table_info result, field 1 is the column name, 2 the declared type and 5 is
        // nonzero for primary key columns. Integer keys are left out of the insert so that SQLite
        // numbers the rows itself.
        const bool clavePrimaria = sqlite3_column_int(st, 5) != 0;
        const char *tipo = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
        // The type may come back null, and a std::string cannot be built from a null pointer.
        std::string t = mayus(tipo ? tipo : "");
        if (clavePrimaria && t.find("INT") != std::string::npos)
            continue;   // row id
        cols.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), t);
    }
    sqlite3_finalize(st);
    std::vector<std::string> nombres;
    for (const auto &c : cols)
        nombres.push_back(c.first);
    // Leaves a trace in the warnings, so a table that ended up with generic rows can be told from
    // one with its own recipe.
    avisos_.agrega("table " + tabla + " filled with generic rows");
    Insercion &q = ins(tabla, nombres);
    for (int k = 1; k <= 5; ++k) {
        // The remainder keeps the index in range for short lists, but both lists need at least one
        // element. With ten articles, the five rows take 3, 6, 9, 2 and 5.
        const Cliente &cli = clientes_[size_t(k) % clientes_.size()];
        const Articulo &art = articulos_[size_t(k * 3) % articulos_.size()];
        // Each column must get exactly one value, in the order of cols, so every branch writes
        // once. Tests on the declared type come mostly before those on the name, and the first
        // match wins: a text column called NOMBRECLIENTE gets a customer code, not a name.
        for (const auto &[nombre, tipo] : cols) {
            const std::string n = mayus(nombre);
            size_t ancho = 50;
            const size_t par = tipo.find('(');
            // VARCHAR(13) gives 13, and a type without parentheses keeps 50. The minimum of 1
            // covers a length that reads as 0.
            if (par != std::string::npos)
                ancho = std::max<size_t>(1, std::strtoul(tipo.c_str() + par + 1, nullptr, 10));
            const bool esTexto = tipo.find("CHAR") != std::string::npos || tipo.find("TEXT") != std::string::npos;
            // Either the type or a name starting with FECHA is enough, so a date kept in a text
            // column is also filled with a date.
            if (tipo.find("DATE") != std::string::npos || n.rfind("FECHA", 0) == 0 || n == "FECHA") {
                q.t(fechaIso(p_.hasta - 10 * k));
            } else if (tipo.find("BIT") != std::string::npos) {
                q.b(false);
            } else if (!esTexto && (tipo.find("INT") != std::string::npos)) {
                q.i(k);
            } else if (!esTexto && !tipo.empty()) {
                // Takes the remaining typed columns that are not text, such as decimals. A column
                // without a declared type fails the empty test and goes on to the name tests.
                q.m(int64_t(k) * 123456);
            } else if (n == "CUENTA" || n.find("CLIENTE") != std::string::npos) {
                q.t(cli.codigo);
            } else if (n.find("NOMBRE") != std::string::npos || n.find("RAZON") != std::string::npos) {
                q.t(cli.nombre.substr(0, ancho));
            } else if (n.find("ARTICULO") != std::string::npos) {
                q.t(art.codigo);
            } else if (n == "DESCRIPCION" || n.find("OBSERV") != std::string::npos || n.find("STREET") != std::string::npos) {
                q.t(art.descripcion.substr(0, ancho));
            } else if (n == "TC") {
                q.t("FC");
            } else if (n.find("IDCOMPROBANTE") != std::string::npos || n.find("IDCIERRE") != std::string::npos) {
                // Same shape as a voucher id: four digits, eight digits and a letter, so row 2
                // gets 000100000002A.
                q.t("0001" + ceros(k, 8) + "A");
            } else if (ancho <= 4) {
                q.t(cod4(k));
            } else {
                std::string v = nombre + " " + std::to_string(k);
                // Last resort: the column's own name and the row number, cut to the width. A
                // column Zona of width 10 gets Zona 3 in the third row.
                q.t(v.substr(0, ancho));
            }
        }
        q.fin();
    }
}

} // namespace teska::demo
