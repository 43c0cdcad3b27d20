// The kitchen ticket of the demo's order PE 0095-00000001X (and of the one
// without lines) as the printer receives it through a pseudo-terminal pair:
// the exact bytes of a full, a kitchen and a bar ticket, with the item
// detail on two lines and on one; and what reaches the printer, and the
// operator, when there is no kitchen printer, when the port does not open,
// when the port is not a number and when the order does not exist.

#include "core/errores.h"
#include "demo_impresion_prueba.h"
#include "par_serie.h"
#include "printing/dispatch/comandera.h"
#include "printing/dispatch/comandera_config.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray M(char n, char a) { return QByteArray("\x1b\x21", 2) + n + QByteArray("\x0d\x1b\x61", 3) + a; }
QByteArray L(const QByteArray &texto) { return texto + '\n'; }
QByteArray L() { return QByteArray(1, '\n'); }
const QByteArray kCorte("\x1d\x56\x00", 3);

const QByteArray kCliente("P\xe9rez, Mart\xedn");   // Latin-1

RegistroComandera entrada(const QString &nombre, const QString &puerto)
{
    RegistroComandera r;
    r.Puesto = DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario();
    r.Nombre = nombre;
    r.Puerto = puerto;
    return r;
}

class ComanderaDemo : public DemoImpresion {
protected:
    void SetUp() override
    {
        DemoImpresion::SetUp();
        ASSERT_TRUE(par.ok()) << par.error().toStdString();
        // COM1 is the pair's printer end; COM2 names nothing.
        ctx.sesion.gDatosFijados.insert(QStringLiteral("PUERTOSERIE_COM1"), par.puerto());
        ctx.sesion.gDatosFijados.insert(QStringLiteral("PUERTOSERIE_COM2"), dir.filePath(QStringLiteral("no-existe")));

        // Every part on, title and address from the settings, two-line detail.
        RegistroComandera cocina = entrada(QStringLiteral("COCINA"), QStringLiteral("COM1"));
        cocina.ConTitulo = cocina.ConDireccion = cocina.ConComprobante = cocina.ConCliente = cocina.ConPie =
            QStringLiteral("S");
        cocina.TextoTitulo = QStringLiteral("   ");
        cocina.TextoPie = QStringLiteral("Gracias por su visita");
        cocina.PrecioAparte = QStringLiteral("S");
        // Own title, no address, no customer, one-line detail; a footer that bar tickets leave out.
        RegistroComandera barra = entrada(QStringLiteral("Barra"), QStringLiteral("COM1 "));
        barra.ConTitulo = QStringLiteral("s");
        barra.TextoTitulo = QStringLiteral("BARRA - La Esquina");
        barra.ConDireccion = QStringLiteral("N");
        barra.TextoDireccion = QStringLiteral("No se imprime");
        barra.ConComprobante = QStringLiteral("S");
        barra.ConPie = QStringLiteral("S");
        barra.TextoPie = QStringLiteral("Vuelva pronto");
        barra.PrecioAparte = QStringLiteral("N");
        // Own title and address, the customer, no voucher, one-line detail.
        RegistroComandera salon = entrada(QStringLiteral("Salon"), QStringLiteral("com1"));
        salon.ConTitulo = salon.ConDireccion = salon.ConCliente = salon.ConPie = QStringLiteral("S");
        salon.TextoTitulo = QStringLiteral("Salon La Esquina");
        salon.TextoDireccion = QStringLiteral("Calle Falsa 123");
        salon.TextoPie = QStringLiteral("Gracias");
        QFile f(dir.filePath(QStringLiteral("Comanderas.cfg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const RegistroComandera &r : {cocina, barra, salon, entrada(QStringLiteral("ROTA"), QStringLiteral("COM2")),
                                           entrada(QStringLiteral("MALA"), QStringLiteral("COMX"))})
            f.write(r.Bytes());
    }

    // Prints and gives back what reached the printer.
    QByteArray imprime(const char *destino, bool cocina = false, bool barra = false,
                       const char *id = "009500000001X")
    {
        ImprimeEnComandera(QStringLiteral("PE"), QLatin1StringView(id), QLatin1StringView(destino), cocina, barra,
                           [] { return QDateTime(QDate(2024, 12, 10), QTime(21, 30)); });
        return par.LeeHastaMarca();
    }

    // The parts before the items of the kitchen's printer.
    static QByteArray cabeceraCocina()
    {
        return M(32, 1) + L("Distribuidora Teska S.A.") + M(0, 1)
               + L("Av. Rivadavia 4530 - Ciudad Autonoma de Buenos Aires") + M(0, 2) + L() + L("10/12/24 21:30")
               + L("MESA:12  Mozo:Fernandez, Dieg") + M(0, 2) + L("PE 009500000001X") + M(0, 0) + L(kCliente) + L()
               + L();
    }
    static QByteArray cabeceraSalon(const char *mesa)
    {
        return M(32, 1) + L("Salon La Esquina") + M(0, 1) + L("Calle Falsa 123") + M(0, 2) + L() + L("10/12/24 21:30")
               + L(mesa) + M(0, 0);
    }
    static QByteArray pie(const QByteArray &total, const QByteArray &texto)
    {
        return L() + L() + M(32, 2) + L(total) + L() + L() + L() + M(0, 1) + L(texto) + L() + L() + L() + kCorte;
    }
    static QByteArray pieComanda(const QByteArray &rotulo)
    {
        return L() + L() + M(32, 2) + L() + L() + L(rotulo) + L() + L() + L() + L() + L() + kCorte;
    }

    QStringList mensajes() const
    {
        QStringList r;
        for (const auto &c : cajas.llamadas) r << c.titulo + QStringLiteral(" | ") + c.mensaje;
        return r;
    }

    ParSerie par;
};

} // namespace

TEST_F(ComanderaDemo, TicketCompletoConElDetalleEnDosLineas)
{
    const QByteArray esperado =
        cabeceraCocina()
        + M(0, 0) + L("[1,00 X $ 12500,00]") + L("Picada completa para com$ 12500,00")
        + M(0, 0) + L("[2,00 X $ 9800,50]") + L("Milanesa napolitana con $ 19601,00")
        + M(0, 0) + L("[3,00 X $ 1500,00]") + L("Agua mineral sin gas    $ 4500,00")
        // Weighed: its kilograms, priced by the kilogram.
        + M(0, 0) + L("[0,35 X $ 9800,00]") + L("Queso cremoso al plato p$ 3430,00")
        // Not in the article master: on full tickets only.
        + M(0, 0) + L("[4,00 X $ 800,00]") + L("Servicio de mesa        $ 3200,00")
        + M(0, 0) + L("[2,00 X $ 3200,00]") + L("Flan casero con dulce de$ 6400,00")
        + pie("TOTAL $ 49631,00", "Gracias por su visita");
    EXPECT_EQ(imprime("Comandera : COCINA"), esperado);
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'\n').toStdString();
}

TEST_F(ComanderaDemo, TicketCompletoConElDetalleEnUnaLinea)
{
    const QByteArray esperado =
        cabeceraSalon("MESA:12  Mozo:Fernandez, Dieg") + L(kCliente) + L() + L()
        + L("[1,00 X $ 12500,00] Pica$ 12500,00")
        + L("[2,00 X $ 9800,50] Milan$ 19601,00")
        + L("[3,00 X $ 1500,00] Agua $ 4500,00")
        + L("[0,35 X $ 9800,00] Queso$ 3430,00")
        + L("[4,00 X $ 800,00] Servic$ 3200,00")
        + L("[2,00 X $ 3200,00] Flan $ 6400,00")
        + pie("TOTAL $ 49631,00", "Gracias");
    EXPECT_EQ(imprime("comandera :  salon "), esperado);
    // An order without lines: header, total, footer and cut.
    EXPECT_EQ(imprime("Comandera : Salon", false, false, "009500000002X"),
              cabeceraSalon("MESA:5  Mozo:Martinez, Carlo") + L("Mesa del patio") + L() + L()
                  + pie("TOTAL $     0,00", "Gracias"));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'\n').toStdString();
}

TEST_F(ComanderaDemo, TicketDeCocinaConLoQueFaltaPreparar)
{
    // The bar's water and the table service are not the kitchen's; the
    // dessert is already prepared; one of the two milanesas is.
    const QByteArray esperado =
        cabeceraCocina()
        + M(0, 0) + L("1,00  Picada completa para compar") + L("      tir")
        + M(0, 0) + L("1,00  Milanesa napolitana con pap") + L("      as fritas y ensalada mixta ")
        + L("      de estacion")
        + M(0, 0) + L("0,35  Queso cremoso al plato por ") + L("      kilo")
        + pieComanda("** COCINA **");
    EXPECT_EQ(imprime("COMANDERA : COCINA", true, false), esperado);
}

TEST_F(ComanderaDemo, TicketDeBarraConLoQueFaltaServir)
{
    const QByteArray esperado =
        M(32, 1) + L("BARRA - La Esquina") + M(0, 2) + L() + L("10/12/24 21:30") + L("MESA:12  Mozo:Fernandez, Dieg")
        + M(0, 2) + L("PE 009500000001X")
        + L("1,00  Picada completa para compar") + L("      tir")
        + L("2,00  Agua mineral sin gas")
        + pieComanda("** BARRA **");
    EXPECT_EQ(imprime("Comandera :BARRA", false, true), esperado);
    // Both flags: the lines of both, the bar's quantities.
    EXPECT_EQ(imprime("Comandera :BARRA", true, true),
              M(32, 1) + L("BARRA - La Esquina") + M(0, 2) + L() + L("10/12/24 21:30")
                  + L("MESA:12  Mozo:Fernandez, Dieg") + M(0, 2) + L("PE 009500000001X")
                  + L("1,00  Picada completa para compar") + L("      tir") + L() + L() + M(32, 2) + L() + L()
                  + L("** COCINA **") + L("** BARRA **") + L() + L() + L() + L() + L() + kCorte);
}

TEST_F(ComanderaDemo, SinComanderaEnEsteEquipoNoSeEnviaNada)
{
    EXPECT_EQ(imprime("Comandera : TERRAZA"), QByteArray());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje,
              QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador!!! - 7"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);

    // "Comandera" alone looks for a kitchen printer of that name.
    EXPECT_EQ(imprime("Comandera"), QByteArray());
    EXPECT_EQ(cajas.llamadas.size(), 2);
}

TEST_F(ComanderaDemo, UnPuertoQueNoAbreLoDiceYNoSeImprime)
{
    EXPECT_EQ(imprime("Comandera : ROTA"), QByteArray());
    ASSERT_EQ(cajas.llamadas.size(), 1) << mensajes().join(u'\n').toStdString();
    EXPECT_EQ(cajas.llamadas[0].mensaje,
              QStringLiteral("Error de Comunicacion con el Puerto seleccionado (COM2 ) verifiquelo y vuelva a "
                             "intentarlo. EL COMPROBANTE NO SE HA IMPRESO"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador!!"));
}

TEST_F(ComanderaDemo, UnPuertoQueNoEsNumeroOUnPedidoQueNoExisteSonErrores)
{
    EXPECT_EQ(imprime("Comandera : MALA"), QByteArray());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("ImprimeEnComandera")));

    // Ignored, the order that does not exist still sends nothing.
    cajas.respuestas = {Respuesta::Ignorar};
    EXPECT_EQ(imprime("Comandera : COCINA", false, false, "009599999999X"), QByteArray());
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_TRUE(cajas.llamadas[1].titulo.contains(QStringLiteral("ImprimeEnComandera")));
    EXPECT_TRUE(cajas.llamadas[1].mensaje.contains(QStringLiteral("009599999999X")));
}

// Stored texts holding printer commands (a cut, an initialisation, a bell,
// line breaks): none reaches the printer; the ticket's own commands do, and
// the columns are laid out on the texts without them.
TEST_F(ComanderaDemo, LosBytesDeControlDeLosDatosNoLleganALaImpresora)
{
    DLL_BaseDatos &b = ctx.gBase();
    const auto cambia = [&](const char *tabla, const char *columna, const char *busca, const QString &por) {
        ASSERT_TRUE(b.EjecutaSQL(QStringLiteral("UPDATE %1 SET %2 = REPLACE(%2, '%3', ?) WHERE TC = 'PE' AND "
                                                "IDCOMPROBANTE = '009500000001X'")
                                     .arg(QLatin1StringView(tabla), QLatin1StringView(columna), QLatin1StringView(busca)),
                                 {por}));
    };
    // Control bytes alone inside a description and the customer's name.
    cambia("V_MV_CPTEINSUMOS", "DESCRIPCION", "Picada", QString::fromLatin1("Pi\x1d\x01" "ca\x1b\x07" "da\r\n"));
    cambia("V_MV_CPTE", "Nombre", "P\xe9rez", QString::fromLatin1("P\x1b\x07\xe9rez\x1d\x11"));
    const QByteArray esperado =
        cabeceraCocina()
        + M(0, 0) + L("[1,00 X $ 12500,00]") + L("Picada completa para com$ 12500,00")
        + M(0, 0) + L("[2,00 X $ 9800,50]") + L("Milanesa napolitana con $ 19601,00")
        + M(0, 0) + L("[3,00 X $ 1500,00]") + L("Agua mineral sin gas    $ 4500,00")
        + M(0, 0) + L("[0,35 X $ 9800,00]") + L("Queso cremoso al plato p$ 3430,00")
        + M(0, 0) + L("[4,00 X $ 800,00]") + L("Servicio de mesa        $ 3200,00")
        + M(0, 0) + L("[2,00 X $ 3200,00]") + L("Flan casero con dulce de$ 6400,00")
        + pie("TOTAL $ 49631,00", "Gracias por su visita");
    // Byte for byte the ticket of the clean texts; the kitchen's detail is cut on them too.
    EXPECT_EQ(imprime("Comandera : COCINA"), esperado);
    EXPECT_TRUE(imprime("COMANDERA : COCINA", true, false).contains(L("1,00  Picada completa para compar") + L("      tir")));

    // A paper cut and an initialisation stored in a line: the printer gets
    // their letters, never the commands; the only cut is the ticket's own.
    cambia("V_MV_CPTEINSUMOS", "DESCRIPCION", "Agua", QString::fromLatin1("Agua\x1d" "V\x01" "\x1b@"));
    const QByteArray ticket = imprime("Comandera : COCINA");
    EXPECT_EQ(ticket.count('\x1d'), 1) << ticket.toHex().constData();
    EXPECT_TRUE(ticket.endsWith(kCorte));
    EXPECT_EQ(ticket.count('\x1b'), esperado.count('\x1b'));
    EXPECT_TRUE(ticket.contains(L("AguaV@ mineral sin gas  $ 4500,00")));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'\n').toStdString();
}
