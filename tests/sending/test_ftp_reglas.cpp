// The file transfer's rules without a server: the descriptor's reading rule,
// the names allowed into local paths, the progress text, the server field,
// the listing's collection, and where the notification goes (a table per
// panel side), with the notification window itself offscreen.

#include "core/errores.h"
#include "core/sesion.h"
#include "sending/cls_ftp.h"
#include "sending/notificacion.h"
#include "sending/transferencia_ftp.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <gtest/gtest.h>

#include <optional>

// LeeDatoDescriptor is run over a table of descriptors. The cases fix a plain text search: the
// value starts one character after the end of the name wherever that name is first found, and
// stops at the next ";". That is why asking for PROXY in "PROXYPASS=abc;" gives "ASS=abc": the
// skipped character is the "P", not an "=".
TEST(DescriptorFtp, LaReglaDeUnaClaveConSusRarezas)
{
    const QString documento = QStringLiteral(
        "DOWNLOAD=NO;PUERTO=21;SERVER=ftp.ejemplo.com;USUARIO=rizezaz;PASSWORD=12345678;ARCHIVO=ComandosI.txt;"
        "DIRWEB=Clientes/123/202405/;DIRDESTINO=/opt/teska/;");
    struct Caso {
        QString descriptor, clave;
        std::optional<QString> valor;   // nullopt: a run-time error
        // Read when valor is nullopt; the rows that expect a value leave it at 0.
        int error = 0;
    };
    // The name SERVER begins after 32,801 characters, beyond the 16-bit limit of 32,767. The
    // PUERTO row on the same text expects an empty value, so a long descriptor is no error by
    // itself: the position where the name is found is what overflows.
    const QString largo = QString(32800, u'x') + QStringLiteral(";SERVER=lejos;");
    const QList<Caso> casos = {
        {documento, "DOWNLOAD", "NO"},
        {documento, "PUERTO", "21"},
        {documento, "SERVER", "ftp.ejemplo.com"},
        {documento, "PASSWORD", "12345678"},
        {documento, "DIRWEB", "Clientes/123/202405/"},
        {documento, "DIRDESTINO", "/opt/teska/"},
        {documento, "PROXY", ""},                                        // absent
        {"archivo=todos;download=si;", "DOWNLOAD", "si"},               // the name in any case
        {"PROXYPASS=abc;", "PROXY", "ASS=abc"},                          // found inside another name
        {"PROXYPASS=abc;", "PROXYPASS", "abc"},
        {"PASSWORD=a=b;c;", "PASSWORD", "a=b"},                          // up to the first ";"
        {"ARCHIVO=;DIRWEB=x;", "ARCHIVO", ""},
        {"SERVER=host", "SERVER", std::nullopt, NumeroError::LlamadaInvalida},   // no ";"
        {"SERVER;", "SERVER", std::nullopt, NumeroError::LlamadaInvalida},
        {"SERVER=a;PUERTO", "PUERTO", std::nullopt, NumeroError::LlamadaInvalida},
        {largo, "SERVER", std::nullopt, 6},                              // past 32,767: overflow
        {largo, "PUERTO", ""},
    };
    for (const Caso &c : casos) {
        // The descriptor is cut to 60 characters so that the long case does not flood a failure
        // message.
        const std::string donde = (c.clave + QStringLiteral(" en ") + c.descriptor.left(60)).toStdString();
        if (c.valor) {
            EXPECT_EQ(LeeDatoDescriptor(c.descriptor, c.clave), *c.valor) << donde;
            continue;
        }
        try {
            LeeDatoDescriptor(c.descriptor, c.clave);
            // A nonfatal failure: the loop goes on with the remaining cases.
            ADD_FAILURE() << "sin error: " << donde;
        } catch (const ErrorEjecucion &e) {
            EXPECT_EQ(e.Numero, c.error) << donde;
        }
    }
}

// With soloNombre the text must be a single file name, so either kind of slash refuses it, as do
// the empty text, "." and "..". Without it subfolders are allowed, but not an absolute path or one
// that climbs out: "sub/../../a" goes down one level and up two. Two dots count as a step up when
// they are a whole path element, so "..a.pdf" passes.
TEST(DescriptorFtp, SoloNombresQueQuedanDentroDeLaCarpetaLocal)
{
    struct Caso {
        const char *nombre;
        bool soloNombre, seguro;
    };
    const Caso casos[] = {
        {"a.pdf", true, true},          {"a b.pdf", true, true},     {"..", true, false},
        {".", true, false},             {"sub/a.pdf", true, false},  {"..\\a.pdf", true, false},
        {"", true, false},              {"sub/a.pdf", false, true},  {"../a.pdf", false, false},
        {"sub/../../a", false, false},  {"/etc/passwd", false, false}, {"..a.pdf", false, true},
    };
    // The flag is printed with the name because "sub/a.pdf" appears twice with opposite results.
    for (const Caso &c : casos)
        EXPECT_EQ(NombreLocalSeguro(QString::fromUtf8(c.nombre), c.soloNombre), c.seguro) << c.nombre << " " << c.soloNombre;
}

// A megabyte is 1,048,576 bytes here: 1,572,864 / 1,048,576 = 1.5, shown as "1,50". A part below
// one loses its zero, so 524,288 bytes read ",50", and 255 bytes round down to ",00".
TEST(TextosFtp, MegabytesConDosDecimalesSinCeroInicial)
{
    struct Caso {
        // 64 bits are needed: 2048 x 1024 x 1024 is 2^31, one more than a 32-bit int holds. The
        // casts in the table sit on the first factor so that the whole product is computed in 64
        // bits.
        qint64 suma, tamano;
        const char *texto;
    };
    // The tests run with the Argentine number format.
    const Caso casos[] = {
        {1572864, 3145728, "1,50 de 3,00 MB"},
        {0, 0, ",00 de ,00 MB"},
        {255, 510, ",00 de ,00 MB"},
        {524288, 1048576, ",50 de 1,00 MB"},
        {qint64(1536) * 1024 * 1024, qint64(2048) * 1024 * 1024, "1.536,00 de 2.048,00 MB"},
    };
    for (const Caso &c : casos) EXPECT_EQ(MuestraMB(c.suma, c.tamano), QString::fromUtf8(c.texto)) << c.suma;
    // A default-built QLocale copies the current default, kept here to be put back. The locale is
    // shared by the whole process, so leaving it changed would alter the number format of later
    // tests. EXPECT_EQ does not leave the function, so the restore runs even when the comparison
    // fails.
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(MuestraMB(1572864, 3145728), QStringLiteral("1.50 de 3.00 MB"));
    QLocale::setDefault(antes);
}

TEST(TextosFtp, ElServidorAdmiteSuPuerto)
{
    struct Caso {
        const char *texto, *host, *puerto;
    };
    // The blanks around the text go, and so do the brackets of an IPv6 address. The text after the
    // colon is taken as a port when it is a number; "host:abc" stays whole as the host and keeps
    // the default port. An empty field gives an empty host, not an error.
    const Caso casos[] = {
        {"ftp.ejemplo.com", "ftp.ejemplo.com", "21"},
        {" ftp.ejemplo.com:2121 ", "ftp.ejemplo.com", "2121"},
        {"[::1]:2121", "::1", "2121"},
        {"[::1]", "::1", "21"},
        {"::1", "::1", "21"},                     // a bare address keeps its colons
        {"host:abc", "host:abc", "21"},
        {"", "", "21"},
    };
    for (const Caso &c : casos) {
        QString host, puerto;
        // The second argument is the port used when the text brings none; host and puerto are
        // filled by the call.
        SeparaServidorPuerto(QString::fromUtf8(c.texto), QStringLiteral("21"), host, puerto);
        EXPECT_EQ(host, QString::fromUtf8(c.host)) << c.texto;
        EXPECT_EQ(puerto, QString::fromUtf8(c.puerto)) << c.texto;
    }
}

TEST(ListaFtp, AtributosPosicionYNombreSinDistinguirMayusculas)
{
    cDirList l;
    const QDateTime t(QDate(2024, 5, 31), QTime(9, 4, 5));
    l.Add(AtributoFtp::Directorio | AtributoFtp::Oculto, t, t, t, 0, QStringLiteral("Clientes"));
    l.Add(AtributoFtp::Normal | AtributoFtp::SoloLectura | AtributoFtp::Archivo | AtributoFtp::Comprimido |
              AtributoFtp::Desconectado | AtributoFtp::Temporal | AtributoFtp::Sistema,
          t, t, t.addDays(1), 510, QStringLiteral("a.pdf"));
    // The same name in another case is added as a third entry, not merged or refused, which the
    // lookup by name below relies on.
    l.Add(AtributoFtp::Normal, t, t, t, 7, QStringLiteral("A.PDF"));
    ASSERT_EQ(l.Count(), 3);
    // Positions start at 1, so the valid range is 1 to Count().
    const cDirItem &d = l.Item(1);
    EXPECT_TRUE(d.Directory && d.Hidden);
    EXPECT_FALSE(d.Normal || d.ReadOnly || d.Archive || d.System);
    const cDirItem &a = l.Item(2);
    EXPECT_TRUE(a.Normal && a.ReadOnly && a.Archive && a.Compressed && a.Offline && a.Temporary && a.System);
    EXPECT_FALSE(a.Directory || a.Hidden);
    EXPECT_EQ(a.FileSize, 510);
    EXPECT_EQ(a.LastWriteTime, t.addDays(1));
    // The lookup by name returns a pointer, null when nothing matches, while the lookup by
    // position throws. The assertion stops the test before the next line would follow a null
    // pointer.
    ASSERT_NE(l.Item(QStringLiteral("A.pdf")), nullptr);
    EXPECT_EQ(l.Item(QStringLiteral("A.pdf"))->FileSize, 510);   // the first of the two
    EXPECT_EQ(l.Item(QStringLiteral("otro")), nullptr);
    EXPECT_THROW(l.Item(4), ErrorEjecucion);
    EXPECT_THROW(l.Item(0), ErrorEjecucion);
    QStringList nombres;
    for (const cDirItem &e : l) nombres << e.Filename;
    EXPECT_EQ(nombres, (QStringList{"Clientes", "a.pdf", "A.PDF"}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);

    // An invalid date becomes 30 December 1899 at midnight, the zero of OLE Automation dates.
    EXPECT_EQ(ConvertirFechaArchivoFTP(QDateTime()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    const QDateTime u(QDate(2024, 5, 31), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(ConvertirFechaArchivoFTP(u), u.toLocalTime());
    // Equality of QDateTime compares the instant, so a result left in UTC would pass the line
    // above too; this one proves the conversion to local time.
    EXPECT_EQ(ConvertirFechaArchivoFTP(u).timeSpec(), Qt::LocalTime);
}

// ---- where the notification goes -------------------------------------------

TEST(UbicacionNotificacion, ElPanelDeLaPantallaPorCadaLado)
{
    const QRect pantalla(0, 0, 1920, 1080);
    struct Caso {
        const char *nombre;
        QRect geometria, disponible;
        std::optional<RectBarra> barra;
    };
    // The bar is the strip of the screen that the available area leaves out. Its right and bottom
    // are exclusive, unlike QRect's: an available height of 1040 gives a bar from 1040 to 1080, 40
    // pixels high.
    const Caso casos[] = {
        {"abajo", pantalla, QRect(0, 0, 1920, 1040), RectBarra{0, 1040, 1920, 1080}},
        {"derecha", pantalla, QRect(0, 0, 1858, 1080), RectBarra{1858, 0, 1920, 1080}},
        {"izquierda", pantalla, QRect(48, 0, 1872, 1080), RectBarra{0, 0, 48, 1080}},
        {"arriba", pantalla, QRect(0, 30, 1920, 1050), RectBarra{0, 0, 1920, 30}},
        {"ninguno", pantalla, pantalla, std::nullopt},
        // A second screen beside the first: measured from its own corner.
        {"segunda", QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 984), RectBarra{0, 984, 1280, 1024}},
    };
    for (const Caso &c : casos) EXPECT_EQ(BarraDePantalla(c.geometria, c.disponible), c.barra) << c.nombre;
}

TEST(UbicacionNotificacion, LadoYDesplazamientoComoLaRegla)
{
    struct Caso {
        RectBarra barra;
        UbicacionBarra esperada;
    };
    // The offset is the bar's thickness in twips, 15 to a pixel: the width for left and right, the
    // height otherwise. So 62 pixels wide gives 930, while the bar 601 wide, taken as a top one,
    // gives its height, 1080 x 15 = 16200.
    const Caso casos[] = {
        {{0, 1040, 1920, 1080}, {LadoBarra::Abajo, 600}},      // 40 pixels high
        {{-2, 1040, 1922, 1082}, {LadoBarra::Abajo, 630}},
        {{1858, 0, 1920, 1080}, {LadoBarra::Derecha, 930}},    // 62 pixels wide
        {{0, 0, 48, 1080}, {LadoBarra::Izquierda, 720}},
        {{0, 0, 599, 1080}, {LadoBarra::Izquierda, 8985}},
        {{0, 0, 1920, 30}, {LadoBarra::Arriba, 450}},
        {{0, 0, 601, 1080}, {LadoBarra::Arriba, 16200}},       // a left panel past 600 pixels reads as a top one
        {{0, 0, 600, 1080}, {LadoBarra::Ninguno, 16200}},      // exactly 600: none
        {{10, 10, 50, 50}, {LadoBarra::Ninguno, 600}},
    };
    for (const Caso &c : casos) {
        const UbicacionBarra u = LadoDeBarra(c.barra);
        EXPECT_EQ(u.lado, c.esperada.lado) << c.barra.left << "," << c.barra.top << "," << c.barra.right;
        EXPECT_EQ(u.desplazamiento, c.esperada.desplazamiento) << c.barra.left << "," << c.barra.right;
    }
    // Without a bar the notification is placed as for a bottom bar of no thickness.
    EXPECT_EQ(SinBarra(), (UbicacionBarra{LadoBarra::Abajo, 0}));
}

TEST(UbicacionNotificacion, LaEsquinaJuntoAlPanel)
{
    // A 1920 x 1080 screen and the batch transfer's 6375 x 2190 twips.
    const int sw = 1920 * 15, sh = 1080 * 15, w = 6375, h = 2190;
    struct Caso {
        UbicacionBarra u;
        std::optional<QPoint> esquina;
    };
    // In numbers, the first case is x = 28800 - 6375 = 22425 and y = 16200 - 2190 - 600 = 13410.
    // The offset moves the window away from the bar's side alone; an unrecognised side gives no
    // position.
    const Caso casos[] = {
        {{LadoBarra::Abajo, 600}, QPoint(sw - w, sh - h - 600)},
        {{LadoBarra::Abajo, 0}, QPoint(sw - w, sh - h)},          // no panel: the bottom-right corner
        {{LadoBarra::Derecha, 930}, QPoint(sw - w - 930, sh - h)},
        {{LadoBarra::Izquierda, 720}, QPoint(720, sh - h)},
        {{LadoBarra::Arriba, 450}, QPoint(sw - w, 450)},
        {{LadoBarra::Ninguno, 600}, std::nullopt},
    };
    for (const Caso &c : casos) EXPECT_EQ(PosicionNotificacion(c.u, sw, sh, w, h), c.esquina) << int(c.u.lado);
}

// ---- the windows, offscreen (a screen without panels) ----------------------

class VentanasNotificacion : public ::testing::Test {
protected:
    VentanasNotificacion() { FijaContexto(&ctx); }
    ~VentanasNotificacion() override
    {
        // The window is unloaded while the context is still set, and the context pointer is
        // cleared before the member it points to is destroyed.
        FrmNotificacionRecepcioon::Descarga();
        FijaContexto(nullptr);
    }
    ContextoAplicacion ctx;
};

TEST_F(VentanasNotificacion, SinPanelMuestraSuTamanoEnLaEsquinaYSeRetiraYDescarga)
{
    // Existe asks without creating, so it has to come before Instancia, which makes the window.
    ASSERT_FALSE(FrmNotificacionRecepcioon::Existe());
    FrmNotificacionRecepcioon &f = FrmNotificacionRecepcioon::Instancia();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Recepcionando..."));
    EXPECT_EQ(f.LblTitulo->text(), QStringLiteral("Recepcionando información de Puntos de Venta"));
    EXPECT_FALSE(f.isVisible());
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    // The expected size and corner below hold for a screen without a panel, so the test stops here
    // if there is one.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), pantalla);

    // 1830 twips is above 1515: no growth; the laid-out size, as no panel was found.
    EXPECT_EQ(UbicarNotificacion(&f, 0, 220, 5, 6375, 2190), 0);
    EXPECT_TRUE(f.isVisible());
    // 122 pixels are the 1830 twips above. The 6375 x 2190 passed in would be 425 x 146 pixels and
    // are not applied in this case.
    EXPECT_EQ(f.frameGeometry().size(), QSize(419, 122));   // the outer size, frame included
    EXPECT_EQ(f.frameGeometry().bottomRight(), pantalla.bottomRight());
    EXPECT_NEAR(f.windowOpacity(), 220.0 / 255.0, 0.01);
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(f.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(f.isActiveWindow());

    // Out: 5 twips a step until below 520 (1830 - 5 x 263 = 515), then unloaded.
    EXPECT_EQ(UbicarNotificacion(&f, 1, 220, 5, 6375, 2190), 263);
    // The reference f must not be used from here on.
    EXPECT_FALSE(FrmNotificacionRecepcioon::Existe());
    // The next use makes a new one, as laid out.
    EXPECT_EQ(FrmNotificacionRecepcioon::Instancia().LblInfo->text(), QStringLiteral("..."));
}

TEST_F(VentanasNotificacion, UnaVentanaBajaCreceConElBordeInferiorFijo)
{
    QWidget w;
    w.resize(200, 100);   // 1500 twips: grows 5 at a time until above 1515
    // The steps are 1505, 1510, 1515 and 1520: 1515 is not yet above the limit, so a fourth one is
    // needed. The call returns the number of steps.
    EXPECT_EQ(UbicarNotificacion(&w, 0, 255, 5, 6375, 2190), 4);
    EXPECT_EQ(w.frameGeometry().height(), 101);   // 1520 twips, rounded to pixels
    EXPECT_EQ(w.frameGeometry().bottom(), QGuiApplication::primaryScreen()->geometry().bottom());
    QWidget baja;
    baja.resize(200, 30);   // 450 twips: closing makes no step
    // Shown first, so that being hidden afterwards is the work of the call. At 450 twips the
    // window is already below the closing limit of 520.
    baja.show();
    EXPECT_EQ(UbicarNotificacion(&baja, 1, 255, 5, 6375, 2190), 0);
    EXPECT_FALSE(baja.isVisible());
}

TEST_F(VentanasNotificacion, ElMensajeSeCreaOcultoAlEscribirlo)
{
    FrmMsg &m = FrmMsg::Instancia();
    EXPECT_TRUE(FrmMsg::Existe());
    EXPECT_EQ(m.windowTitle(), QStringLiteral("ZRK-Net"));
    // Writing the error fills the label of the same single FrmMsg held in m, without showing it.
    AvisosFtpVentanas().ErrorExtendido(QStringLiteral("550 No such file or directory."));
    EXPECT_EQ(m.lblArchivo->text(), QStringLiteral("550 No such file or directory."));
    EXPECT_FALSE(m.isVisible());
    // The total goes first and the part done second: 1 of 5 GB is 0.2. QProgressBar holds int
    // values, which 5 GB in bytes would overflow, so the check is on the ratio and not on the raw
    // value.
    AvisosFtpVentanas().ProgresoNotificacion(qint64(5) * 1024 * 1024 * 1024, qint64(1) * 1024 * 1024 * 1024);
    const FrmNotificacionRecepcioon &n = FrmNotificacionRecepcioon::Instancia();
    EXPECT_FALSE(n.isVisible());
    EXPECT_NEAR(double(n.pb->value()) / n.pb->maximum(), 0.2, 0.001);   // 5 GB still fits the bar
}


// The transfer's limits: a server that does not answer ends it within seconds.
TEST(DescriptorFtp, UnServidorQueNoContestaSeEsperaSegundos)
{
    // Default-built options, so these are the limits a transfer gets when its caller sets none.
    const LimitesCurl l = OpcionesTransferenciaFtp{}.limites;
    // The lower bounds matter as much as the upper ones: for libcurl a timeout of zero asks for
    // its default or for no limit, not for a short wait.
    EXPECT_GT(l.conexionMs, 0);
    EXPECT_LE(l.conexionMs, 5000);
    EXPECT_GT(l.respuestaMs, 0);
    EXPECT_LE(l.respuestaMs, 5000);
    // This limit is in seconds, the two above in milliseconds.
    EXPECT_GT(l.sinAvanceSeg, 0);
    EXPECT_LE(l.sinAvanceSeg, 15);
}
