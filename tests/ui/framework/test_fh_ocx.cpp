/*
 * Checks a date-range control and the functions behind it, with dates handled as dd/MM/yyyy text.
 * The RangoFechas functions are called directly with a given today; FhOcx is then driven through a
 * fixture that fixes its today and records the message boxes. The control holds a range twice, as
 * text in the two txtFechas boxes and as Fh_Desde and Fh_Hasta, and many cases pin down which
 * action copies one into the other and which refuses. The calendar dialog is tested alone first,
 * then replaced by a function where F5 in a box asks for it.
 */
#include "core/color_win.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/error_ejecucion.h"
#include "ui/framework/fh_ocx.h"
#include "ui/framework/rango_fechas.h"
#include "support/geometria_controles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using RangoFechas::Rango;

// Each period name is turned into its first and last day around a given today. Weeks run from
// Sunday to Saturday, so Wednesday 15/05/2024 falls in 12/05 to 18/05, and the previous week is
// 05/05 to 11/05.
TEST(RangoFechas, PeriodosParaUnDiaFijo)
{
    struct Caso {
        QDate hoy;
        const char *periodo;
        Rango esperado;
    };
    // Three days of one week: the Sunday that opens it, the Wednesday inside it and the Saturday
    // that closes it. All three must give the same current week, which catches a week wrongly
    // started on Monday.
    const QDate miercoles(2024, 5, 15), domingo(2024, 5, 12), sabado(2024, 5, 18);
    const Caso casos[] = {
        {miercoles, "Fecha", {"15/05/2024", "15/05/2024"}},
        {miercoles, "Semana Actual", {"12/05/2024", "18/05/2024"}},
        {miercoles, "Semana Proxima", {"19/05/2024", "25/05/2024"}},
        {miercoles, "Semana Pasada", {"05/05/2024", "11/05/2024"}},
        {miercoles, "Mes Actual", {"01/05/2024", "31/05/2024"}},
        {miercoles, "Año Actual", {"01/01/2024", "31/12/2024"}},
        {miercoles, "Mes Pasado", {"01/04/2024", "30/04/2024"}},
        {miercoles, "Año pasado", {"01/01/2023", "31/12/2023"}},
        {miercoles, "AÑO PASADO", {"01/01/2023", "31/12/2023"}},
        {miercoles, "Todo", {"01/01/1980", "31/12/2220"}},
        {domingo, "Semana Actual", {"12/05/2024", "18/05/2024"}},
        {domingo, "Semana Pasada", {"05/05/2024", "11/05/2024"}},
        {sabado, "Semana Actual", {"12/05/2024", "18/05/2024"}},
        {sabado, "Semana Pasada", {"05/05/2024", "11/05/2024"}},
        {QDate(2024, 2, 10), "Mes Actual", {"01/02/2024", "29/02/2024"}},
        {QDate(2023, 2, 10), "Mes Actual", {"01/02/2023", "28/02/2023"}},
        {QDate(2025, 1, 20), "Mes Pasado", {"01/12/2024", "31/12/2024"}},
        {QDate(2024, 3, 31), "Mes Pasado", {"01/02/2024", "29/02/2024"}},
    };
    for (const Caso &c : casos) {
        // The names hold an ñ, so they are read as UTF-8. "AÑO PASADO" has to match as well, which
        // means the comparison ignores case for that letter too, not just for plain ASCII.
        const auto r = RangoFechas::FechasPeriodo(QString::fromUtf8(c.periodo), c.hoy);
        // An ASSERT, because the lines below dereference the optional, and that is undefined when
        // it is empty.
        ASSERT_TRUE(r.has_value()) << c.periodo;
        EXPECT_EQ(r->desde, c.esperado.desde) << c.periodo << " " << c.hoy.toString().toStdString();
        EXPECT_EQ(r->hasta, c.esperado.hasta) << c.periodo << " " << c.hoy.toString().toStdString();
    }
    // A name outside the known periods gives no range at all, rather than falling back on some
    // default.
    EXPECT_FALSE(RangoFechas::FechasPeriodo(QStringLiteral("Trimestre"), miercoles).has_value());
}

TEST(RangoFechas, DiaDeLaSemanaYUltimoDia)
{
    // The weekday comes back as text, counted from Sunday as 1: Wednesday 15/05/2024 gives "4" and
    // Saturday 18/05/2024 gives "7". Text, a date and a date with time are all accepted.
    EXPECT_EQ(RangoFechas::DiaSemana(QStringLiteral("15/05/2024")), QStringLiteral("4"));
    EXPECT_EQ(RangoFechas::DiaSemana(QDate(2024, 5, 12)), QStringLiteral("1"));
    EXPECT_EQ(RangoFechas::DiaSemana(QDateTime(QDate(2024, 5, 18), QTime(10, 0))), QStringLiteral("7"));
    // Text that is no date, like a null value, gives an empty string and raises no error.
    EXPECT_EQ(RangoFechas::DiaSemana(QStringLiteral("no es fecha")), QString());
    EXPECT_EQ(RangoFechas::DiaSemana(QVariant()), QString());

    // Month and year arrive as text, with or without the leading zero. February follows leap years
    // (29 in 2024, 28 in 2023), and a month that is not a number gives 0, which no real month can
    // return.
    const std::tuple<const char *, const char *, int> casos[] = {
        {"02", "2024", 29}, {"2", "2023", 28}, {"12", "2024", 31}, {"04", "2024", 30}, {"x", "2024", 0}};
    for (const auto &[mes, anio, dia] : casos)
        EXPECT_EQ(RangoFechas::UltimoDiaDelMes(QString::fromLatin1(mes), QString::fromLatin1(anio)), dia) << mes;
}

TEST(RangoFechas, ComprobacionDeEnter)
{
    using namespace RangoFechas;
    // The first value is the box where Enter was pressed, 0 for the from date and 1 for the to
    // date; an empty message means the date is accepted. That box's own text is judged first,
    // blank or spaces before invalid, and only box 1 is then compared with the other. Equal dates
    // pass: 10/05/2024 to 10/05/2024 is a range of one day.
    const std::tuple<int, const char *, const char *, QString> casos[] = {
        {0, "", "", kMsgFechaVacia},
        {0, "  ", "10/05/2024", kMsgFechaVacia},
        {0, "32/01/2024", "", kMsgFechaInvalida},
        {1, "10/05/2024", "31/02/2024", kMsgFechaInvalida},
        {1, "10/05/2024", "09/05/2024", kMsgHastaMenor},
        {1, "10/05/2024", "10/05/2024", QString()},
        {0, "11/05/2024", "10/05/2024", QString()},   // the from-date alone is not compared
        {1, "no", "10/05/2024", QString()},           // nothing to compare against
    };
    for (const auto &[caja, desde, hasta, mensaje] : casos)
        EXPECT_EQ(ValidaEnter(caja, QString::fromLatin1(desde), QString::fromLatin1(hasta)), mensaje)
            << caja << " " << desde << " " << hasta;
}

// The members are built before SetUp runs, so the control is constructed before this fixture sets
// its context. TearDown runs before they are destroyed, so the shared context pointer is cleared
// while ctx still exists.
class FhOcxPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        FijaContexto(&ctx);
        ctx.cajaMensajes = &cajas;
        // The control asks this function for today, so it can be replaced after construction.
        // Every period chosen in these tests is reckoned from Wednesday 15/05/2024.
        fh.Hoy = [] { return QDate(2024, 5, 15); };
    }
    void TearDown() override { FijaContexto(nullptr); }
    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas{{}, Respuesta::Aceptar};
    FhOcx fh;
};

TEST_F(FhOcxPrueba, ArrancaEnFechaYEligePeriodos)
{
    // An ASSERT, since the item positions used below make sense only if the list has its nine
    // entries.
    ASSERT_EQ(fh.CmbComboFH->count(), 9);
    EXPECT_EQ(fh.CmbComboFH->itemText(7), QStringLiteral("Año pasado"));
    EXPECT_EQ(fh.CmbComboFH->currentText(), QStringLiteral("Fecha"));
    // The control starts on "Fecha" but with no dates: the range stays empty until something fills
    // it, even though that period, when calculated, means today.
    EXPECT_TRUE(fh.Fh_Desde.isEmpty());
    EXPECT_TRUE(fh.txtFechas[1]->text().isEmpty());

    // Choosing by list position fills both copies of the range at once. With today in the week of
    // 12/05 to 18/05, the previous week is 05/05 to 11/05.
    fh.EligePeriodo(3);   // Semana Pasada
    EXPECT_EQ(fh.Fh_Desde, QStringLiteral("05/05/2024"));
    EXPECT_EQ(fh.Fh_Hasta, QStringLiteral("11/05/2024"));
    EXPECT_EQ(fh.txtFechas[0]->text(), fh.Fh_Desde);
    EXPECT_EQ(fh.txtFechas[1]->text(), fh.Fh_Hasta);
    EXPECT_EQ(fh.PeriodoSeleccionado, QStringLiteral("Semana Pasada"));
}

TEST_F(FhOcxPrueba, PartesSinSolaparseNiCortarse)
{
    // In this platform's fonts, also larger ones: "Hasta" whole, each box
    // a whole date, nothing over anything.
    for (double puntos : {8.25, 11.0}) {
        // In the first round the font changes while the control is still hidden, in the second
        // while it is already on the screen, so both ways of placing the parts again are covered.
        QFont f = fh.font();
        f.setPointSizeF(puntos);
        fh.setFont(f);
        fh.show();
        // The helpers return the parts at fault, so an empty list means none, and a failure prints
        // which ones they are.
        EXPECT_EQ(GeometriaControles::Solapados(&fh), QStringList()) << puntos;
        EXPECT_EQ(GeometriaControles::Cortados(&fh, QStringLiteral("00/00/0000")), QStringList()) << puntos;
        // right() in Qt is the last pixel inside the rectangle, so one is added to get the width
        // the box needs.
        EXPECT_GE(fh.width(), fh.txtFechas[1]->geometry().right() + 1);
        // The preferred size is also the minimum, so a layout cannot squeeze the control below
        // what its parts need.
        EXPECT_EQ(fh.sizeHint(), fh.minimumSize());
    }
}

TEST_F(FhOcxPrueba, LasFuentesDeSusPartesLasReubicanAunOculto)
{
    // A form's style sets each part's font while the form is still hidden:
    // the control places its parts for those fonts then, and keeps that
    // size when shown (it does not resize itself, and relay out its form,
    // once on the screen).
    const QSize antes = fh.minimumSize();
    QFont f = fh.CmbComboFH->font();
    f.setPointSizeF(14);
    // The font is given to each part and not to the control, so the control has to notice changes
    // in its children, whose fonts it did not set itself.
    for (QWidget *parte : {static_cast<QWidget *>(fh.CmbComboFH), static_cast<QWidget *>(fh.txtFechas[0]),
                           static_cast<QWidget *>(fh.Label2), static_cast<QWidget *>(fh.txtFechas[1])})
        parte->setFont(f);
    // The sizes below must already be right before the first show, so the test stops here if the
    // control is visible.
    ASSERT_FALSE(fh.isVisible());
    EXPECT_GT(fh.minimumSize().width(), antes.width());
    EXPECT_GT(fh.minimumSize().height(), antes.height());
    EXPECT_EQ(GeometriaControles::Solapados(&fh), QStringList());
    EXPECT_EQ(GeometriaControles::Cortados(&fh, QStringLiteral("00/00/0000")), QStringList());
    const QSize colocado = fh.minimumSize();
    fh.show();
    EXPECT_EQ(fh.minimumSize(), colocado);
    EXPECT_EQ(fh.size(), colocado);
}

TEST_F(FhOcxPrueba, CargarPeriodoSoloCambiaLasCajasValidas)
{
    // A marker value: CargarPeriodo writes the boxes only, so this date must still be in Fh_Desde
    // afterwards.
    fh.Fh_Desde = QStringLiteral("01/01/2000");
    fh.CargarPeriodo(QString(), QStringLiteral("15/02/2024"), QStringLiteral("15/05/2024"));
    EXPECT_EQ(fh.txtFechas[0]->text(), QStringLiteral("15/02/2024"));
    EXPECT_EQ(fh.txtFechas[1]->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(fh.Fh_Desde, QStringLiteral("01/01/2000"));

    // The period name matches whatever its letter case, and the dates passed win over those of the
    // period: the from box takes 01/03/2024, not 01/05/2024. 31/02/2024 does not exist, so the to
    // box keeps the 15/05/2024 it had.
    fh.CargarPeriodo(QStringLiteral("mes actual"), QStringLiteral("01/03/2024"), QStringLiteral("31/02/2024"));
    EXPECT_EQ(fh.CmbComboFH->currentText(), QStringLiteral("Mes Actual"));
    EXPECT_EQ(fh.txtFechas[0]->text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(fh.txtFechas[1]->text(), QStringLiteral("15/05/2024"));

    try {
        // A name missing from the list is an error here, while an empty name, as in the first
        // call, is accepted. The failure on the next line is reached only if nothing was thrown.
        fh.CargarPeriodo(QStringLiteral("Trimestre"), QString(), QString());
        ADD_FAILURE() << "un periodo fuera de la lista debe fallar";
    } catch (const ErrorEjecucion &e) {
        EXPECT_EQ(e.Numero, 383);
    }

    // MostrarFechas copies the other way, from the two fields to the boxes, so the marker date set
    // at the start now shows up.
    fh.Fh_Hasta = QStringLiteral("31/12/2024");
    fh.MostrarFechas();
    EXPECT_EQ(fh.txtFechas[0]->text(), QStringLiteral("01/01/2000"));
    EXPECT_EQ(fh.txtFechas[1]->text(), QStringLiteral("31/12/2024"));

    qint64 color = 0;
    // The colour is returned through the argument, replacing the 0 it held.
    fh.DefineColorFondo(color);
    EXPECT_EQ(color, ColorWin::CaraBoton);
}

TEST_F(FhOcxPrueba, EnterCompruebaLasFechas)
{
    fh.txtFechas[0]->setText(QStringLiteral("10/05/2024"));
    fh.txtFechas[1]->setText(QStringLiteral("09/05/2024"));
    // Enter in the to box with 09/05 after a from date of 10/05: one critical message, and the
    // range is not taken.
    QTest::keyClick(fh.txtFechas[1], Qt::Key_Return);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, RangoFechas::kMsgHastaMenor);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
    EXPECT_TRUE(fh.Fh_Hasta.isEmpty());

    fh.txtFechas[1]->setText(QStringLiteral("10/05/2024"));
    QTest::keyClick(fh.txtFechas[1], Qt::Key_Return);
    // Still the one message from before, so the second Enter was accepted silently and copied both
    // boxes.
    EXPECT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(fh.Fh_Desde, QStringLiteral("10/05/2024"));
    EXPECT_EQ(fh.Fh_Hasta, QStringLiteral("10/05/2024"));

    // Typing follows the date mask: the box shows the typed digits in place.
    fh.txtFechas[0]->clear();
    // Four digits fill day and month; the slash between them comes from the mask, which is why
    // only the start of the text is compared.
    QTest::keyClicks(fh.txtFechas[0], QStringLiteral("0103"));
    EXPECT_TRUE(fh.txtFechas[0]->text().startsWith(QStringLiteral("01/03"))) << fh.txtFechas[0]->text().toStdString();
}

TEST_F(FhOcxPrueba, AlEntrarSeleccionaYAlSalirCopia)
{
    fh.show();
    // Focus reaches a widget only in the active window, so without this the box would not get the
    // focus event that selects its text.
    QApplication::setActiveWindow(&fh);
    fh.txtFechas[0]->setText(QStringLiteral("01/02/2024"));
    fh.txtFechas[0]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(fh.txtFechas[0]->selectedText(), QStringLiteral("01/02/2024"));
    // The whole date is selected but the caret stands at its start, so the first digit typed lands
    // in the first place of the mask.
    EXPECT_EQ(fh.txtFechas[0]->cursorPosition(), 0);
    // Typing replaces the selected date from its start.
    QTest::keyClicks(fh.txtFechas[0], QStringLiteral("05"));
    // The two digits replace the whole selection: the old month and year are gone and the mask
    // shows blanks in their place.
    EXPECT_EQ(fh.txtFechas[0]->text(), QStringLiteral("05/  /    "));
    // Leaving the box copies both boxes without any check.
    fh.txtFechas[1]->setText(QStringLiteral("xx"));
    fh.txtFechas[1]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(fh.Fh_Desde, fh.txtFechas[0]->text());
    // The fields can therefore hold text that is no date after a box loses the focus. TomaFechas
    // is the step that checks before a range is used.
    EXPECT_EQ(fh.Fh_Hasta, QStringLiteral("xx"));
}

// Select all, then a date typed over it: the box holds that date, whatever
// it held, wherever the caret was and with or without the slashes.
TEST_F(FhOcxPrueba, UnaFechaTecleadaSobreLaSeleccionLaReemplaza)
{
    fh.show();
    QApplication::setActiveWindow(&fh);
    const char *tecleos[] = {"01/01/1990", "01011990"};
    for (QLineEdit *caja : fh.txtFechas) {
        for (const char *tecleo : tecleos) {
            caja->setText(QStringLiteral("15/05/2024"));
            caja->setFocus();
            QCoreApplication::processEvents();
            // The caret is left in the middle of the date, so the selection that follows cannot
            // owe its result to a caret already at the start.
            caja->setCursorPosition(4);
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(caja, QString::fromLatin1(tecleo));
            EXPECT_EQ(caja->text(), QStringLiteral("01/01/1990")) << tecleo;
            QTest::keyClick(caja, Qt::Key_End);
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(caja, Qt::Key_Backspace);
            // The slashes belong to the mask and survive the deletion, so an emptied box still has
            // text; trimmed, only the slashes and the blanks between them remain.
            EXPECT_EQ(caja->text().trimmed(), QStringLiteral("/  /")) << "Backspace empties a selected date";
        }
    }
}

#include "ui/framework/pide_fecha.h"

#include <QCalendarWidget>
#include <QShortcut>
#include <QDialog>
#include <QScopeGuard>
#include <QTimer>

#include <functional>

TEST(PideFecha, DevuelveElDiaElegidoOVacio)
{
    // The operator's part, once the dialog is up: a day picked with Enter, or Cancel.
    std::function<void(std::optional<QDate>)> responde = [&responde](std::optional<QDate> dia) {
        // PideFecha does not return until its dialog closes, so the answer is queued beforehand
        // and runs inside the dialog's own event loop. The function is held by reference because
        // it queues itself again while the dialog is not up.
        QTimer::singleShot(0, [dia, &responde] {
            QDialog *d = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == u"PideFecha" && w->isVisible()) d = qobject_cast<QDialog *>(w);
            if (!d) return responde(dia);   // not shown yet: on the next round of events
            auto *c = d->findChild<QCalendarWidget *>(QStringLiteral("calendario"));
            EXPECT_EQ(c->selectedDate(), QDate(2026, 2, 14)) << "the dialog opens on the given date";
            EXPECT_EQ(c->locale().language(), QLocale::Spanish) << "month and day names in Spanish";
            if (!dia) return d->reject();
            // Selecting a date does not emit activated by itself, so the signal Enter would send
            // is emitted by hand.
            c->setSelectedDate(*dia);
            emit c->activated(*dia);
        });
    };
    // A workstation in another language still gets a Spanish calendar.
    const QLocale antes;
    // The previous default was saved just above and the guard puts it back at the end, since the
    // default locale is shared by the whole process.
    QLocale::setDefault(QLocale::c());
    const auto restituye = qScopeGuard([&antes] { QLocale::setDefault(antes); });
    QString fecha = QStringLiteral("14/02/2026");
    responde(QDate(2026, 3, 1));
    PideFecha(fecha);
    EXPECT_EQ(fecha, QStringLiteral("01/03/2026"));
    fecha = QStringLiteral("14/02/2026");
    responde(std::nullopt);
    PideFecha(fecha);
    // Cancel empties the string instead of leaving the date passed in, so a caller that wants to
    // keep the old date must check for empty.
    EXPECT_TRUE(fecha.isEmpty());
}

TEST_F(FhOcxPrueba, UnaCorridaNoTomaLoQueNoEsFecha)
{
    fh.show();
    QApplication::setActiveWindow(&fh);
    // Empty boxes and dates go into the range.
    EXPECT_TRUE(fh.TomaFechas());
    fh.txtFechas[0]->setText(QStringLiteral("01/02/2026"));
    fh.txtFechas[1]->setText(QStringLiteral("28/02/2026"));
    EXPECT_TRUE(fh.TomaFechas());
    EXPECT_EQ(fh.Fh_Hasta, QStringLiteral("28/02/2026"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // A day that does not exist, a half-typed date, text: refused, with the
    // focus on the box at fault (the from box first).
    struct Caso { const char *desde, *hasta; int caja; };
    // The last field is the box expected to be at fault. In the second case both are wrong, and
    // still only one message appears, for box 0.
    const Caso casos[] = {{"01/02/2026", "31/02/2026", 1}, {"01/", "31/02/2026", 0}, {"hoy", "28/02/2026", 0}};
    for (const Caso &c : casos) {
        cajas.llamadas.clear();
        fh.txtFechas[0]->setText(QString::fromLatin1(c.desde));
        fh.txtFechas[1]->setText(QString::fromLatin1(c.hasta));
        // The focus is first put on the other box, so finding it on the faulty one proves that
        // TomaFechas moved it.
        fh.txtFechas[1 - c.caja]->setFocus();
        EXPECT_FALSE(fh.TomaFechas()) << c.desde << " " << c.hasta;
        ASSERT_EQ(cajas.llamadas.size(), 1) << c.desde;
        EXPECT_EQ(cajas.llamadas[0].mensaje, RangoFechas::kMsgFechaInvalida);
        EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
        EXPECT_TRUE(fh.txtFechas[c.caja]->hasFocus()) << c.desde << " " << c.hasta;
    }
    // The result is the first box whose text is no date, or -1 when there is none. Blank counts as
    // acceptable, and 29/02 exists in 2024 but not in 2023.
    EXPECT_EQ(RangoFechas::CajaSinFecha(QStringLiteral(" "), QStringLiteral("29/02/2024")), -1);
    EXPECT_EQ(RangoFechas::CajaSinFecha(QStringLiteral("29/02/2023"), QStringLiteral("xx")), 0);
}

TEST_F(FhOcxPrueba, F5EnUnaCajaAbreElCalendarioYNoLaConsultaDeLaVentana)
{
    // A host window whose F5 is the lookup of its last field.
    QWidget ventana;
    auto *otro = new QLineEdit(&ventana);
    fh.setParent(&ventana);
    // The control is a member of the fixture, not a heap object, and a Qt parent deletes its
    // children. This guard is declared after the window, so it runs first and detaches the control
    // in time.
    const auto suelta = qScopeGuard([this] { fh.setParent(nullptr); });
    fh.move(0, 40);
    int consultas = 0;
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), &ventana);
    QObject::connect(f5, &QShortcut::activated, [&consultas] { ++consultas; });
    QStringList mostradas;
    QString elegida = QStringLiteral("20/03/2026");
    // Stands in for the dialog: it notes the date it was given and answers at once with elegida,
    // where an empty text means cancelled.
    PresentadorPideFecha() = [&](const QString &inicial) {
        mostradas << inicial;
        return elegida;
    };
    // The replacement refers to local variables of this test, so it must be removed before they go
    // out of scope.
    const auto restituye = qScopeGuard([] { PresentadorPideFecha() = nullptr; });
    ventana.show();
    QApplication::setActiveWindow(&ventana);

    otro->setFocus();
    QTest::keyClick(otro, Qt::Key_F5);
    EXPECT_EQ(consultas, 1) << "outside the range F5 is still the window's";

    fh.txtFechas[1]->setText(QStringLiteral("15/03/2026"));
    fh.txtFechas[1]->setFocus();
    QTest::keyClick(fh.txtFechas[1], Qt::Key_F5);
    // The count has not moved: the box took F5 before the window's shortcut could.
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("15/03/2026")});
    EXPECT_EQ(fh.txtFechas[1]->text(), QStringLiteral("20/03/2026"));

    // A cancelled calendar leaves the box as it was.
    elegida.clear();
    fh.txtFechas[0]->setText(QStringLiteral("01/03/2026"));
    fh.txtFechas[0]->setFocus();
    QTest::keyClick(fh.txtFechas[0], Qt::Key_F5);
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(fh.txtFechas[0]->text(), QStringLiteral("01/03/2026"));
}

// A date pasted into a box goes through the date mask, as typing does: no
// letter or stray character reaches the box.
TEST_F(FhOcxPrueba, PegarUnaFechaPasaPorLaMascara)
{
    fh.show();
    QLineEdit *desde = fh.txtFechas[0];
    // The clipboard holds a whole date followed by quotes and letters; the mask has ten places, so
    // the box ends up with the date alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("15/03/2024' or 'x"));
    desde->setFocus();
    desde->setCursorPosition(0);
    QTest::keyClick(desde, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(desde->text(), QStringLiteral("15/03/2024"));
}
