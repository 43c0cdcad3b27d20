/*
 * Seeds sample articles whose codes and names exercise the article lookups and the LIKE search. A
 * constant table describes each one, and a single pass over it writes the article row and its
 * price row through two insertions that stay open side by side. The supplier account is read from
 * the database beforehand, so the accounts must already be filled in. One more price row and the
 * kilogram setting close the run.
 */
#include "busquedas.h"

#include "generador.h"
#include "plan_cuentas.h"

#include "platform/utilidades.h"

#include <QString>

#include <string>

namespace teska::demo {

namespace {

// A code in its stored fixed width: digits right-aligned, others left-aligned.
std::string fija(const char *codigo, int ancho)
{
    return DLL_Utilidades::FormateaCodigo(QString::fromUtf8(codigo), ancho).toStdString();
}

// One sample article. A null pointer means it has no such code; the column is still written, so
// each row keeps its full width.
struct ArticuloBusqueda {
    const char *id, *descripcion;
    int unidad;
    const char *barra, *dun;
    const char *alternativos[4];
    int unidadAlternativa3;   // 0: none
    const char *codigoProveedor;
    int tipo;
    int64_t precio;           // cents
    bool pesable;
};

// The cases the article lookup and the LIKE search are tried on.
const ArticuloBusqueda kArticulos[] = {
    {"BUS-BARRA", "Galletitas Surtidas por Codigo de Barras", 1, "7790001000017", "17790001000014",
     {"7790001000024", "7790001000031", "7790001000048", "7790001000055"}, 4, nullptr, 1, 125000, false},
    {"01234", "Queso Barra Etiqueta de Balanza", 2, nullptr, nullptr, {}, 0, nullptr, 1, 980000, true},
    {"00123", "Salame Picado Fino Etiqueta de Balanza", 1, nullptr, nullptr, {}, 0, nullptr, 1, 1450000, true},
    {"1234", "Aceitunas Verdes en Lote", 1, nullptr, nullptr, {}, 0, nullptr, 1, 210000, false},
    {"ABC123", "Pack de Gaseosas Surtidas", 4, nullptr, nullptr, {}, 0, nullptr, 1, 560000, false},
    {"BUS-PROV", "Rodamiento Blindado 6204", 1, nullptr, nullptr, {}, 0, "PRV.7781", 1, 870000, false},
    {"BUS-UNEG", "Aceite Lubricante de Otra Unidad", 1, "7790001000062", nullptr, {}, 0, nullptr, 2, 640000, false},
    {"BUS-GEL70", "Alcohol en Gel 70% x 500 ml", 1, nullptr, nullptr, {}, 0, nullptr, 1, 320000, false},
    {"BUS-ALC700", "Alcohol Etilico Botella 700 ml", 1, nullptr, nullptr, {}, 0, nullptr, 1, 290000, false},
    {"BUS-GUION", "Cinta de Embalar_Transparente", 1, nullptr, nullptr, {}, 0, nullptr, 1, 150000, false},
    {"BUS-DANGELO", "Galletitas D'Angelo de Agua", 1, nullptr, nullptr, {}, 0, nullptr, 1, 99000, false},
};

} // namespace

void datosBusquedas(sqlite3 *db, Avisos &avisos)
{
    // The first supplier of the demo sells the supplier-code article.
    const std::string proveedor = consultaTexto(db, "SELECT MIN(CODIGO) FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'");

    // The loop fills these 35 columns by position: adding or moving one here needs the same change
    // in the chained calls below.
    Insercion art(db, "MA_ARTICULOS",
                  {"IDARTICULO", "DESCRIPCION", "IDUNIDAD", "UD_TTE", "CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1",
                   "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4", "UMCB1", "UMCB2", "UMCB3", "UMCB4",
                   "CodigoArtProveedor", "CUENTAPROVEEDOR", "SUSPENDIDO", "idTipo", "IDRUBRO", "IDFAMILIA",
                   "DESCRIPABREV", "PRESENTACION", "Impuestos", "Exento", "TasaIVA", "PRECIO", "Costo", "PuntoPedido",
                   "Pesable", "UsaSerie", "UsaLote", "CuentaContable", "cuentacontableC", "PROCEDENCIA", "PRECIO1"},
                  avisos);
    Insercion precio(db, "V_MA_PRECIOS", {"IdArticulo", "idlista", "PRECIO1", "IDARTICULOPROVEEDOR"}, avisos);
    for (const ArticuloBusqueda &a : kArticulos) {
        const std::string id = fija(a.id, 25);
        // Both branches make exactly one call, so a missing barcode still takes up its column and
        // the later values do not shift.
        auto barra = [&](const char *c) -> Insercion & { return c ? art.t(fija(c, 25)) : art.n(); };
        art.t(id).t(a.descripcion).t(cod4(a.unidad)).t(a.dun ? cod4(4) : "");
        barra(a.barra);
        barra(a.dun);
        for (const char *alt : a.alternativos) barra(alt);
        art.n().n();
        // Of the four UMCB columns only UMCB3 can get a unit: for BUS-BARRA, the third alternate
        // barcode 7790001000048 goes with unit 4.
        if (a.unidadAlternativa3) art.t(cod4(a.unidadAlternativa3));
        else art.n();
        art.n();
        // Supplier code and supplier account are filled together or not at all, two calls either
        // way.
        if (a.codigoProveedor) art.t(fija(a.codigoProveedor, 25)).t(proveedor);
        else art.n().n();
        // The cost is 60% of the price in whole cents: 125000 gives 75000. The short description
        // is cut at 30 bytes, not characters, which suits the plain ASCII names of the table.
        art.b(false).t(cod4(a.tipo)).t(cod4(2)).t("0102").t(std::string(a.descripcion).substr(0, 30))
            .t(a.pesable ? "Pieza x Kg" : "Unidad").m(0).b(false).d(21).m(a.precio).m(a.precio * 60 / 100).d(5)
            .b(a.pesable).b(false).b(false).t(cta::kMercaderias).t(cta::kCostoVentas).t("COMPRA").m(a.precio).fin();
        precio.t(id).t(cod4(1)).m(a.precio).n().fin();
    }
    // The supplier's own code of an article in the purchase price list.
    precio.t(fija("BUS-PROV", 25)).t(cod4(4)).m(540000).t(fija("PRV-LISTA-9", 25)).fin();

    // The kilogram unit of the demo.
    Insercion cfg(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
    // The same unit code 2 that article 01234 carries.
    cfg.t("DATOS").t("UNIDADDEMEDIDA_KG").t(cod4(2)).n().b(false).fin();
}

} // namespace teska::demo
