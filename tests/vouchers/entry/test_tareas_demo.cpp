// The work-order task form and the task text dialog offscreen on a copy of
// the demo database: F5 picks an open work order, the checks fill the
// customer, F2 stores the row; a failing save keeps the form; the text
// dialog stores its text and prints to a PDF file.

#include "entorno_tareas.h"

#include "platform/impresion_texto.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/utilnet.h"
#include "vouchers/entry/frm_desc_adicional.h"
#include "vouchers/entry/frm_tarea_add.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

// Drives the task form, the text dialog and the text printing through the calls that keys and
// buttons end in, then queries the database to see what was stored. Message boxes go to cajas,
// which records them in llamadas and answers from respuestas, so a test clears llamadas before the
// step whose messages it counts. The pickers run a presentador hook, which has to be set before
// the key or button that opens them. The form goes through a fixed order: Form_Load, the order's
// key, whose check opens the detail, then the detail fields, then GRABAR. Several tests drop or
// rename a table to make one statement fail.
class DemoTareasForm : public DemoTareas {
protected:
    // Picks the open work order of branch 0094 in the voucher picker.
    void eligeOrden(const QString &numero = QStringLiteral("009400000001X"))
    {
        // The hook runs later, when the form opens the picker, so numero is captured by value; a
        // reference would dangle once eligeOrden had returned.
        FrmConsComprobantes::presentador() = [numero](FrmConsComprobantes &f) {
            EXPECT_EQ(f.TC, QStringLiteral("OT"));
            f.TxtNumero->setText(numero);
            f.ConsultaCptes();
            // With no matching order the list is empty and the picker is accepted without a row
            // being set here.
            if (f.ListView1->topLevelItemCount() > 0) f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
            f.Aceptar();
        };
    }
    void llena(FrmTareaAdd &f, const char *campo, const QString &texto)
    {
        // Writes the text without any key press. A test that needs the field's check asks for it
        // with CampoValida, a key or GRABAR.
        f.PonTexto(QLatin1String(campo), texto);
    }
};

// Follows one task from the empty form to the stored row. The steps depend on each other: the
// detail fields only open once the order has been accepted, and F2 saves what the earlier steps
// filled in.
TEST_F(DemoTareasForm, F5EligeLaOrdenYF2GrabaLaTarea)
{
    FrmTareaAdd f;
    ASSERT_TRUE(f.Form_Load());
    f.show();
    // Qt gives keyboard focus only to widgets of the active window, so without this the setFocus
    // calls below would have no effect offscreen.
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Insertar Tareas"));
    // Only the branch takes input; only CERRAR and CONSULTAR are usable.
    for (int i = 0; i < f.txtfields.size(); ++i) EXPECT_EQ(f.txtfields[i]->isEnabled(), i == 0) << i;
    EXPECT_FALSE(f.UtilNet1->ItemEnabled(QStringLiteral("GRABAR")));
    EXPECT_EQ(f.Texto(QStringLiteral("FECHA")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    f.txtfields[0]->setFocus();
    // Lets the pending focus events be handled before the button's state is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.UtilNet1->ItemEnabled(QStringLiteral("CONSULTAR")));
    eligeOrden();
    QTest::keyClick(f.txtfields[0], Qt::Key_F5);
    // The 13 characters of the picked key are split as 4 + 8 + 1: 009400000001X gives 0094,
    // 00000001 and X.
    EXPECT_EQ(f.Texto(QStringLiteral("SUCURSAL")), QStringLiteral("0094"));
    EXPECT_EQ(f.Texto(QStringLiteral("NUMERO")), QStringLiteral("00000001"));
    EXPECT_EQ(f.Texto(QStringLiteral("LETRA")), QStringLiteral("X"));
    EXPECT_EQ(f.Texto(QStringLiteral("IDCOMPLEMENTO")), QStringLiteral("0"));
    // Account and plate are not part of the key; they come from the work order that the key's
    // check has read.
    EXPECT_EQ(f.Texto(QStringLiteral("CUENTA")), QStringLiteral("112010003"));
    EXPECT_EQ(f.Texto(QStringLiteral("MATRICULA")), QStringLiteral("AC 456 ZT"));
    EXPECT_FALSE(f.lbldesc[1]->text().isEmpty());
    EXPECT_TRUE(f.DetalleAbierto());
    // Opening the detail locks the branch and frees the technician, so the order cannot change
    // under the data being entered.
    EXPECT_FALSE(f.txtfields[0]->isEnabled());
    EXPECT_TRUE(f.txtfields[7]->isEnabled());
    EXPECT_TRUE(f.UtilNet1->ItemEnabled(QStringLiteral("GRABAR")));

    // The technician and the task through the lookup dialog.
    gConsulta().Habilitada = true;
    gConsulta().presentador = [](ModeloConsulta &filas, const QString &campo) {
        EXPECT_EQ(campo, QStringLiteral("IDTECNICO"));
        (void)filas;
        return 0;
    };
    f.txtfields[7]->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(f.txtfields[7], Qt::Key_F5);
    // Trimmed because technician codes can carry leading blanks, as the saved "   1" further down
    // shows.
    EXPECT_EQ(f.Texto(QStringLiteral("IDTecnico")).trimmed(), QStringLiteral("1"));
    EXPECT_FALSE(f.HayError()) << mensajes().join(u'|').toStdString();
    EXPECT_FALSE(f.lbldesc[0]->text().isEmpty());
    // gConsulta() is shared and outlives this form; a hook left in place would run its IDTECNICO
    // check on a later lookup of another field.
    gConsulta().presentador = nullptr;

    llena(f, "IdTarea", QStringLiteral("6"));
    // Field 8 is the task. Its text was set directly, so the key handler is called to run the
    // check that proposes the description and the observations.
    f.TxtFields_KeyDown(8, Qt::Key_Return);
    EXPECT_EQ(f.Texto(QStringLiteral("Descripcion")), QStringLiteral("Mantenimiento preventivo"));
    EXPECT_FALSE(f.Texto(QStringLiteral("Observaciones")).isEmpty());

    // Two digits typed in the time become hours.
    auto *tiempo = static_cast<QLineEdit *>(f.txtfields[10]);
    tiempo->setFocus();
    QTest::keyClicks(tiempo, QStringLiteral("02"));
    EXPECT_EQ(tiempo->text(), QStringLiteral("02:00"));
    EXPECT_EQ(tiempo->selectedText(), QStringLiteral("00"));
    // The selected "00" is what lets typing go on: "1" replaces it and gives "02:1", which is left
    // alone, and "5" completes "02:15".
    QTest::keyClicks(tiempo, QStringLiteral("15"));
    EXPECT_EQ(tiempo->text(), QStringLiteral("02:15"));

    // An apostrophe and the word NULL are ordinary text here: the first must not end the SQL
    // string, the second must not be stored as a database null.
    llena(f, "Descripcion", QStringLiteral("Cambio d'aceite"));
    llena(f, "Observaciones", QStringLiteral("NULL"));
    // Counted just before saving, so the tasks already in the demo data do not matter.
    const qint64 antes = consulta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTETAREAS")).toLongLong();
    QTest::keyClick(f.txtfields[10], Qt::Key_F2);
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTETAREAS")).toLongLong(), antes + 1);
    Recordset rs;
    // Newest ID first, so the row the recordset opens on is the one just saved.
    ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION,"
                                                         " HORAS, DESCRIPCIONADICIONAL, IDTECNICO, USUARIO FROM"
                                                         " V_MV_CPTETAREAS ORDER BY ID DESC"),
                                          rs));
    EXPECT_EQ(rs.valor(0).toString(), QStringLiteral("OT"));
    EXPECT_EQ(rs.valor(1).toString(), QStringLiteral("009400000001X"));
    EXPECT_EQ(rs.valor(2).toInt(), 0);
    // Codes are stored padded on the left to four characters: "6" becomes three blanks and a 6.
    EXPECT_EQ(rs.valor(3).toString(), QStringLiteral("   6"));
    EXPECT_EQ(rs.valor(4).toString(), QStringLiteral("Cambio d'aceite"));
    // HORAS holds minutes: 02:15 is 2 * 60 + 15 = 135.
    EXPECT_EQ(rs.valor(5).toInt(), 135);
    EXPECT_EQ(rs.valor(6).toString(), QStringLiteral("NULL"));
    EXPECT_FALSE(rs.valor(6).isNull());
    EXPECT_EQ(rs.valor(7).toString(), QStringLiteral("   1"));
    EXPECT_EQ(rs.valor(8).toString(), QStringLiteral("ADMIN"));
    // Emptied and hidden.
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.Texto(QStringLiteral("SUCURSAL")), QString());
    EXPECT_FALSE(f.DetalleAbierto());
}

// Each refusal must show exactly one message and leave the detail closed. The same form goes
// through all the cases, so a refused order must not hinder the next one.
TEST_F(DemoTareasForm, LosAvisosDeLaOrdenYElTecnico)
{
    FrmTareaAdd f;
    ASSERT_TRUE(f.Form_Load());
    struct Caso {
        const char *numero;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"2", "La Orden de Trabajo informada fue anulada previamente!!!"},
        {"3", "La Orden de Trabajo informada fue finalizada, no se pueden cargar datos"},
        {"4", "La Orden de Trabajo informada fue anulada previamente!!!"},
        {"99", "La Orden de Trabajo informada no existe!!!"},
    };
    for (const Caso &c : casos) {
        cajas.llamadas.clear();
        // Typed without zeros on purpose; the key is completed before the order is looked up, so
        // 94, 2 and X mean 009400000002X.
        llena(f, "SUCURSAL", QStringLiteral("94"));
        llena(f, "NUMERO", QLatin1String(c.numero));
        llena(f, "LETRA", QStringLiteral("X"));
        // The letter is the last part of the key, and its check is the one that looks for the
        // order.
        f.CampoValida(f.Campo(QStringLiteral("LETRA")));
        EXPECT_TRUE(f.HayError());
        ASSERT_EQ(cajas.llamadas.size(), 1);
        EXPECT_EQ(cajas.llamadas[0].mensaje.toStdString(), c.mensaje);
        EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador..."));
        EXPECT_FALSE(f.DetalleAbierto());
    }
    // The technician without a name fails on its name.
    cajas.llamadas.clear();
    // Technician 0 gets past the existence check; an unknown code would give "El Técnico informado
    // no es válido!!!" instead.
    llena(f, "IDTecnico", QStringLiteral("0"));
    f.CampoValida(f.Campo(QStringLiteral("IDTecnico")));
    EXPECT_TRUE(f.HayError());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Codigo Inexistente, Tabla v_ta_tecnicos")});

    // A failure inside a check fails the field.
    cajas.llamadas.clear();
    // Without its table the task lookup raises an error. The form has to turn that into a failed
    // field and a single message rather than let it escape.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("DROP TABLE V_TA_TAREAS")));
    // A valid technician again, so the failure can only come from the task.
    llena(f, "IDTecnico", QStringLiteral("1"));
    llena(f, "IdTarea", QStringLiteral("6"));
    f.CampoValida(f.Campo(QStringLiteral("IdTarea")));
    EXPECT_TRUE(f.HayError());
    EXPECT_EQ(cajas.llamadas.size(), 1);
}

TEST_F(DemoTareasForm, UnaGrabacionFallidaConservaElFormulario)
{
    FrmTareaAdd f;
    ASSERT_TRUE(f.Form_Load());
    f.show();
    eligeOrden();
    f.txtfields[0]->setFocus();
    QCoreApplication::processEvents();
    // Lower case on purpose: action names are accepted in either case.
    f.UtilNet1_Click(QStringLiteral("consultar"));
    ASSERT_TRUE(f.DetalleAbierto());
    llena(f, "IDTecnico", QStringLiteral("1"));
    llena(f, "IdTarea", QStringLiteral("7"));
    llena(f, "TiempoEstimado", QStringLiteral("1:30"));
    llena(f, "Observaciones", QStringLiteral("Texto de D'Angelo"));
    // The table the save writes is missing.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("ALTER TABLE V_MV_CPTETAREAS RENAME TO OTRA_TABLA")));
    cajas.llamadas.clear();
    f.UtilNet1_Click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(f.HayError());
    // The saving state has to end on failure too. While it is on, the checks neither open the
    // detail nor propose a task's texts.
    EXPECT_FALSE(f.Grabando());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("V_MV_CPTETAREAS"), Qt::CaseInsensitive))
        << cajas.llamadas[0].mensaje.toStdString();
    // The form stays open with everything typed, so the user can try again without entering it
    // anew.
    EXPECT_FALSE(f.isHidden());
    EXPECT_TRUE(f.DetalleAbierto());
    EXPECT_EQ(f.Texto(QStringLiteral("Observaciones")), QStringLiteral("Texto de D'Angelo"));
    EXPECT_EQ(f.Texto(QStringLiteral("SUCURSAL")), QStringLiteral("0094"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toLongLong() > 0, true);

    // A field that fails stops the save before it writes.
    cajas.llamadas.clear();
    // The table is still missing. Getting only the technician's message, and none about the table,
    // shows that the checks stop the save before the INSERT.
    llena(f, "IDTecnico", QString());
    f.UtilNet1_Click(QStringLiteral("GRABAR"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Técnico informado no es válido!!!")});
}

// BORRAR works in two ways. With just a key on the form it removes all the tasks of that order
// after two questions; with a loaded record it removes that single row after one.
TEST_F(DemoTareasForm, BorrarLasTareasDeLaOrden)
{
    FrmTareaAdd f;
    ASSERT_TRUE(f.Form_Load());
    llena(f, "SUCURSAL", QStringLiteral("0094"));
    llena(f, "NUMERO", QStringLiteral("00000001"));
    llena(f, "LETRA", QStringLiteral("X"));
    llena(f, "IDCOMPLEMENTO", QStringLiteral("0"));
    const auto tareas = [this] {
        return consulta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTETAREAS WHERE IDCOMPROBANTE = '009400000001X'"))
            .toLongLong();
    };
    // There must be tasks to begin with, or the final zero would prove nothing.
    ASSERT_GT(tareas(), 0);
    // Answers are used in the order of the questions: yes to the first and no to the second must
    // leave the rows in place.
    cajas.respuestas = {Respuesta::Si, Respuesta::No};
    f.UtilNet1_Click(QStringLiteral("BORRAR"));
    EXPECT_GT(tareas(), 0);
    cajas.llamadas.clear();
    cajas.respuestas = {Respuesta::Si, Respuesta::Si};
    f.UtilNet1_Click(QStringLiteral("BORRAR"));
    EXPECT_EQ(tareas(), 0);
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].titulo, QStringLiteral("ATENCIÓN"));

    // The loaded row of the task log, by its id.
    const qint64 primera = consulta(QStringLiteral("SELECT MIN(ID) FROM V_MV_DIARIOS")).toLongLong();
    // From here on the form holds a loaded record, which switches BORRAR from the order's key to
    // the row's ID.
    f.AsignarDatos();
    EXPECT_TRUE(f.RegistroCargado());
    cajas.llamadas.clear();
    cajas.respuestas = {Respuesta::Si};
    f.UtilNet1_Click(QStringLiteral("BORRAR"));
    EXPECT_EQ(cajas.llamadas.size(), 1);
    // consulta gives an invalid value when no row matches, which is how the missing row is
    // recognised.
    EXPECT_FALSE(consulta(QStringLiteral("SELECT ID FROM V_MV_DIARIOS WHERE ID = ?"), {primera}).isValid());
}

TEST_F(DemoTareasForm, ReporteSinProgramaYPlanilla)
{
    FrmTareaAdd f;
    ASSERT_TRUE(f.Form_Load());
    f.UtilNet1_Click(QStringLiteral("REPORTE"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("Opcion no Implementada!")));
    cajas.llamadas.clear();
    // PLANILLA only has to pass without a message; nothing is checked about what it produces.
    f.UtilNet1_Click(QStringLiteral("PLANILLA"));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
    // Esc closes the form: CANCELAR is never usable.
    f.show();
    f.txtfields[0]->setFocus();
    QTest::keyClick(f.txtfields[0], Qt::Key_Escape);
    EXPECT_TRUE(f.isHidden());
}

TEST_F(DemoTareasForm, ElTextoDeLaTareaSeGuardaYSeImprime)
{
    const qint64 id = consulta(QStringLiteral("SELECT MAX(ID) FROM V_MV_DIARIOS")).toLongLong();
    FrmDescAdicional d;
    // The dialog works on whatever row id and Tabla name, so both are set before Aceptar or
    // Imprimir. The table name may be in lower case.
    d.id = QString::number(id);
    d.Tabla = QStringLiteral("v_mv_diarios");
    // A line break, quotes and a piece of SQL have to come back from the database character by
    // character.
    d.txtAdic->setPlainText(QStringLiteral("Linea de O'Brien\nsegunda linea ' OR 1=1"));
    d.Aceptar();
    EXPECT_FALSE(d.Cancelado);
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT OBSERVACIONES FROM V_MV_DIARIOS WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Linea de O'Brien\nsegunda linea ' OR 1=1"));

    // Printing uses the edited text, without storing it.
    d.txtAdic->setPlainText(QString(300, u'x'));
    // Sends the page to a PDF file instead of a printer and leaves its path in UltimoPdf.
    d.ImprimeEnPdf = true;
    EXPECT_TRUE(d.Imprimir());
    ASSERT_FALSE(d.UltimoPdf.isEmpty());
    EXPECT_TRUE(QFile::exists(d.UltimoPdf));
    EXPECT_GT(QFileInfo(d.UltimoPdf).size(), 500);
    EXPECT_TRUE(d.UltimoPdf.endsWith(QStringLiteral(".pdf")));
    // The file must land under the fixture's own folder, not in the documents of whoever runs the
    // tests.
    EXPECT_TRUE(d.UltimoPdf.startsWith(dir.path())) << d.UltimoPdf.toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT OBSERVACIONES FROM V_MV_DIARIOS WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Linea de O'Brien\nsegunda linea ' OR 1=1"));

    // A missing row: told, and the dialog stays usable.
    cajas.llamadas.clear();
    // Printing needs the stored row as well as the text in the box, so an ID without a row cannot
    // be printed.
    d.id = QStringLiteral("999999");
    EXPECT_FALSE(d.Imprimir());
    EXPECT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(d.isEnabled());

    // Another task table keeps its additional description.
    const qint64 tarea = consulta(QStringLiteral("SELECT MAX(ID) FROM V_MV_CPTETAREAS")).toLongLong();
    FrmDescAdicional t;
    t.id = QString::number(tarea);
    // The table decides the column: this one keeps the text in DESCRIPCIONADICIONAL, V_MV_DIARIOS
    // in OBSERVACIONES.
    t.Tabla = QStringLiteral("V_MV_CPTETAREAS");
    t.txtAdic->setPlainText(QStringLiteral("null"));
    t.Aceptar();
    EXPECT_EQ(consulta(QStringLiteral("SELECT DESCRIPCIONADICIONAL FROM V_MV_CPTETAREAS WHERE ID = ?"), {tarea}).toString(),
              QStringLiteral("null"));
    t.Cancelar();
    EXPECT_TRUE(t.Cancelado);
}

TEST_F(DemoTareasForm, SeImprimeLaTareaDeLaOrdenMostrada)
{
    // The open work order's rows, and before them another customer's rows of
    // the same tasks describing another job.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(
        QStringLiteral("INSERT INTO V_MV_CPTETAREAS (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION) VALUES "
                       "(0, 'OT', '009400000002X', 0, '   6', 'Mantenimiento del tablero de otro cliente')")));
    // ID 0 sorts before the demo rows, so a search by task code alone would meet the other
    // customer's row first.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(
        QStringLiteral("INSERT INTO V_MV_DIARIOS (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION) VALUES "
                       "(0, 'OT', '009400000002X', 0, '   7', 'Reparacion del porton de otro cliente')")));
    struct Caso {
        const char *tabla;
        const char *descripcion;
    };
    const Caso casos[] = {{"V_MV_CPTETAREAS", "Mantenimiento preventivo de los 20.000 km"},
                          {"V_MV_DIARIOS", "Reparacion de la bomba de agua"}};
    for (const Caso &c : casos) {
        const QString tabla = QString::fromLatin1(c.tabla);
        Recordset rs;
        // A table name cannot be a bound parameter, so it is put into the text; the description is
        // bound.
        ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT ID, IDTAREA FROM %1 WHERE IDCOMPROBANTE = "
                                                             "'009400000001X' AND DESCRIPCION = ?")
                                                  .arg(tabla),
                                              rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                              {QString::fromLatin1(c.descripcion)}));
        ASSERT_FALSE(rs.vacio()) << c.tabla;
        const QString id = rs.valor(0).toString(), tarea = rs.valor(1).toString();
        rs.Close();
        // Guards the test's own premise: the lowest ID with this task code belongs to another
        // order, so reading by code instead of by ID would print the wrong description.
        ASSERT_NE(consulta(QStringLiteral("SELECT MIN(ID) FROM %1 WHERE IDTAREA = ?").arg(tabla), {tarea}).toString(), id)
            << c.tabla;
        QString error;
        const auto p = LeePaginaTextoTarea(ctx.gBase(), tabla, id, QStringLiteral("Texto"), &error);
        ASSERT_TRUE(p.has_value()) << error.toStdString();
        EXPECT_EQ(p->ordenTrabajo, QStringLiteral("009400000001X"));
        EXPECT_EQ(p->descripcionTarea, QString::fromLatin1(c.descripcion)) << c.tabla;
        // The third printed line is the task's: its code, " - " and the description.
        EXPECT_TRUE(LineasImpresasTarea(*p)[2].endsWith(QStringLiteral(" - ") + QString::fromLatin1(c.descripcion)));
    }
    // A row without a description of its own: the task's.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("UPDATE V_MV_DIARIOS SET DESCRIPCION = NULL WHERE "
                                                      "IDCOMPROBANTE = '009400000001X' AND IDTAREA = '   5'")));
    const QString id = consulta(QStringLiteral("SELECT ID FROM V_MV_DIARIOS WHERE IDCOMPROBANTE = '009400000001X' AND "
                                               "IDTAREA = '   5'"))
                           .toString();
    // With no description in the row, the name comes from the task catalogue. The error pointer
    // may be null.
    const auto p = LeePaginaTextoTarea(ctx.gBase(), QStringLiteral("V_MV_DIARIOS"), id, {}, nullptr);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->descripcionTarea, QStringLiteral("Instalacion electrica"));
}

TEST_F(DemoTareasForm, UnaActualizacionFallidaSeInforma)
{
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("ALTER TABLE V_MV_DIARIOS RENAME TO OTRA_TABLA")));
    FrmDescAdicional d;
    d.id = QStringLiteral("1");
    d.Tabla = QStringLiteral("V_MV_DIARIOS");
    d.Aceptar();
    EXPECT_EQ(cajas.llamadas.size(), 1);
    // Unlike the form after a failed save, the dialog hides once it has told the failure.
    // Cancelado says only whether the user cancelled, not whether the text was stored.
    EXPECT_FALSE(d.Cancelado);
    EXPECT_TRUE(d.isHidden());
}

TEST_F(DemoTareasForm, UnTextoLargoSigueEnOtraPagina)
{
    QVector<LineaImpresa> lineas;
    for (int i = 0; i < 150; ++i) lineas << LineaImpresa{QStringLiteral("Linea %1").arg(i), 9, true};
    const QString pdf = dir.filePath(QStringLiteral("largo.pdf"));
    const ResultadoImpresion r = ImprimeLineasTexto(lineas, QStringLiteral("Prueba"), pdf, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.archivo, pdf);
    // Only a lower limit, because the exact count depends on how many lines fit a page.
    EXPECT_GE(r.paginas, 2);
    // A folder that cannot be written is told, not a crash.
    const ResultadoImpresion mal =
        ImprimeLineasTexto(lineas, QStringLiteral("Prueba"), dir.filePath(QStringLiteral("no/existe/x.pdf")), true);
    // A failure to write comes back in the result with its text, so the caller has something to
    // show.
    EXPECT_FALSE(mal.ok);
    EXPECT_FALSE(mal.error.isEmpty());
}
