// The formula lines of a printed voucher and its destination, without the
// demo: the payment footer's forms, quoted values, destination codes and
// the printer check with the operator's answers.

#include "core/contexto_prueba.h"
#include "platform/salida_reporte_componente.h"
#include "printing/voucher_print/destino_comprobante.h"
#include "printing/voucher_print/formulas_comprobante.h"

#include <gtest/gtest.h>

// Checks the exact text of the formula lines and the choices made when a configured printer is
// looked up. The formula and destination tests compare plain return values, mostly from tables of
// cases. In the printer test the state travels in a DLL_Print that the check changes in place,
// while ContextoPrueba supplies queued answers and records every box shown. Each printer scenario
// builds both objects anew in its own block, so answers, recorded boxes and the destination do not
// carry over.
TEST(FormulasComprobante, ElPieDePaginaDeLaFactura)
{
    const struct {
        const char *caso;
        // Label and amount pair by index. An empty slot still leaves blanks: in the third case the
        // two unused slots between EFECTIVO and CHEQUE give four spaces, where neighbouring used
        // slots in the first case have one.
        QString etiquetas[4];
        Currency importes[4];
        const char *leyenda;
        const char *linea;
    } casos[] = {
        {"cash and card",
         {QStringLiteral("EFECTIVO"), QStringLiteral("TARJETA"), QString(), QString()},
         {Currency::desdeEntero(100), Currency::desdeEntero(50), Currency(), Currency()},
         "",
         "PieDePagina = 'Su pago: EFECTIVO 100 TARJETA 50   '"},
        {"no payment, a legend",
         {QString(), QString(), QString(), QString()},
         {Currency(), Currency(), Currency(), Currency()},
         " Gracias ",
         "PieDePagina = '      Gracias'"},
        {"payment and legend",
         {QStringLiteral("EFECTIVO"), QString(), QString(), QStringLiteral("CHEQUE")},
         {Currency::desdeEntero(100), Currency(), Currency(), Currency::desdeEntero(7)},
         "Gracias",
         "PieDePagina = 'Su pago: EFECTIVO 100    CHEQUE 7                      -> (Gracias)'"},
        {"a quote in the legend",
         {QString(), QString(), QString(), QString()},
         {Currency(), Currency(), Currency(), Currency()},
         "O'Brien",
         "PieDePagina = '      O''Brien'"},
    };
    // The comparison is exact, so inner and trailing blanks count. The legend arrives trimmed, its
    // apostrophe is doubled to stay inside the quoted value, and it gets the arrow and parentheses
    // only when a payment precedes it.
    for (const auto &c : casos)
        EXPECT_EQ(LineaPieDePagina(c.etiquetas, c.importes, QLatin1StringView(c.leyenda)).toStdString(), c.linea)
            << c.caso;
}

TEST(FormulasComprobante, LasLineasPorCopia)
{
    FormulasComprobante f;
    f.empresa.Nombre = QStringLiteral("Teska S.A.");
    f.empresa.IngresosBrutos = QStringLiteral("901-1");
    f.empresa.InicioActividades = QStringLiteral("01/01/2000");
    f.direccion = QStringLiteral("Calle 1");
    // Several formulas carry something other than their name says: Localidad holds the tax number,
    // Direccion the starting date, Encabezado the street address and CodigoPostal the copy's
    // label, with a blank after its closing quote.
    EXPECT_EQ(f.conjuntoElectronico(QStringLiteral("ORIGINAL")),
              (QStringList{QStringLiteral("NombreEmpresa='Teska S.A.'"), QStringLiteral("Localidad='Ingresos Brutos: 901-1'"),
                           QStringLiteral("Direccion='Inicio de Actividades: 01/01/2000'"),
                           QStringLiteral("Encabezado='Calle 1'"), QStringLiteral("CodigoPostal='ORIGINAL' ")}));
    // Position matters here: the label is the fourth of five entries and the others stay empty.
    EXPECT_EQ(LineasEtiqueta(QStringLiteral("DUPLICADO")),
              (QStringList{QString(), QString(), QString(), QStringLiteral("Encabezado = 'DUPLICADO'"), QString()}));
    // One call adds two entries, the formula and an empty one after it.
    f.agrega(QStringLiteral("A = '1'"));
    EXPECT_EQ(f.lista, (QStringList{QStringLiteral("A = '1'"), QString()}));
}

TEST(DestinoComprobante, ElCodigoDelDestinoConfigurado)
{
    const DLL_Print imp;
    // NINGUNO falls back to the screen, while -1 marks a text with no fixed code, including a
    // Comandera entry that names its printer.
    const struct {
        const char *destino;
        int codigo;
    } casos[] = {{"Pantalla", DLL_Print::DestinoPantalla}, {" impresora ", DLL_Print::DestinoImpresora},
                 {"E-M@ail", DLL_Print::DestinoCorreo},    {"NINGUNO", DLL_Print::DestinoPantalla},
                 {"Selectivo", -1},                        {"Comandera : Cocina", -1},
                 {"", -1}};
    for (const auto &c : casos) EXPECT_EQ(CodigoDestinoDefault(QLatin1StringView(c.destino), imp), c.codigo) << c.destino;
    QString n, p;
    // Only the first bar separates name from port, so the second one stays in the port; both parts
    // are trimmed.
    PartesImpresora(QStringLiteral(" Laser 1 | usb://x | y "), n, p);
    EXPECT_EQ(n, QStringLiteral("Laser 1"));
    EXPECT_EQ(p, QStringLiteral("usb://x | y"));
    // The same variables are reused on purpose: without a bar the port must be emptied, not left
    // at the previous value.
    PartesImpresora(QStringLiteral(" Laser 1 "), n, p);
    EXPECT_EQ(n, QStringLiteral("Laser 1"));
    EXPECT_TRUE(p.isEmpty());
}

TEST(DestinoComprobante, LaImpresoraQueFaltaSeReintentaSeVeEnPantallaOSeCancela)
{
    // The only installed printer has a session suffix and a port unlike the configured LPT1:, yet
    // "Laser 1" must match it and take over its full name and port.
    const QList<ImpresoraInstalada> instaladas = {{QStringLiteral("Laser 1 (redirected 2)"), QStringLiteral("TS001")}};
    {
        ContextoPrueba p;
        DLL_Print imp;
        imp.Destino = DLL_Print::DestinoImpresora;
        EXPECT_TRUE(VerificaImpresoraComprobante(QStringLiteral("Laser 1|LPT1:"), imp, instaladas));
        EXPECT_EQ(imp.NombreImpresora, QStringLiteral("Laser 1 (redirected 2)"));
        EXPECT_EQ(imp.PuertoImpresora, QStringLiteral("TS001"));
        EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    }
    {
        ContextoPrueba p;
        // Yes looks for the printer again and, as it is still absent, asks a second time; No then
        // switches to the screen. Hence two boxes.
        p.cajas.respuestas = {Respuesta::Si, Respuesta::No};
        DLL_Print imp;
        imp.Destino = DLL_Print::DestinoImpresora;
        EXPECT_TRUE(VerificaImpresoraComprobante(QStringLiteral("Tickets|COM1"), imp, instaladas));
        ASSERT_EQ(p.cajas.llamadas.size(), 2);
        EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("No se pudo imprimir el comprobante"));
        EXPECT_EQ(p.cajas.llamadas[0].estilo, EstiloCaja::SiNoCancelar + EstiloCaja::Exclamacion);
        EXPECT_TRUE(p.cajas.llamadas[0].mensaje.startsWith(
            QStringLiteral("La impresora configurada para este comprobante no esta disponible:\r\nTickets\r\n\r\n")));
        EXPECT_TRUE(p.cajas.llamadas[0].mensaje.endsWith(QStringLiteral("Cancelar = No imprimir")));
        EXPECT_EQ(imp.Destino, DLL_Print::DestinoPantalla);
        // Name and port keep the configured values even though the output now goes to the screen.
        EXPECT_EQ(imp.NombreImpresora, QStringLiteral("Tickets"));
        EXPECT_EQ(imp.PuertoImpresora, QStringLiteral("COM1"));
        // Now on screen: no more questions.
        EXPECT_TRUE(VerificaImpresoraComprobante(QStringLiteral("Tickets|COM1"), imp, instaladas));
        EXPECT_EQ(p.cajas.llamadas.size(), 2);
    }
    {
        ContextoPrueba p;
        // Cancel is reported only by the false result; the destination stays on the printer, so a
        // caller must heed the return value.
        p.cajas.respuestas = {Respuesta::Cancelar};
        DLL_Print imp;
        imp.Destino = DLL_Print::DestinoImpresora;
        EXPECT_FALSE(VerificaImpresoraComprobante(QStringLiteral("Tickets"), imp, instaladas));
        EXPECT_EQ(imp.Destino, DLL_Print::DestinoImpresora);
        // A blank printer passes when any printer is installed.
        EXPECT_TRUE(VerificaImpresoraComprobante(QStringLiteral("  "), imp, instaladas));
        // Still the single box from the cancelled call: the blank name asked nothing.
        EXPECT_EQ(p.cajas.llamadas.size(), 1);
    }
}
