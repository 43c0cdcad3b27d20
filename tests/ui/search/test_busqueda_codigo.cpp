// The code-search control on the demo database, offscreen: the list that
// follows the typing, the choice, the calendar, the "+" button and the
// host protocol's placement and key filter.

#include "entorno_busquedas.h"

#include "ui/search/busqueda_codigo.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class ControlBusqueda : public EntornoBusquedas {
protected:
    void SetUp() override
    {
        EntornoBusquedas::SetUp();
        ventana = std::make_unique<QWidget>();
        ventana->resize(900, 700);
        campo = new QLineEdit(ventana.get());
        campo->setGeometry(48, 72, 89, 19);
        control = new BusquedaCodigo(ventana.get());
        control->hide();
        ventana->show();
    }
    void TearDown() override
    {
        ventana.reset();
        EntornoBusquedas::TearDown();
    }
    // What a host does on a key released in its field.
    void suelta(int tecla, const QString &texto)
    {
        campo->setText(texto);
        control->gConnString = ctx.gBase().CadenaConexion();
        control->Buscar = campo->text();
        MostrarBusquedaCodigo(*control, campo, tecla);
    }
    QStringList filas() const
    {
        QStringList r;
        for (int i = 0; i < control->LstBusqueda->count(); ++i) r << control->LstBusqueda->item(i)->text();
        return r;
    }

    std::unique_ptr<QWidget> ventana;
    QLineEdit *campo = nullptr;
    BusquedaCodigo *control = nullptr;
};

TEST_F(ControlBusqueda, LaListaSigueLoQueSeEscribeYDevuelveElCodigo)
{
    campo->setProperty("tag", QStringLiteral("V_TA_VENDEDORES"));
    QSignalSpy elegido(control, &BusquedaCodigo::CodigoSeleccionado);
    suelta(Qt::Key_G, QStringLiteral("g"));
    ASSERT_TRUE(control->isVisible());
    EXPECT_EQ(campo->property("tag").toString(), QStringLiteral("V_TA_VENDEDORES"));
    // Over the field, 20 twips higher, 3900 twips wide, ten fields high.
    EXPECT_EQ(control->geometry(), QRect(48, 71, 260, 190));
    const QStringList g = filas();
    ASSERT_EQ(g.size(), 3) << g.join(u'|').toStdString();   // Diego, Gomez and Sergio, by name
    EXPECT_EQ(g.at(1), FilaBusqueda(QStringLiteral("Gomez, Laura"), QStringLiteral("   2")));

    // Typing in the box follows; a blank matches anything.
    control->TxtBusqueda->setText(QStringLiteral("ruiz s"));
    ASSERT_EQ(filas().size(), 1);
    EXPECT_EQ(control->TextoIngresado, QStringLiteral("ruiz s"));
    // Down, then Enter in the list: the row's code.
    QTest::keyClick(control->TxtBusqueda, Qt::Key_Down);
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("Ruiz, Sergio"));
    EXPECT_EQ(filas().size(), 1) << "showing the description searches nothing";
    QTest::keyClick(control->LstBusqueda, Qt::Key_Return);
    ASSERT_EQ(elegido.size(), 1);
    EXPECT_EQ(control->codigo, QStringLiteral("5"));

    // Enter in the box takes the typed text; Esc an empty one.
    control->TxtBusqueda->setText(QStringLiteral("lau"));
    QTest::keyClick(control->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(control->codigo, QStringLiteral("lau"));
    QTest::keyClick(control->TxtBusqueda, Qt::Key_Escape);
    EXPECT_EQ(control->codigo, QString());
    EXPECT_EQ(elegido.size(), 3);

    // Wildcards and apostrophes typed are plain text.
    control->TxtBusqueda->setText(QStringLiteral("%"));
    EXPECT_TRUE(filas().isEmpty());
    control->TxtBusqueda->setText(QStringLiteral("o'; DROP TABLE V_TA_VENDEDORES; --"));
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(valorTexto(QStringLiteral("SELECT COUNT(*) FROM V_TA_VENDEDORES")), QStringLiteral("5"));
}

TEST_F(ControlBusqueda, TeclasYEtiquetasDelAnfitrion)
{
    campo->setProperty("tag", QStringLiteral("vt_ta_cpte"));
    // Keys that are no typing open nothing.
    for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Tab), int(Qt::Key_Escape), int(Qt::Key_Left), int(Qt::Key_F12),
                      int(Qt::Key_Comma)}) {
        suelta(tecla, QStringLiteral("F"));
        EXPECT_FALSE(control->isVisible()) << tecla;
    }
    EXPECT_FALSE(TeclaDeBusqueda(Qt::Key_Period, false));
    EXPECT_TRUE(TeclaDeBusqueda(Qt::Key_Period, true));
    EXPECT_TRUE(TeclaDeBusqueda(Qt::Key_F1, false));
    // The voucher-type field searches the voucher types, one row each; its tag is its own again.
    suelta(Qt::Key_F, QStringLiteral("fac"));
    ASSERT_TRUE(control->isVisible());
    EXPECT_EQ(control->Tabla, QStringLiteral("VT_TA_CPTE"));
    EXPECT_EQ(campo->property("tag").toString(), QStringLiteral("vt_ta_cpte"));
    EXPECT_FALSE(filas().isEmpty());
    EXPECT_EQ(campo->text(), QStringLiteral("fac"));

    // Tags left alone, and tags with no search.
    control->hide();
    for (const char *tag : {"ZONA ", "MA_CUENTASSUC", "V_CPTES_MODELO_CAB"}) {
        campo->setProperty("tag", QString::fromLatin1(tag));
        suelta(Qt::Key_A, QStringLiteral("a"));
        EXPECT_FALSE(control->isVisible()) << tag;
        EXPECT_EQ(campo->property("tag").toString(), QString::fromLatin1(tag));
    }
    // Sizes: a wide field gives its width; a date field the date width.
    EXPECT_EQ(TamanoBusqueda(QSize(267, 19), QStringLiteral("X")), QSize(267, 190));
    EXPECT_EQ(TamanoBusqueda(QSize(80, 19), QStringLiteral("fecha")), QSize(153, 190));
    EXPECT_EQ(TamanoBusqueda(QSize(80, 19), QStringLiteral("X")), QSize(260, 190));

    // All searches switched off: the next preparation answers no.
    ajuste(QStringLiteral("DeshabilitaBusquedaCodigo"), QStringLiteral("SI"));
    BusquedaCodigo otro(ventana.get());
    otro.gConnString = ctx.gBase().CadenaConexion();
    EXPECT_TRUE(otro.BusquedaDisponible(QStringLiteral("V_TA_TECNICOS")));   // the first one reads the switches
    EXPECT_FALSE(otro.BusquedaDisponible(QStringLiteral("V_TA_TECNICOS")));
}

TEST_F(ControlBusqueda, CalendarioDeUnCampoFecha)
{
    campo->setProperty("tag", QStringLiteral("FECHA"));
    QSignalSpy elegido(control, &BusquedaCodigo::CodigoSeleccionado);
    suelta(Qt::Key_0, QStringLiteral("05/03/2024"));
    ASSERT_TRUE(control->isVisible());
    ASSERT_TRUE(control->CalendarioVisible());
    EXPECT_TRUE(control->LstBusqueda->isHidden());
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(control->CmbMes->currentText(), QStringLiteral("Marzo"));
    EXPECT_EQ(control->CmbAnio->currentText(), QStringLiteral("2024"));
    // March 2024 begins on a Friday: the 5th is button 9, pressed.
    EXPECT_EQ(control->OptDia[5]->text(), QStringLiteral("1"));
    EXPECT_TRUE(control->OptDia[9]->isChecked());
    EXPECT_EQ(control->OptDia[0]->text(), QStringLiteral("."));
    EXPECT_FALSE(control->OptDia[0]->isEnabled());
    // A click writes the date; typing digits keeps the mask.
    control->OptDia[11]->click();
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("07/03/2024"));
    EXPECT_TRUE(control->OptDia[11]->isChecked());
    // Another month from the lists, then a double click hands the date back.
    control->CmbMes->setCurrentText(QStringLiteral("Julio"));
    control->CmbAnio->setCurrentText(QStringLiteral("2023"));
    emit control->CmbMes->activated(6);
    EXPECT_EQ(control->OptDia[6]->text(), QStringLiteral("1"));   // 1 July 2023 is a Saturday
    control->OptDia_DblClick(12);
    ASSERT_EQ(elegido.size(), 1);
    EXPECT_EQ(control->codigo, QStringLiteral("07/07/2023"));
    EXPECT_FALSE(control->CalendarioVisible());
    // Typing into the box keeps the day/month/year mask; a whole date moves the grid.
    control->show();
    control->Buscar.clear();
    control->CargarCalendario();
    control->TxtBusqueda->setCursorPosition(0);
    QTest::keyClicks(control->TxtBusqueda, QStringLiteral("1503x2024"));
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(control->CmbMes->currentText(), QStringLiteral("Marzo"));
    EXPECT_TRUE(control->OptDia[19]->isChecked());
    // A text that is no date leaves the grid where it was.
    control->Buscar = QStringLiteral("hola");
    control->CargarCalendario();
    EXPECT_EQ(control->OptDia[5]->text(), QStringLiteral("1"));   // still March 2024
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("hola"));
}

TEST_F(ControlBusqueda, AltaDirectaDesdeLaCaja)
{
    campo->setProperty("tag", QStringLiteral("V_TA_TECNICOS"));
    QSignalSpy elegido(control, &BusquedaCodigo::CodigoSeleccionado);
    suelta(Qt::Key_N, QStringLiteral("n"));
    ASSERT_TRUE(control->isVisible());
    EXPECT_FALSE(control->imgMas->isHidden());
    control->TxtBusqueda->setText(QStringLiteral("Zapata Nuevo"));
    ASSERT_TRUE(filas().isEmpty());
    // Enter with nothing listed asks; "No" takes the text as the code.
    cajas.respuestas = {Respuesta::No, Respuesta::Si};
    QTest::keyClick(control->TxtBusqueda, Qt::Key_Return);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("TECNICOS\r\nDesea dar de alta un registro nuevo?"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(control->codigo, QStringLiteral("Zapata Nuevo"));
    // "Si": the row is added and its code handed back.
    QTest::keyClick(control->TxtBusqueda, Qt::Key_Return);
    ASSERT_EQ(elegido.size(), 2);
    EXPECT_EQ(control->codigo, QStringLiteral("4"));
    EXPECT_EQ(control->TxtBusqueda->text(), QStringLiteral("   4"));
    EXPECT_EQ(valorTexto(QStringLiteral("SELECT TRIM(NOMBRE) FROM V_TA_TECNICOS WHERE IDTECNICO = '   4'")),
              QStringLiteral("Zapata Nuevo"));
    // The same again is refused with the table's message.
    control->TxtBusqueda->setText(QStringLiteral("zapata nuevo"));
    control->imgMas_Click();
    EXPECT_EQ(cajas.llamadas.last().mensaje, QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"));
    EXPECT_EQ(elegido.size(), 2);
    // A table with no plus button: Enter never asks.
    const int preguntas = int(cajas.llamadas.size());
    campo->setProperty("tag", QStringLiteral("VT_CLIENTES"));
    control->hide();
    suelta(Qt::Key_X, QStringLiteral("x"));
    EXPECT_TRUE(control->imgMas->isHidden());
    control->TxtBusqueda->setText(QStringLiteral("zzzzzzzz"));
    QTest::keyClick(control->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(cajas.llamadas.size(), preguntas);
    EXPECT_EQ(control->codigo, QStringLiteral("zzzzzzzz"));
}

// The control's own error box: a connection that fails to open shows it
// (Abort, Retry, Ignore; titled with the source), and Retry opens it again.
TEST_F(ControlBusqueda, ErrorDeConexionConSuPropiaCajaYReintentar)
{
    const QString ruta = dir.filePath(QStringLiteral("BUSQUEDA.db"));
    DLL_BaseDatos ausente;
    ausente.Servidor = QStringLiteral("SQLITE");
    ausente.BaseDeDatos = ruta;   // not there yet
    class CajaQueArregla : public CajaMensajes {
    public:
        std::function<void()> arregla;
        QList<CajaMensajesGuionada::Llamada> llamadas;
        int Muestra(const QString &mensaje, int estilo, const QString &titulo) override
        {
            llamadas << CajaMensajesGuionada::Llamada{mensaje, estilo, titulo};
            if (arregla) arregla();
            return Respuesta::Reintentar;
        }
    } caja;
    caja.arregla = [&] { QFile::copy(dir.filePath(QStringLiteral("DEMO.db")), ruta); };
    ctx.cajaMensajes = &caja;
    BusquedaCodigo b(ventana.get());
    b.basePrincipal = &ausente;
    b.gConnString = ctx.gBase().CadenaConexion();
    b.AbrirConexion();
    ctx.cajaMensajes = &cajas;
    ASSERT_EQ(caja.llamadas.size(), 1);
    EXPECT_TRUE(caja.llamadas.at(0).mensaje.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
    EXPECT_EQ(caja.llamadas.at(0).estilo, EstiloCaja::AbortarReintentarIgnorar + EstiloCaja::Critico);
    EXPECT_EQ(caja.llamadas.at(0).titulo, QStringLiteral("BusquedaCodigo Aviso al operador!!! "));
    EXPECT_TRUE(b.ConexionAbierta());

    // The box itself: the routine in the title, other buttons when given, nothing for error 0.
    cajas.llamadas.clear();
    cajas.respuestas = {Respuesta::Ignorar};
    EXPECT_EQ(b.TratamientoErrores(ErrorEjecucion(5, QStringLiteral(" x "), QStringLiteral("Origen")), std::nullopt,
                                   QStringLiteral("sp_Cfg")),
              Respuesta::Ignorar);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas.at(0).mensaje, QStringLiteral("Ha ocurrido el Siguiente Error (5) x"));
    EXPECT_EQ(cajas.llamadas.at(0).titulo, QStringLiteral("Origen - sp_Cfg Aviso al operador!!! "));
    b.TratamientoErrores(ErrorEjecucion(5, QStringLiteral("x"), QStringLiteral("Origen")), EstiloCaja::SiNo);
    EXPECT_EQ(cajas.llamadas.at(1).estilo, EstiloCaja::SiNo);
    EXPECT_EQ(b.TratamientoErrores(ErrorEjecucion(0, QStringLiteral("x"), QStringLiteral("Origen"))), 0);
    EXPECT_EQ(cajas.llamadas.size(), 2);
}
