// The form style: palettes, the style number, button roles and colour
// mixing as tables; then one form styled from a settings file.

#include "core/color_win.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/tbarrep.h"
#include "ui/toolbars/utilnet.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using EstiloFormulario::Paleta;

namespace {

// Lets the tables spell colours as red, green, blue, whatever the order in which ColorWin packs
// them.
struct Triple { int r, g, b; };
qint64 rgb(Triple t) { return ColorWin::RGB(t.r, t.g, t.b); }
Triple triple(qint64 v) { return {ColorWin::Rojo(v), ColorWin::Verde(v), ColorWin::Azul(v)}; }
// Comparing text instead of packed numbers makes a failed check print readable components such as
// "38,40,42".
std::string texto(qint64 v)
{
    const Triple t = triple(v);
    return std::to_string(t.r) + "," + std::to_string(t.g) + "," + std::to_string(t.b);
}
std::string texto(const QColor &c) { return texto(ColorWin::DesdeColor(c)); }

TEST(EstiloFormulario, PaletasPorEstilo)
{
    // The nine colours must stay in the order in which obtenidos lists the palette's fields,
    // because they are compared by position.
    struct Caso { int estilo; const char *formulario; Triple colores[9]; };
    // Style 1 has two palettes, a dark one for frmMdi and a light one for another form. The
    // numbers 99 and -1 share one fallback palette that differs from the one of style 0.
    const Caso casos[] = {
        {0, "X", {{239,245,250},{214,228,240},{255,255,255},{34,48,62},{78,94,110},{216,229,242},{28,44,60},{210,222,234},{184,202,218}}},
        {1, "frmMdi", {{38,40,42},{52,54,58},{47,50,54},{238,238,238},{190,194,198},{64,67,72},{245,245,245},{70,74,80},{88,92,98}}},
        {1, "FrmOtro", {{205,208,211},{184,188,192},{242,243,244},{0,0,0},{20,20,20},{218,220,222},{0,0,0},{198,202,206},{170,176,182}}},
        {2, "X", {{242,241,225},{220,218,200},{255,255,244},{58,56,46},{95,92,76},{224,221,205},{54,52,42},{212,208,188},{188,184,164}}},
        {3, "X", {{238,238,244},{222,222,232},{255,255,255},{48,48,62},{86,86,104},{220,220,232},{42,42,56},{210,210,222},{188,188,206}}},
        {4, "X", {{235,236,238},{218,220,222},{255,255,255},{42,44,46},{88,90,92},{218,221,224},{36,38,40},{210,212,214},{188,192,196}}},
        {99, "X", {{244,245,247},{232,235,239},{255,255,255},{38,42,46},{86,90,96},{224,229,234},{34,38,42},{214,219,224},{190,198,206}}},
        {-1, "X", {{244,245,247},{232,235,239},{255,255,255},{38,42,46},{86,90,96},{224,229,234},{34,38,42},{214,219,224},{190,198,206}}},
    };
    for (const Caso &c : casos) {
        const Paleta p = EstiloFormulario::PaletaEstilo(c.estilo, QString::fromLatin1(c.formulario));
        const qint64 obtenidos[9] = {p.formulario, p.grillaFija, p.entrada, p.texto, p.tituloMarco,
                                     p.boton, p.textoBoton, p.lineasGrilla, p.lineasFijas};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(texto(obtenidos[i]), texto(rgb(c.colores[i]))) << "estilo " << c.estilo << " color " << i;
    }
}

TEST(EstiloFormulario, NumeroDeEstiloYTema)
{
    struct Caso { const char *texto; int estilo; int tema; };
    // A leading number is read and the rest ignored (" 3 x" gives 3), while text without a number
    // gives 0. Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The theme is the
    // style plus one for 0 to 4, and 2 for the other styles listed, 99 and -1.
    const Caso casos[] = {
        {"4", 4, 5}, {"", 0, 1}, {"azul", 0, 1}, {"2.5", 2, 3}, {"3.5", 4, 5}, {" 3 x", 3, 4},
        {"1", 1, 2}, {"99", 99, 2}, {"-1", -1, 2}, {"0.5", 0, 1}, {"1.5", 2, 3},
    };
    for (const Caso &c : casos) {
        const std::optional<int> e = EstiloFormulario::EstiloDesdeTexto(QString::fromLatin1(c.texto));
        // Stops the test here, because reading an empty optional below would be undefined.
        ASSERT_TRUE(e.has_value()) << c.texto;
        EXPECT_EQ(*e, c.estilo) << c.texto;
        EXPECT_EQ(EstiloFormulario::IndiceEstiloTema(*e), c.tema) << c.texto;
    }
    // A number that does not fit 16 bits is not taken.
    EXPECT_FALSE(EstiloFormulario::EstiloDesdeTexto(QStringLiteral("40000")).has_value());
    // The 16-bit range runs from -32768 to 32767, so both numbers fall just outside or well beyond
    // it, and the result is empty rather than a default style.
    EXPECT_FALSE(EstiloFormulario::EstiloDesdeTexto(QStringLiteral("-32769")).has_value());
}

TEST(EstiloFormulario, BotonesYColores)
{
    struct Caso { const char *caption; bool cancelar, porDefecto; int rol; };
    // Role 1 is accept, 2 is cancel and 0 is neither. Words are found in any case and despite the
    // "&" mnemonic. The default flag gives role 1 to a caption that has no known word.
    const Caso casos[] = {
        {"&Aceptar", false, false, 1}, {"Conectar", false, false, 1}, {"grabar datos", false, false, 1},
        {"&Cancelar", false, false, 2}, {"Salir", false, false, 2}, {"Eliminar", false, false, 2},
        {"Aceptar y Cerrar", false, false, 1},   // accept words first
        {"Aceptar", true, false, 2},             // the Cancel flag wins over the caption
        {"Imprimir", false, true, 1}, {"Imprimir", false, false, 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(EstiloFormulario::TipoBotonPorCaption(QString::fromUtf8(c.caption), c.cancelar, c.porDefecto), c.rol)
            << c.caption;

    const qint64 boton = ColorWin::RGB(218, 221, 224);
    // The factor is the weight of the second colour, and results are rounded. Red is 218 * 0.45 +
    // 46 * 0.55 = 123.4, so 123; blue is 224 * 0.45 + 67 * 0.55 = 137.65, so 138.
    EXPECT_EQ(texto(EstiloFormulario::MezclaColores(boton, ColorWin::RGB(46, 160, 67), 0.55f)), "123,187,138");
    EXPECT_EQ(texto(EstiloFormulario::MezclaColores(boton, ColorWin::RGB(196, 57, 57), 0.55f)), "206,131,132");
    // True means the colour is dark, the case in which white text can stay on it.
    EXPECT_FALSE(EstiloFormulario::LuminanciaColor(ColorWin::RGB(123, 187, 138)));
    EXPECT_TRUE(EstiloFormulario::LuminanciaColor(ColorWin::RGB(0, 0, 128)));
    EXPECT_FALSE(EstiloFormulario::LuminanciaColor(ColorWin::RGB(255, 255, 200)));
    EXPECT_TRUE(EstiloFormulario::LuminanciaColor(ColorWin::RGB(38, 40, 42)));
}

// A toolbar control found by its other type name, with a 16-bit method.
class UtilNetBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Theme MEMBER tema)
public:
    using QWidget::QWidget;
    int tema = 0;
    // Keeps the last argument received, so a test can tell the method call from the write to the
    // Theme property.
    int aplicado = 0;
    // A call by name through the meta-object has to match the parameter type, so an argument
    // passed as int would not find this short version.
    Q_INVOKABLE void ApplyColorStyle(short estilo) { aplicado = estilo; }
};

class EstiloEnFormulario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings folder is pointed at an empty temporary one, so no real settings file of
        // the machine can affect the result.
        qputenv("V_TESKA_INI_DIR", dir.path().toUtf8());
        FijaContexto(&ctx);
        // The database name is part of the settings section name; see seccion().
        ctx.gBase().BaseDeDatos = QStringLiteral("ventas");
    }
    void TearDown() override
    {
        FijaContexto(nullptr);
        // The variable belongs to the whole process and would otherwise reach later tests,
        // pointing to a deleted folder.
        qunsetenv("V_TESKA_INI_DIR");
    }
    // Call it before styling the form. An ASSERT that fails in here leaves only this helper, not
    // the test that called it.
    void ini(const QString &contenido)
    {
        QFile f(dir.filePath(QStringLiteral("hb725lt.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido.toUtf8());
        f.close();
        // Makes the settings object drop what it has already read, so the new contents count.
        ctx.gIni().Olvida();
    }
    // For a user "tester" this gives TESTER_VENTAS, and the tests append Font, FontSize or Styles
    // to it to form a section name.
    QString seccion() const { return DLL_Sistema::NombreUsuario().toUpper() + QStringLiteral("_VENTAS"); }

    QTemporaryDir dir;
    ContextoAplicacion ctx;
};

// The name doubles as the label's text, and the parent owns the label.
QLabel *etiqueta(QWidget *padre, const QString &nombre, int puntos)
{
    auto *l = new QLabel(nombre, padre);
    l->setObjectName(nombre);
    QFont f = l->font();
    f.setPointSize(puntos);
    l->setFont(f);
    return l;
}

TEST_F(EstiloEnFormulario, SinArchivoEstiloCuatro)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmPrueba"));
    auto *boton = new QPushButton(QStringLiteral("&Aceptar"), &form);
    auto *tema = new UtilNetBar(&form);
    // No settings file has been written, so this runs on the defaults: style 4 and the Segoe UI
    // font.
    AplicarEstiloFormulario(&form);
    EXPECT_EQ(EstiloFormulario::EstiloActual(), 4);
    EXPECT_EQ(texto(form.palette().color(QPalette::Window)), "235,236,238");
    // "&Aceptar" has the accept role, so the button colour of style 4 (218,221,224) is mixed with
    // green (46,160,67) at 0.55. The result isn't dark, hence the black text checked next.
    EXPECT_EQ(texto(boton->palette().color(QPalette::Button)), "123,187,138");
    EXPECT_EQ(texto(boton->palette().color(QPalette::ButtonText)), "0,0,0");
    // Style 4 gives theme 5, which has to arrive both through the property and through the method.
    EXPECT_EQ(tema->tema, 5);
    EXPECT_EQ(tema->aplicado, 5);
    // QFont::family() returns the family asked for, so this holds even where the font isn't
    // installed.
    EXPECT_EQ(boton->font().family(), QStringLiteral("Segoe UI"));
}

TEST_F(EstiloEnFormulario, ControlesPorClase)
{
    const QString s = seccion();
    // The spaces around 10.5 are deliberate: the size must still be read, fraction included.
    ini(QStringLiteral("[%1Font]\nFont=DejaVu Sans\n[%1FontSize]\nFontSize= 10.5 \n[%1Styles]\nStyles=2\n").arg(s));

    QWidget form;
    form.setObjectName(QStringLiteral("FrmPrueba"));
    QLabel *chica = etiqueta(&form, QStringLiteral("LblChica"), 12);
    QLabel *grande = etiqueta(&form, QStringLiteral("LblGrande"), 14);
    // At 8 points it is small enough to take the configured font, so only its symbol family can
    // keep it from changing.
    QLabel *simbolo = etiqueta(&form, QStringLiteral("LblSimbolo"), 8);
    QFont marlett = simbolo->font();
    marlett.setFamily(QStringLiteral("Marlett"));
    simbolo->setFont(marlett);
    // The name carries an index, and the label must still be recognised as LblTotal and keep its
    // red text.
    QLabel *total = etiqueta(&form, QStringLiteral("LblTotal_0"), 8);
    QPalette pt = total->palette();
    pt.setColor(QPalette::WindowText, Qt::red);
    total->setPalette(pt);

    // Builds a label with white text. The background colour is painted only when opaca is true, so
    // two labels can share a dark colour and differ only in being transparent.
    auto blanca = [&](const char *nombre, QColor fondo, bool opaca) {
        QLabel *l = etiqueta(&form, QString::fromLatin1(nombre), 9);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Window, fondo);
        l->setPalette(p);
        l->setAutoFillBackground(opaca);
        return l;
    };
    // White text stays on the dark blue and turns black on the light yellow. The transparent label
    // ends up opaque, with a black background.
    QLabel *sobreAzul = blanca("LblAzul", QColor(0, 0, 128), true);
    QLabel *sobreAmarillo = blanca("LblAmarillo", QColor(255, 255, 200), true);
    QLabel *transparente = blanca("LblTransp", QColor(0, 0, 128), false);

    auto *comun = new QLineEdit(&form);
    // Unlike comun, this box has its own white background and blue text set. The styling must keep
    // both, where comun takes the colours of the style.
    auto *blancoAdrede = new QLineEdit(&form);
    QPalette pb = blancoAdrede->palette();
    pb.setColor(QPalette::Base, Qt::white);
    pb.setColor(QPalette::Text, Qt::blue);
    blancoAdrede->setPalette(pb);

    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), &form);
    auto *otro = new QPushButton(QStringLiteral("Imprimir"), &form);

    auto *marco = new QGroupBox(QStringLiteral("Marco"), &form);
    auto *enMarco = new QCheckBox(QStringLiteral("plano"), marco);
    auto *tabs = new QTabWidget(&form);
    // Created without a parent because addTab takes it over, after which the tab widget owns it.
    auto *pagina = new QWidget;
    tabs->addTab(pagina, QStringLiteral("uno"));
    // A frame inside a tab page, and the check box in it, take the button face colour; the frame
    // placed directly on the form takes the form's background.
    auto *marcoEnTab = new QGroupBox(QStringLiteral("en tab"), pagina);
    auto *enTab = new QCheckBox(QStringLiteral("en tab"), marcoEnTab);

    AplicarEstiloFormulario(&form);
    EXPECT_EQ(EstiloFormulario::EstiloActual(), 2);

    // Fonts: 12 points or less take the configured font; larger ones and the symbol font stay.
    EXPECT_EQ(chica->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_DOUBLE_EQ(chica->font().pointSizeF(), 10.5);
    EXPECT_EQ(grande->font().pointSize(), 14);
    EXPECT_NE(grande->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(simbolo->font().family(), QStringLiteral("Marlett"));

    const QColor cara = ColorWin::AColor(ColorWin::CaraBoton);
    EXPECT_EQ(texto(form.palette().color(QPalette::Window)), "242,241,225");
    EXPECT_FALSE(chica->autoFillBackground());
    EXPECT_EQ(texto(chica->palette().color(QPalette::WindowText)), "58,56,46");
    EXPECT_EQ(texto(total->palette().color(QPalette::WindowText)), "255,0,0") << "LblTotal keeps its colours";
    EXPECT_EQ(texto(sobreAzul->palette().color(QPalette::WindowText)), "255,255,255");
    EXPECT_EQ(texto(sobreAmarillo->palette().color(QPalette::WindowText)), "0,0,0");
    EXPECT_TRUE(transparente->autoFillBackground());
    EXPECT_EQ(texto(transparente->palette().color(QPalette::Window)), "0,0,0");

    EXPECT_EQ(texto(comun->palette().color(QPalette::Base)), "255,255,244");
    EXPECT_EQ(texto(comun->palette().color(QPalette::Text)), "58,56,46");
    EXPECT_EQ(texto(blancoAdrede->palette().color(QPalette::Base)), "255,255,255");
    EXPECT_EQ(texto(blancoAdrede->palette().color(QPalette::Text)), "0,0,255");
    EXPECT_TRUE(blancoAdrede->property("aparienciaPlana").toBool()) << "a white box still gets the flat border";

    // The button colour of style 2, as in the palette table. "&Cancelar" mixes it with red, which
    // gives 209,131,124, while "Imprimir" has no role and keeps it plain.
    const qint64 base = ColorWin::RGB(224, 221, 205);
    EXPECT_EQ(texto(cancelar->palette().color(QPalette::Button)),
              texto(EstiloFormulario::MezclaColores(base, ColorWin::RGB(196, 57, 57), 0.55f)));
    EXPECT_EQ(texto(otro->palette().color(QPalette::Button)), "224,221,205");

    EXPECT_EQ(texto(marco->palette().color(QPalette::Window)), "242,241,225");
    EXPECT_EQ(texto(marco->palette().color(QPalette::WindowText)), "95,92,76");
    EXPECT_EQ(texto(enMarco->palette().color(QPalette::Window)), "242,241,225");
    EXPECT_EQ(texto(marcoEnTab->palette().color(QPalette::Window)), texto(cara));
    EXPECT_EQ(texto(enTab->palette().color(QPalette::Window)), texto(cara));
}

TEST_F(EstiloEnFormulario, FrmMdiSoloFondoYTema)
{
    ini(QStringLiteral("[%1Styles]\nStyles=1\n").arg(seccion()));
    QWidget form;
    // Written with other capitals than in the palette table, yet it still gets the dark palette,
    // so the name is compared without regard to case.
    form.setObjectName(QStringLiteral("frmMDI"));
    auto *caja = new QLineEdit(&form);
    // Taken before styling, because on this form the child controls must keep their colours; only
    // the background and the toolbar theme change.
    const QColor antes = caja->palette().color(QPalette::Base);
    auto *tema = new UtilNetBar(&form);
    AplicarEstiloFormulario(&form);
    EXPECT_EQ(texto(form.palette().color(QPalette::Window)), "38,40,42");
    EXPECT_EQ(caja->palette().color(QPalette::Base), antes);
    // An invalid property means the flat look was never set on the box, not that it was set to
    // false.
    EXPECT_FALSE(caja->property("aparienciaPlana").isValid());
    EXPECT_EQ(tema->tema, 2);
    EXPECT_EQ(tema->aplicado, 2);

    // A style passed by the caller replaces the file's.
    bool plano = true;
    AplicarEstiloFormulario(&form, plano, 0);
    EXPECT_EQ(EstiloFormulario::EstiloActual(), 0);
    // Style 0 was passed in, so the theme is 0 + 1 = 1, although the file still says style 1.
    EXPECT_EQ(tema->aplicado, 1);
}

TEST_F(EstiloEnFormulario, BarrasDeLaAplicacion)
{
    ini(QStringLiteral("[%1Styles]\nStyles=0\n").arg(seccion()));
    QWidget form;
    form.setObjectName(QStringLiteral("FrmPrueba"));
    auto *barra = new ::UtilNet(&form);
    auto *reporte = new TBarRep(&form);
    // Read before styling, so the test doesn't depend on which theme the toolbar starts with.
    const int antesReporte = reporte->Theme();
    AplicarEstiloFormulario(&form);
    // Style 0 maps to theme 1 on the application's own toolbar class too, not just on the
    // stand-alone UtilNetBar above.
    EXPECT_EQ(barra->Theme(), 1);
    EXPECT_EQ(reporte->Theme(), antesReporte) << "the report toolbar is not themed here";
}

} // namespace

#include "test_estilo_formulario.moc"
