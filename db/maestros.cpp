// Master data of the demo company: units, cash boxes, currencies, lookups,
// the chart of accounts, customers, suppliers, articles, prices, users and
// settings.

#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include "platform/utilidades.h"

#include <QString>

#include <array>
#include <set>

namespace teska::demo {

namespace {

using Par = std::pair<std::string, std::string>;

// provincia is the one-based code that TA_ESTADOS gives each entry of kProvincias: 1 is Buenos
// Aires, 2 the capital and 4 Santa Fe. It is written by hand and has to be kept in step with that
// list.
struct Unidad {
    const char *descripcion, *razon, *localidad, *domicilio, *cp;
    int provincia;
};
// Business unit u is entry u - 1. tablasBasicas loops u from 1 to 3 over this array, and
// warehouses, tills and points of sale reuse the same numbers, so an extra unit means new rows
// there too. Entry 3 is the franchise, with a company name of its own.
const std::array<Unidad, 3> kUnidades = {{
    {"Casa Central", "Distribuidora Teska S.A.", "Ciudad Autonoma de Buenos Aires", "Av. Rivadavia 4530", "1424", 2},
    {"Sucursal Norte", "Distribuidora Teska S.A.", "San Isidro", "Av. Centenario 1250", "1642", 1},
    {"Franquicia Rosario", "Teska Litoral S.R.L.", "Rosario", "Cordoba 1875", "2000", 4},
}};

// The position gives the code: entry i is stored under cod4(i + 1). New provinces go at the end,
// because the numbers in kUnidades and kLocalidades and the area codes in telefono are written for
// this order.
const char *const kProvincias[] = {"Buenos Aires", "Ciudad Autonoma de Buenos Aires", "Cordoba", "Santa Fe",
                                   "Mendoza", "Tucuman", "Entre Rios", "Neuquen", "Salta", "Chubut"};

struct Localidad {
    const char *nombre, *cp;
    int provincia;
    const char *partido;
};
const Localidad kLocalidades[] = {
    {"Ciudad Autonoma de Buenos Aires", "1424", 2, "Comuna 6"}, {"Palermo", "1425", 2, "Comuna 14"},
    {"Belgrano", "1428", 2, "Comuna 13"},       {"Caballito", "1405", 2, "Comuna 6"},
    {"Flores", "1406", 2, "Comuna 7"},          {"La Plata", "1900", 1, "La Plata"},
    {"Mar del Plata", "7600", 1, "General Pueyrredon"}, {"Bahia Blanca", "8000", 1, "Bahia Blanca"},
    {"Quilmes", "1878", 1, "Quilmes"},          {"Moron", "1708", 1, "Moron"},
    {"San Isidro", "1642", 1, "San Isidro"},    {"Lanus", "1824", 1, "Lanus"},
    {"Tandil", "7000", 1, "Tandil"},            {"Pilar", "1629", 1, "Pilar"},
    {"Lomas de Zamora", "1832", 1, "Lomas de Zamora"}, {"Cordoba", "5000", 3, "Capital"},
    {"Villa Carlos Paz", "5152", 3, "Punilla"}, {"Rio Cuarto", "5800", 3, "Rio Cuarto"},
    {"Rosario", "2000", 4, "Rosario"},          {"Santa Fe", "3000", 4, "La Capital"},
    {"Rafaela", "2300", 4, "Castellanos"},      {"Mendoza", "5500", 5, "Capital"},
    {"San Rafael", "5600", 5, "San Rafael"},    {"San Miguel de Tucuman", "4000", 6, "Capital"},
    {"Parana", "3100", 7, "Parana"},            {"Concordia", "3200", 7, "Concordia"},
    {"Neuquen", "8300", 8, "Confluencia"},      {"Salta", "4400", 9, "Capital"},
    {"Trelew", "9100", 10, "Rawson"},           {"Comodoro Rivadavia", "9000", 10, "Escalante"},
};
constexpr int kCantLocalidades = int(sizeof(kLocalidades) / sizeof(kLocalidades[0]));

// This list and those below are drawn by index, with largo as the bound. Adding or removing an
// entry changes that bound, so the same draws can give other names and addresses. Entries with ñ
// or ü take more than one byte per letter in UTF-8, which matters where text is filtered or cut by
// bytes.
const char *const kCalles[] = {"Av. Rivadavia", "San Martin", "Belgrano", "Mitre", "Sarmiento", "Av. Corrientes",
                               "25 de Mayo", "9 de Julio", "Moreno", "Alsina", "Lavalle", "Tucuman",
                               "Entre Rios", "Av. Santa Fe", "Italia", "España", "Urquiza", "Pellegrini",
                               "Av. Cabildo", "Güemes"};
const char *const kApellidos[] = {
    "Gonzalez", "Rodriguez", "Gomez", "Fernandez", "Lopez", "Diaz", "Martinez", "Perez", "Garcia", "Sanchez",
    "Romero", "Sosa", "Alvarez", "Torres", "Ruiz", "Ramirez", "Flores", "Acosta", "Benitez", "Medina",
    "Herrera", "Suarez", "Aguirre", "Gimenez", "Gutierrez", "Pereyra", "Rojas", "Molina", "Castro", "Ortiz",
    "Silva", "Nuñez", "Luna", "Juarez", "Cabrera", "Rios", "Ferreyra", "Godoy", "Morales", "Dominguez",
    "Moreno", "Peralta", "Vega", "Carrizo", "Quiroga", "Castillo", "Ledesma", "Muñoz", "Ojeda", "Ponce",
    "Vera", "Vazquez", "Villalba", "Cardozo", "Navarro", "Ramos", "Arias", "Coronel", "Cordoba", "Figueroa"};
const char *const kNombres[] = {"Juan", "Carlos", "Jose", "Luis", "Jorge", "Miguel", "Ricardo", "Daniel",
                                "Maria", "Ana", "Laura", "Silvia", "Claudia", "Marcela", "Patricia", "Graciela",
                                "Roberto", "Alejandro", "Diego", "Pablo", "Martin", "Sergio", "Gustavo",
                                "Fernando", "Lucia", "Sofia", "Valeria", "Gabriela", "Hector", "Oscar"};
const char *const kRubrosComercio[] = {"Distribuidora", "Almacen", "Supermercado", "Autoservicio", "Ferreteria",
                                       "Corralon", "Maxikiosco", "Comercial", "Mayorista", "Despensa",
                                       "Minimercado", "Electricidad", "Pintureria", "Bazar", "Drugstore"};
const char *const kNombresComercio[] = {"del Sur", "del Norte", "San Martin", "Belgrano", "La Esquina",
                                        "El Progreso", "Los Andes", "La Union", "El Trebol", "Las Heras",
                                        "Rivadavia", "Don Bosco", "Santa Rita", "El Molino", "La Estrella",
                                        "Del Centro", "La Amistad", "San Jose", "El Faro", "Los Alamos"};
const char *const kFormas[] = {"S.A.", "S.R.L.", "S.A.S.", "y Cia.", "Hnos."};

// Takes the array by reference to learn N at compile time. A plain pointer does not match the
// parameter, so it fails to compile instead of giving a wrong bound.
template <typename T, size_t N>
constexpr int largo(const T (&)[N])
{
    return int(N);
}

// Builds eleven digits: the two of prefijo, eight random ones and a modulo 11 check digit. For
// prefix 20 and digits 12345678 the weighted sum is 148, 148 % 11 is 5, v is 6 and the result is
// 20-12345678-6. prefijo must have two digits, since it is split by 10. Numbers given earlier are
// not remembered, so uniqueness is left to chance.
std::string cuit(Azar &a, int prefijo)
{
    int d[11];
    d[0] = prefijo / 10;
    d[1] = prefijo % 10;
    for (int i = 2; i < 10; ++i)
        d[i] = int(a.menorQue(10));
    static const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int s = 0;
    for (int i = 0; i < 10; ++i)
        s += d[i] * pesos[i];
    // s % 11 runs from 0 to 10, so v runs from 1 to 11. Both 10 and 11 are too wide for one digit:
    // 11 is stored as 0 and 10 as 9.
    int v = 11 - s % 11;
    d[10] = v == 11 ? 0 : (v == 10 ? 9 : v);
    std::string r;
    for (int i = 0; i < 11; ++i) {
        if (i == 2 || i == 10)
            r += '-';
        r += char('0' + d[i]);
    }
    return r;
}

// Provinces 1 and 2 share 011, 3 and 4 have their own area code, and every other code falls
// through to 0261. The first half is 4000 plus a draw below 5999, so it has four digits; the
// second is padded, so 37 prints as 0037.
std::string telefono(Azar &a, int provincia)
{
    const char *area = provincia <= 2 ? "011" : provincia == 3 ? "0351" : provincia == 4 ? "0341" : "0261";
    return std::string(area) + " " + std::to_string(4000 + a.menorQue(5999)) + "-" + ceros(int64_t(a.menorQue(10000)), 4);
}

// Makes parts of mail addresses: ASCII letters in lower case and digits survive, any other byte is
// dropped, and the result is cut at 20 characters. O'Higgins Hnos. S.A. gives ohigginshnossa, and
// Ñandú Cía. S.R.L. gives andcasrl, because both bytes of each accented letter go. Different names
// can give the same text, so it does not serve as a key.
std::string minusculasSinBlancos(const std::string &s)
{
    std::string r;
    for (unsigned char c : s) {
        if (c >= 'A' && c <= 'Z')
            r += char(c + 32);
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            r += char(c);
    }
    return r.substr(0, 20);
}

// Red sits in the lowest byte, then green, then blue: rgb(255, 255, 200) is 255 + 65280 + 13107200
// = 13172735. Each part must be 0 to 255, or it spills into the next one.
int rgb(int r, int g, int b)
{
    return r + g * 256 + b * 65536;
}

} // namespace

// Lookup codes are text padded with blanks on the left: 7 becomes three blanks and a 7, 285 one
// blank and 285. Tables refer to each other by this exact text, and a bare 7 is a different
// string. Numbers over four digits come back whole.
std::string cod4(int n)
{
    std::string s = std::to_string(n);
    return s.size() >= 4 ? s : std::string(4 - s.size(), ' ') + s;
}

// Pads with zeros and never cuts: ceros(42, 6) is 000042 and ceros(12345, 4) stays 12345. n is
// expected to be zero or more, since a sign would land behind the zeros (-5 at width 4 gives
// 00-5).
std::string ceros(int64_t n, int ancho)
{
    std::string s = std::to_string(n);
    return s.size() >= size_t(ancho) ? s : std::string(ancho - s.size(), '0') + s;
}

// ---------------------------------------------------------------------------

void Generador::tablasBasicas()
{
    // This method draws nothing from azar_ itself. Many of its codes are repeated as plain numbers
    // by the methods below (salesmen 1 to 5, payment terms 1 to 5, customer categories 1 to 4,
    // origins 2 and 3), so renumbering one here means following it there. desde_ and p_.hasta have
    // to be set before the call, as rates, terms and fiscal years are dated from them.
    auto lookup = [this](const std::string &tabla, const std::string &colCod, const std::string &colDesc,
                         const std::vector<Par> &filas) {
        Insercion &q = ins(tabla, {colCod, colDesc});
        for (const auto &f : filas)
            q.t(f.first).t(f.second).fin();
    };

    {
        Insercion &q = ins("V_TA_UNIDADNEGOCIO",
                           {"CODIGO", "DESCRIPCION", "razon_social", "Cuit", "PDV", "usaefc", "ruta_reporte"});
        for (int u = 1; u <= 3; ++u)
            q.t(cod4(u)).t(kUnidades[u - 1].descripcion).t(kUnidades[u - 1].razon)
                .t(u == 3 ? "30-71654321-5" : "").t(cod4(u)).b(u != 3).t("").fin();
    }
    lookup("V_TA_CAJAS", "IdCajas", "DESCRIPCION",
           {{cod4(1), "CAJA 1 - Casa Central"}, {cod4(2), "CAJA 2 - Sucursal Norte"}, {cod4(3), "CAJA 3 - Rosario"}});
    lookup("TA_MONEDAS", "CODIGO", "DESCRIPCION", {{cod4(1), "Pesos"}, {cod4(2), "Dolares"}, {cod4(3), "Euros"}});
    {
        Insercion &q = ins("TA_COTIZACION", {"FECHA_HORA", "MONEDA2", "MONEDA3"});
        // Starts a week before desde_, so there are rates before the first day of the data. Days
        // whose diaDeSemana is 5 or more get no row, so a lookup for such a day has to fall back
        // to another date.
        for (int64_t d = desde_ - 7; d <= p_.hasta; ++d) {
            if (diaDeSemana(d) >= 5)
                continue;
            // The rates come as whole numbers in ten-thousandths: 12345000 is stored as 1234.5.
            // Each row is stamped at 10:00, 36000 seconds into the day.
            q.t(fechaIso(d, 10 * 3600)).d(double(cotizacionDolar(d)) / 10000.0)
                .d(double(cotizacionEuro(d)) / 10000.0).fin();
        }
    }
    // Code 1 decides the invoice letter A in clientesYProveedores, where customers get codes 1, 3,
    // 4 or 5. The account templates further down loop ci from 1 to 8 to cover exactly these eight
    // rows.
    lookup("TA_CONDIVA", "Codigo", "DESCRIPCION",
           {{cod4(1), "Responsable Inscripto"}, {cod4(2), "Responsable No Inscripto"}, {cod4(3), "Exento"},
            {cod4(4), "Consumidor Final"}, {cod4(5), "Responsable Monotributo"}, {cod4(6), "No Responsable"},
            {cod4(7), "Sujeto No Categorizado"}, {cod4(8), "Monotributista Social"}});
    lookup("V_TA_VENDEDORES", "IDVENDEDOR", "NOMBRE",
           {{cod4(1), "Martinez, Carlos"}, {cod4(2), "Gomez, Laura"}, {cod4(3), "Fernandez, Diego"},
            {cod4(4), "Acosta, Valeria"}, {cod4(5), "Ruiz, Sergio"}});
    lookup("V_TA_TECNICOS", "IDTECNICO", "NOMBRE",
           {{cod4(1), "Peralta, Hector"}, {cod4(2), "Quiroga, Pablo"}, {cod4(3), "Ledesma, Oscar"}});
    // Warehouses 1 to 3 carry the number of their business unit. Warehouse 9 stands apart: it gets
    // no shelf positions and no point of sale, and appears again as stock group 4 in the settings.
    lookup("V_TA_DEPOSITO", "IDDEPOSITO", "DESCRIPCION",
           {{cod4(1), "Deposito Central"}, {cod4(2), "Deposito Norte"}, {cod4(3), "Deposito Rosario"},
            {cod4(9), "Deposito de Rezagos"}});
    {
        // Four aisles A to D with three shelves each give 12 positions per warehouse. The order
        // number has no gaps: B-02 is 1 * 3 + 2 = 5 and D-03 is 12. It starts again at 1 in the
        // next warehouse.
        Insercion &q = ins("MA_POSICIONES", {"IDDEPOSITO", "IDPOSICION", "ORDENINGRESO"});
        for (int dep = 1; dep <= 3; ++dep)
            for (int pas = 0; pas < 4; ++pas)
                for (int est = 1; est <= 3; ++est)
                    q.t(cod4(dep)).t(std::string(1, char('A' + pas)) + "-" + ceros(est, 2))
                        .i(pas * 3 + est).fin();
    }
    // Families form a tree through their codes: a two-digit code is a group, and the four-digit
    // codes that start with it are its members. Articles carry four-digit codes, 0401 for the
    // services.
    lookup("V_TA_FAMILIAS", "IDFAMILIA", "DESCRIPCION",
           {{"01", "ALMACEN"}, {"0101", "Bebidas"}, {"0102", "Comestibles"}, {"0103", "Infusiones"},
            {"02", "LIMPIEZA"}, {"0201", "Limpieza del Hogar"}, {"0202", "Limpieza Industrial"},
            {"03", "FERRETERIA"}, {"0301", "Herramientas"}, {"0302", "Electricidad"}, {"0303", "Pintureria"},
            {"04", "SERVICIOS"}, {"0401", "Servicios Tecnicos"}});
    lookup("V_TA_RUBROS", "IDRUBRO", "DESCRIPCION",
           {{cod4(1), "Bebidas"}, {cod4(2), "Alimentos"}, {cod4(3), "Limpieza"}, {cod4(4), "Ferreteria"},
            {cod4(5), "Electricidad"}, {cod4(6), "Servicios"}, {cod4(7), "Pintureria"}});
    // Same brands in the same order as marcas in articulosYPrecios, where the code is the position
    // plus one. The two lists have to change together, or a description would name one brand and
    // idTipo another.
    lookup("V_TA_TIPOARTICULO", "IDTIPO", "DESCRIPCION",
           {{cod4(1), "Del Plata"}, {cod4(2), "Pampa"}, {cod4(3), "Andina"}, {cod4(4), "Austral"},
            {cod4(5), "Litoral"}, {cod4(6), "Patagonia"}, {cod4(7), "Teska"}});
    lookup("V_TA_UNIDAD", "IDUNIDAD", "DESCRIPCION",
           {{cod4(1), "Unidad"}, {cod4(2), "Kilogramo"}, {cod4(3), "Litro"}, {cod4(4), "Caja"},
            {cod4(5), "Metro"}, {cod4(6), "Hora"}});
    lookup("V_TA_CATEGORIA", "IDCATEGORIA", "DESCRIPCION",
           {{cod4(1), "Comercio Minorista"}, {cod4(2), "Comercio Mayorista"}, {cod4(3), "Industria"},
            {cod4(4), "Consumidor Final"}, {cod4(5), "Gobierno"}});
    lookup("V_TA_CATEGORIAARTICULO", "idcategoria", "DESCRIPCION",
           {{cod4(1), "Linea Hogar"}, {cod4(2), "Linea Profesional"}, {cod4(3), "Linea Economica"}});
    {
        // The day counts are repeated in the array dias of clientesYProveedores, indexed by this
        // code: 0, 15, 30, 60 and 0 for codes 1 to 5. Cash allows a discount of up to 10, the
        // other terms 5.
        Insercion &q = ins("V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA", "DESCRIPCION", "CantidadDias", "porcrecargo",
                                             "HabilitadoPara", "DtoMaximo", "FechaHora_Grabacion"});
        struct C { int cod; const char *d; int dias; int rec; };
        const C conds[] = {{1, "Contado", 0, 0}, {2, "Cuenta Corriente 15 dias", 15, 0},
                           {3, "Cuenta Corriente 30 dias", 30, 0}, {4, "Cuenta Corriente 60 dias", 60, 3},
                           {5, "Tarjeta de Credito", 0, 5}};
        for (const auto &c : conds)
            q.t(cod4(c.cod)).t(c.d).i(c.dias).d(c.rec).t("VC").d(c.cod == 1 ? 10 : 5).t(fechaIso(desde_ - 30)).fin();
    }
    lookup("V_TA_BANCOS", "IDBANCO", "DESCRIPCION",
           {{cod4(11), "Banco de la Nacion Argentina"}, {cod4(7), "Banco de Galicia y Buenos Aires"},
            {cod4(14), "Banco de la Provincia de Buenos Aires"}, {cod4(72), "Banco Santander Argentina"},
            {cod4(17), "BBVA Argentina"}, {cod4(285), "Banco Macro"}, {cod4(191), "Banco Credicoop"}});
    lookup("V_TA_MOTIVOVTA", "IDMOTIVOVTA", "DESCRIPCION",
           {{cod4(1), "Venta General"}, {cod4(2), "Venta Mayorista"}, {cod4(3), "Servicio Tecnico"}});
    lookup("V_TA_MOTIVOCPRA", "IDMOTIVOCPRA", "DESCRIPCION",
           {{cod4(1), "Compra de Mercaderia"}, {cod4(2), "Gastos Generales"}, {cod4(3), "Bienes de Uso"}});
    {
        Insercion &q = ins("V_TA_MOTIVOSTOCK", {"IDMOTIVOSTOCK", "DESCRIPCION", "CUENTACONTABLE"});
        q.t(cod4(1)).t("Inventario Inicial").t(cta::kCapital).fin();
        q.t(cod4(2)).t("Ajuste por Inventario").t(cta::kAjusteStock).fin();
        q.t(cod4(3)).t("Roturas y Vencimientos").t(cta::kAjusteStock).fin();
        q.t(cod4(4)).t("Consumo Interno").t(cta::kGastosGenerales).fin();
    }
    lookup("V_TA_MOTIVOS", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Devolucion"}, {cod4(2), "Bonificacion"}, {cod4(3), "Error de Facturacion"}});
    {
        // comunes and valores are parallel lists of 26: valores[k] is the account stored in column
        // comunes[k], so V_DFI_DESCUENTO, at index 8, gets kDescuentosOtorgados. An entry added or
        // moved in one list needs the same change in the other. Two swapped accounts would raise
        // no error, as every value is plain text.
        std::vector<std::string> comunes = {"Repuestos", "Servicios", "Otros", "V_DFI_CTAVTA", "V_DFI_IMPINT",
                                            "V_DFI_PERCIB", "V_DFI_PERCIVA", "V_DFI_PERCGAN", "V_DFI_DESCUENTO",
                                            "V_DFI_IMPITC", "C_CFI_CTACPRA", "C_CFI_IMPINT", "C_CFI_PERCIB",
                                            "C_CFI_PERCIVA", "C_CFI_PERCGAN", "C_CFI_DESCUENTO", "PG_DESCUENTO",
                                            "PG_RETGAN", "PG_RETIB", "PG_RETIVA", "PG_ANTICIPOS", "CB_DESCUENTO",
                                            "CB_RETGAN", "CB_RETIB", "CB_RETIVA", "CB_ANTICIPOS"};
        const std::vector<std::string> valores = {
            cta::kVentas, cta::kVentasServicios, cta::kVentas, cta::kVentas, cta::kIvaDebito, cta::kIvaDebito,
            cta::kIvaDebito, cta::kIvaDebito, cta::kDescuentosOtorgados, cta::kIvaDebito, cta::kMercaderias,
            cta::kIvaCredito, cta::kIvaCredito, cta::kIvaCredito, cta::kIvaCredito, cta::kMercaderias,
            cta::kMercaderias, cta::kRetGanADepositar, cta::kRetIvaADepositar, cta::kRetIvaADepositar,
            "113010005", cta::kDescuentosOtorgados, cta::kRetGanSufrida, cta::kRetIbSufrida, cta::kRetIvaSufrida,
            "213010001"};
        std::vector<std::string> cv = {"IdMotivoVta", "CondIva"};
        cv.insert(cv.end(), comunes.begin(), comunes.end());
        cv.insert(cv.end(), {"DFI_IVARI", "DFI_IVARNI", "COSTO_MERCADERIA"});
        Insercion &v = ins("V_TA_INPUT_VENTAS", cv);
        // The purchase template has the same accounts except the fuel-tax one.
        std::vector<std::string> cc = {"IdMotivoCpra", "CondIva"};
        // Leaves 25 of the 26 shared columns, for 32 in all. The value loop below skips by the
        // same name; if the two tests differed, the number of values would be off and the row
        // would throw.
        for (size_t k = 0; k < comunes.size(); ++k)
            if (comunes[k] != "V_DFI_IMPITC")
                cc.push_back(comunes[k]);
        cc.insert(cc.end(), {"CFI_IVARI", "CFI_IVARNI", "C_CFI_IMPITC", "CFI_IVARI1", "CFI_IVARI2"});
        // v and c are filled in turn inside one loop, so ins must hand out references that stay
        // good after further calls to it.
        Insercion &c = ins("V_TA_INPUT_COMPRAS", cc);
        // Every pair of reason and VAT condition gets a row, 3 * 8 = 24 in each table, all with
        // the same accounts.
        for (int mot = 1; mot <= 3; ++mot)
            for (int ci = 1; ci <= 8; ++ci) {
                v.t(cod4(mot)).t(cod4(ci));
                for (const auto &x : valores)
                    v.t(x);
                v.t(cta::kIvaDebito).t(cta::kIvaDebito).t(cta::kCostoVentas).fin();
                c.t(cod4(mot)).t(cod4(ci));
                for (size_t k = 0; k < valores.size(); ++k)
                    if (comunes[k] != "V_DFI_IMPITC")
                        c.t(valores[k]);
                c.t(cta::kIvaCredito).t(cta::kIvaCredito).t(cta::kIvaCredito).t(cta::kIvaCredito)
                    .t(cta::kIvaCredito).fin();
            }
    }
    lookup("V_TA_DESTINO", "IDDESTINO", "DESCRIPCION",
           {{cod4(1), "Mercado Interno"}, {cod4(2), "Exportacion"}, {cod4(3), "Zona Franca"}});
    lookup("V_TA_ORIGEN", "IDORIGEN", "DESCRIPCION",
           {{cod4(1), "Nacional"}, {cod4(2), "Importado Brasil"}, {cod4(3), "Importado China"}});
    lookup("V_TA_PERCEPCION", "IDPERCEPCION", "DESCRIPCION",
           {{cod4(1), "Percepcion IVA RG 2408"}, {cod4(2), "Percepcion IIBB Buenos Aires"},
            {cod4(3), "Percepcion IIBB CABA"}});
    lookup("V_TA_POLITICAPRECIOS", "codigo", "Descripcion",
           {{cod4(1), "Precio de Lista"}, {cod4(2), "Precio Mayorista"}, {cod4(3), "Precio Promocional"}});
    lookup("V_TA_RETENCIONES", "IDRETENCION", "DESCRIPCION",
           {{cod4(1), "Retencion Ganancias RG 830"}, {cod4(2), "Retencion IVA RG 2854"},
            {cod4(3), "Retencion IIBB"}});
    {
        // tipo F marks the two states that end a job, 4 and 5. otrasTablas draws states 1 to 5 and
        // gives 4 and up a fixed priority, so an open state added at the end would be taken for a
        // closed one there.
        Insercion &q = ins("V_TA_STATUS", {"CODIGOESTADO", "DESCRIPCION", "Color", "tipo"});
        q.t(cod4(1)).t("Pendiente").i(rgb(255, 255, 200)).t("").fin();
        q.t(cod4(2)).t("En Curso").i(rgb(200, 230, 255)).t("").fin();
        q.t(cod4(3)).t("Esperando Cliente").i(rgb(255, 220, 180)).t("").fin();
        q.t(cod4(4)).t("Finalizado").i(rgb(200, 255, 200)).t("F").fin();
        q.t(cod4(5)).t("Cancelado").i(rgb(220, 220, 220)).t("F").fin();
    }
    {
        // Tasks 1 to 4 are marked N and 5 to 7 OT. The agenda events in otrasTablas draw from 1 to
        // 4, so OT tasks do not appear in them.
        Insercion &q = ins("V_TA_TAREAS", {"IDTAREA", "DESCRIPCION", "HABILITARPARA", "descripcionadicional"});
        q.t(cod4(1)).t("Llamado telefonico").t("N").t("").fin();
        q.t(cod4(2)).t("Visita comercial").t("N").t("").fin();
        q.t(cod4(3)).t("Reclamo").t("N").t("").fin();
        q.t(cod4(4)).t("Envio de presupuesto").t("N").t("").fin();
        q.t(cod4(5)).t("Instalacion electrica").t("OT").t("Revisar tablero y puesta a tierra.").fin();
        q.t(cod4(6)).t("Mantenimiento preventivo").t("OT").t("Limpieza, ajuste y prueba de funcionamiento.").fin();
        q.t(cod4(7)).t("Reparacion").t("OT").t("Diagnostico y cambio de piezas.").fin();
    }
    lookup("V_TA_TIPOACEITES", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Mineral"}, {cod4(2), "Semisintetico"}, {cod4(3), "Sintetico"}});
    {
        // Each point of sale sells from the warehouse of its business unit.
        Insercion &q = ins("V_TA_TPV", {"codigo", "Descripcion", "FRANQUICIA", "IDDEPOSITO"});
        for (int u = 1; u <= 3; ++u)
            q.t(cod4(u)).t(kUnidades[u - 1].descripcion).b(u == 3).t(cod4(u)).fin();
    }
    {
        std::vector<Par> prov;
        for (int i = 0; i < largo(kProvincias); ++i)
            prov.emplace_back(cod4(i + 1), kProvincias[i]);
        lookup("TA_ESTADOS", "CODIGO", "DESCRIPCION", prov);
    }
    lookup("TA_PAISES", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Argentina"}, {cod4(2), "Uruguay"}, {cod4(3), "Chile"}, {cod4(4), "Brasil"},
            {cod4(5), "Paraguay"}});
    {
        Insercion &cp = ins("TA_CODIGOSPOSTALES", {"cp", "LOCALIDAD"});
        Insercion &ml = ins("MAPINFO_LOCALIDADES", {"LOCALIDAD", "PARTIDO", "Cod_postal"});
        // Keeps cp to one row per postal code, with the first locality that has it, while ml gets
        // a row for each locality. No code repeats in kLocalidades as it stands, so both tables
        // get 30 rows.
        std::set<std::string> vistos;
        for (const auto &l : kLocalidades) {
            if (vistos.insert(l.cp).second)
                cp.t(l.cp).t(l.nombre).fin();
            ml.t(l.nombre).t(l.partido).t(l.cp).fin();
        }
    }
    lookup("TA_CCOSTO", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Administracion"}, {cod4(2), "Ventas"}, {cod4(3), "Logistica"}, {cod4(4), "Servicio Tecnico"}});
    lookup("TA_MARCAVEHICULO", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Ford"}, {cod4(2), "Renault"}, {cod4(3), "Fiat"}, {cod4(4), "Mercedes-Benz"}});
    lookup("TA_TIPOVEHICULO", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Utilitario"}, {cod4(2), "Camion"}, {cod4(3), "Automovil"}});
    lookup("TA_TIPODOCUMENTO", "CODIGO", "DESCRIPCION",
           {{cod4(80), "CUIT"}, {cod4(86), "CUIL"}, {cod4(96), "DNI"}, {cod4(99), "Sin identificar"}});
    lookup("TA_TIPICOS", "CODIGO", "DESCRIPCION",
           {{cod4(1), "Entregar por la mañana"}, {cod4(2), "Llamar antes de entregar"},
            {cod4(3), "Mercaderia sujeta a disponibilidad"}});
    {
        Insercion &q = ins("TA_TITCOPIADORES", {"Desde", "Hasta"});
        q.t("400000000").t("599999999").fin();
    }
    {
        Insercion &q = ins("TA_CLASIFICACIONES", {"codigo", "DESCRIPCION", "Color"});
        q.t(cod4(1)).t("Cliente Preferencial").i(rgb(255, 236, 160)).fin();
        q.t(cod4(2)).t("Moroso").i(rgb(255, 190, 190)).fin();
        q.t(cod4(3)).t("Mayorista").i(rgb(190, 215, 255)).fin();
        q.t(cod4(4)).t("Nuevo").i(rgb(200, 245, 200)).fin();
    }
    {
        Insercion &q = ins("MA_SUBDIARIOS", {"CODIGO", "DESCRIPCION"});
        q.t("VE").t("Subdiario de Ventas").fin();
        q.t("CO").t("Subdiario de Compras").fin();
        q.t("CB").t("Subdiario de Cobranzas").fin();
        q.t("PG").t("Subdiario de Pagos").fin();
        q.t("DG").t("Diario General").fin();
        Insercion &s = ins("MA_SUBDIARIOSCOMPROBANTES", {"TC", "SUBDIARIO"});
        // Ties voucher types to their ledger. RM, NP, PR, OT, RMC and OC are defined by
        // tiposDeComprobante but have no pair here. A new type needs one to be tied to a ledger.
        const Par pares[] = {{"FC", "VE"}, {"NC", "VE"}, {"ND", "VE"}, {"TK", "VE"}, {"FCC", "CO"},
                             {"NCC", "CO"}, {"NDC", "CO"}, {"CB", "CB"}, {"OPG", "PG"}, {"AS", "DG"},
                             {"AJP", "DG"}, {"AJN", "DG"}};
        for (const auto &pq : pares)
            s.t(pq.first).t(pq.second).fin();
    }
    {
        // Fiscal years: calendar years from the first voucher to the last.
        Insercion &q = ins("MV_EJERCICIOS",
                           {"PERIODO", "DESCRIPCION", "Fecha DESDE", "Fecha Hasta", "Cerrado", "Cancelacion", "Cierre"});
        // Counting from the day before desde_ means that data starting on 1 January brings in the
        // previous year as well. The last two years stay open: with 2021 to 2024, the test a < a1
        // - 1 closes 2021 and 2022 and leaves 2023 and 2024.
        const int a0 = civilDesdeDias(desde_ - 1).anio, a1 = civilDesdeDias(p_.hasta).anio;
        for (int a = a0; a <= a1; ++a)
            q.i(a).t("Ejercicio " + std::to_string(a)).t(fechaIso(diasDesdeCivil(a, 1, 1)))
                .t(fechaIso(diasDesdeCivil(a, 12, 31))).b(a < a1 - 1).b(a < a1 - 1).b(false).fin();
    }
}

// ---------------------------------------------------------------------------

void Generador::cuentasContables()
{
    // Writes the fixed part of the chart. The headings 112010000 and 211010000 and the accounts of
    // customers and suppliers are added by clientesYProveedores, to the same table with the same
    // column list.
    Insercion &q = ins("MA_CUENTAS", {"CODIGO", "CodigoOpcional", "DESCRIPCION", "TIPOVISTA", "Dada_De_Baja",
                                      "MEDIODEPAGO", "TITULO", "CAJAYBANCO", "BLOQUEO", "BIENES", "Ajuste"});
    // titulo marks a heading that groups other accounts, cajaybanco an account for cash, cheques,
    // cards or bank money, and bienes a fixed asset, which sets both BIENES and Ajuste. medio is
    // the payment means code, empty for accounts that are not one. An empty opcional is stored as
    // NULL.
    struct C {
        const char *codigo, *opcional, *descripcion, *tipovista, *medio;
        bool titulo, cajaybanco, bienes;
    };
    // Some accounts written as digits are used elsewhere by the same digits: 113010005 and
    // 213010001 in the account templates of tablasBasicas, 212010004 in TA_CUENTASIVA. Changing
    // one here alone leaves those rows without their account. Heading codes end in zeros, so
    // 113000000 sorts before 113010005.
    const C plan[] = {
        {"100000000", "", "ACTIVO", "", "", true, false, false},
        {"110000000", "", "ACTIVO CORRIENTE", "", "", true, false, false},
        {"111000000", "", "CAJA Y BANCOS", "", "", true, false, false},
        {cta::kCajaPesos, "EF", "Caja Pesos", "", "EF", false, true, false},
        {cta::kCajaDolares, "EFU$", "Caja Dolares", "", "EF", false, true, false},
        {cta::kCajaEuros, "EFEU", "Caja Euros", "", "EF", false, true, false},
        {cta::kValoresADepositar, "CH", "Valores a Depositar", "", "CH", false, true, false},
        {cta::kBancoNacion, "BNA", "Banco Nacion Cta. Cte.", "BC", "DB", false, true, false},
        {cta::kBancoGalicia, "GAL", "Banco Galicia Cta. Cte.", "BC", "DB", false, true, false},
        {cta::kTarjetasCredito, "TJ", "Tarjetas de Credito a Cobrar", "", "TJ", false, true, false},
        {cta::kTarjetasDebito, "TD", "Tarjetas de Debito a Cobrar", "", "DC", false, true, false},
        {"112000000", "", "CREDITOS POR VENTAS", "", "", true, false, false},
        {"113000000", "", "OTROS CREDITOS", "", "", true, false, false},
        {cta::kIvaCredito, "", "IVA Credito Fiscal", "", "", false, false, false},
        {cta::kRetIvaSufrida, "RIVA", "Retencion IVA Sufrida", "", "RI", false, false, false},
        {cta::kRetGanSufrida, "RGAN", "Retencion Ganancias Sufrida", "", "RG", false, false, false},
        {cta::kRetIbSufrida, "RIB", "Retencion Ingresos Brutos Sufrida", "", "RB", false, false, false},
        {"113010005", "", "Anticipos a Proveedores", "", "", false, false, false},
        {"114000000", "", "BIENES DE CAMBIO", "", "", true, false, false},
        {cta::kMercaderias, "", "Mercaderias de Reventa", "", "", false, false, false},
        {"120000000", "", "ACTIVO NO CORRIENTE", "", "", true, false, false},
        {"121010001", "", "Rodados", "", "", false, false, true},
        {"121010002", "", "Muebles y Utiles", "", "", false, false, true},
        {"121010003", "", "Equipos de Computacion", "", "", false, false, true},
        {"200000000", "", "PASIVO", "", "", true, false, false},
        {"210000000", "", "PASIVO CORRIENTE", "", "", true, false, false},
        {"211000000", "", "DEUDAS COMERCIALES", "", "", true, false, false},
        {cta::kChequesDiferidos, "CHP", "Cheques Diferidos a Pagar", "", "CH", false, false, false},
        {"212000000", "", "DEUDAS FISCALES", "", "", true, false, false},
        {cta::kIvaDebito, "", "IVA Debito Fiscal", "", "", false, false, false},
        {cta::kRetGanADepositar, "RETG", "Retenciones Ganancias a Depositar", "", "RG", false, false, false},
        {cta::kRetIvaADepositar, "RETI", "Retenciones IVA a Depositar", "", "RI", false, false, false},
        {"212010004", "", "Ingresos Brutos a Pagar", "", "", false, false, false},
        {"213010001", "", "Anticipos de Clientes", "", "", false, false, false},
        {"300000000", "", "PATRIMONIO NETO", "", "", true, false, false},
        {cta::kCapital, "", "Capital Social", "", "", false, false, false},
        {"312010001", "", "Resultados No Asignados", "", "", false, false, false},
        {"400000000", "", "INGRESOS", "", "", true, false, false},
        {cta::kVentas, "", "Ventas de Mercaderias", "", "", false, false, false},
        {cta::kVentasServicios, "", "Ventas de Servicios", "", "", false, false, false},
        {"411010003", "", "Intereses Ganados", "", "", false, false, false},
        {"500000000", "", "EGRESOS", "", "", true, false, false},
        {cta::kCostoVentas, "", "Costo de Mercaderias Vendidas", "", "", false, false, false},
        {cta::kGastosGenerales, "", "Gastos Generales", "", "", false, false, false},
        {cta::kDescuentosOtorgados, "", "Descuentos Otorgados", "", "", false, false, false},
        // A receipt in a foreign currency books the gap between its rate and
        // its vouchers' here; as a means ("DC") its print nets it from the values.
        {"521010003", "", "Diferencias de Cambio", "", "DC", false, false, false},
        {"521010004", "", "Sueldos y Jornales", "", "", false, false, false},
        {"521010005", "", "Alquileres", "", "", false, false, false},
        {cta::kAjusteStock, "", "Diferencias de Inventario", "", "", false, false, false},
    };
    for (const auto &c : plan)
        q.t(c.codigo).tn(c.opcional).t(c.descripcion).t(c.tipovista).b(false).t(c.medio).b(c.titulo)
            .b(c.cajaybanco).b(false).b(c.bienes).b(c.bienes).fin();
}

// Fills clientes_, deudasPorCliente_ and proveedores_ first and writes the tables from them
// afterwards. It has to run before articulosYPrecios, which draws a supplier by index, and before
// otrasTablas, which reads customers and suppliers. Everything random comes from azar_ in one
// sequence, so an added, removed or reordered draw changes the data that follows.
void Generador::clientesYProveedores()
{
    // Counts scale with the wanted number of lines, within limits: 600000 lines give 4000
    // customers and 100 suppliers, 6000 lines the minimum of 120 and 30. Later code relies on the
    // minimum, for instance where it sets customers 1 and 2 without a check.
    const int nClientes = int(std::clamp<int64_t>(p_.lineas / 150, 120, 5000));
    const int nProveedores = int(std::clamp<int64_t>(p_.lineas / 6000, 30, 400));
    // Shared by customers and suppliers, so no name appears twice across the two groups.
    std::set<std::string> nombres;

    auto nombreComercio = [&](bool persona) {
        // Draws again until the name is new. Tries 0 to 3 use the plain name; from try 4 on a
        // growing number is appended, so the loop ends even when the lists run short. There are 60
        // * 30 = 1800 surname and name pairs, apart from the optional initial.
        for (int intento = 0;; ++intento) {
            std::string n;
            if (persona) {
                n = std::string(kApellidos[azar_.menorQue(largo(kApellidos))]) + " " +
                    kNombres[azar_.menorQue(largo(kNombres))];
                if (azar_.porMil(300))
                    n += std::string(" ") + char('A' + azar_.menorQue(26)) + ".";
            } else {
                n = std::string(kRubrosComercio[azar_.menorQue(largo(kRubrosComercio))]) + " " +
                    kNombresComercio[azar_.menorQue(largo(kNombresComercio))];
                if (azar_.porMil(350))
                    n += std::string(" de ") + kApellidos[azar_.menorQue(largo(kApellidos))];
                n += std::string(" ") + kFormas[azar_.menorQue(largo(kFormas))];
            }
            if (intento > 3)
                n += " " + std::to_string(intento);
            if (nombres.insert(n).second)
                return n;
        }
    };
    auto direccion = [&](std::string &dom, std::string &loc, std::string &cp, int &prov) {
        const Localidad &l = kLocalidades[azar_.sesgado(kCantLocalidades)];
        dom = std::string(kCalles[azar_.menorQue(largo(kCalles))]) + " " + std::to_string(azar_.entre(100, 5999));
        loc = l.nombre;
        cp = l.cp;
        prov = l.provincia;
    };

    // deudasPorCliente_ gets the same size, so a customer's index is valid in both. Resizing
    // before the loop also keeps the reference c good while the entry is filled.
    clientes_.resize(nClientes);
    deudasPorCliente_.resize(nClientes);
    for (int k = 0; k < nClientes; ++k) {
        Cliente &c = clientes_[k];
        c.codigo = std::to_string(cta::kPrimerCliente + k);
        bool empresa = azar_.porMil(600);
        // Customers 0 to 2 are fixed: the final consumer, a name with an apostrophe and a name
        // with accents. Index 0 is special throughout: it has no tax number, mail or contact, pays
        // cash and belongs to unit 1, and the later loops over branches, contacts and alerts start
        // at 1 to leave it out.
        if (k == 0) {
            c.nombre = "Consumidor Final";
            empresa = false;
        } else if (k == 1) {
            c.nombre = "O'Higgins Hnos. S.A.";
            empresa = true;
        } else if (k == 2) {
            c.nombre = "Ñandú Cía. S.R.L.";
            empresa = true;
        } else {
            c.nombre = nombreComercio(!empresa);
        }
        nombres.insert(c.nombre);
        direccion(c.domicilio, c.localidad, c.cp, c.provincia);
        c.telefono = telefono(azar_, c.provincia);
        // Nine in ten companies get code 1 and the rest are exempt. For people, r from 0 to 4
        // gives code 5, 5 to 7 code 4, and 8 or 9 code 1: 50, 30 and 20 percent.
        if (k == 0) {
            c.condIva = cod4(4);
        } else if (empresa) {
            c.condIva = azar_.porMil(900) ? cod4(1) : cod4(3);
        } else {
            const int r = int(azar_.menorQue(10));
            c.condIva = r < 5 ? cod4(5) : (r < 8 ? cod4(4) : cod4(1));
        }
        // Follows from condIva, so a change to one has to set the other. Customers 1 and 2
        // therefore get both fields again after the loop.
        c.letra = c.condIva == cod4(1) ? 'A' : 'B';
        c.cuit = k == 0 ? std::string() : cuit(azar_, empresa ? 30 : (azar_.porMil(500) ? 20 : 27));
        c.email = k == 0 ? std::string() : minusculasSinBlancos(c.nombre) + "@correo.com.ar";
        c.contacto = k == 0 ? std::string()
                            : std::string(kNombres[azar_.menorQue(largo(kNombres))]) + " " +
                                  kApellidos[azar_.menorQue(largo(kApellidos))];
        c.unegocio = k == 0 ? 1 : 1 + azar_.porPesos(std::array<int, 3>{60, 25, 15});
        c.vendedor = 1 + int(azar_.menorQue(5));
        if (k == 0) {
            c.condVenta = 1;
        } else {
            c.condVenta = 1 + azar_.porPesos(std::array<int, 5>{20, 20, 35, 15, 10});
        }
        // Indexed by payment term, which starts at 1, so entry 0 is a filler. Code 4 gives 60 days
        // and code 5, by card, gives 0. The days must match CantidadDias in V_TA_CPRA_VTA.
        static const int dias[] = {0, 0, 15, 30, 60, 0};
        c.dias = dias[c.condVenta];
        // One draw is split into shares: below 85 is CL, 85 to 95 CM and 96 to 99 PE, which makes
        // 85, 11 and 4 percent.
        const int tv = int(azar_.menorQue(100));
        c.tipovista = k == 0 ? "CL" : (tv < 85 ? "CL" : (tv < 96 ? "CM" : "PE"));
        c.categoria = k == 0 ? 4 : (empresa ? 1 + int(azar_.menorQue(3)) : 4);
        // porMil is reached only when the test before it holds, so people use up fewer draws than
        // companies. Swapping the operands would keep the meaning but change the random data that
        // follows.
        c.lista = (empresa && azar_.porMil(300)) ? 2 : 1;
        c.dolares = k > 2 && empresa && azar_.porMil(60);
        c.moroso = k > 0 && azar_.porMil(80);
        // First match wins: a debtor gets 2 even when it is among the first customers or buys from
        // list 2. Then customers 1 to 11 get 1, list 2 gets 3, and about one in ten of the rest
        // gets 4. The others keep an empty value, stored later as NULL.
        if (c.moroso)
            c.clasificacion = cod4(2);
        else if (k > 0 && k < 12)
            c.clasificacion = cod4(1);
        else if (c.lista == 2)
            c.clasificacion = cod4(3);
        else if (azar_.porMil(100))
            c.clasificacion = cod4(4);
    }
    // The apostrophe and the accents each get a clean record of their own.
    clientes_[1].condIva = cod4(1);
    clientes_[1].letra = 'A';
    clientes_[2].condIva = cod4(1);
    clientes_[2].letra = 'A';

    proveedores_.resize(nProveedores);
    for (int k = 0; k < nProveedores; ++k) {
        Proveedor &p = proveedores_[k];
        p.codigo = std::to_string(cta::kPrimerProveedor + k);
        p.nombre = nombreComercio(false);
        int prov = 1;
        direccion(p.domicilio, p.localidad, p.cp, prov);
        p.telefono = telefono(azar_, prov);
        p.cuit = cuit(azar_, 30);
        p.condIva = azar_.porMil(850) ? cod4(1) : cod4(5);
        // Suppliers invoice with letter A under condition 1 and C otherwise, while customers get A
        // or B.
        p.letra = p.condIva == cod4(1) ? 'A' : 'C';
        p.sucursal = 1 + int(azar_.menorQue(12));
        p.dias = azar_.porMil(500) ? 30 : 45;
    }

    Insercion &mc = ins("MA_CUENTAS", {"CODIGO", "CodigoOpcional", "DESCRIPCION", "TIPOVISTA", "Dada_De_Baja",
                                       "MEDIODEPAGO", "TITULO", "CAJAYBANCO", "BLOQUEO", "BIENES", "Ajuste"});
    mc.t("112010000").n().t("DEUDORES POR VENTAS").t("").b(false).t("").b(true).b(false).b(false).b(false).b(false).fin();
    mc.t("211010000").n().t("PROVEEDORES").t("").b(false).t("").b(true).b(false).b(false).b(false).b(false).fin();
    Insercion &ad = ins("MA_CUENTASADIC", {"CODIGO", "Mail", "contacto", "clasificacion", "IdVendedor", "PROVINCIA",
                                           "ZONA", "NUMERO_DOCUMENTO", "TELEFONO", "FAX", "IdCategoria"});
    for (int k = 0; k < nClientes; ++k) {
        const Cliente &c = clientes_[k];
        // Customers 0 to 20 are never marked as closed; after them it is 15 in a thousand.
        // BLOQUEO, further down, needs a debtor first and then one chance in five.
        const bool baja = k > 20 && azar_.porMil(15);
        // About a quarter of the customers get a second code made from k + 1, such as C00008 for k
        // = 7; for the rest tn stores NULL. Suppliers use P and four digits, so the two kinds do
        // not clash.
        std::string opcional = (k > 0 && azar_.porMil(250)) ? "C" + ceros(k + 1, 5) : std::string();
        mc.t(c.codigo).tn(opcional).t(c.nombre).t(c.tipovista).b(baja).t("").b(false).b(false)
            .b(k > 0 && c.moroso && azar_.porMil(200)).b(false).b(false).fin();
        ad.t(c.codigo).t(c.email).t(c.contacto).tn(c.clasificacion).t(cod4(c.vendedor)).t(cod4(c.provincia))
            .t("Z" + ceros(1 + (k % 6), 2)).t(c.cuit).t(c.telefono).t(k % 3 == 0 ? c.telefono : "")
            .t(cod4(c.categoria)).fin();
    }
    for (int k = 0; k < nProveedores; ++k) {
        const Proveedor &p = proveedores_[k];
        const std::string opcional = azar_.porMil(300) ? "P" + ceros(k + 1, 4) : std::string();
        mc.t(p.codigo).tn(opcional).t(p.nombre).t("PR").b(false).t("").b(false).b(false).b(false)
            .b(false).b(false).fin();
        ad.t(p.codigo).t(minusculasSinBlancos(p.nombre) + "@proveedor.com.ar")
            .t(std::string(kNombres[azar_.menorQue(largo(kNombres))]) + " " + kApellidos[azar_.menorQue(largo(kApellidos))])
            .n().n().t(cod4(1)).t("").t(p.cuit).t(p.telefono).t("").n().fin();
    }

    // Branches and delivery recipients of the biggest customers.
    Insercion &suc = ins("MA_CUENTASSUC", {"CODIGO", "SUCURSAL", "RAZON_SOCIAL", "CONTACTO", "DESCRIPCION"});
    Insercion &dst = ins("MA_DESTINATARIOS", {"Cliente", "Codigo", "Sucursal", "Nombre", "Domicilio"});
    // Eleven customers with two branches each make 22 rows in both tables. The address is
    // computed, not drawn: k = 3 and s = 2 give kCalles[5], Av. Corrientes, and number 203. Both
    // tables show the same address for a branch.
    for (int k = 1; k < std::min(nClientes, 12); ++k) {
        const Cliente &c = clientes_[k];
        for (int s = 1; s <= 2; ++s) {
            const std::string dom = std::string(kCalles[(k + s) % largo(kCalles)]) + " " + std::to_string(100 * s + k);
            suc.t(c.codigo).t(ceros(s, 6)).t(c.nombre + " - Suc. " + std::to_string(s)).t(c.contacto)
                .t(c.nombre + " (" + dom + ")").fin();
            dst.t(cod4(k)).t(c.codigo).t(ceros(s, 6)).t(c.nombre + " - Deposito " + std::to_string(s)).t(dom).fin();
        }
    }

    // Contacts, kept the same both ways (CuentaRel and the link table).
    Insercion &con = ins("MA_CONTACTOS", {"IdContacto", "Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono",
                                          "Cargo", "CELULAR", "email", "CuentaRel", "mailPGCB", "MAILOT", "MAILOC"});
    Insercion &lnk = ins("MA_CONTACTOS_CUENTAS", {"IDCONTACTO", "CUENTA"});
    static const char *const cargos[] = {"Compras", "Administracion", "Gerente", "Tesoreria", "Deposito"};
    int idContacto = 0;
    // Writes one person and the link to the account under the same id, which is counted here and
    // starts at 1. MAILOT can be set only for customers, and MAILOC is set for suppliers.
    auto contacto = [&](const std::string &cuenta, const std::string &dom, const std::string &loc,
                        const std::string &tel, const std::string &dominio, bool esProveedor) {
        const std::string nom = std::string(kNombres[azar_.menorQue(largo(kNombres))]) + " " +
                                kApellidos[azar_.menorQue(largo(kApellidos))];
        ++idContacto;
        con.i(idContacto).t(nom).t(dom).t(loc).t(tel).t(cargos[azar_.menorQue(5)])
            .t("11 " + std::to_string(azar_.entre(3000, 6999)) + "-" + ceros(int64_t(azar_.menorQue(10000)), 4))
            .t(minusculasSinBlancos(nom) + "@" + dominio).t(cuenta).b(azar_.porMil(600))
            .b(!esProveedor && azar_.porMil(300)).b(esProveedor).fin();
        lnk.i(idContacto).t(cuenta).fin();
    };
    for (int k = 1; k < nClientes; ++k) {
        const Cliente &c = clientes_[k];
        // Customers 1 to 39 always get a contact and 1 to 9 get two; of the rest about 35 percent
        // get one. Each call draws a person anew, so the two contacts of a customer share address,
        // phone and account but not necessarily the name.
        if (k < 40 || azar_.porMil(350)) {
            const int n = k < 10 ? 2 : 1;
            for (int j = 0; j < n; ++j)
                contacto(c.codigo, c.domicilio, c.localidad, c.telefono, minusculasSinBlancos(c.nombre) + ".com.ar", false);
        }
    }
    for (int k = 0; k < nProveedores; ++k)
        if (k < 15)
            contacto(proveedores_[k].codigo, proveedores_[k].domicilio, proveedores_[k].localidad,
                     proveedores_[k].telefono, minusculasSinBlancos(proveedores_[k].nombre) + ".com.ar", true);

    Insercion &alerta = ins("MV_ALERTA", {"CUENTA", "ACTIVO", "mensaje"});
    int alertas = 0;
    // Takes the debtors in order until there are eight alerts. Numbers 3 and 7, counted from 0,
    // are stored as inactive.
    for (int k = 1; k < nClientes && alertas < 8; ++k)
        if (clientes_[k].moroso) {
            alerta.t(clientes_[k].codigo).b(alertas % 4 != 3)
                .t("Cliente con saldo vencido: consultar con Administracion antes de entregar.").fin();
            ++alertas;
        }
}

// Builds articulos_, goods first and services after them, then writes articles, price lists and
// the small tables that depend on them. proveedores_ must be filled, since each of the goods draws
// a supplier by index. With articulosVenta_ empty at the start, its size is also the position of
// the first service, and otrasTablas uses that to pick goods only.
void Generador::articulosYPrecios()
{
    // ivaBp is the VAT rate in hundredths of a percent: 2100 is 21 percent, 1050 is 10.5. precio
    // is in whole pesos here, while Servicio and Articulo hold cents. rubro and unidad are codes
    // of V_TA_RUBROS and V_TA_UNIDAD.
    struct Base {
        const char *nombre, *familia, *presentacion;
        int rubro, unidad, ivaBp;
        int64_t precio;   // pesos
        bool pesable;
    };
    static const Base bases[] = {
        {"Agua Mineral", "0101", "Botella 2 L", 1, 1, 2100, 950, false},
        {"Gaseosa Cola", "0101", "Botella 2,25 L", 1, 1, 2100, 2400, false},
        {"Jugo de Naranja", "0101", "Tetra 1 L", 1, 1, 2100, 1650, false},
        {"Vino Tinto Malbec", "0101", "Botella 750 ml", 1, 1, 2100, 6500, false},
        {"Cerveza Rubia", "0101", "Lata 473 ml", 1, 1, 2100, 1900, false},
        {"Aceite de Girasol", "0102", "Botella 1,5 L", 2, 1, 1050, 3200, false},
        {"Arroz Largo Fino", "0102", "Paquete 1 Kg", 2, 1, 1050, 1850, false},
        {"Fideos Tirabuzon", "0102", "Paquete 500 g", 2, 1, 1050, 1300, false},
        {"Harina 000", "0102", "Paquete 1 Kg", 2, 1, 1050, 990, false},
        {"Azucar", "0102", "Paquete 1 Kg", 2, 1, 1050, 1400, false},
        {"Queso Cremoso", "0102", "Horma x Kg", 2, 2, 1050, 9800, true},
        {"Jamon Cocido", "0102", "Pieza x Kg", 2, 2, 1050, 14500, true},
        {"Dulce de Leche", "0102", "Pote 400 g", 2, 1, 1050, 2300, false},
        {"Galletitas de Agua", "0102", "Paquete 300 g", 2, 1, 1050, 1150, false},
        {"Yerba Mate", "0103", "Paquete 1 Kg", 2, 1, 1050, 4800, false},
        {"Cafe Molido", "0103", "Paquete 500 g", 2, 1, 1050, 7200, false},
        {"Te en Saquitos", "0103", "Caja x 50", 2, 4, 1050, 1600, false},
        {"Lavandina", "0201", "Botella 2 L", 3, 1, 2100, 1250, false},
        {"Detergente", "0201", "Botella 750 ml", 3, 1, 2100, 1700, false},
        {"Jabon en Polvo", "0201", "Caja 3 Kg", 3, 4, 2100, 8900, false},
        {"Limpiador de Pisos", "0201", "Botella 900 ml", 3, 1, 2100, 1450, false},
        {"Esponja Multiuso", "0201", "Pack x 3", 3, 1, 2100, 900, false},
        {"Desengrasante Industrial", "0202", "Bidon 5 L", 3, 3, 2100, 12500, false},
        {"Trapo de Piso", "0202", "Unidad", 3, 1, 2100, 1100, false},
        {"Martillo Carpintero", "0301", "Unidad", 4, 1, 2100, 9800, false},
        {"Destornillador Philips", "0301", "Unidad", 4, 1, 2100, 3500, false},
        {"Pinza Universal", "0301", "Unidad", 4, 1, 2100, 7600, false},
        {"Cinta Metrica 5 m", "0301", "Unidad", 4, 1, 2100, 4200, false},
        {"Taladro Percutor 650 W", "0301", "Caja", 4, 1, 2100, 68000, false},
        {"Tornillos Autoperforantes", "0301", "Caja x 100", 4, 4, 2100, 3900, false},
        {"Cable Unipolar 2,5 mm", "0302", "Rollo x Metro", 5, 5, 2100, 850, false},
        {"Lampara LED 12 W", "0302", "Unidad", 5, 1, 2100, 1900, false},
        {"Toma Corriente Doble", "0302", "Unidad", 5, 1, 2100, 2600, false},
        {"Interruptor Termomagnetico", "0302", "Unidad", 5, 1, 2100, 11200, false},
        {"Cinta Aisladora", "0302", "Rollo 20 m", 5, 1, 2100, 950, false},
        {"Pintura Latex Interior", "0303", "Lata 4 L", 7, 1, 2100, 18500, false},
        {"Esmalte Sintetico", "0303", "Lata 1 L", 7, 1, 2100, 9400, false},
        {"Rodillo Lana", "0303", "Unidad", 7, 1, 2100, 4300, false},
        {"Pincel N 20", "0303", "Unidad", 7, 1, 2100, 1800, false},
        {"Diluyente", "0303", "Lata 1 L", 7, 3, 2100, 3600, false},
    };
    constexpr int nBases = int(sizeof(bases) / sizeof(bases[0]));
    static const char *const marcas[] = {"Del Plata", "Pampa", "Andina", "Austral", "Litoral", "Patagonia", "Teska"};

    // One article per 60 lines, between 250 and 4000: 60000 lines give 1000. The lower limit keeps
    // the fixed ranges used below, such as the first 60 articles, within the goods.
    const int nArticulos = int(std::clamp<int64_t>(p_.lineas / 60, 250, 4000));
    articulos_.clear();
    for (int k = 0; k < nArticulos; ++k) {
        // k runs through the 40 bases, then changes the brand, and after 40 * 7 = 280 articles
        // starts a new series. k = 325 is base 5, tipo 1 + 8 % 7 = 2 and serie 1, which reads
        // Aceite de Girasol Pampa Linea 2. No two values of k share all three parts, so
        // descriptions do not repeat.
        const Base &b = bases[k % nBases];
        const int tipo = 1 + (k / nBases) % 7;
        const int serie = k / (nBases * 7);
        Articulo a;
        a.codigo = "A" + ceros(k + 1, 5);
        a.descripcion = std::string(b.nombre) + " " + marcas[tipo - 1];
        if (serie > 0)
            a.descripcion += " Linea " + std::to_string(serie + 1);
        a.familia = b.familia;
        a.presentacion = b.presentacion;
        a.rubro = b.rubro;
        a.tipo = tipo;
        a.unidad = b.unidad;
        a.ivaBp = b.ivaBp;
        a.pesable = b.pesable;
        // Prices vary by brand around the base price, in whole pesos or 50 cents.
        const int64_t pesos = b.precio * (85 + int64_t(azar_.menorQue(40))) / 100;
        a.precio = pesos * 100 + (azar_.porMil(300) ? 50 : 0);
        // Cost is 55 to 69 percent of the price, so it stays below it.
        a.costo = a.precio * (55 + int64_t(azar_.menorQue(15))) / 100;
        a.proveedor = int(azar_.menorQue(uint64_t(proveedores_.size())));
        // Since 40 is a multiple of 5, k % 5 depends on the base alone. Among bases 5 to 16, those
        // of rubro 2, it picks 5, 10 and 15, so Aceite de Girasol, Queso Cremoso and Cafe Molido
        // use lots under every brand.
        a.usaLote = (b.rubro == 2 && k % 5 == 0);
        // 779 and ten digits make 13: k = 1 gives 7791000007919. With at most 4000 articles k *
        // 7919 stays under 32 million, so the modulo changes nothing and each article has its own
        // number.
        a.codigoBarra = "779" + ceros(int64_t(1000000000 + k * 7919 % 999999999), 10);
        a.codigoProveedor = "P" + std::to_string(a.proveedor + 1) + "-" + ceros(k + 1, 5);
        articulos_.push_back(a);
        articulosVenta_.push_back(k);
    }
    // precio is already in cents here: 850000 is 8500.00 pesos.
    struct Servicio {
        const char *codigo, *descripcion;
        int unidad;
        int64_t precio;
    };
    static const Servicio srv[] = {{"SRV-FLETE", "Flete y Entrega a Domicilio", 1, 850000},
                                   {"SRV-INSTAL", "Instalacion Electrica", 6, 2500000},
                                   {"SRV-MANOBRA", "Mano de Obra Tecnica", 6, 1800000},
                                   {"SRV-INTERES", "Intereses por Mora", 1, 500000},
                                   {"SRV-ADMIN", "Gastos Administrativos", 1, 150000}};
    for (const auto &s : srv) {
        Articulo a;
        a.codigo = s.codigo;
        a.descripcion = s.descripcion;
        a.familia = "0401";
        a.presentacion = "Servicio";
        a.rubro = 6;
        a.tipo = 7;
        a.unidad = s.unidad;
        a.precio = s.precio;
        a.costo = s.precio / 2;
        a.servicio = true;
        a.codigoBarra = "";
        servicios_.push_back(int(articulos_.size()));
        articulos_.push_back(a);
    }

    // 35 columns and then the eight price classes, 43 in all. The chain that fills q goes by
    // position, so a new column needs its value at the same place.
    std::vector<std::string> cols = {
        "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "UD_TTE", "CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1",
        "UMCB1", "CodigoArtProveedor", "CUENTAPROVEEDOR", "SUSPENDIDO", "idTipo", "IDRUBRO", "IDFAMILIA",
        "DESCRIPABREV", "PRESENTACION", "Impuestos", "Exento", "TasaIVA", "PRECIO", "Costo", "RutaImagen",
        "PuntoPedido", "idvendedor", "talledefault", "Pesable", "UsaSerie", "UsaLote", "Perecedero", "UsaTalle",
        "PIDEEQUIVALENCIA", "PIDEMEDIDAS", "CuentaContable", "PROCEDENCIA", "cuentacontableC", "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7", "PRECIO8"};
    Insercion &q = ins("MA_ARTICULOS", cols);
    for (size_t k = 0; k < articulos_.size(); ++k) {
        const Articulo &a = articulos_[k];
        const bool suspendido = !a.servicio && k > 30 && k % 97 == 0;
        // For services the transport unit, barcodes and supplier stay empty or NULL; the test also
        // keeps proveedores_ from being indexed for an article that never drew a supplier. The
        // second barcode is a 1 and the first 12 digits of the main one: 7791000007919 gives
        // 1779100000791.
        q.t(a.codigo).t(a.descripcion).t(cod4(a.unidad)).t(a.servicio ? "" : cod4(4)).tn(a.codigoBarra)
            .tn(a.servicio ? "" : "1" + a.codigoBarra.substr(0, 12)).n().n().tn(a.codigoProveedor)
            .t(a.servicio ? "" : proveedores_[a.proveedor].codigo).b(suspendido).t(cod4(a.tipo)).t(cod4(a.rubro))
            .t(a.familia).t(a.descripcion.substr(0, 30)).t(a.presentacion).m(0).b(false)
            .d(a.ivaBp / 100.0).m(a.precio).m(a.costo).t("").d(a.servicio ? 0 : 10).t(cod4(1 + int(k % 5)))
            .t(a.rubro == 1 ? "B" : (a.rubro == 2 ? "C" : "")).b(a.pesable).b(false).b(a.usaLote).b(a.rubro == 2)
            .b(false).b(false).b(false).t(cta::kMercaderias).t(a.servicio ? "SERVICIO" : "COMPRA")
            .t(cta::kCostoVentas);
        // Each class is 3 points below the one before, from 100 percent down to 79 for class 8:
        // 100000 cents become 79000 there. The price lists below use the same factors.
        for (int cl = 0; cl < 8; ++cl)
            q.m(a.precio * (100 - 3 * cl) / 100);
        q.fin();
    }

    Insercion &cab = ins("V_MA_PRECIOSCAB", {"IDLISTA", "NOMBRE", "TIPOLISTA", "CONIVA"});
    cab.t(cod4(1)).t("Lista General").t("V").b(false).fin();
    cab.t(cod4(2)).t("Lista Mayorista").t("V").b(false).fin();
    cab.t(cod4(3)).t("Lista Publico con IVA").t("V").b(true).fin();
    cab.t(cod4(4)).t("Lista de Compras").t("C").b(false).fin();
    Insercion &pr = ins("V_MA_PRECIOS", {"IdArticulo", "idlista", "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4",
                                         "PRECIO5", "PRECIO6", "PRECIO7", "PRECIO8", "IDARTICULOPROVEEDOR"});
    for (const Articulo &a : articulos_) {
        // List 1 is the price, list 2 is 90 percent of it, list 3 adds VAT and list 4 is the cost.
        // List 3 is rounded to whole pesos: 99750 cents at 2100 become 120697, and adding 50 and
        // cutting to hundreds gives 120700. The class factors come after that, so class 2 of the
        // list is 117079. Customers carry list 1 or 2.
        for (int l = 1; l <= 4; ++l) {
            int64_t base = a.precio;
            if (l == 2)
                base = a.precio * 90 / 100;
            else if (l == 3)
                base = (a.precio * (10000 + a.ivaBp) / 10000 + 50) / 100 * 100;
            else if (l == 4)
                base = a.costo;
            pr.t(a.codigo).t(cod4(l));
            for (int cl = 0; cl < 8; ++cl)
                pr.m(base * (100 - 3 * cl) / 100);
            pr.tn(l == 4 ? a.codigoProveedor : "").fin();
        }
    }

    // Units, components and customs data of a few articles.
    Insercion &eq = ins("S_TA_EQUIV", {"IdArticulo", "IDUNIDAD", "IDUNIDAD_EQUIV", "Coeficiente"});
    // The underscore keeps the method ins visible; it is called again below.
    Insercion &ins_ = ins("V_MA_INSUMOS", {"IDARTICULO", "IdArticuloInsumo", "IdUnidadInsumo", "Cantidad"});
    for (size_t k = 0; k < articulos_.size() && k < 60; ++k) {
        const Articulo &a = articulos_[k];
        if (a.servicio)
            continue;
        eq.t(a.codigo).t(cod4(a.unidad)).t(cod4(4)).d(12).fin();
        // Positions 3, 13 and so on to 53 get a small recipe: two of the next article and one line
        // of free text, which has an asterisk in place of an article code. k + 1 stays in range
        // because there are at least 250 goods.
        if (k % 10 == 3) {
            ins_.t(a.codigo).t(articulos_[k + 1].codigo).t(cod4(articulos_[k + 1].unidad)).d(2).fin();
            ins_.t(a.codigo).t("*Embalaje y etiquetado").t(cod4(1)).d(1).fin();
        }
    }
    Insercion &desp = ins("STK_DESPACHOS", {"NroLote", "ControladoPor", "Descripcion", "IdOrigen"});
    int despachos = 0;
    for (size_t k = 0; k < articulos_.size() && despachos < 8; ++k)
        if (articulos_[k].usaLote) {
            ++despachos;
            // The lot number is padded to 25 characters: 17 blanks, an L and seven digits, so
            // position 5 ends in L0000006. A lookup of this lot by equality needs the blanks too.
            // Text and origin code alternate together, 2 for Brazil and 3 for China as in
            // V_TA_ORIGEN.
            desp.t(std::string(25 - 8, ' ') + "L" + ceros(int64_t(k) + 1, 7)).t("Aduana de Buenos Aires")
                .t(despachos % 2 ? "Importado de Brasil" : "Importado de China").t(cod4(despachos % 2 ? 2 : 3)).fin();
        }
}

// ---------------------------------------------------------------------------

void Generador::tiposDeComprobante()
{
    // es is S where goods leave and E where they enter: AJN has S, AJP has E. signo is 1 or -1 for
    // invoices, tickets, debit and credit notes and 0 for the rest, even for CB and OPG, which do
    // have a debeHaber. porUnidad gives a type one row per business unit, and externo marks the
    // purchase documents that come from suppliers.
    struct Tipo {
        const char *codigo, *descripcion, *sistema, *letras, *es;
        int signo;
        const char *debeHaber;
        bool porUnidad, externo;
    };
    static const Tipo tipos[] = {
        {"FC", "Factura", "Ventas", "AB", "S", 1, "D", true, false},
        {"NC", "Nota de Credito", "Ventas", "AB", "E", -1, "H", true, false},
        {"ND", "Nota de Debito", "Ventas", "AB", "", 1, "D", true, false},
        {"TK", "Ticket", "Ventas", "BA", "S", 1, "D", true, false},
        {"RM", "Remito", "Ventas", "R", "S", 0, "", true, false},
        {"NP", "Nota de Pedido", "Ventas", "X", "", 0, "", true, false},
        {"PR", "Presupuesto", "Ventas", "X", "", 0, "", true, false},
        {"OT", "Orden de Trabajo", "Ventas", "X", "", 0, "", true, false},
        {"CB", "Recibo de Cobranza", "Ventas", "X", "", 0, "H", true, false},
        {"OPG", "Orden de Pago", "Compras", "X", "", 0, "D", false, false},
        {"FCC", "Factura de Compra", "Compras", "ABC", "E", 1, "H", false, true},
        {"NCC", "Nota de Credito de Compra", "Compras", "ABC", "S", -1, "D", false, true},
        {"NDC", "Nota de Debito de Compra", "Compras", "ABC", "", 1, "H", false, true},
        {"RMC", "Remito de Compra", "Compras", "R", "E", 0, "", false, true},
        {"OC", "Orden de Compra", "Compras", "X", "", 0, "", false, false},
        {"AJP", "Ajuste Positivo de Stock", "STOCK", "X", "E", 0, "", false, false},
        {"AJN", "Ajuste Negativo de Stock", "STOCK", "X", "S", 0, "", false, false},
        {"AS", "Asiento Manual", "Contable", "X", "", 0, "", false, false},
    };
    static const char letrasTodas[] = {'A', 'B', 'C', 'E', 'M', 'R', 'X'};
    std::vector<std::string> cols = {"CODIGO", "TALONARIO", "DESCRIPCION", "SISTEMA", "LETRAS", "UNEGOCIO",
                                     "Modificanumeracion", "EXTERNO", "ES", "Signo", "DebeHaber",
                                     "FechaHora_Modificacion"};
    // Every type gets the columns of all seven letters, 7 * 5 = 35 on top of the first 12, whether
    // or not letras names them. The loop that writes the values walks the same array, which keeps
    // names and values in step.
    for (char l : letrasTodas) {
        const std::string L(1, l);
        cols.insert(cols.end(), {L + "_SUC_DEFAULT", L + "_ULTIMO_NRO", L + "_NRO_DESDE", L + "_NRO_HASTA", "Vence" + L});
    }
    Insercion &q = ins("V_TA_CPTE", cols);
    for (const Tipo &t : tipos) {
        // Types with porUnidad get three rows, with b as book, unit and branch number; the others
        // get a single row with the unit left empty. That makes 9 * 3 + 9 = 36 rows.
        const int bloques = t.porUnidad ? 3 : 1;
        for (int b = 1; b <= bloques; ++b) {
            const int suc = t.porUnidad ? b : 1;
            q.t(t.codigo).i(b).t(t.descripcion).t(t.sistema).t(t.letras).t(t.porUnidad ? cod4(b) : "")
                .b(t.externo).b(t.externo).t(t.es).i(t.signo).t(t.debeHaber).t(fechaIso(p_.hasta, 19 * 3600));
            for (char l : letrasTodas) {
                // The key has the form FC|A|1: type, letter, branch. It must be built like the one
                // under which numeros_ is filled, or the lookup finds nothing and the number stays
                // 0.
                const std::string clave = std::string(t.codigo) + "|" + l + "|" + std::to_string(suc);
                auto it = numeros_.find(clave);
                // External types stay at 0 even if a number is on record; otherwise a last number
                // of 120 is written as 121. Vouchers have to be numbered before this method runs,
                // since the table is a snapshot of numeros_.
                const int64_t ultimo = (it == numeros_.end() || t.externo) ? 0 : it->second;
                // The next number to give (0 while the letter has not started).
                q.i(suc).i(ultimo ? ultimo + 1 : 0).i(1).i(99999999).n();
            }
            q.fin();
        }
    }
}

// ---------------------------------------------------------------------------

void Generador::usuariosYConfiguracion()
{
    // The argument is read as UTF-8, and Password gets whatever CodificaClave returns, again as
    // UTF-8.
    auto clave = [](const char *texto) {
        return DLL_Utilidades::CodificaClave(QString::fromUtf8(texto)).toStdString();
    };
    Insercion &u = ins("TA_USUARIOS", {"NOMBRE", "SISTEMA", "Password", "Administrador", "ESGRUPO", "UNegocio",
                                       "verproforma", "IdCaja", "IdVendedor", "email_usuario", "eMail_Server",
                                       "email_Password", "email_ServerOtro", "email_de", "sucot", "letot",
                                       "V_ConsultaHistorica"});
    u.t("ADMIN").t("HB725LT").t(clave("admin")).b(true).b(false).t(cod4(1)).b(true).t(cod4(1)).t("")
        .t("admin@teska.com.ar").t("").t("").t("").t("admin@teska.com.ar").t("").t("").t("SI").fin();
    u.t("VENDEDOR1").t("HB725LT").t(clave("vendedor")).b(false).b(false).t(cod4(1)).b(false).t(cod4(1))
        .t(cod4(1)).t("ventas@teska.com.ar").t("").t("").t("").t("ventas@teska.com.ar").t("").t("").t("NO").fin();
    u.t("OPERADOR").t("HB725LT").t(clave("operador")).b(false).b(false).t(cod4(2)).b(false).t(cod4(2)).t("")
        .t("").t("").t("").t("").t("").t("").t("").t("NO").fin();
    // A group, not a person: ESGRUPO is true and the password is stored empty without going
    // through clave.
    u.t("VENTAS").t("HB725LT").t("").b(false).b(true).t(cod4(1)).b(false).t("").t("").t("").t("").t("").t("")
        .t("").t("").t("").t("NO").fin();

    // TAREA holds a Clave of TA_MENU, which ties users to menu entries. ADMIN and VENDEDOR1 get
    // all three; OPERADOR gets only D010160, written by hand below, so that key has to stay in
    // menus.
    Insercion &menu = ins("TA_MENU", {"Clave", "Proceso", "Nombre"});
    Insercion &tar = ins("TA_TAREAS", {"USUARIO", "TAREA"});
    struct M { const char *clave, *nombre; };
    static const M menus[] = {{"D010301", "Analisis de Ventas y CRM"}, {"D010180", "Cuentas Corrientes"},
                              {"D010160", "Consulta de Comprobantes"}};
    for (const auto &m : menus) {
        menu.t(m.clave).t("V_TESKA.EXE").t(m.nombre).fin();
        tar.t("ADMIN").t(m.clave).fin();
        tar.t("VENDEDOR1").t(m.clave).fin();
    }
    tar.t("OPERADOR").t("D010160").fin();

    const FechaCivil h = civilDesdeDias(p_.hasta);
    Insercion &c = ins("TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"});
    // Each pair is a key and its value in group DATOS. Defaults that name a row of another table,
    // such as price list and warehouse, go through cod4 to match its code. PERIODO is the year of
    // p_.hasta, the same as the last row of MV_EJERCICIOS.
    const std::pair<const char *, std::string> datos[] = {
        {"EMPRESA", "Distribuidora Teska S.A."},
        {"RAZONSOCIAL", "Distribuidora Teska S.A."},
        {"NOMBREEMPRESA", "Distribuidora Teska S.A."},
        {"CUIT", "30-71234567-3"},
        {"DOMICILIO", "Av. Rivadavia 4530"},
        {"LOCALIDAD", "Ciudad Autonoma de Buenos Aires"},
        {"PROVINCIA", "Ciudad Autonoma de Buenos Aires"},
        {"CPOSTAL", "C1424CEN"},
        {"TELEFONO", "011 4902-5500"},
        {"EMAIL", "info@teska.com.ar"},
        // The company's VAT condition (a code of TA_CONDIVA), gross-income
        // number and start of activities, under the names the printed
        // vouchers read; the franchise (unit 3) has its own.
        {"CONDIVAEMPRESA", "1"},
        {"NROINGRESOSBRUTOS", "901-123456-7"},
        {"INICIOACTIVIDADES", "01/03/2008"},
        {"CBU", "0110599520000001234567"},
        {"INICIO_ACTIVIDADES_UN_3", "15/08/2016"},
        {"INGRESOS_BRUTOS_UN_3", "021-654321-0"},
        {"CONDICIONIVA_UN_3", "3"},
        {"DOMICILIO_UN_3", "Bv. Orono 1250 (S2000) Rosario - Santa Fe"},
        {"CANTIDADDECIMALES", "2"},
        {"PERIODO", std::to_string(h.anio)},
        {"MONEDALOCAL", cod4(1)},
        {"LISTAPRECIOSDEFAULT", cod4(1)},
        {"DEPOSITODEFAULT", cod4(1)},
        {"USAUNIDADNEGOCIO", "SI"},
        {"USAMONEDAEXTRANJERA", "SI"},
        {"USAMULTILESMONEDAS", "SI"},   // the currency combo offers each currency
        {"CONTROLASTOCK", "SI"},
        {"PERMITESTOCKNEGATIVO", "NO"},
        {"FACTURAELECTRONICA", "NO"},
        {"DESHABILITABUSQUEDACODIGO", "NO"},
        {"DESHABILITABUSQUEDACODIGOART", "NO"},
        {"V_LISTAPRECIOSPORITEMARTICULOS", "NO"},
        {"V_DESCUENTOPORARTICULOS", "NO"},
        {"STOCK_GRUPO1_DEPOSITOS_1", cod4(1)},
        {"STOCK_GRUPO2_DEPOSITOS_1", cod4(2)},
        {"STOCK_GRUPO3_DEPOSITOS_1", cod4(3)},
        {"STOCK_GRUPO4_DEPOSITOS_1", cod4(9)},
        {"ORVACORE_IDBASE", "DEMO"},
    };
    for (const auto &d : datos)
        c.t("DATOS").t(d.first).t(d.second).n().b(false).fin();
    // Here VALOR is just SI and the payment text stands in VALORAUX, which the loop above leaves
    // NULL. Unit 3 has its own wording.
    for (int un = 1; un <= 3; ++un)
        c.t("DATOS").t("FORMADEPAGO_UN_" + std::to_string(un)).t("SI")
            .t(un == 3 ? "Transferencia bancaria a 30 dias" : "Contado o transferencia bancaria").b(false).fin();
}

// ---------------------------------------------------------------------------

void Generador::otrasTablas()
{
    // This method has to run after clientesYProveedores and articulosYPrecios: it takes remainders
    // by proveedores_.size(), articulosVenta_.size() and clientes_.size() - 1, which must not be
    // zero. Its own random draws are all in the agenda events at the end.
    auto lookup = [this](const std::string &tabla, const std::string &colCod, const std::string &colDesc,
                         const std::vector<Par> &filas) {
        Insercion &q = ins(tabla, {colCod, colDesc});
        for (const auto &f : filas)
            q.t(f.first).t(f.second).fin();
    };
    struct P { const char *tabla, *col; std::vector<const char *> valores; };
    const P personal[] = {
        {"P_TA_AREAS", "IDAreas", {"Administracion", "Ventas", "Deposito"}},
        {"P_TA_CATEGORIZACION", "IDCategorizacion", {"Junior", "Semi Senior", "Senior"}},
        {"P_TA_CENTROMEDICO", "IDCentroMedico", {"Clinica Central", "Sanatorio Norte"}},
        {"P_TA_CONOCIMIENTOS", "IDCONOCIMIENTO", {"Ofimatica", "Ventas", "Logistica"}},
        {"P_TA_ESTADOBUSQUEDA", "IDEstadoBusqueda", {"Abierta", "Cerrada"}},
        {"P_TA_ESTADOCIVIL", "IDEstadoCivil", {"Soltero/a", "Casado/a", "Divorciado/a", "Viudo/a"}},
        {"P_TA_ESTADOPOSTULANTE", "IDESTADOPOSTULANTE", {"Preseleccionado", "Entrevistado", "Descartado"}},
        {"P_TA_FORMASDEPAGO", "IDFormasDePago", {"Transferencia", "Cheque", "Efectivo"}},
        {"P_TA_FUNCIONES", "IDFunciones", {"Vendedor", "Cajero", "Repositor"}},
        {"P_TA_GRUPOS", "IDGrupo", {"Grupo A", "Grupo B"}},
        {"P_TA_IDIOMAS", "IDIDIOMA", {"Ingles", "Portugues", "Italiano"}},
        {"P_TA_MOTIVOEGRESO", "IDMotivoEgreso", {"Renuncia", "Despido", "Jubilacion"}},
        {"P_TA_NIVELESTUDIO", "IDNIVELESTUDIO", {"Primario", "Secundario", "Universitario"}},
        {"P_TA_OBRASOCIAL", "IDObraSocial", {"OSDE", "OSECAC", "Swiss Medical"}},
        {"P_TA_PARENTESCO", "IDParentesco", {"Conyuge", "Hijo/a", "Padre/Madre"}},
        {"P_TA_TITULOS", "IDTITULO", {"Bachiller", "Tecnico", "Licenciado"}},
        {"P_TA_ZONARESIDENCIA", "IDZONARESIDENCIA", {"Capital", "Zona Norte", "Zona Sur", "Zona Oeste"}},
    };
    for (const auto &p : personal) {
        // Codes come from the position in valores, starting at 1, so new entries belong at the end
        // of a list.
        std::vector<Par> filas;
        for (size_t k = 0; k < p.valores.size(); ++k)
            filas.emplace_back(cod4(int(k + 1)), p.valores[k]);
        lookup(p.tabla, p.col, "Descripcion", filas);
    }
    lookup("P_SINDICATOS", "IdSindicato", "Descripcion", {{cod4(1), "Empleados de Comercio"}, {cod4(2), "Camioneros"}});
    lookup("P_MA_EMPRESAS", "IDEmpresa", "NombreEmpresa",
           {{cod4(1), "Distribuidora Teska S.A."}, {cod4(2), "Teska Litoral S.R.L."}});
    {
        Insercion &q = ins("P_MA_CLIENTES", {"IDCLIENTE", "RAZON_SOCIAL"});
        for (size_t k = 1; k < clientes_.size() && k < 10; ++k)
            q.t(clientes_[k].codigo).t(clientes_[k].nombre).fin();
    }
    {
        Insercion &q = ins("MA_CHOFERES", {"CODIGO", "APELLIDO", "NOMBRES"});
        q.t(cod4(1)).t("Benitez").t("Ramon Alberto").fin();
        q.t(cod4(2)).t("Sosa").t("Walter").fin();
        q.t(cod4(3)).t("Medina").t("Nestor Fabian").fin();
        // The second and third values are codes of TA_TIPOVEHICULO and TA_MARCAVEHICULO, while the
        // model is plain text that MA_MODELOS repeats. A new model has to be added in both places.
        Insercion &v = ins("MA_VEHICULOS", {"PATENTE", "TIPO_VEHICULO", "MARCA", "MODELO", "TIPO"});
        v.t("AB123CD").t(cod4(1)).t(cod4(1)).t("Transit").t("Propio").fin();
        v.t("AC456EF").t(cod4(2)).t(cod4(4)).t("Atego 1726").t("Propio").fin();
        v.t("OPQ789").t(cod4(1)).t(cod4(2)).t("Kangoo").t("Tercero").fin();
        Insercion &m = ins("MA_MODELOS", {"NOMBRE"});
        for (const char *n : {"Transit", "Atego 1726", "Kangoo", "Fiorino", "Sprinter"})
            m.t(n).fin();
    }
    {
        Insercion &b = ins("MA_BIENES", {"CODIGO", "DESCRIPCION"});
        Insercion &nv = ins("MA_BIENES_NOVEDADES", {"CODIGO", "ID"});
        const char *bienes[] = {"Utilitario Ford Transit", "Camion Mercedes-Benz Atego", "Estanterias Deposito",
                                "Servidor y Red", "Mobiliario Oficina"};
        for (int k = 0; k < 5; ++k) {
            b.i(k + 1).t(bienes[k]).fin();
            // ID starts again at 1 for each asset, so a row is identified by CODIGO and ID
            // together.
            for (int j = 1; j <= 2; ++j)
                nv.i(k + 1).i(j).fin();
        }
    }
    {
        Insercion &q = ins("TA_CUENTASIVA", {"CB_RETIVA", "CB_RETIB", "CB_RETGAN", "CB_DESCUENTO", "PG_RETIVA",
                                             "PG_RETIB", "PG_RETGAN", "PG_DESCUENTO", "CFI_RETPERC",
                                             "CFI_RETIBTOS", "CFI_RETIGAN"});
        // The CB_RET columns take the accounts for withholdings suffered, which are credits;
        // PG_RETIVA and PG_RETGAN take those still to be deposited. The three CFI columns repeat
        // the accounts of CB_RETIVA, CB_RETIB and CB_RETGAN.
        q.t(cta::kRetIvaSufrida).t(cta::kRetIbSufrida).t(cta::kRetGanSufrida).t(cta::kDescuentosOtorgados)
            .t(cta::kRetIvaADepositar).t("212010004").t(cta::kRetGanADepositar).t(cta::kDescuentosOtorgados)
            .t(cta::kRetIvaSufrida).t(cta::kRetIbSufrida).t(cta::kRetGanSufrida).fin();
    }
    {
        Insercion &q = ins("TA_REPORTES", {"NOMBRE", "Archivo", "Archivo2", "Archivo3", "Archivo4"});
        for (const char *n : {"FC-A", "FC-B", "NC-A", "NC-B", "ND-A", "ND-B", "TK-B", "RM-R", "NP-X", "PR-X",
                              "OT-X", "CB-X", "COMANDA", "LiqOPG"})
            q.t(n).t(std::string(n) + ".rpt").n().n().n().fin();
    }
    {
        Insercion &q = ins("TA_CONFIG_IMP_CPTE", {"TC", "LETRA", "USUARIO", "impresora", "CantCopias", "CantLineas",
                                                  "DestinoDefault"});
        q.t("FC").t("A").n().t("PDF|").i(2).i(30).t("Pantalla").fin();
        q.t("FC").t("B").n().t("PDF|").i(1).i(30).t("Pantalla").fin();
        q.t("CB").t("X").n().t("PDF|").i(2).i(0).t("Pantalla").fin();
        q.t("RM").t("R").n().t("PDF|").i(3).i(25).t("Pantalla").fin();
    }
    {
        Insercion &q = ins("V_MA_EMAIL", {"Evento", "codigoactivador", "baja", "SinConfirmacion", "De", "Para",
                                          "Asunto", "mensaje"});
        q.t("Envio de Facturas").t("FC,NC,ND").i(0).b(false).t("facturacion@teska.com.ar").t("")
            .t("Comprobante electronico").t("Adjuntamos su comprobante. Saludos cordiales.").fin();
        q.t("Envio de Recibos").t("CB").i(0).b(false).t("cobranzas@teska.com.ar").t("").t("Recibo de pago")
            .t("Adjuntamos el recibo de su pago. Muchas gracias.").fin();
        q.t("Presupuestos").t("PR").i(1).b(true).t("ventas@teska.com.ar").t("").t("Presupuesto")
            .t("Le enviamos el presupuesto solicitado.").fin();
    }
    {
        Insercion &q = ins("V_MA_MANTENIMIENTOS",
                           {"CODIGO", "CUENTA", "DESCRIPCION", "MATRICULA", "SERIE", "MODELO", "HsActuales",
                            "HsMantenimiento", "HsSemanales", "FhUltimoMantenimiento", "FhProximoMantenimiento",
                            "HsMantenimientoEsp", "FhUltimoMantenimientoEsp", "FhProximoMantenimientoEsp"});
        // Customers 1 to 8 get one contract each, with the codes MANT-0001 to MANT-0008 that the
        // agenda events below refer to. Odd k is a generator, even k a compressor.
        for (int k = 1; k <= 8 && k < int(clientes_.size()); ++k) {
            // The last service is 20 * k days back and the next one 42 days after it: k = 1 falls
            // due in 22 days, k = 2 in 2 days, and k = 3 was due 18 days before p_.hasta, like all
            // later ones that are overdue. 42 days are six weeks, close to 250 hours at 40 a week.
            const int64_t ult = p_.hasta - 20 * k;
            q.t("MANT-" + ceros(k, 4)).t(clientes_[k].codigo)
                .t(k % 2 ? "Grupo Electrogeno 15 KVA" : "Compresor de Aire 100 L").t("AA" + ceros(100 + k, 3) + "ZZ")
                .t("SN" + ceros(50000 + 37 * k, 7)).t(k % 2 ? "GE-15" : "CA-100").d(1200 + 55 * k).d(250).d(40)
                .t(fechaIso(ult)).t(fechaIso(ult + 42)).d(1000).t(fechaIso(ult - 120)).t(fechaIso(ult + 130)).fin();
        }
    }
    {
        Insercion &q = ins("SOLICITUDPNL", {"NroSolicitud", "FechaCarga", "FechaComprometido", "Usuario", "Comentario",
                                            "FechaOrdenCpra", "ProveedorSug", "UNegocio", "Transmision",
                                            "Finalizada", "Modo"});
        Insercion &d = ins("SOLICITUDPNLDET", {"NroSolicitud", "IDARTICULO", "DESCRIPCION", "UNIMED", "CANTIDAD",
                                               "PRECIO"});
        for (int k = 1; k <= 6; ++k) {
            // Four digits, eight digits and a letter: k = 3 gives 000100000003X. The detail rows
            // carry the same text as their link to the header.
            const std::string nro = "0001" + ceros(k, 8) + "X";
            const int64_t dia = p_.hasta - 15 * k;
            // Progress follows k: requests 1 and 2 have no order date, 3 has one but is not
            // finished, and 4 to 6 are finished.
            q.t(nro).t(fechaIso(dia, 9 * 3600)).t(fechaIso(dia + 7)).t("OPERADOR").t("Reposicion de deposito")
                .tn(k > 2 ? fechaIso(dia + 2) : "").t(proveedores_[k % proveedores_.size()].nombre).t(cod4(1 + k % 3))
                .t("").b(k > 3).t("NORMAL").fin();
            for (int j = 0; j < 3; ++j) {
                // The remainder keeps the choice among goods, as services sit behind them. k = 2
                // and j = 1 give 14 + 13 = 27, Cinta Metrica 5 m. Quantities are 12, 24 and 36,
                // and the price is the article's cost.
                const Articulo &a = articulos_[(k * 7 + j * 13) % articulosVenta_.size()];
                d.t(nro).t(a.codigo).t(a.descripcion).t(cod4(a.unidad)).d(double(12 * (j + 1))).m(a.costo).fin();
            }
        }
    }
    {
        Insercion &q = ins("MV_VIAJES", {"TC", "IDCOMPROBANTE"});
        for (int k = 1; k <= 3; ++k)
            q.t("VJ").t("0001" + ceros(k, 8) + "X").fin();
    }
    {
        // Agenda notes and customer events.
        Insercion &ag = ins("MV_AGENDA", {"mensaje", "notasdeldia", "fecha", "FechaAlarma", "FechaAviso", "NombreAgenda"});
        // Six notes from three days before p_.hasta to two days after, each half an hour later in
        // the day. The alarm is one hour before the note: 8:00 for 9:00, 10:30 for 11:30.
        for (int k = 0; k < 6; ++k) {
            const int64_t dia = p_.hasta - 3 + k;
            ag.t(k % 2 ? "Llamar a proveedor por demora de entrega" : "Reunion de ventas semanal")
                .t("Revisar cobranzas pendientes").t(fechaIso(dia, 9 * 3600 + k * 1800))
                .t(fechaIso(dia, 8 * 3600 + k * 1800)).n().t(k % 2 ? "ADMIN" : "VENDEDOR1").fin();
        }
        Insercion &nv = ins("MV_AGENDANOVEDADES",
                            {"FECHAHORA", "USUARIO", "IDTAREA", "CUENTA", "DETALLE", "ADJUNTO", "INICIO", "FIN",
                             "PRIORIDAD", "PARA", "TIEMPO", "CodigoEstado", "Numero", "Unegocio", "CodigoMant"});
        static const char *const detalles[] = {
            "Consulta por lista de precios mayorista.", "Reclamo por entrega incompleta del pedido.",
            "Solicita visita para presentar nuevos productos.", "Se envio presupuesto por correo.",
            "Pide refinanciar saldo vencido.", "Confirma pedido para la semana proxima."};
        // Events are numbered per business unit. A missing key starts at 0, so the first event of
        // a unit gets 1 and the numbers have no gaps.
        std::map<int, int> numeroPorUnidad;
        const int nNovedades = int(std::min<size_t>(clientes_.size() - 1, 60));
        for (int k = 0; k < nNovedades; ++k) {
            // Steps of 7 spread the events over the customers, and the 1 plus a remainder by
            // size() - 1 leaves out index 0. With 120 customers, k = 17 gives 119 % 119 = 0 and
            // returns to customer 1, so a customer can have several events.
            const Cliente &c = clientes_[1 + (k * 7) % (clientes_.size() - 1)];
            // Falls within the 90 days that end at p_.hasta, at a time from 9:00 to just before
            // 17:00.
            const int64_t dia = p_.hasta - int64_t(azar_.menorQue(90));
            const int seg = 9 * 3600 + int(azar_.menorQue(8 * 3600));
            const int estado = 1 + int(azar_.menorQue(5));
            const int num = ++numeroPorUnidad[c.unegocio];
            // States 4 and 5 get priority 4 without a draw; open ones draw 1 to 3. The first eight
            // events name a maintenance contract, the rest store NULL. Author and addressee follow
            // k with periods of 3 and 2, so their pairs vary.
            nv.t(fechaIso(dia, seg)).t(k % 3 ? "VENDEDOR1" : "ADMIN").t(cod4(1 + int(azar_.menorQue(4))))
                .t(c.codigo).t(detalles[k % 6]).t("").t("09:00:00").t("09:15:00")
                .i(estado >= 4 ? 4 : 1 + int(azar_.menorQue(3))).t(k % 2 ? "ADMIN" : "VENDEDOR1").t("00:15:00")
                .t(cod4(estado)).i(num).t(cod4(c.unegocio)).tn(k < 8 ? "MANT-" + ceros(1 + k, 4) : "").fin();
        }
    }
}

} // namespace teska::demo
