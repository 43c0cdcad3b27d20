// The event form offscreen on the demo database: the reset, the check of
// each field on Enter (the messages as a table), the customer's alerts, the
// F5 lookups, the status grid, the stopwatch with the test's clock, the next
// visit and the form's keys.

#include "entorno_novedades.h"

#include "core/errores.h"
#include "ui/toolbars/utilnet.h"

#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. GoogleTest
// builds a new fixture object for each test, so the clock, the recorded lookups and the default
// choice of closing the list start afresh. A test may change them without restoring them.
class FormularioNovedades : public EntornoNovedades {};

} // namespace

// Checks the same reset by two routes: Form_Load through abre() with id "0", then Limpiar() called
// on a form that already holds typed values. The second route shows what a reset clears and what
// it leaves alone.
TEST_F(FormularioNovedades, ReinicioParaUnaNovedadNueva)
{
    // Read before the form opens, so the expected number comes from the table alone: MAX(Numero) +
    // 1 within business unit "   1".
    const int siguiente = siguienteNumero();
    FrmNovedades &f = abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Novedades"));
    EXPECT_EQ(texto(QStringLiteral("Fecha")), QStringLiteral("30/06/2025"));
    EXPECT_EQ(texto(QStringLiteral("Hora")), QStringLiteral("14:05:09"));
    EXPECT_EQ(texto(QStringLiteral("Numero")), QString::number(siguiente));
    for (const char *vacio : {"Cuenta", "IdTarea", "Detalle", "CodigoEstado", "ConceptoNuevo", "FechaNueva", "HoraNueva"})
        EXPECT_TRUE(texto(QString::fromLatin1(vacio)).isEmpty()) << vacio;
    for (QLabel *l : {f.LblCuenta, f.lblTarea, f.lblEstado}) EXPECT_EQ(l->text(), QStringLiteral("..."));
    for (QLabel *l : {f.lblInicio, f.lblFin, f.lblTimer}) EXPECT_EQ(l->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(f.optPri2->isChecked());
    // The form is not shown here, so isVisible() would be false for all its children.
    // isVisibleTo(&f) asks whether the control would appear once the form does, which makes the
    // check meaningful offscreen.
    EXPECT_FALSE(f.optPri4->isVisibleTo(&f));
    EXPECT_FALSE(f.FraMantenimiento->isVisibleTo(&f));
    EXPECT_FALSE(campo(QStringLiteral("Numero"))->isEnabled());
    EXPECT_FALSE(campo(QStringLiteral("HsActuales"))->isEnabled());

    // Assignees: an empty first entry, then the users by name (not the groups).
    QStringList usuarios;
    for (int i = 0; i < f.cboUsuarios->count(); ++i) usuarios << f.cboUsuarios->itemText(i);
    EXPECT_EQ(usuarios, (QStringList{QString(), QStringLiteral("ADMIN"), QStringLiteral("OPERADOR"),
                                     QStringLiteral("SINUNEGOCIO"), QStringLiteral("VENDEDOR1")}));
    EXPECT_EQ(f.cboUsuarios->currentIndex(), 0);

    // The status grid: one row per status by description, with its colour.
    ASSERT_EQ(f.MSFlexGrid1->rowCount(), cuenta(QStringLiteral("V_TA_STATUS")));
    // A row's text is the code padded to four characters, " - " and the description. The order is
    // by description: status 4, Finalizado, would come before 5 if the rows went by code.
    EXPECT_EQ(f.MSFlexGrid1->item(0, 0)->text(), QStringLiteral("   5 - Cancelado"));
    EXPECT_EQ(f.MSFlexGrid1->item(1, 0)->text(), QStringLiteral("   6 - Derivado - Servicio Tecnico"));
    EXPECT_EQ(f.MSFlexGrid1->item(0, 0)->background().color(), QColor(220, 220, 220));
    EXPECT_TRUE(f.MSFlexGrid1->item(0, 0)->font().bold());

    // The reset after typing: fields emptied, the priority chosen last kept.
    pon(QStringLiteral("Detalle"), QStringLiteral("algo"));
    f.optPri1->setChecked(true);
    f.cboUsuarios->setCurrentIndex(2);
    // The form's Reloj reads this member at each call, so moving it is enough: 14:05:09 plus 60
    // seconds must show as 14:06:09 after Limpiar(), which proves that the reset asks the clock
    // again.
    ahora = ahora.addSecs(60);
    f.Limpiar();
    EXPECT_TRUE(texto(QStringLiteral("Detalle")).isEmpty());
    EXPECT_EQ(texto(QStringLiteral("Hora")), QStringLiteral("14:06:09"));
    EXPECT_TRUE(f.optPri1->isChecked());
    EXPECT_EQ(f.cboUsuarios->currentIndex(), 0);
}

// Runs a table of field values through one form: type the text, press Enter, compare the outcome.
// There is no reset between rows, so what a row typed stays in its field for the rows after it;
// keep that in mind when adding or reordering cases.
TEST_F(FormularioNovedades, ValidacionDeCadaCampoAlConfirmarlo)
{
    // One row of the table. An empty mensaje means that the value must be accepted with no box at
    // all; a filled one must match the box word for word.
    struct Caso {
        const char *campo, *texto, *mensaje;
        const char *etiqueta;   // null: no label of its own
    };
    // Empty input is refused for Fecha but accepted for Cuenta, IdTarea and CodigoMant, the last
    // because this form is opened without ObligatorioMantenimiento. 29/02/2024 passes because 2024
    // is a leap year, while 31/02 exists in no year. Hora takes any text without a message.
    const Caso casos[] = {
        {"Fecha", "", "Debe ingresar una fecha!!!", nullptr},
        {"Fecha", "31/02/2024", "Debe ingresar un formato de fecha válido!!!", nullptr},
        {"Fecha", "29/02/2024", "", nullptr},
        {"Cuenta", "999999999", "La cuenta ingresada es inexistente.", "..."},
        {"Cuenta", "", "", "..."},
        {"IdTarea", "1", "", "Llamado telefonico"},
        {"IdTarea", "5", "La tarea ingresada es inexistente.", "..."},   // a work-order task
        {"IdTarea", "", "", "..."},
        {"CodigoEstado", "4", "", "Finalizado"},
        {"CodigoEstado", "99", "El codigo de estado ingresado es inexistente.", "..."},
        {"CodigoMant", "NO-EXISTE", "El codigo de mantenimiento ingresado es inexistente.", nullptr},
        {"CodigoMant", "", "", nullptr},
        {"Hora", "cualquier cosa", "", nullptr},
        {"HoraNueva", "", "", nullptr},
    };
    FrmNovedades &f = abre();
    for (const Caso &c : casos) {
        // Adds the field and text to any failure reported inside the loop, since the line number
        // alone would not tell which row failed.
        SCOPED_TRACE(std::string(c.campo) + " = '" + c.texto + "'");
        const QString dataField = QString::fromLatin1(c.campo);
        // Emptied for each row so that the count of one further down refers to this row's Enter
        // and not to an earlier refusal.
        cajas.llamadas.clear();
        // "x" is neither "..." nor the name of a task or status, so a label that nobody updated
        // cannot pass for a correct one.
        f.LblCuenta->setText(QStringLiteral("x"));
        f.lblTarea->setText(QStringLiteral("x"));
        f.lblEstado->setText(QStringLiteral("x"));
        // The text and the message are decoded as UTF-8 because the expected messages carry
        // accents, as in "válido"; field names are plain ASCII, so Latin-1 is enough for them.
        pon(dataField, QString::fromUtf8(c.texto));
        tecla(campo(dataField), Qt::Key_Return);
        const QString mensaje = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(f.HuboError(), !mensaje.isEmpty());
        if (mensaje.isEmpty()) {
            EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
        } else {
            // An ASSERT, because the lines below index the first box. If it fails, the test ends
            // here and the remaining rows are not run.
            ASSERT_EQ(cajas.llamadas.size(), 1);
            EXPECT_EQ(cajas.llamadas[0].mensaje, mensaje);
            EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
            EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Atención"));
        }
        if (c.etiqueta) {
            // Reached only by rows with a label of their own, which are those of Cuenta, IdTarea
            // and CodigoEstado; the final branch therefore means CodigoEstado.
            QLabel *l = dataField == u"Cuenta" ? f.LblCuenta : dataField == u"IdTarea" ? f.lblTarea : f.lblEstado;
            EXPECT_EQ(l->text(), QString::fromLatin1(c.etiqueta));
        }
        // Neither Cuenta row of the table names an existing account, so the title must stay
        // without a customer's name in front.
        if (dataField == u"Cuenta") {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Novedades"));
        }
    }
    // A task is looked up in its stored form; the field keeps what was typed.
    pon(QStringLiteral("IdTarea"), QStringLiteral("2"));
    tecla(campo(QStringLiteral("IdTarea")), Qt::Key_Return);
    EXPECT_EQ(texto(QStringLiteral("IdTarea")), QStringLiteral("2"));
    EXPECT_EQ(f.lblTarea->text(), QStringLiteral("Visita comercial"));
}

// Takes its two customers from the demo data by query, not by fixed codes: one with an optional
// code and no alerts, one with exactly two active alerts. Both go through the same Enter on
// Cuenta, so the difference in messages comes from the alerts.
TEST_F(FormularioNovedades, CuentaPorCodigoOpcionalYAlertasDelCliente)
{
    // COUNT(*) = 2 is taken after the ACTIVO filter, so inactive alerts do not count towards the
    // two.
    const QString alertado = valor(QStringLiteral(
        "SELECT CUENTA FROM MV_ALERTA WHERE ACTIVO = 1 GROUP BY CUENTA HAVING COUNT(*) = 2")).toString();
    ASSERT_FALSE(alertado.isEmpty());
    Recordset rs;
    // Customers with any row in MV_ALERTA are left out, active or not, so the first Enter can be
    // expected to raise no box.
    ASSERT_TRUE(ctx.gBase().AbreRecordset(
        QStringLiteral("SELECT CODIGO, CodigoOpcional, DESCRIPCION FROM MA_CUENTAS WHERE CodigoOpcional IS NOT NULL "
                       "AND TIPOVISTA = 'CL' AND CODIGO NOT IN (SELECT CUENTA FROM MV_ALERTA) ORDER BY CODIGO"),
        rs));
    ASSERT_FALSE(rs.vacio());
    // Read by position, in the order of the SELECT list, and copied before Close() because rs is
    // opened again further down for the alerts.
    const QString codigo = rs.valor(0).toString(), opcional = rs.valor(1).toString(), nombre = rs.valor(2).toString();
    rs.Close();

    FrmNovedades &f = abre();
    // Enter on an optional code replaces it in the field with the account's main code; the name
    // and the title then follow from that account.
    pon(QStringLiteral("Cuenta"), opcional);
    tecla(campo(QStringLiteral("Cuenta")), Qt::Key_Return);
    EXPECT_FALSE(f.HuboError());
    EXPECT_EQ(texto(QStringLiteral("Cuenta")), codigo);
    EXPECT_EQ(f.LblCuenta->text(), nombre);
    EXPECT_EQ(f.windowTitle(), nombre + QStringLiteral(" (Novedades)"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());   // no active alerts

    // Two active alerts, in the order read, each on a line of its own; the
    // inactive one is not shown.
    QStringList activas;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT mensaje FROM MV_ALERTA WHERE CUENTA = ? AND ACTIVO = 1"),
                                          rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {alertado}));
    // Collects the texts in reading order, to be joined with the same line break the form puts
    // between them.
    for (; !rs.Eof(); rs.MoveNext()) activas << rs.valor(0).toString();
    rs.Close();
    pon(QStringLiteral("Cuenta"), alertado);
    tecla(campo(QStringLiteral("Cuenta")), Qt::Key_Return);
    EXPECT_FALSE(f.HuboError());
    // Two alerts must give one box, not two. Nothing was cleared since the form opened, so this
    // count also covers the first customer.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("El cliente tiene alertas : \r\n") + activas.join(QStringLiteral("\r\n")));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Informacion);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso"));
}

TEST_F(FormularioNovedades, CodigoDeMantenimientoDeOtraCuentaYObligatorio)
{
    // abre() runs this function before Form_Load(), so the start-up already finds the flag set.
    // The first test shows the opposite state: section hidden and HsActuales disabled.
    FrmNovedades &f = abre(QStringLiteral("0"), [](FrmNovedades &n) { n.ObligatorioMantenimiento = true; });
    EXPECT_TRUE(f.FraMantenimiento->isVisibleTo(&f));
    EXPECT_TRUE(campo(QStringLiteral("HsActuales"))->isEnabled());
    const QString otra = valor(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0001'")).toString();
    // Picks a record whose account differs from the owner of MANT-0001. That difference is what
    // makes MANT-0001 a conflicting code once cuentaPropia is in the Cuenta field.
    const QString propio = valor(QStringLiteral("SELECT CODIGO FROM V_MA_MANTENIMIENTOS WHERE CUENTA <> ? ORDER BY CODIGO"),
                                 {otra}).toString().trimmed();
    const QString cuentaPropia = valor(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = ?"), {propio}).toString();

    // The account fills the required maintenance code with one of its records.
    pon(QStringLiteral("Cuenta"), cuentaPropia);
    tecla(campo(QStringLiteral("Cuenta")), Qt::Key_Return);
    EXPECT_EQ(texto(QStringLiteral("CodigoMant")), propio);
    // Drops whatever the account's own check may have shown, alerts included, so the next box
    // counted belongs to the maintenance code.
    cajas.llamadas.clear();
    pon(QStringLiteral("CodigoMant"), QStringLiteral("MANT-0001"));
    tecla(campo(QStringLiteral("CodigoMant")), Qt::Key_Return);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("El codigo de cliente asociado (") + otra +
                                             QStringLiteral(") al mantenimiento es distinto al codigo de cliente ingresado!"));
    // The same empty code passes in the table of field checks; here ObligatorioMantenimiento turns
    // it into a refusal. From this point boxes accumulate, hence last() instead of the first one.
    pon(QStringLiteral("CodigoMant"), QString());
    tecla(campo(QStringLiteral("CodigoMant")), Qt::Key_Return);
    EXPECT_EQ(cajas.llamadas.last().mensaje, QStringLiteral("Debe ingresar el codigo de mantenimiento."));
    // F2 refuses too, and writes nothing.
    const int antes = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    // With an empty detail the save would have a reason of its own to refuse. Filling it leaves
    // the missing maintenance code as the cause being tested.
    pon(QStringLiteral("Detalle"), QStringLiteral("Service"));
    f.Guardar();
    EXPECT_EQ(cajas.llamadas.last().mensaje, QStringLiteral("Debe informar el Codigo de Mantenimiento"));
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), antes);
}

// Follows the lookup through its stages: focus decides the field and the state of the toolbar's
// button, F5 or that button opens the list or calendar, the scripted answer goes into the field,
// and the field is then checked. consultas and fechasPedidas keep growing during the test, so
// later counts include the earlier steps.
TEST_F(FormularioNovedades, ConsultasConF5)
{
    FrmNovedades &f = abre();
    // Fields without Tag: no lookup, the toolbar's button disabled.
    for (const char *sinTag : {"Hora", "Detalle", "ConceptoNuevo"}) {
        // Sends the FocusIn event straight to the widget; offscreen the form need not be the
        // active window for its focus handling to run.
        enfoca(QString::fromLatin1(sinTag));
        EXPECT_FALSE(f.TBar->ItemEnabled(QStringLiteral("Consultar"))) << sinTag;
        tecla(campo(QString::fromLatin1(sinTag)), Qt::Key_F5);
    }
    EXPECT_TRUE(consultas.isEmpty());
    EXPECT_TRUE(fechasPedidas.isEmpty());

    // Accounts: customers and suppliers; the value chosen, then checked.
    enfoca(QStringLiteral("Cuenta"));
    EXPECT_TRUE(f.TBar->ItemEnabled(QStringLiteral("Consultar")));
    QString elegida;
    // Keeps the code of the first row so it can be compared with the field afterwards. elegida is
    // captured by reference, so it is filled while the F5 is being handled.
    eleccion = [&](ModeloConsulta &filas, const QString &c) {
        elegida = filas.texto(0, filas.columna(c));
        return 0;
    };
    tecla(campo(QStringLiteral("Cuenta")), Qt::Key_F5);
    ASSERT_EQ(consultas.size(), 1);
    // The fixture records a lookup as statement, "|", field to return. The comparison is exact,
    // down to the two spaces after WHERE.
    EXPECT_EQ(consultas[0], QStringLiteral("SELECT * FROM MA_CUENTAS WHERE  TIPOVISTA ='CL' OR TIPOVISTA = 'PR'|CODIGO"));
    EXPECT_EQ(texto(QStringLiteral("Cuenta")), elegida);
    EXPECT_NE(f.LblCuenta->text(), QStringLiteral("..."));
    // Cancelled: an empty field, checked as empty.
    eleccion = [](ModeloConsulta &, const QString &) { return -1; };
    // The button works on the field that got the focus last, still Cuenta, and takes the same path
    // as F5. The answer -1 stands for closing the list.
    f.TBar_ButtonClick(QStringLiteral("Consultar"));
    EXPECT_TRUE(texto(QStringLiteral("Cuenta")).isEmpty());
    EXPECT_EQ(f.LblCuenta->text(), QStringLiteral("..."));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Novedades"));

    // Tasks: only those enabled for events; the code comes back trimmed.
    enfoca(QStringLiteral("IdTarea"));
    // Row 1 is the second row, task 2. Task 5 must be missing from the list, in line with the
    // field check, which refuses it.
    eleccion = [](ModeloConsulta &, const QString &) { return 1; };
    tecla(campo(QStringLiteral("IdTarea")), Qt::Key_F5);
    QStringList tareas;
    for (const QString &t : ultimasFilas) tareas << t.trimmed();
    EXPECT_EQ(tareas, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(texto(QStringLiteral("IdTarea")), QStringLiteral("2"));
    EXPECT_EQ(f.lblTarea->text(), QStringLiteral("Visita comercial"));

    // The status field opens no list: it is checked as Enter would.
    cajas.llamadas.clear();
    enfoca(QStringLiteral("CodigoEstado"));
    pon(QStringLiteral("CodigoEstado"), QStringLiteral("77"));
    tecla(campo(QStringLiteral("CodigoEstado")), Qt::Key_F5);
    // Still the three earlier lookups: Cuenta by F5, Cuenta by the button and IdTarea. A cancelled
    // list counts too, because the presenter records it before choosing.
    EXPECT_EQ(consultas.size(), 3);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El codigo de estado ingresado es inexistente.")});

    // Dates: the calendar starts on the date picked last; a cancelled pick
    // empties the field, which is then refused as empty.
    fechaElegida = QStringLiteral("15/07/2025");
    enfoca(QStringLiteral("FechaNueva"));
    tecla(campo(QStringLiteral("FechaNueva")), Qt::Key_F5);
    EXPECT_EQ(texto(QStringLiteral("FechaNueva")), QStringLiteral("15/07/2025"));
    fechaElegida.clear();
    // The refusal of status 77 is still recorded; without this the list compared below would hold
    // two messages.
    cajas.llamadas.clear();
    enfoca(QStringLiteral("Fecha"));
    tecla(campo(QStringLiteral("Fecha")), Qt::Key_F5);
    // Fecha itself held 30/06/2025 from the reset, so a start of 15/07/2025 shows that the
    // calendar opens on the last pick, made in another field, and not on the field's own value.
    EXPECT_EQ(fechasPedidas.last(), QStringLiteral("15/07/2025"));
    EXPECT_TRUE(texto(QStringLiteral("Fecha")).isEmpty());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe ingresar una fecha!!!")});

    // Maintenance records of the account typed, the account bound.
    const QString propietario =
        valor(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0002'")).toString();
    // Only typed, not confirmed with Enter: the lookup must read the account from the field as it
    // stands.
    pon(QStringLiteral("Cuenta"), propietario);
    enfoca(QStringLiteral("CodigoMant"));
    eleccion = [](ModeloConsulta &, const QString &) { return 0; };
    tecla(campo(QStringLiteral("CodigoMant")), Qt::Key_F5);
    EXPECT_TRUE(consultas.last().contains(QStringLiteral("where cuenta = ? order by descripcion|Codigo")));
    // A single row shows that the account really filtered the list; the recorded statement
    // contains just the "?".
    EXPECT_EQ(ultimasFilas.size(), 1);
    EXPECT_EQ(texto(QStringLiteral("CodigoMant")), QStringLiteral("MANT-0002"));
}

TEST_F(FormularioNovedades, GrillaDeEstadosYTeclasDelFormulario)
{
    FrmNovedades &f = abre();
    // Row 1 reads "   6 - Derivado - Servicio Tecnico", whose description contains the separator
    // itself. The code must come out trimmed as 6 and the label must keep the whole description,
    // both of its parts.
    f.MSFlexGrid1->setCurrentCell(1, 0);
    tecla(f.MSFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(texto(QStringLiteral("CodigoEstado")), QStringLiteral("6"));
    EXPECT_EQ(f.lblEstado->text(), QStringLiteral("Derivado - Servicio Tecnico"));
    f.MSFlexGrid1->setCurrentCell(0, 0);
    f.MSFlexGrid1_Click();
    EXPECT_EQ(texto(QStringLiteral("CodigoEstado")), QStringLiteral("5"));

    // Enter in the detail is a line break: nothing is checked.
    auto *detalle = static_cast<QPlainTextEdit *>(campo(QStringLiteral("Detalle")));
    detalle->setPlainText(QStringLiteral("uno"));
    // setPlainText() leaves the cursor at the start, where Enter would give "\nuno" instead of
    // "uno\n".
    detalle->moveCursor(QTextCursor::End);
    tecla(detalle, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(detalle->toPlainText(), QStringLiteral("uno\n"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // F2 in any field saves once, also with the toolbar's button disabled.
    const int antes = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    // Starting the stopwatch disables Guardar on the toolbar, which sets up the case where F2 must
    // save all the same.
    f.TbarTimer_ButtonClick(QStringLiteral("Play"));
    EXPECT_FALSE(f.TBar->ItemEnabled(QStringLiteral("Guardar")));
    tecla(campo(QStringLiteral("Detalle")), Qt::Key_F2);
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), antes + 1);
    // The save just made emptied the form, so this second F2 meets an empty Detalle: one message
    // and no new row.
    tecla(campo(QStringLiteral("Cuenta")), Qt::Key_F2);   // reset: an empty detail is refused
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), antes + 1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe completar el Detalle.")});

    // Esc closes without asking, once.
    f.show();
    int cierres = 0;
    // Counts the finished signal, since being hidden does not tell whether the dialog closed once
    // or twice. The form is shown first so that isVisible() can change.
    QObject::connect(&f, &QDialog::finished, [&] { ++cierres; });
    pon(QStringLiteral("Detalle"), QStringLiteral("sin grabar"));
    tecla(campo(QStringLiteral("Cuenta")), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), antes + 1);
}

// Start and end come from the form's clock, while the elapsed time counts calls to Timer1_Timer().
// The test drives the two separately, so a count taken from the clock by mistake would show up.
TEST_F(FormularioNovedades, CronometroConElRelojDeLaPrueba)
{
    FrmNovedades &f = abre();
    ahora.setTime(QTime(9, 0, 0));
    f.TbarTimer_ButtonClick(QStringLiteral("Play"));
    EXPECT_EQ(f.lblInicio->text(), QStringLiteral("09:00:00"));
    EXPECT_EQ(f.lblFin->text(), QStringLiteral("..."));
    EXPECT_FALSE(f.TbarTimer->ItemEnabled(QStringLiteral("Play")));
    EXPECT_TRUE(f.TbarTimer->ItemEnabled(QStringLiteral("Pausa")));
    // 65 ticks with the clock standing at 09:00:00 must read 00:01:05: one second per tick, with
    // the carry into minutes.
    for (int i = 0; i < 65; ++i) f.Timer1_Timer();
    EXPECT_EQ(f.lblTimer->text(), QStringLiteral("00:01:05"));
    f.TbarTimer_ButtonClick(QStringLiteral("Pausa"));
    // While paused, ticks blink the label instead of counting: the first blanks it, the second
    // brings back 00:01:05 unchanged.
    f.Timer1_Timer();
    EXPECT_TRUE(f.lblTimer->text().isEmpty());
    f.Timer1_Timer();
    EXPECT_EQ(f.lblTimer->text(), QStringLiteral("00:01:05"));
    // A second Pausa resumes. The count goes on from 65, so the next tick gives 00:01:06 and the
    // ticks spent blinking are not added.
    f.TbarTimer_ButtonClick(QStringLiteral("Pausa"));
    f.Timer1_Timer();
    EXPECT_EQ(f.lblTimer->text(), QStringLiteral("00:01:06"));
    ahora.setTime(QTime(9, 20, 30));
    f.TbarTimer_ButtonClick(QStringLiteral("Stop"));
    EXPECT_EQ(f.lblFin->text(), QStringLiteral("09:20:30"));
    EXPECT_TRUE(f.TBar->ItemEnabled(QStringLiteral("Guardar")));
    EXPECT_TRUE(f.TbarTimer->ItemEnabled(QStringLiteral("Play")));
    EXPECT_FALSE(f.TbarTimer->ItemEnabled(QStringLiteral("Stop")));

    // The save stores the three texts as shown.
    pon(QStringLiteral("Detalle"), QStringLiteral("Llamado cronometrado"));
    f.Guardar();
    // The three queries sort by ID descending and take the first value, so they read the row just
    // saved.
    const QVariantList fila{valor(QStringLiteral("SELECT INICIO FROM MV_AGENDANOVEDADES ORDER BY ID DESC")),
                            valor(QStringLiteral("SELECT FIN FROM MV_AGENDANOVEDADES ORDER BY ID DESC")),
                            valor(QStringLiteral("SELECT TIEMPO FROM MV_AGENDANOVEDADES ORDER BY ID DESC"))};
    // The stored time is the 66 counted seconds, not the 20 minutes and 30 seconds between start
    // and end.
    EXPECT_EQ(fila, (QVariantList{QStringLiteral("09:00:00"), QStringLiteral("09:20:30"), QStringLiteral("00:01:06")}));
    EXPECT_EQ(f.lblTimer->text(), QStringLiteral("00:00:00"));
}

// Works through three states of one form: both inputs good for the normal visit, its last date
// missing, and weekly hours of zero. Values left by one step feed the next, so the order of the
// steps matters.
TEST_F(FormularioNovedades, ProximaVisitaDelEquipo)
{
    // Giving the form a maintenance code before it loads is enough to show the section, without
    // ObligatorioMantenimiento.
    FrmNovedades &f = abre(QStringLiteral("0"), [](FrmNovedades &n) { n.CodigoMant = QStringLiteral("MANT-0001"); });
    // The section shows the record's counters and its account.
    EXPECT_TRUE(f.FraMantenimiento->isVisibleTo(&f));
    EXPECT_EQ(texto(QStringLiteral("CodigoMant")), QStringLiteral("MANT-0001"));
    EXPECT_EQ(texto(QStringLiteral("Cuenta")),
              valor(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0001'")).toString());
    // Compared as amounts, so the number of decimals the field shows does not matter.
    EXPECT_EQ(DLL_Utilidades::ConvierteMoneda(texto(QStringLiteral("HsSemanales"))), Currency::desdeEntero(40));

    pon(QStringLiteral("HsMantenimiento"), QStringLiteral("250"));
    pon(QStringLiteral("HsSemanales"), QStringLiteral("40"));
    pon(QStringLiteral("FhUltimoMantenimiento"), QStringLiteral("01/03/2024"));
    pon(QStringLiteral("HsMantenimientoEsp"), QStringLiteral("1000"));
    pon(QStringLiteral("FhUltimoMantenimientoEsp"), QString());
    pon(QStringLiteral("FhProximoMantenimientoEsp"), QString());
    // 250 hours at 40 a week are 6.25 weeks, or 43.75 days; the expected date lies 44 days after
    // 01/03/2024, which is 14/04/2024. The complete service has no last date, so its next date
    // stays empty, and unlike the normal visit it gives no message.
    f.CmdCalcularVisita_Click();
    EXPECT_EQ(texto(QStringLiteral("FhProximoMantenimiento")), QStringLiteral("14/04/2024"));
    EXPECT_TRUE(texto(QStringLiteral("FhProximoMantenimientoEsp")).isEmpty());
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // No last visit: the message, then the complete service all the same.
    pon(QStringLiteral("FhUltimoMantenimiento"), QString());
    pon(QStringLiteral("FhProximoMantenimiento"), QString());
    pon(QStringLiteral("FhUltimoMantenimientoEsp"), QStringLiteral("01/01/2024"));
    f.CmdCalcularVisita_Click();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("debe informar la fecha de la ultima visita, o fecha inicial")});
    // Spelt without the accent, unlike the "Atención" of the field checks; the two titles are
    // distinct texts.
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Atencion"));
    EXPECT_TRUE(texto(QStringLiteral("FhProximoMantenimiento")).isEmpty());
    EXPECT_EQ(texto(QStringLiteral("FhProximoMantenimientoEsp")), QStringLiteral("24/06/2024"));   // 175 days

    // Weekly hours 0: the error reporter; Ignore goes on with the next step.
    cajas.llamadas.clear();
    // One answer for each box expected. FhUltimoMantenimientoEsp still holds 01/01/2024 from the
    // step before, so both calculations reach the zero hours and report it.
    cajas.respuestas = {Respuesta::Ignorar, Respuesta::Ignorar};
    // Puts the last visit back; without it the normal calculation would stop at the missing date
    // and not reach the weekly hours.
    pon(QStringLiteral("FhUltimoMantenimiento"), QStringLiteral("01/03/2024"));
    pon(QStringLiteral("HsSemanales"), QStringLiteral("0"));
    f.CmdCalcularVisita_Click();
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::ErrorEstandar);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("(11)")));
}

// Goes through MuestraNuevaNovedad() instead of abre(), so the fixture's formulario stays null and
// campo() and texto() cannot be used here. What the form shows is copied out inside the presenter
// and compared afterwards.
TEST_F(FormularioNovedades, ElEnlaceInsertarAbreElFormularioConCuentaYTarea)
{
    // The local cuenta hides the fixture's row counter of the same name for the rest of this test.
    QString cuenta, tarea, etiqueta, nombreTarea, titulo;
    int numero = 0;
    bool ajusta = false;
    FrmNovedades::presentador() = [&](FrmNovedades &f) {
        cuenta = f.Texto(QStringLiteral("Cuenta"));
        tarea = f.Texto(QStringLiteral("IdTarea"));
        etiqueta = f.LblCuenta->text();
        nombreTarea = f.lblTarea->text();
        titulo = f.windowTitle();
        numero = f.Texto(QStringLiteral("Numero")).toInt();
        // If Detalle were another kind of widget the cast would give null and ajusta would stay
        // false, failing the last check instead of crashing.
        auto *detalle = qobject_cast<QPlainTextEdit *>(f.Campo(QStringLiteral("Detalle")));
        ajusta = detalle && detalle->lineWrapMode() == QPlainTextEdit::WidgetWidth;
    };
    MuestraNuevaNovedad(QStringLiteral("112010003"), QStringLiteral("3"));
    // Written after the start-up: the names show at once, with no message
    // (the checks and the alerts come with Enter).
    const QString nombre = valor(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '112010003'")).toString();
    ASSERT_FALSE(nombre.isEmpty());
    EXPECT_EQ(cuenta, QStringLiteral("112010003"));
    EXPECT_EQ(tarea, QStringLiteral("3"));
    EXPECT_EQ(etiqueta, nombre);
    EXPECT_EQ(nombreTarea, QStringLiteral("Reclamo"));
    EXPECT_EQ(titulo, nombre + QStringLiteral(" (Novedades)"));
    // Computed after the form has been shown: opening it reserves no number, so the next one is
    // still the one it displayed.
    EXPECT_EQ(numero, siguienteNumero());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // The detail's long lines wrap at its edge.
    EXPECT_TRUE(ajusta);
}

// The names follow their codes as they are typed, a code of nothing shows
// "..." again.
TEST_F(FormularioNovedades, LosNombresSiguenALosCodigos)
{
    // Uses pon() without Enter throughout, to separate what follows the text as it changes from
    // the checks that Enter brings.
    FrmNovedades &f = abre();
    pon(QStringLiteral("Cuenta"), QStringLiteral("112010003"));
    EXPECT_NE(f.LblCuenta->text(), QStringLiteral("..."));
    // The previous code without its last digit, as while someone is deleting or still typing. It
    // matches no account, so name and title go back to their empty state, with no message about
    // it.
    pon(QStringLiteral("Cuenta"), QStringLiteral("11201000"));
    EXPECT_EQ(f.LblCuenta->text(), QStringLiteral("..."));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Novedades"));
    pon(QStringLiteral("IdTarea"), QStringLiteral("1"));
    EXPECT_EQ(f.lblTarea->text(), QStringLiteral("Llamado telefonico"));
    pon(QStringLiteral("CodigoEstado"), QStringLiteral("4"));
    EXPECT_EQ(f.lblEstado->text(), QStringLiteral("Finalizado"));
    pon(QStringLiteral("CodigoEstado"), QString());
    EXPECT_EQ(f.lblEstado->text(), QStringLiteral("..."));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(FormularioNovedades, SeccionesSinSuperponerseYAdjuntosQueAvisan)
{
    // With the maintenance section shown too, every section has its room:
    // the status grid above the assignee list, the detail above the
    // maintenance row, a date whole in its field.
    FrmNovedades &f = abre(QStringLiteral("0"), [](FrmNovedades &g) { g.ObligatorioMantenimiento = true; });
    // Has the layout place the controls now; the form is not shown, so geometry() would otherwise
    // not yet hold the final positions.
    f.layout()->activate();
    EXPECT_LE(f.MSFlexGrid1->geometry().bottom(), f.cboUsuarios->geometry().top());
    EXPECT_LE(f.MSFlexGrid1->geometry().bottom(), f.TbarTimer->geometry().top());
    const QRect detalle = campo(QStringLiteral("Detalle"))->geometry();
    EXPECT_LE(detalle.bottom(), f.FraMantenimiento->geometry().top());
    auto *fecha = qobject_cast<QLineEdit *>(campo(QStringLiteral("Fecha")));
    ASSERT_NE(fecha, nullptr);
    // Measured with the field's own font, so the check holds whatever font the platform supplies.
    EXPECT_GE(fecha->width(), fecha->fontMetrics().horizontalAdvance(QStringLiteral("30/06/2025")));

    // The attachment buttons say why they do nothing.
    for (const char *clave : {"Adjuntar", "VerAdjunto"}) {
        cajas.llamadas.clear();
        // Emits the toolbar's signal instead of calling a handler, so the connection between
        // toolbar and form is tested as well.
        emit f.TbarAdj->click(QString::fromLatin1(clave));
        ASSERT_EQ(cajas.llamadas.size(), 1) << clave;
        EXPECT_EQ(cajas.llamadas[0].mensaje,
                  QStringLiteral("Las novedades no llevan archivos adjuntos: se graban sin adjunto."));
    }
}
