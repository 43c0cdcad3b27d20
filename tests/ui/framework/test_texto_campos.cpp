// The text-field helper: typing masks as tables of keys, addressing by data
// field, lengths from the catalogue, and the keys wired on real boxes.

#include "core/errores.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "ui/framework/texto_campos.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using MascaraTexto::Caja;

// Checks the typing masks at two levels: as plain state, where characters go one by one into
// MascaraTexto::Teclea on a Caja, and on real QLineEdit boxes handled through Dll_Texto. The plain
// tests are tables of tag, length, starting text and keys compared with the resulting text. The
// widget tests build boxes on a form, collect them with ArregloDe by name and index, and pass that
// array to Dll_Texto. They share a context whose message box records its calls, so a test can tell
// a silent result from a reported one.
struct CasoMascara {
    // Picks the mask, in either case: "fecha" behaves as "FECHA".
    const char *tag;
    // 0 means no maximum; together with an empty tag it gives the numeric rule.
    int longitud;
    const char *inicial;
    int cursor;
    const char *teclas;   // "\b" backspace, "\r" Enter
    const char *texto;    // the box's text afterwards
    int cursorFinal;
};

// Text and caret are checked together, because the caret decides where the next key lands. For
// "12/05/2024" with the caret at 2, a "7" skips the slash, replaces the 0 at index 3 and leaves
// the caret at 4: "12/75/2024". The date is not judged until Enter.
TEST(TextoCampos, MascarasPorTecla)
{
    const CasoMascara casos[] = {
        // Dates: the digits skip the slashes; the caret follows the last digit typed.
        {"FECHA", 10, "", 0, "12052024", "12/05/2024", 10},
        {"FECHA", 10, "12/05/2024", 0, "9", "92/05/2024", 1},
        {"fecha", 10, "", 0, "1x2", "12/  /    ", 2},
        // A digit fills the place after the caret (past a slash); a full
        // mask takes no more at its end; End, two Backspaces and two digits
        // mend the year.
        {"FECHA", 10, "20/03/2025", 7, "3", "20/03/2325", 8},
        {"FECHA", 10, "12/05/2024", 2, "7", "12/75/2024", 4},
        {"FECHA", 10, "20/03/2025", 10, "7", "20/03/2025", 10},
        {"FECHA", 10, "20/03/2025", 10, "\b\b26", "20/03/2026", 10},
        // Backspace right after a slash blanks the digit before it.
        {"FECHA", 10, "12/05/2024", 3, "\b", "1 /05/2024", 1},
        {"FECHA", 10, "12/05/2024", 6, "\b", "12/0 /2024", 4},
        // Enter: an invalid date empties the box, a valid one stays.
        {"FECHA", 10, "31/02/2024", 0, "\r", "", 0},
        {"FECHA", 10, "  /  /    ", 0, "\r", "", 0},
        {"FECHA", 10, "12/05/2024", 4, "\r", "12/05/2024", 4},
        // Times.
        {"FMTHORA", 5, "", 0, "1230", "12:30", 5},
        {"FMTHORA", 5, "12:30", 5, "\b", "12:3 ", 4},
        {"FMTHORA", 5, "", 0, "9x", "9 :  ", 1},
        {"FMTHORA", 5, "12:30", 1, "5", "15:30", 2},
        {"FMTHORA", 5, "25:99", 0, "\r", "", 0},
        {"FMTHORA", 5, "09:15", 2, "\r", "09:15", 2},
        // Number plates: letters in capitals, a blank, digits.
        {"FMTPATENTE", 7, "", 0, "abc123", "ABC 123", 7},
        // A character its place does not take moves nothing.
        {"FMTPATENTE", 7, "", 0, "a1", "A      ", 1},
        {"FMTPATENTE", 7, "", 0, "ab", "AB     ", 2},
        {"FMTPATENTE", 7, "ABC 123", 5, "9", "ABC 193", 6},
        {"FMTPATENTE", 7, "AB  12 ", 0, "\r", "", 0},
        {"FMTPATENTE", 7, "ABC 123", 7, "\b", "ABC 12 ", 6},
        // Numbers (no maximum length): the regional decimal symbol, once; "-" anywhere.
        {"", 0, "", 0, "12.5", "12,5", 4},
        {"", 0, "", 0, "1,2,3", "1,23", 4},
        {"", 0, "", 0, "-5a-", "-5-", 3},
        {"", 0, "7", 1, "\r", "7", 1},
        {"", 0, "75", 2, "\b", "7", 1},
        // Free text: anything but Enter.
        {"Descripcion", 20, "", 0, "ab.c\r", "ab.c", 4},
    };
    for (const CasoMascara &c : casos) {
        // A new box for each row, so no text or caret carries over from the row before.
        Caja caja;
        caja.tag = QString::fromLatin1(c.tag);
        caja.longitudMaxima = c.longitud;
        caja.texto = QString::fromLatin1(c.inicial);
        caja.cursor = c.cursor;
        // Backspace and Enter go in as codes 8 and 13, other characters as themselves. The decimal
        // symbol is passed by hand, so "12.5" gives "12,5" whatever the regional settings of the
        // machine.
        for (const char *t = c.teclas; *t; ++t) MascaraTexto::Teclea(caja, *t == '\b' ? 8 : *t == '\r' ? 13 : *t, u',');
        EXPECT_EQ(caja.texto.toStdString(), c.texto) << c.tag << " [" << c.inicial << "] " << c.teclas;
        EXPECT_EQ(caja.cursor, c.cursorFinal) << c.tag << " [" << c.inicial << "] " << c.teclas;
    }
}

// A key typed over a selection replaces it: the masks blank what is
// selected and type from its start, Backspace only removes it.
TEST(TextoCampos, TecleadoSobreUnaSeleccion)
{
    // No final caret here: these rows check the text alone.
    struct Caso {
        const char *tag;
        int longitud;
        const char *inicial;
        int inicio, largo;   // the selection
        // Typed slashes add nothing to a date: "01/01/1990" and "01011990" must end in the same
        // text.
        const char *teclas;
        const char *texto;
    } casos[] = {
        {"FECHA", 10, "01/01/2025", 0, 10, "01/01/1990", "01/01/1990"},
        {"FECHA", 10, "01/01/2025", 0, 10, "01011990", "01/01/1990"},
        {"FECHA", 10, "12/05/2024", 0, 10, "\b", "  /  /    "},
        {"FECHA", 10, "12/05/2024", 3, 2, "06", "12/06/2024"},
        {"FECHA", 10, "12/05/2024", 6, 4, "1990", "12/05/1990"},
        {"FECHA", 10, "12/05/2024", 9, 1, "5", "12/05/2025"},
        {"FMTPATENTE", 7, "ABC 123", 0, 7, "xyz987", "XYZ 987"},
        {"FMTHORA", 5, "12:30", 0, 5, "0945", "09:45"},
        {"", 0, "112010005", 0, 9, "\b", ""},
        {"", 0, "112010005", 0, 9, "7", "7"},
        {"", 0, "1,5", 0, 3, ",", ","},
        {"", 0, "12,5", 3, 1, ",", "12,5"},
        {"Descripcion", 20, "hola", 1, 2, "x", "hxa"},
    };
    // A selected decimal symbol does not count as already present: "," over the whole of "1,5"
    // leaves ",". A refused key leaves the selection as it was: "," over the 5 of "12,5" changes
    // nothing, since the symbol before it stays.
    for (const Caso &c : casos) {
        Caja caja;
        caja.tag = QString::fromLatin1(c.tag);
        caja.longitudMaxima = c.longitud;
        caja.texto = QString::fromLatin1(c.inicial);
        // The caret stands at the end of the selection, as after selecting from left to right, so
        // typing has to go back to the start. With start 3 and length 2 the caret is at 5, yet
        // "06" must land on 3 and 4 to give "12/06/2024".
        caja.cursor = c.inicio + c.largo;
        caja.selecciona(c.inicio, c.largo);
        for (const char *t = c.teclas; *t; ++t) MascaraTexto::Teclea(caja, *t, u',');
        EXPECT_EQ(caja.texto.toStdString(), c.texto) << c.tag << " [" << c.inicial << "] " << c.teclas;
    }
}

// True is for the keys that change box: both Enters and the vertical arrows. Tab gives false, as
// Qt moves the focus for it already, and Left stays a caret key within the box.
TEST(TextoCampos, TeclasQueMueven)
{
    Dll_Texto t;
    const std::pair<int, bool> casos[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Up, true},
                                          {Qt::Key_Down, true},   {Qt::Key_Tab, false},  {Qt::Key_Left, false},
                                          {Qt::Key_A, false}};
    for (const auto &[tecla, mueve] : casos) EXPECT_EQ(t.ClsValidar(tecla), mueve) << tecla;
    EXPECT_EQ(t.SimboloDec(), QChar(u','));
}

class TextoConContexto : public ::testing::Test {
protected:
    void SetUp() override
    {
        FijaContexto(&ctx);
        ctx.cajaMensajes = &cajas;
    }
    // The context is a member of the fixture and dies with it, so the global pointer is cleared
    // first and no later test finds a dangling one.
    void TearDown() override { FijaContexto(nullptr); }
    // The form owns the box, so tests never delete it. The index goes into the object name, and
    // skipping one is how a test makes a gap in the array.
    QLineEdit *caja(const QString &campo, int indice)
    {
        auto *l = new QLineEdit(&form);
        l->setObjectName(QStringLiteral("txtfields_%1").arg(indice));
        l->setProperty("dataField", campo);
        return l;
    }
    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas{{}, Respuesta::Aceptar};
    // Declared last, so destroyed first: the boxes go while the context and the message box still
    // exist.
    QWidget form;
};

// A field that is not found gives 0, the same value as a hit on the first box. Only the message
// tells them apart, and a false third argument silences it.
TEST_F(TextoConContexto, BuscaPorCampoDeDatos)
{
    caja(QStringLiteral("CODIGO"), 0);
    caja(QStringLiteral("Nombre"), 2);
    const ArregloControles a = ArregloDe(&form, QStringLiteral("TXTFIELDS"));
    // Indices 0 and 2 make an array of three with a null in the middle; the search for NOMBRE has
    // to pass over that null to reach 2.
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[1], nullptr);
    Dll_Texto t;
    EXPECT_EQ(t.ClsID(QStringLiteral("codigo"), a), 0);
    EXPECT_EQ(t.ClsID(QStringLiteral("NOMBRE"), a), 2);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(t.ClsID(QStringLiteral("FALTA"), a, false), 0);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(t.ClsID(QStringLiteral("FALTA"), a), 0);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: FALTA"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("AVISO AL PROGRAMADOR"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
}

TEST_F(TextoConContexto, LargosDesdeElCatalogo)
{
    // One column for each outcome: declared length, date, numbers without limit, and long text.
    // LARGO declares 60000 but must come out as 50000, the same as the TEXT column.
    BasePrueba db(QStringLiteral("CREATE TABLE T (NOMBRE VARCHAR(30), FECHA DATETIME, CANT INT, NOTAS TEXT, "
                                 "LARGO NVARCHAR(60000), IMPORTE DECIMAL(19,4))"));
    struct Caso { const char *campo; int largo; const char *tag; };
    const Caso casos[] = {{"nombre", 30, ""}, {"FECHA", 10, "FECHA"}, {"CANT", 0, ""},
                          {"NOTAS", 50000, ""}, {"LARGO", 50000, ""}, {"IMPORTE", 0, ""}};
    int i = 0;
    for (const Caso &c : casos) {
        QLineEdit *l = caja(QString::fromLatin1(c.campo), i++);
        // None of the expected lengths is 5, so a box the helper skipped would show up.
        l->setMaxLength(5);
    }
    const ArregloControles a = ArregloDe(&form, QStringLiteral("txtfields"));
    Dll_Texto t;
    t.ClsLimitaTextos(a, QStringLiteral("T"), db.base());
    // The boxes were created in table order from index 0, so k serves for both the array and the
    // cases.
    for (int k = 0; k < a.size(); ++k) {
        EXPECT_EQ(LongitudMaxima(a[k]), casos[k].largo) << casos[k].campo;
        EXPECT_EQ(a[k]->property("tag").toString().toStdString(), casos[k].tag) << casos[k].campo;
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // A table that does not exist changes nothing.
    static_cast<QLineEdit *>(a[0])->setMaxLength(7);
    // The 7 differs from both the 30 of the catalogue and the earlier 5, so finding it again
    // proves the box was left alone.
    t.ClsLimitaTextos(a, QStringLiteral("NO_EXISTE"), db.base());
    EXPECT_EQ(LongitudMaxima(a[0]), 7);

    // A gap in the array stops the walk with its message.
    caja(QStringLiteral("X"), 9);
    // Boxes 0 to 5 and 9 leave three nulls, yet a single message is expected: the walk ends at the
    // first one.
    t.ClsLimitaTextos(ArregloDe(&form, QStringLiteral("txtfields")), QStringLiteral("T"), db.base());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje,
              QStringLiteral("Error en ClsLimitaTextos, falta un elemento de la matriz de controles"));
}

TEST_F(TextoConContexto, AsignaDatosDelRegistro)
{
    // The values need work on the way to the box: the amount gains a thousands point and two
    // decimals, the date loses its time and the name its outer blanks.
    BasePrueba db(QStringLiteral("CREATE TABLE R (Importe1 DECIMAL(19,4), PeriodoDesde DATETIME, Nombre VARCHAR(20));"
                                 "INSERT INTO R VALUES (1234.5, '2024-05-12 00:00:00', '  Ana  ')"));
    QLineEdit *importe = caja(QStringLiteral("Importe1"), 0);
    QLineEdit *desde = caja(QStringLiteral("PeriodoDesde"), 1);
    QLineEdit *nombre = caja(QStringLiteral("Nombre"), 2);
    QLineEdit *otro = caja(QStringLiteral("NoEsta"), 3);
    // No column has this box's field name, so its text must survive the assignment.
    otro->setText(QStringLiteral("queda"));
    const ArregloControles a = ArregloDe(&form, QStringLiteral("txtfields"));
    Dll_Texto t;
    Recordset vacio;
    ASSERT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT * FROM R WHERE 1 = 0"), vacio));
    t.ClsAsignarDatos(a, vacio);
    EXPECT_TRUE(importe->text().isEmpty());

    Recordset rs;
    ASSERT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT * FROM R"), rs));
    t.ClsAsignarDatos(a, rs);
    EXPECT_EQ(importe->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(desde->text(), QStringLiteral("12/05/2024"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Ana"));
    EXPECT_EQ(otro->text(), QStringLiteral("queda"));
}

TEST_F(TextoConContexto, InicializaElFormulario)
{
    for (int i = 0; i < 3; ++i) caja(QStringLiteral("C%1").arg(i), i)->setText(QStringLiteral("x"));
    auto *desc = new QLabel(QStringLiteral("desc"), &form);
    desc->setObjectName(QStringLiteral("LBLDESC"));
    auto *otra = new QLabel(QStringLiteral("otra"), &form);
    otra->setObjectName(QStringLiteral("lblOtra"));
    // Sibling radio buttons are auto-exclusive, and Qt ignores a plain setChecked(false) on the
    // checked one. Finding both off later therefore takes more than that call.
    QRadioButton *opciones[2];
    for (int i = 0; i < 2; ++i) {
        opciones[i] = new QRadioButton(&form);
        opciones[i]->setObjectName(QStringLiteral("optModo_%1").arg(i));
    }
    opciones[1]->setChecked(true);
    auto *marca = new QCheckBox(&form);
    marca->setObjectName(QStringLiteral("chkModo"));
    marca->setChecked(true);

    Dll_Texto t;
    // The number is the first index to clear: box 0 keeps its "x" while 1 and 2 are emptied. With
    // no label named, LBLDESC is the one cleared.
    t.ClsInicializa(&form, 1);
    const ArregloControles a = ArregloDe(&form, QStringLiteral("txtfields"));
    EXPECT_EQ(TextoControl(a[0]), QStringLiteral("x"));
    EXPECT_TRUE(TextoControl(a[1]).isEmpty());
    EXPECT_TRUE(TextoControl(a[2]).isEmpty());
    EXPECT_TRUE(desc->text().isEmpty());
    EXPECT_EQ(otra->text(), QStringLiteral("otra"));
    t.ClsInicializa(&form, 0, QStringLiteral("lblOtra"));
    EXPECT_TRUE(otra->text().isEmpty());

    // No label here is called "..", so this call is about the buttons. One name covers the indexed
    // pair optModo_0 and optModo_1, and below it also covers a check box without index.
    t.ClsInicializa(&form, 0, QStringLiteral(".."), QStringLiteral("optModo"));
    EXPECT_FALSE(opciones[0]->isChecked());
    EXPECT_FALSE(opciones[1]->isChecked());
    t.ClsInicializa(&form, 0, QStringLiteral(".."), QStringLiteral("chkModo"));
    EXPECT_FALSE(marca->isChecked());
}

TEST_F(TextoConContexto, TeclasEnCajasReales)
{
    QLineEdit *fecha = caja(QStringLiteral("Fecha"), 0);
    fecha->setMaxLength(10);
    fecha->setProperty("tag", QStringLiteral("FECHA"));
    QLineEdit *numero = caja(QStringLiteral("Cantidad"), 1);
    QLineEdit *ultimo = caja(QStringLiteral("Nota"), 2);
    ultimo->setMaxLength(20);
    const ArregloControles a = ArregloDe(&form, QStringLiteral("txtfields"));
    Dll_Texto t;
    int validados = 0;
    // Returning true lets the move go ahead; the counter shows how often the helper asked.
    t.Conecta(a, [&](QWidget *) { ++validados; return true; });
    form.show();
    form.activateWindow();
    fecha->setFocus();
    QCoreApplication::processEvents();

    QTest::keyClicks(fecha, QStringLiteral("12052024"));
    EXPECT_EQ(fecha->text(), QStringLiteral("12/05/2024"));
    // The point becomes the decimal comma, the x is dropped and so is the second comma, which
    // leaves "1,52".
    QTest::keyClicks(numero, QStringLiteral("1.5x,2"));
    EXPECT_EQ(numero->text(), QStringLiteral("1,52"));

    // Key events sent straight to a box need no focus, so the typing checks above have already
    // run; only the moves between boxes depend on it.
    if (QApplication::focusWidget() != fecha) GTEST_SKIP() << "no keyboard focus on this platform";
    QTest::keyClick(fecha, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), numero);
    EXPECT_EQ(fecha->text(), QStringLiteral("12/05/2024"));
    QTest::keyClick(numero, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), ultimo);
    QTest::keyClick(ultimo, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), numero);
    // One validation for each move, Return, Down and Up: going back asks as well.
    EXPECT_EQ(validados, 3);
}

// A paste is typing: whatever the clipboard holds, each kind of filtered box
// ends with the text that typing the same characters gives, by Ctrl+V,
// Shift+Insert, a drop or the text the form itself hands over.
TEST_F(TextoConContexto, PegarEsTeclear)
{
    struct Caso {
        const char *tag;
        int longitud;
        const char *pegado;
    };
    const Caso casos[] = {
        {"FECHA", 10, "12/05/2024"},
        {"FECHA", 10, "1205' or 1=1 --2024"},
        {"", 0, "-1.5'); DROP TABLE x; --"},
        {"", 0, "12,5\n7"},
        {"FMTPATENTE", 7, "abc-123"},
        {"Descripcion", 8, "una linea\ny otra mas larga"},
    };
    QLineEdit *campo = caja(QStringLiteral("Campo"), 0);
    QLineEdit *tecleo = caja(QStringLiteral("Tecleo"), 1);
    Dll_Texto t;
    // Wired once, before prepara gives the boxes a tag and a length, so each case tests its own
    // kind of box only if these are read again when text arrives.
    t.Conecta(ArregloDe(&form, QStringLiteral("txtfields")));
    form.show();
    const auto prepara = [](QLineEdit *c, const Caso &k) {
        c->setProperty("tag", QString::fromLatin1(k.tag));
        // 32767 is QLineEdit's own default maximum, used here for a box without limit.
        c->setMaxLength(k.longitud > 0 ? k.longitud : 32767);
        c->clear();
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.pegado);
        const QString texto = QString::fromLatin1(k.pegado);
        prepara(tecleo, k);
        // The expected text comes from really typing into the second box, not from a table. Line
        // breaks are not typed, so "12,5\n7" must paste as if it were "12,57".
        for (QChar ch : texto)
            if (ch.isPrint()) QTest::keyClick(tecleo, ch.toLatin1());
        const QString esperado = tecleo->text();

        QGuiApplication::clipboard()->setText(texto);
        for (const auto &[tecla, mods] : {std::pair{Qt::Key_V, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                          std::pair{Qt::Key_Insert, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            prepara(campo, k);
            QTest::keyClick(campo, tecla, mods);
            EXPECT_EQ(campo->text(), esperado);
        }
        prepara(campo, k);
        QMimeData datos;
        datos.setText(texto);
        QDropEvent suelta(QPointF(1, 1), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        // A drop reaches a box only from a real drag: handed to the box's filters as the application would.
        bool tomada = false;
        // Relies on the filter being a child of the box it watches. The loop stops offering the
        // drop once a child takes it, so the text goes in once.
        for (QObject *filtro : campo->children())
            if (!tomada) tomada = filtro->eventFilter(campo, &suelta);
        EXPECT_TRUE(tomada);
        EXPECT_EQ(campo->text(), esperado);
    }
}

} // namespace
