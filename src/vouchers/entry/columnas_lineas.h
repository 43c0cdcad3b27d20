#pragma once
// The column map of a voucher's line grids. Every operation that reads or
// writes a line addresses its cell by these numbers; the layout
// (ClsCmnCptes::InicializaGrids) gives them their captions and widths. Row 0
// of every grid holds the captions; lines start at row 1. Every cell holds
// text: flags are "-1" / "0" (measures and loan flags "1" / "0"), numbers
// are written with NumeroATexto and read back with TextoANumero.

// Tasks grid (MSFlexGrid1).
namespace ColTarea {
inline constexpr int Codigo = 0;             // task code
inline constexpr int Descripcion = 1;
inline constexpr int Cantidad = 2;           // hours: "h:mm" or a number of hours
inline constexpr int Importe = 3;            // hourly value
inline constexpr int Total = 4;
inline constexpr int EsExento = 5;
inline constexpr int ImporteSinIva = 6;
inline constexpr int ObservAdic = 7;         // additional description
inline constexpr int FechaInicio = 8;        // estimated start
inline constexpr int FechaFin = 9;           // estimated end
inline constexpr int IdTecnico = 10;
inline constexpr int CodigoOriginal = 11;    // task code as stored
inline constexpr int FechaRealInicio = 12;
inline constexpr int FechaRealFin = 13;
inline constexpr int CuentaContable = 14;
inline constexpr int Prioridad = 15;
inline constexpr int Usuario = 16;
inline constexpr int FhPresentacion = 17;
inline constexpr int FhEmision = 18;
inline constexpr int NroExp = 19;
inline constexpr int FhEntrega = 20;
inline constexpr int TasaIva = 23;
inline constexpr int Columnas = 24;
}

// Articles grid (MSFlexGrid2).
namespace ColArticulo {
inline constexpr int Codigo = 0;                 // article code (IdArticulo)
inline constexpr int Descripcion = 1;
inline constexpr int Lista = 2;                  // price list of the line
inline constexpr int Espesor = 3;                // thickness (measured goods)
inline constexpr int Posicion = 4;               // warehouse position of the line
inline constexpr int Ancho = 4;                  // the same column in the measured-goods layout: width
inline constexpr int Unidad = 5;                 // "UD"
inline constexpr int Deposito = 6;               // "Dep."; blank: the voucher's
inline constexpr int ImporteLista = 7;
inline constexpr int Cantidad = 8;               // "Cant.", in the line's unit
inline constexpr int Entregado = 9;              // delivered at the counter
inline constexpr int Coeficiente = 10;           // line unit -> base unit; "1" when the same
inline constexpr int Largo = 10;                 // the same column in the measured-goods layout: length
inline constexpr int UnidadEquiv = 11;
inline constexpr int CantidadEquiv = 12;
inline constexpr int PorcDtoRenglon = 13;
inline constexpr int PorcDtoArticulo = 14;
inline constexpr int UnidadPrecio = 15;          // "UDP" (measured goods)
inline constexpr int ImporteUnidad = 16;         // amount per price unit (measured goods)
inline constexpr int Importe = 17;               // unit price
inline constexpr int Total = 18;
inline constexpr int EsExento = 19;              // "-1" exempt
inline constexpr int PrecioSinIva = 20;
inline constexpr int TotalFinal = 21;            // "TOTAL", with internal and fuel taxes
inline constexpr int PideSerie = 22;
inline constexpr int PideLote = 23;
inline constexpr int NroLote = 24;               // a "|" list: lots, sizes, or lot and serial
inline constexpr int NroSerie = 25;              // a "|" list: serials, or one quantity per lot
inline constexpr int RestoPorAplicar = 26;
inline constexpr int TipoArticulo = 27;
inline constexpr int RubroArticulo = 28;         // article family
inline constexpr int ListaConIva = 29;
inline constexpr int PrecioConIva = 30;
inline constexpr int CantidadInsumo = 31;        // "-1": posted in the first pass (production order)
inline constexpr int ImporteDescuento = 32;
inline constexpr int TipoCoeficiente = 33;       // "*"
inline constexpr int StockDisponible = 34;
inline constexpr int StockMinimo = 35;
inline constexpr int TasaIva = 36;               // "IVA"
inline constexpr int CpteOrigen = 37;            // type (1-4) and voucher id (5-17) of the origin
inline constexpr int IdCpteOrigen = 38;
inline constexpr int LoteOrigen = 39;            // origin of the line's lot (IdOrigen)
inline constexpr int LoteAduana = 40;            // customs office of the line's lot (ControladoPor)
inline constexpr int Costo = 41;                 // unit cost
inline constexpr int CuentaContable = 42;
inline constexpr int Impuestos = 43;             // internal taxes per unit
inline constexpr int UnidadBase = 44;
inline constexpr int IvaRni = 48;
inline constexpr int Perecedero = 49;
inline constexpr int DescripcionTipo = 62;
inline constexpr int Presentacion = 63;
inline constexpr int PideTalle = 64;
inline constexpr int CantidadM3 = 65;
inline constexpr int CantidadBl = 66;            // "Bl/Pq"
inline constexpr int CantidadKg = 67;
inline constexpr int UnidadGuardada = 70;        // unit of the stored line
inline constexpr int InsumosPorPorcentaje = 71;
inline constexpr int IdCpteCargado = 72;         // id of the voucher the line was loaded from
inline constexpr int CantidadBase = 77;          // quantity times the coefficient
inline constexpr int CodigoProveedorCompra = 78;
inline constexpr int Pesable = 79;               // "-1" / "0"
inline constexpr int CodigoBarras = 80;
inline constexpr int PrecioSinIvaGuardado = 81;
inline constexpr int PrecioListaCompra = 82;
inline constexpr int IdInsert = 83;
inline constexpr int IdCompulsa = 84;
inline constexpr int PideMedidas = 86;
inline constexpr int LargoAnterior = 87;
inline constexpr int Oferta = 88;
inline constexpr int MotivoStock = 89;           // the line's stock motive
inline constexpr int ControladoPor = 90;         // controlling office of the line
inline constexpr int MetrosLineales = 90;        // the same column in the measured-goods layout: "ML/M2"
inline constexpr int EnComodato = 91;            // "1": lent on loan
inline constexpr int MkBaseFamilia = 92;
inline constexpr int CodError = 93;
inline constexpr int Moneda = 94;
inline constexpr int Cotizacion = 95;
inline constexpr int Itc = 96;                   // fuel transfer tax per unit
inline constexpr int PideEquivalencia = 97;      // "-1" / "0"
inline constexpr int SecuenciaOrigen = 98;
inline constexpr int RedondeoLinea = 99;
inline constexpr int CodProveedor = 100;         // "Cod.Proveedor"
inline constexpr int ColorDefault = 101;
inline constexpr int SexoDefault = 102;
inline constexpr int Descuentos = 107;
inline constexpr int Recargos = 108;
inline constexpr int PrecioProveedor = 109;
inline constexpr int TotImpInt = 117;
inline constexpr int TotSinImpInt = 118;
inline constexpr int CodigoPercepcion = 119;
inline constexpr int Columnas = 120;
// Beyond the laid-out columns: the editors know it (porcentaje_cantidad); a
// screen that edits it gives its grid the extra columns itself.
inline constexpr int PorcentajeCantidad = 122;
}

// Other-concepts grid (MSFlexGrid3).
namespace ColOtroConcepto {
inline constexpr int Detalle = 0;            // concept text, beginning with an account code
inline constexpr int ImporteSinIva = 1;
inline constexpr int Importe = 2;
inline constexpr int Cuenta = 3;
inline constexpr int Columnas = 7;
}

// Control-totals grid (MSFlexGrid4).
namespace ColTotal {
inline constexpr int Descripcion = 0;
inline constexpr int CantidadItems = 1;
inline constexpr int Cantidad = 2;
inline constexpr int Columnas = 3;
inline constexpr int Filas = 5;
}

// The tabs of a voucher screen that hold the line grids.
namespace PestanaLineas {
inline constexpr int Tareas = 0;
inline constexpr int Articulos = 1;
inline constexpr int OtrosConceptos = 2;
}
