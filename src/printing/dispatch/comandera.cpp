/*
 * Builds an order's ticket as a list of byte blocks and sends it to a serial printer.
 * ImprimeEnComandera drives the work: it looks up the printer's entry, opens the port, reads the
 * order with LeeDatosComandera, has ArmaTicketComandera lay it out and writes the blocks one by
 * one. The layout step does not touch the database or the port; it works from the entry and the
 * data it is handed. No block is sent until the whole ticket has been built, so an order that
 * fails to load leaves no partial ticket on paper.
 */
#include "printing/dispatch/comandera.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/puerto_serie.h"
#include "platform/utilidades.h"
#include "printing/dispatch/comandera_config.h"

#include <QStringList>

#include <cmath>

namespace {

constexpr int kAnchoImporte = 33;       // an amount line: 24 of text, "$ ", 7 of amount
constexpr int kAnchoDetalle = 27;       // a piece of description on kitchen and bar lines
constexpr int kEsperaEscritura = 5000;  // ms a write may take to leave

// Print mode n (0 normal, 32 double width), a carriage return, alignment a
// (0 left, 1 centred, 2 right).
QByteArray modo(char n, char a) { return QByteArray("\x1b\x21", 2) + n + QByteArray("\x0d\x1b\x61", 3) + a; }

// A text of the ticket's data as the printer may receive it: no control
// character of its own (ESC, GS, a line break, a cut...), only the
// printer's commands that the ticket adds around it. A tab becomes a blank.
QString imprimible(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // The tab has to be tested first: it lies below 0x20, so the range check would drop it and
        // join the words on either side.
        if (u == u'\t') r += u' ';
        else if (u >= 0x20 && !(u >= 0x7F && u <= 0x9F)) r += c;
    }
    return r;
}

// The ticket's text becomes bytes here, so titles and footers from the settings pass the filter
// too. The line feed is added after filtering, since the filter would remove it.
QByteArray linea(const QString &texto) { return imprimible(texto).toLatin1() + '\n'; }

// The length is given because the last byte is zero: built from the literal alone, the array would
// end before it and the cut command would go out incomplete.
const QByteArray kCorte("\x1d\x56\x00", 3);

bool activo(const QString &interruptor)
{
    // Null padding is removed first, or a padded "S" would not compare equal. Blank, "N" and even
    // "SI" count as off.
    return DLL_Utilidades::QuitaNulos(interruptor).trimmed().compare(u"S", Qt::CaseInsensitive) == 0;
}

QString texto(const QString &campo) { return DLL_Utilidades::QuitaNulos(campo).trimmed(); }

// A text right-aligned in the width, kept whole when it is wider.
QString aDerecha(const QString &t, int ancho)
{
    return t.size() >= ancho ? t : DLL_Utilidades::AlineaDerecha(t, ancho);
}

QString cfg(const char *clave) { return Cfg(QLatin1StringView(clave)); }

} // namespace

QString MensajeSinComandera()
{
    return QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");
}

QString MensajeErrorPuertoComandera(const QString &Puerto)
{
    return QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + Puerto
           + QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO");
}

QString NumeroComandera(const Currency &valor)
{
    // Rounding comes before the separator is swapped: 2.345 becomes 2.34 and prints as "2,34"
    // where the separator is a comma.
    QString t = valor.redondeado(2).aTexto(2);
    return t.replace(u'.', SeparadorDecimal());
}

QString FormatoImporteComandera(const QString &Texto, const Currency &Importe, double Ancho)
{
    // The 9 are the two characters of "$ " plus the seven of the amount. With 33 the text gets 24
    // columns and 150.00 fills the line exactly; 12345.60 needs eight characters, so that line
    // grows to 34.
    const int ancho = int(std::nearbyint(Ancho)) - 9;
    // The qMax matters because left() returns the whole string for a negative count.
    return DLL_Utilidades::AlineaIzquierda(Texto.left(qMax(ancho, 0)), ancho) + QStringLiteral("$ ")
           + aDerecha(NumeroComandera(Importe), 7);
}

QStringList LineasDetalleComandera(const Currency &cantidad, const QString &descripcion)
{
    QStringList r{NumeroComandera(cantidad) + QStringLiteral("  ") + descripcion.left(kAnchoDetalle)};
    // Pieces start at 27 and 54, and the loop stops at 81. A description of 60 characters prints
    // as 27, 27 and 6; one of 100 loses its last 19.
    for (int desde = kAnchoDetalle; desde < 3 * kAnchoDetalle && desde < descripcion.size(); desde += kAnchoDetalle)
        r << QString(6, u' ') + descripcion.mid(desde, kAnchoDetalle);
    return r;
}

QList<QByteArray> ArmaTicketComandera(const RegistroComandera &r, const DatosComandera &datos, bool Cocina, bool Barra)
{
    // The stored texts without their control bytes before they are measured
    // and cut into the ticket's columns.
    DatosComandera d = datos;
    // A control character left in would count as a column here and then vanish in linea, shifting
    // the amount to the left.
    for (QString *t : {&d.tc, &d.idComprobante, &d.mesa, &d.mozo, &d.cliente, &d.nombreEmpresa, &d.direccionEmpresa})
        *t = imprimible(*t);
    for (LineaComandera &l : d.lineas) l.descripcion = imprimible(l.descripcion);
    QList<QByteArray> w;
    const bool dosLineas = activo(r.DetalleEnDosLineas());
    const bool conPrecios = !Cocina && !Barra;

    // With the switch on, a blank title falls back to the company's name; with it off, neither is
    // printed. The address below follows the same rule.
    if (activo(r.ImprimeTitulo())) {
        const QString titulo = texto(r.Titulo());
        w << modo(32, 1) << linea(titulo.isEmpty() ? d.nombreEmpresa : titulo);
    }
    if (activo(r.ImprimeDireccion())) {
        const QString direccion = texto(r.Direccion());
        w << modo(0, 1) << linea(direccion.isEmpty() ? d.direccionEmpresa : direccion);
    }
    // A mode stays in force until the next one is sent, so the date and the table line are both
    // right-aligned.
    w << modo(0, 2) << linea({}) << linea(d.momento.toString(QStringLiteral("dd/MM/yy HH:mm")));
    w << linea(QStringLiteral("MESA:") + d.mesa + QStringLiteral("  Mozo:") + d.mozo);
    if (activo(r.ImprimeComprobante())) w << modo(0, 2) << linea(d.tc + u' ' + d.idComprobante);
    if (activo(r.ImprimeCliente())) w << modo(0, 0) << linea(d.cliente) << linea({}) << linea({});

    for (const LineaComandera &l : d.lineas) {
        Currency cantidad = l.cantidad;
        if (Cocina) {
            // With 5 ordered and 3 prepared the kitchen ticket shows 2. A line with nothing
            // pending, or whose ruteo has no C, is skipped.
            const Currency pendiente = l.cantidad - l.preparada;
            if (pendiente == Currency() || !l.ruteo.contains(u'C', Qt::CaseInsensitive)) continue;
            cantidad = pendiente;
        }
        if (Barra) {
            // The bar measures what is pending against aFacturar instead: 4 ordered with 1 there
            // prints 3.
            const Currency pendiente = l.cantidad - l.aFacturar;
            if (pendiente == Currency() || !l.ruteo.contains(u'B', Qt::CaseInsensitive)) continue;
            cantidad = pendiente;
        }
        // A weighed line prints and prices its kilograms.
        if (l.pesable && l.cantidadPesada != Currency()) cantidad = l.cantidadPesada;
        // Rounded line by line: 0.335 kilograms at 10.50 give 3.5175 and print as 3.52. The TOTAL
        // further down is the header's Importe, not the sum of these amounts.
        const Currency importe = (l.precio * cantidad).redondeado(2);

        if (conPrecios) {
            const QString detalle = u'[' + NumeroComandera(cantidad) + QStringLiteral(" X $ ")
                                    + NumeroComandera(l.precio) + u']';
            // In the one-line form the bracketed detail shares the 24 text columns: "[2,00 X $
            // 150,00] " takes 18 and leaves 6 for the description. That form sends no mode of its
            // own, so the alignment last set by the header still applies.
            if (dosLineas)
                w << modo(0, 0) << linea(detalle)
                  << linea(FormatoImporteComandera(l.descripcion, importe, kAnchoImporte));
            else
                w << linea(FormatoImporteComandera(detalle + u' ' + l.descripcion, importe, kAnchoImporte));
        } else {
            if (dosLineas) w << modo(0, 0);
            for (const QString &t : LineasDetalleComandera(cantidad, l.descripcion)) w << linea(t);
        }
    }

    w << linea({}) << linea({});
    w << modo(32, 2);
    // Seven characters of label and nine of amount make 16, which in double width take up 32
    // normal columns.
    if (conPrecios) w << linea(QStringLiteral("TOTAL $") + aDerecha(NumeroComandera(d.importe), 9));
    else w << linea({});
    w << linea({});
    if (Cocina) w << linea(QStringLiteral("** COCINA **"));
    if (Barra) w << linea(QStringLiteral("** BARRA **"));
    w << linea({}) << linea({});
    // Kitchen and bar tickets leave the footer out even when its switch is on.
    if (activo(r.ImprimePie()) && conPrecios) w << modo(0, 1) << linea(texto(r.Pie()));
    w << linea({}) << linea({}) << linea({}) << kCorte;
    return w;
}

int NumeroPuertoComandera(const QString &Puerto)
{
    // "com3" with null padding is reduced to "3". What remains must be a number and nothing else,
    // so "COM3:" is refused, and "COM0" is stopped by the range check below.
    const QString resto =
        DLL_Utilidades::ReemplazaTexto(DLL_Utilidades::QuitaNulos(Puerto), QStringLiteral("COM"), {}).trimmed();
    bool ok = false;
    const int n = resto.toInt(&ok);
    if (!ok)
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("No coinciden los tipos: el puerto '%1' de la comandera no es un numero")
                                 .arg(DLL_Utilidades::QuitaNulos(Puerto)));
    if (n < 1)
        throw ErrorEjecucion(8002, QStringLiteral("Numero de puerto no valido: %1").arg(n));
    return n;
}

QString DispositivoPuertoCOM(int numero)
{
    // The setting wins over the computed name. Without one, COM3 becomes "/dev/ttyS2", because the
    // system counts its serial devices from 0.
    const QString configurado = Cfg(QStringLiteral("PuertoSerie_COM%1").arg(numero)).trimmed();
    if (!configurado.isEmpty()) return configurado;
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
}

DatosComandera LeeDatosComandera(const QString &TC, const QString &IdComprobante)
{
    DLL_BaseDatos &base = Contexto().gBase();
    DatosComandera d;
    d.tc = TC;
    d.idComprobante = IdComprobante;

    Recordset cab;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ? AND IDCOMPROBANTE = ?"),
                            cab, Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, IdComprobante}))
        LanzaErrorBase(base);
    // An unknown voucher has to stop here, or a ticket with blank header fields would be printed.
    if (cab.vacio())
        throw ErrorEjecucion(3021, QStringLiteral("No existe el comprobante %1 %2").arg(TC.trimmed(), IdComprobante),
                             QStringLiteral("DLL_BaseDatos"));
    // Reads a header column as text, with Null handled by ValorNoNulo. It refers to cab, so it
    // must not be called once cab is closed.
    auto campo = [&](const char *nombre) {
        return DLL_Utilidades::ValorNoNulo(cab.valor(QLatin1StringView(nombre))).toString();
    };
    d.mesa = campo("transporte").trimmed();
    d.cliente = campo("Nombre").trimmed();
    d.importe = Currency::desdeVariant(cab.valor(QStringLiteral("Importe")));
    // The waiter by the code as it is stored (a code of digits right-aligned).
    const QString mozo = campo("IdVendedor").trimmed();
    // A voucher without a waiter code skips the look-up and leaves mozo empty.
    if (!mozo.isEmpty()) {
        const QVariant nombre = base.ObtieneValorCampo(QStringLiteral("V_TA_VENDEDORES"),
                                                       DLL_Utilidades::FormateaCodigo(mozo, 4),
                                                       QStringLiteral("NOMBRE"), QStringLiteral("IdVendedor"), 8, {});
        d.mozo = DLL_Utilidades::AlineaIzquierda(DLL_Utilidades::ValorNoNulo(nombre).toString(), 15).trimmed();
    }
    cab.Close();

    Recordset rs;
    // The outer join keeps lines whose article is not in V_DESKORA, so they still appear on the
    // full ticket. The order by ID fixes the sequence in which items are printed.
    if (!base.AbreRecordset(
            QStringLiteral(
                "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
                "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, "
                "V_MV_CpteInsumos.IMPORTE, V_MV_CpteInsumos.CANT_KG, V_DESKORA.Pesable, V_DESKORA.talledefault "
                "FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_DESKORA ON dbo.V_MV_CpteInsumos.IDARTICULO = "
                "dbo.V_DESKORA.IDARTICULO WHERE TC = ? AND IDCOMPROBANTE = ? ORDER BY V_MV_CpteInsumos.ID"),
            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {TC, IdComprobante}))
        LanzaErrorBase(base);
    for (; !rs.Eof(); rs.MoveNext()) {
        LineaComandera l;
        l.descripcion = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("DESCRIPCION"))).toString();
        l.cantidad = Currency::desdeVariant(rs.valor(QStringLiteral("CANTIDAD")));
        l.preparada = Currency::desdeVariant(rs.valor(QStringLiteral("Cantidadpreparada")));
        l.aFacturar = Currency::desdeVariant(rs.valor(QStringLiteral("CANTIDADAFACTURAR")));
        l.precio = Currency::desdeVariant(rs.valor(QStringLiteral("IMPORTE")));
        l.cantidadPesada = Currency::desdeVariant(rs.valor(QStringLiteral("CANT_KG")));
        QString pesable = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Pesable"))).toString();
        // An article that is not found gives an empty text, which counts as not weighed without
        // going through the conversion.
        l.pesable = !pesable.isEmpty() && TextoABooleano(pesable);
        // Left empty, it holds neither C nor B, so the line is skipped on kitchen and bar tickets.
        l.ruteo = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("talledefault"))).toString();
        d.lineas << l;
    }

    d.nombreEmpresa = cfg("NOMBRE");
    d.direccionEmpresa = cfg("CALLE") + u' ' + cfg("NUMERO") + QStringLiteral(" - ") + cfg("LOCALIDAD");
    // momento is still unset at this point; ImprimeEnComandera fills it in before the layout.
    return d;
}

void TipoTicketComandera(const QString &TC, QString &Tipo, bool &Cocina, bool &Barra)
{
    // The comparisons use a trimmed, upper-case copy, while a type outside the "PE" family is
    // handed back exactly as it came. "peco" gives "PE" with Cocina set; "PEXX" gives "PE" with
    // both flags false, which is the full ticket.
    const QString tc = TC.trimmed().toUpper();
    Cocina = tc == u"PECO";
    Barra = tc == u"PEBA" || tc == u"PEBR";
    Tipo = tc.startsWith(u"PE") ? QStringLiteral("PE") : TC;
}

void ImprimeEnComandera(const QString &TC, const QString &IdComprobante, const QString &Destino, bool Cocina,
                        bool Barra, const std::function<QDateTime()> &reloj)
{
    const QString nombre = DLL_Utilidades::ReemplazaTexto(Destino, QStringLiteral("Comandera :"), {}).trimmed();
    // Must start false, because the look-up sets it to true on a hit and otherwise leaves it
    // alone.
    bool encontrada = false;
    LeeConfigComandera(encontrada, nombre);
    if (!encontrada) {
        Cajas().Muestra(MensajeSinComandera(), EstiloCaja::Aceptar + EstiloCaja::Critico,
                        QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }
    // A copy, so that another look-up overwriting the global cannot change the entry while this
    // ticket is in progress.
    const RegistroComandera entrada = gRegistroComandera;
    const QString rutina = QStringLiteral("ImprimeEnComandera");

    PuertoSerie puerto;
    int numero = 0;
    bool leido = false;
    DatosComandera datos;
    QList<QByteArray> escrituras;
    // The operator may retry a failed step or go on past it, so results are kept outside the steps
    // and later steps check what the earlier ones left.
    const bool completo = EjecutaPasos(rutina, {
        [&] { numero = NumeroPuertoComandera(entrada.Puerto); },
        [&] {
            // Still 0 when the port number could not be read and the operator chose to go on.
            if (numero < 1) SaleDeRutina();
            if (!puerto.Abre(DispositivoPuertoCOM(numero))) {
                Cajas().Muestra(MensajeErrorPuertoComandera(QString(entrada.Puerto).remove(QChar(0))),
                                EstiloCaja::Aceptar + EstiloCaja::Critico, QStringLiteral("Aviso al operador!!"));
                SaleDeRutina();
            }
        },
        [&] {
            // leido is set last, so a failure anywhere in this step leaves it false and the next
            // step ends the routine.
            datos = LeeDatosComandera(TC, IdComprobante);
            datos.momento = reloj ? reloj() : QDateTime::currentDateTime();
            leido = true;
        },
        [&] {
            // Nothing is sent for an order that could not be read.
            if (!leido) SaleDeRutina();
            escrituras = ArmaTicketComandera(entrada, datos, Cocina, Barra);
        },
    });
    if (completo && !escrituras.isEmpty()) {
        // Each block is a step of its own, so a retry repeats that one write and not the lines
        // already sent. The lambdas copy their bytes but refer to puerto, which has to stay alive
        // until EjecutaPasos returns.
        std::vector<Paso> envios;
        for (const QByteArray &bytes : escrituras)
            envios.push_back([&puerto, bytes] {
                QString error;
                if (!puerto.Escribe(bytes, kEsperaEscritura, &error))
                    throw ErrorEjecucion(8018, QStringLiteral("No se pudo escribir en el puerto: ") + error);
            });
        EjecutaPasos(rutina, envios);
    }
    puerto.Cierra();
}
