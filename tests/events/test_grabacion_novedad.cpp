// Saving customer events on a copy of the demo database: the event row, its
// memo, the follow-up with its memo and calendar reminder, checked column by
// column; the maintenance record in the same transaction; a memo that fails
// leaves nothing; two connections saving at once (with follow-ups) get
// numbers of their own; texts
// survive a save and a load as typed.

#include "entorno_novedades.h"

#include "core/sentencias.h"
#include "events/grabacion_novedad.h"
#include "platform/fechas.h"

#include <QPlainTextEdit>

#include <latch>
#include <thread>

namespace {

// Drives the event form as an operator would and then reads the tables back with SQL, so each
// expectation rests on what was stored as well as on what the form shows. A test usually notes the
// next number and the row counts, fills the form through completa and pon, saves, and looks rows
// up by number through novedad and fila. The noted values must be taken before the save, because
// the tables already hold rows and the checks are differences. The last test leaves the form out
// and calls GrabaNovedad from two threads, each with its own connection.
class GrabacionNovedades : public EntornoNovedades {
protected:
    // The columns of a row, by name.
    QVariantMap fila(const QString &sql, const QVariantList &parametros = {})
    {
        // Only the first row is read, and no row gives an empty map. A lookup in an empty map
        // yields an invalid QVariant, which reads as "" or 0, so a test that expects such a value
        // should first assert that the row exists. Keys keep the case of the column names as the
        // query returns them, and QVariantMap tells FECHAHORA from FechaHora.
        QVariantMap r;
        Recordset rs;
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and does not
        // compile in a function that returns a map.
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros));
        if (rs.vacio()) return r;
        for (int i = 0; i < rs.FieldCount(); ++i) r.insert(rs.nombreCampo(i), rs.valor(i));
        return r;
    }
    QVariantMap novedad(int numero)
    {
        // The business unit is stored right-aligned in four characters, so the literal needs its
        // three leading spaces to match.
        return fila(QStringLiteral("SELECT * FROM MV_AGENDANOVEDADES WHERE Numero = ? AND Unegocio = '   1'"), {numero});
    }
    static QString iso(const QVariant &v)
    {
        // Text passes through as it is, so a date column that comes back as a string must already
        // have the ISO form to match. A null gives an empty string.
        return v.typeId() == QMetaType::QDateTime ? teska::fechaIso(v.toDateTime()) : v.toString();
    }
    // Fills the form as an operator does.
    void completa(FrmNovedades &f, const QString &detalle)
    {
        // Call this before setting anything that differs: it overwrites the account, task, status,
        // detail and assignee. It leaves the hour, the priority and the follow-up fields alone.
        // Codes are typed without padding, so "2" here is expected as "   2" in the row.
        pon(QStringLiteral("Cuenta"), QStringLiteral("112010003"));
        pon(QStringLiteral("IdTarea"), QStringLiteral("2"));
        pon(QStringLiteral("CodigoEstado"), QStringLiteral("1"));
        pon(QStringLiteral("Detalle"), detalle);
        f.cboUsuarios->setCurrentIndex(f.cboUsuarios->findText(QStringLiteral("VENDEDOR1")));
    }
};

} // namespace

TEST_F(GrabacionNovedades, NovedadSeguimientoMemosYRecordatorioColumnaPorColumna)
{
    const int numero = siguienteNumero();
    const int memos = cuenta(QStringLiteral("MV_MEMOS"));
    const int recordatorios = cuenta(QStringLiteral("CalendarEvents"));
    FrmNovedades &f = abre();
    completa(f, QStringLiteral("Visita al cliente por la ampliacion del deposito."));
    pon(QStringLiteral("Hora"), QStringLiteral("9:30"));
    pon(QStringLiteral("CodigoEstado"), QStringLiteral("4"));   // final: priority 4
    // The option and the final status disagree here, which shows where each value comes from: the
    // row stores priority 4 because of the status, while the memo's subject says Alta because of
    // this option.
    f.optPri1->setChecked(true);
    pon(QStringLiteral("ConceptoNuevo"), QStringLiteral("Llamar para confirmar el presupuesto"));
    pon(QStringLiteral("FechaNueva"), QStringLiteral("07/07/2025"));
    pon(QStringLiteral("HoraNueva"), QStringLiteral("10:15"));
    f.TBar_ButtonClick(QStringLiteral("Guardar"));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();

    const QVariantMap e = novedad(numero);
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(iso(e[QStringLiteral("FECHAHORA")]), QStringLiteral("2025-06-30 09:30:00"));
    const QList<QPair<const char *, QVariant>> columnas{
        {"USUARIO", QStringLiteral("ADMIN")},       {"IDTAREA", QStringLiteral("   2")},
        {"CUENTA", QStringLiteral("112010003")},    {"DETALLE", QStringLiteral("Visita al cliente por la ampliacion del deposito.")},
        {"ADJUNTO", QString()},                     {"INICIO", QStringLiteral("00:00:00")},
        {"FIN", QStringLiteral("00:00:00")},        {"PRIORIDAD", 4},
        {"PARA", QStringLiteral("VENDEDOR1")},      {"TIEMPO", QStringLiteral("00:00:00")},
        {"CodigoEstado", QStringLiteral("   4")},   {"Numero", numero},
        {"Unegocio", QStringLiteral("   1")},       {"CodigoMant", QString(25, u' ')},
    };
    // Both sides are compared as strings, so 4 matches whether the column comes back as a number
    // or as text. It also means that an expected empty string, as for ADJUNTO, accepts a NULL as
    // well.
    for (const auto &[columna, esperado] : columnas)
        EXPECT_EQ(e[QString::fromLatin1(columna)].toString(), esperado.toString()) << columna;

    // The follow-up: the next number, its own date and text, the rest as the event.
    const QVariantMap s = novedad(numero + 1);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(iso(s[QStringLiteral("FECHAHORA")]), QStringLiteral("2025-07-07 10:15:00"));
    EXPECT_EQ(s[QStringLiteral("DETALLE")].toString(), QStringLiteral("Llamar para confirmar el presupuesto"));
    // Compared with the event's row instead of literals, so the follow-up must repeat the padded
    // codes and the priority 4 set by the status. Both rows were asserted to exist; two empty maps
    // would agree on every column.
    for (const char *igual : {"USUARIO", "IDTAREA", "CUENTA", "ADJUNTO", "INICIO", "FIN", "PRIORIDAD", "PARA", "TIEMPO",
                              "CodigoEstado", "Unegocio", "CodigoMant"})
        EXPECT_EQ(s[QString::fromLatin1(igual)].toString(), e[QString::fromLatin1(igual)].toString()) << igual;

    // Two memos: the event's detail both times, under the selected priority's name.
    ASSERT_EQ(cuenta(QStringLiteral("MV_MEMOS")), memos + 2);
    Recordset rs;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(
        QStringLiteral("SELECT TOP 2 DE, PARA, ASUNTO, TEXTO, LEIDO FROM MV_MEMOS ORDER BY ID DESC"), rs));
    // Both memos are expected to be identical, so it does not matter which of the two comes first.
    for (int i = 0; i < 2; ++i, rs.MoveNext()) {
        EXPECT_EQ(rs.valor(0).toString(), QStringLiteral("ADMIN"));
        EXPECT_EQ(rs.valor(1).toString(), QStringLiteral("VENDEDOR1"));
        EXPECT_EQ(rs.valor(2).toString(), QStringLiteral("Nueva Novedad (Prioridad: Alta)"));
        EXPECT_EQ(rs.valor(3).toString(), QStringLiteral("Visita al cliente por la ampliacion del deposito."));
        EXPECT_EQ(rs.valor(4).toInt(), 0);
    }
    rs.Close();

    // The calendar reminder of the follow-up.
    ASSERT_EQ(cuenta(QStringLiteral("CalendarEvents")), recordatorios + 1);
    const QVariantMap c = fila(QStringLiteral("SELECT TOP 1 * FROM CalendarEvents ORDER BY ID DESC"));
    // IdComprobante ties the reminder to the follow-up, numero + 1, and not to the event itself.
    // An event without a maintenance record leaves 25 spaces in Mantenimiento, the same filling as
    // CodigoMant in the event row.
    const QList<QPair<const char *, QString>> recordatorio{
        {"NombreAgenda", ctx.gBase().Usuario},
        {"Subject", QStringLiteral("Llamar para confirmar el presupuesto")},
        {"Body", QStringLiteral("Llamar para confirmar el presupuesto")},
        {"IsReminder", QStringLiteral("1")}, {"ReminderMinutesBeforeStart", QStringLiteral("15")},
        {"RecurrenceState", QStringLiteral("0")}, {"BusyStatus", QStringLiteral("0")}, {"location", QString()},
        {"ImportanceLevel", QStringLiteral("0")}, {"LabelID", QStringLiteral("0")}, {"ScheduleID", QStringLiteral("0")},
        {"RecurrencePatternID", QStringLiteral("0")}, {"IsRecurrenceExceptionDeleted", QStringLiteral("0")},
        {"IsAllDayEvent", QStringLiteral("0")}, {"IsMeeting", QStringLiteral("0")}, {"IsPrivate", QStringLiteral("0")},
        {"RemainderSoundFile", QStringLiteral("0")}, {"CustomPropertiesXMLData", QString()},
        {"CustomIconsIDs", QString()}, {"tc", QStringLiteral("NVDD")}, {"IdComprobante", QString::number(numero + 1)},
        {"Mantenimiento", QString(25, u' ')}, {"Cuenta", QStringLiteral("112010003")},
    };
    for (const auto &[columna, esperado] : recordatorio)
        EXPECT_EQ(c[QString::fromLatin1(columna)].toString(), esperado) << columna;
    // Start and end are the same moment: the reminder has no duration.
    EXPECT_EQ(iso(c[QStringLiteral("StartDateTime")]), QStringLiteral("2025-07-07 10:15:00"));
    EXPECT_EQ(iso(c[QStringLiteral("EndDateTime")]), QStringLiteral("2025-07-07 10:15:00"));

    // The form is ready for the next event and tells the numbers stored.
    EXPECT_EQ(f.lblGrabada->text(), QStringLiteral("Se grabo la novedad Nº %1 y la agendada Nº %2.").arg(numero).arg(numero + 1));
    // One save took two numbers, numero for the event and numero + 1 for the follow-up, so the
    // form now offers numero + 2.
    EXPECT_EQ(texto(QStringLiteral("Numero")), QString::number(numero + 2));
    EXPECT_TRUE(texto(QStringLiteral("ConceptoNuevo")).isEmpty());
    // With id "0" the next save adds a row; with the ID of a stored event it rewrites that row.
    EXPECT_EQ(f.id, QStringLiteral("0"));
}

TEST_F(GrabacionNovedades, SinAsignadoNiHoraYDetalleLargo)
{
    const int numero = siguienteNumero();
    const int memos = cuenta(QStringLiteral("MV_MEMOS"));
    FrmNovedades &f = abre();
    // 260 characters, with the b's only at the very end, so the memo's last letters tell where the
    // text was cut.
    const QString largo = QString(250, u'a') + QString(10, u'b');
    completa(f, largo);
    // Entry 0 stands for no assignee. It has to be chosen after completa, which selects VENDEDOR1.
    f.cboUsuarios->setCurrentIndex(0);
    pon(QStringLiteral("ConceptoNuevo"), QStringLiteral("Volver a llamar"));
    pon(QStringLiteral("FechaNueva"), QStringLiteral("01/07/2025"));
    f.Guardar();
    EXPECT_EQ(cuenta(QStringLiteral("MV_MEMOS")), memos);   // no assignee, no memo
    EXPECT_EQ(novedad(numero)[QStringLiteral("PARA")].toString(), QString());
    EXPECT_EQ(novedad(numero)[QStringLiteral("DETALLE")].toString(), largo);
    // HoraNueva was left empty, so the follow-up falls at the start of its day.
    EXPECT_EQ(iso(novedad(numero + 1)[QStringLiteral("FECHAHORA")]), QStringLiteral("2025-07-01 00:00:00"));
    // No priority option was touched, so this is the form's default.
    EXPECT_EQ(novedad(numero)[QStringLiteral("PRIORIDAD")].toInt(), 2);

    // A long detail goes whole into the row, cut into the memo.
    completa(f, largo);
    f.Guardar();
    const QString memo = valor(QStringLiteral("SELECT TEXTO FROM MV_MEMOS ORDER BY ID DESC")).toString();
    // The 260 characters become the first 240 plus the four of " ...", 244 in all. The cut falls
    // among the 250 a's, so no b gets into the memo.
    EXPECT_EQ(memo.size(), 244);
    EXPECT_TRUE(memo.endsWith(QStringLiteral("a ...")));
    // The first save used numero and numero + 1. This one wrote a single row, since the follow-up
    // fields were emptied after that save.
    EXPECT_EQ(novedad(numero + 2)[QStringLiteral("DETALLE")].toString(), largo);

    // A blank detail, a date that cannot be read: nothing is written, nothing is lost.
    const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    // Emptied so that the list holds just the boxes of the refused saves below.
    cajas.llamadas.clear();
    completa(f, QStringLiteral("   "));
    f.Guardar();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe completar el Detalle.")});
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al Usuario"));
    completa(f, QStringLiteral("Con seguimiento mal fechado"));
    pon(QStringLiteral("ConceptoNuevo"), QStringLiteral("Seguimiento"));
    // 31 February has the right form but is no real day, so the whole save is refused, the event
    // itself included.
    pon(QStringLiteral("FechaNueva"), QStringLiteral("31/02/2025"));
    f.Guardar();
    EXPECT_EQ(mensajes().last(), QStringLiteral("La fecha u hora a agendar no es valida."));
    // The count was taken before both refused saves, so one check covers the blank detail and the
    // wrong date.
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas);
    EXPECT_EQ(texto(QStringLiteral("Detalle")), QStringLiteral("Con seguimiento mal fechado"));
}

TEST_F(GrabacionNovedades, UnMemoQueFallaNoGrabaNada)
{
    const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    const int memos = cuenta(QStringLiteral("MV_MEMOS"));
    const int errores = cuenta(QStringLiteral("AUX_ERR"));
    FrmNovedades &f = abre(QStringLiteral("0"), [](FrmNovedades &n) { n.CodigoMant = QStringLiteral("MANT-0003"); });
    // Read before the save: 9999 is typed below, and finding this old value afterwards shows that
    // the maintenance change did not stay either.
    const QVariant horasAntes = valor(QStringLiteral("SELECT HsActuales FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0003'"));
    completa(f, QStringLiteral("Para un usuario dado de baja"));
    pon(QStringLiteral("Cuenta"), valor(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0003'")).toString());
    pon(QStringLiteral("HsActuales"), QStringLiteral("9999"));
    // The assignee leaves the users while the form is open.
    ctx.gBase().EjecutaSQL(QStringLiteral("DELETE FROM TA_USUARIOS WHERE NOMBRE = 'VENDEDOR1'"));
    f.Guardar();

    EXPECT_TRUE(f.HuboError());
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas);
    EXPECT_EQ(cuenta(QStringLiteral("MV_MEMOS")), memos);
    EXPECT_EQ(valor(QStringLiteral("SELECT HsActuales FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0003'")), horasAntes);
    ASSERT_EQ(cajas.llamadas.size(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador!")) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("VENDEDOR1 no existe")));
    // The error row is there although the event and the memo are not, so it must be written
    // outside the transaction that is undone.
    EXPECT_EQ(cuenta(QStringLiteral("AUX_ERR")), errores + 1);
    EXPECT_TRUE(valor(QStringLiteral("SELECT sql FROM AUX_ERR ORDER BY ID DESC")).toString().contains(
        QStringLiteral("exec QX_ENVIAR_MEMO_ADMIN")));
    // Everything typed stays for another try.
    EXPECT_EQ(texto(QStringLiteral("Detalle")), QStringLiteral("Para un usuario dado de baja"));
    EXPECT_EQ(f.cboUsuarios->currentText(), QStringLiteral("VENDEDOR1"));
    EXPECT_EQ(f.NumeroGrabado(), 0);
}

TEST_F(GrabacionNovedades, ElMantenimientoSeActualizaConLaNovedad)
{
    FrmNovedades &f = abre(QStringLiteral("0"), [](FrmNovedades &n) { n.CodigoMant = QStringLiteral("MANT-0004"); });
    completa(f, QStringLiteral("Service de 250 horas"));
    pon(QStringLiteral("Cuenta"), valor(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0004'")).toString());
    // The operator types a decimal comma. The stored amount is compared as a Currency with 1500.5,
    // and the form's own value still reads 1500,5 after the save.
    pon(QStringLiteral("HsActuales"), QStringLiteral("1500,5"));
    pon(QStringLiteral("HsSemanales"), QStringLiteral("40"));
    pon(QStringLiteral("HsMantenimiento"), QStringLiteral("250"));
    pon(QStringLiteral("HsMantenimientoEsp"), QString());   // empty: NULL, never a broken statement
    pon(QStringLiteral("FhUltimoMantenimiento"), QStringLiteral("01/03/2024"));
    f.CmdCalcularVisita_Click();
    // Blanked after the button's calculation, so that whatever it puts into these two fields is
    // not what gets saved.
    pon(QStringLiteral("FhUltimoMantenimientoEsp"), QString());
    pon(QStringLiteral("FhProximoMantenimientoEsp"), QString());
    const int numero = siguienteNumero();
    f.Guardar();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
    const QVariantMap m = fila(QStringLiteral("SELECT * FROM V_MA_MANTENIMIENTOS WHERE CODIGO = 'MANT-0004'"));
    EXPECT_EQ(Currency::desdeVariant(m[QStringLiteral("HsActuales")]), Currency::desdeTexto(QStringLiteral("1500.5")));
    EXPECT_EQ(Currency::desdeVariant(m[QStringLiteral("HsSemanales")]), Currency::desdeEntero(40));
    EXPECT_EQ(Currency::desdeVariant(m[QStringLiteral("HsMantenimiento")]), Currency::desdeEntero(250));
    EXPECT_TRUE(m[QStringLiteral("HsMantenimientoEsp")].isNull());
    EXPECT_EQ(iso(m[QStringLiteral("FhUltimoMantenimiento")]), QStringLiteral("2024-03-01 00:00:00"));
    // 44 days after 1 March. This agrees with 250 hours at 40 a week: 6.25 weeks, or 43.75 days,
    // taken up to a whole day.
    EXPECT_EQ(iso(m[QStringLiteral("FhProximoMantenimiento")]), QStringLiteral("2024-04-14 00:00:00"));
    EXPECT_TRUE(m[QStringLiteral("FhUltimoMantenimientoEsp")].isNull());
    // The maintenance code is padded on the right to 25 characters, unlike the task, status and
    // unit codes, which are padded on the left to 4.
    EXPECT_EQ(novedad(numero)[QStringLiteral("CodigoMant")].toString(), QStringLiteral("MANT-0004").leftJustified(25));
    EXPECT_EQ(f.HsActuales.toString(), QStringLiteral("1500,5"));

    // A figure that is not a number stops the save before anything is written.
    const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    pon(QStringLiteral("Detalle"), QStringLiteral("Otro service"));
    // The form keeps its maintenance record after the save above, so the next save reads these
    // figures again and stops at this one.
    pon(QStringLiteral("HsActuales"), QStringLiteral("mil"));
    f.Guardar();
    EXPECT_EQ(mensajes().last(), QStringLiteral("El valor ingresado en el mantenimiento no es valido: mil"));
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas);
}

TEST_F(GrabacionNovedades, ApostrofesYNullSobrevivenGrabarYCargar)
{
    const int numero = siguienteNumero();
    FrmNovedades &f = abre();
    // Mixes single and doubled apostrophes, the word null and a bare line feed, so that quoting
    // the text wrongly or taking it for a NULL would show in the row.
    const QString detalle = QStringLiteral("D'Angelo dijo: null\nO'Brien, ''dos'' apostrofes");
    completa(f, detalle);
    pon(QStringLiteral("Hora"), QString());   // empty: the start of the day
    f.optPri3->setChecked(true);
    ahora.setTime(QTime(8, 0, 0));
    f.TbarTimer_ButtonClick(QStringLiteral("Play"));
    // One tick adds one second to the display, whatever the clock says. Start and end come from
    // the clock, 08:00:00 and 08:00:02, while the elapsed time checked after loading is 00:00:01.
    f.Timer1_Timer();
    ahora.setTime(QTime(8, 0, 2));
    f.TbarTimer_ButtonClick(QStringLiteral("Stop"));
    f.Guardar();
    // Here null is the whole detail, the case most easily mistaken for a missing value. It must be
    // stored as four letters.
    completa(f, QStringLiteral("null"));
    f.Guardar();
    // The line break is kept as the suite's screens write it.
    EXPECT_EQ(novedad(numero)[QStringLiteral("DETALLE")].toString(),
              QStringLiteral("D'Angelo dijo: null\r\nO'Brien, ''dos'' apostrofes"));
    const QVariant soloNull = novedad(numero + 1)[QStringLiteral("DETALLE")];
    EXPECT_FALSE(soloNull.isNull());
    EXPECT_EQ(soloNull.toString(), QStringLiteral("null"));
    EXPECT_EQ(iso(novedad(numero)[QStringLiteral("FECHAHORA")]), QStringLiteral("2025-06-30 00:00:00"));
    // The form is opened by the row's ID, not by the event number.
    const QString id = novedad(numero)[QStringLiteral("ID")].toString();

    // Loaded again: every field as stored, the labels checked as on Enter.
    formulario.reset();
    FrmNovedades &g = abre(id);
    // The row holds a carriage return and a line feed, yet the field gives back the single line
    // feed that was typed.
    EXPECT_EQ(texto(QStringLiteral("Detalle")), detalle);
    EXPECT_EQ(texto(QStringLiteral("Fecha")), QStringLiteral("30/06/2025"));
    EXPECT_EQ(texto(QStringLiteral("Hora")), QStringLiteral("00:00:00"));
    EXPECT_EQ(texto(QStringLiteral("Cuenta")), QStringLiteral("112010003"));
    // The padding of the stored "   2" is taken off again on loading.
    EXPECT_EQ(texto(QStringLiteral("IdTarea")), QStringLiteral("2"));
    EXPECT_EQ(texto(QStringLiteral("CodigoEstado")), QStringLiteral("1"));
    EXPECT_EQ(texto(QStringLiteral("Numero")), QString::number(numero));
    EXPECT_EQ(g.lblTarea->text(), QStringLiteral("Visita comercial"));
    EXPECT_EQ(g.lblEstado->text(), QStringLiteral("Pendiente"));
    EXPECT_NE(g.LblCuenta->text(), QStringLiteral("..."));
    EXPECT_EQ(g.lblInicio->text(), QStringLiteral("08:00:00"));
    EXPECT_EQ(g.lblFin->text(), QStringLiteral("08:00:02"));
    EXPECT_EQ(g.lblTimer->text(), QStringLiteral("00:00:01"));
    EXPECT_EQ(g.cboUsuarios->currentText(), QStringLiteral("VENDEDOR1"));
    EXPECT_TRUE(g.optPri3->isChecked());

    // Saved again: the same row, the same number; then new entries again.
    const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    pon(QStringLiteral("Detalle"), QStringLiteral("Corregido: D'Angelo"));
    // The form still carries the ID it was opened with, so the row count stays and the ID keeps
    // its value.
    g.Guardar();
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas);
    EXPECT_EQ(novedad(numero)[QStringLiteral("ID")].toString(), id);
    EXPECT_EQ(novedad(numero)[QStringLiteral("DETALLE")].toString(), QStringLiteral("Corregido: D'Angelo"));
    EXPECT_EQ(g.id, QStringLiteral("0"));
    completa(g, QStringLiteral("Nueva"));
    g.Guardar();
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas + 1);
}

TEST_F(GrabacionNovedades, CargaDeUnaNovedadGuardadaConDatosQueNoExisten)
{
    // A stored priority outside 1 to 3 selects the hidden option, and is saved again as 4.
    ctx.gBase().EjecutaSQL(QStringLiteral(
        "INSERT INTO MV_AGENDANOVEDADES (FECHAHORA, USUARIO, IDTAREA, CUENTA, DETALLE, INICIO, FIN, PRIORIDAD, PARA, "
        "TIEMPO, CodigoEstado, Numero, Unegocio, CodigoMant) VALUES ('2025-05-02 11:00:00', 'ADMIN', '  77', "
        "'999999999', 'Vieja', '10:00:00', '...', 7, 'NADIE', '00:10:00', '  88', 9001, '   1', NULL)"));
    const QString id = valor(QStringLiteral("SELECT ID FROM MV_AGENDANOVEDADES WHERE Numero = 9001")).toString();
    FrmNovedades &f = abre(id);
    // Loading checks the account, the task and the status in this order. Each unknown code brings
    // its own box, and none of them keeps the form from opening.
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("La cuenta ingresada es inexistente."),
                                       QStringLiteral("La tarea ingresada es inexistente."),
                                       QStringLiteral("El codigo de estado ingresado es inexistente.")}));
    EXPECT_TRUE(f.optPri4->isChecked());
    EXPECT_EQ(f.cboUsuarios->currentIndex(), 0);   // an assignee no longer listed
    // "..." is what a save stores as the end time while the stopwatch has not been stopped, so it
    // is shown as it is and not read as an hour.
    EXPECT_EQ(f.lblFin->text(), QStringLiteral("..."));
    // isVisibleTo and not isVisible: the latter is false for every child of a window that is not
    // on screen, so it would prove nothing here.
    EXPECT_FALSE(f.FraMantenimiento->isVisibleTo(&f));

    // An ID without a row leaves the reset form: its save adds a row.
    formulario.reset();
    cajas.llamadas.clear();
    FrmNovedades &g = abre(QStringLiteral("987654"));
    EXPECT_TRUE(texto(QStringLiteral("Detalle")).isEmpty());
    EXPECT_EQ(texto(QStringLiteral("Numero")), QString::number(siguienteNumero()));
    const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    pon(QStringLiteral("Detalle"), QStringLiteral("Nueva"));
    g.Guardar();
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas + 1);
}

TEST_F(GrabacionNovedades, DosConexionesGrabandoALaVezObtienenNumerosDistintos)
{
    const int primero = siguienteNumero();
    constexpr int kPorPuesto = 15;
    const QString archivo = ctx.gBase().archivoEmbebido();
    // One slot for each worker, so no lock is needed: a thread writes only at its own k, and the
    // slots are read after both joins.
    QList<int> numeros[2];
    QString fallas[2];
    std::latch largada(2);
    auto puesto = [&](int k) {
        // A Qt SQL connection may be used only in the thread that created it, so the worker opens
        // its own on the shared file.
        DLL_BaseDatos base;
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = archivo;
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString(), false, false);
        if (!base.Conectado()) {
            fallas[k] = base.ultimoErrorConexion();
            // Counts down without waiting. Otherwise a worker that cannot connect would leave the
            // other one blocked at the latch for good.
            largada.count_down();
            return;
        }
        GrabacionNovedad g;
        g.novedad.fechaHora = QDateTime(QDate(2025, 6, 30), QTime(12, 0));
        g.novedad.usuario = k ? QStringLiteral("VENDEDOR1") : QStringLiteral("ADMIN");
        g.novedad.unegocio = QStringLiteral("   1");
        g.memo = MemoNovedad{g.novedad.usuario, QStringLiteral("ADMIN"), QStringLiteral("Nueva Novedad (Prioridad: Alta)"),
                             QStringLiteral("a la vez")};
        // Connecting and preparing are done by now, so the two series of saves start together and
        // really compete for numbers.
        largada.arrive_and_wait();
        for (int i = 0; i < kPorPuesto; ++i) {
            g.novedad.detalle = QStringLiteral("Puesto %1, novedad %2").arg(k).arg(i);
            // Every other save brings its follow-up and reminder.
            g.seguimiento.reset();
            if (i % 2) {
                SeguimientoNovedad s;
                // Copied after the detail is set and before g.seguimiento is assigned. The
                // follow-up keeps the event's date, user and unit, and only its text changes.
                s.novedad = g.novedad;
                s.novedad.detalle = QStringLiteral("Seguimiento %1 del puesto %2").arg(i).arg(k);
                s.memo = g.memo;
                s.recordatorio = RecordatorioNovedad{base.Usuario, s.novedad.detalle, s.novedad.detalle,
                                                     QDateTime(QDate(2025, 7, 1), QTime(9, 0)), QString(), QString()};
                g.seguimiento = s;
            }
            const ResultadoGrabacion r = GrabaNovedad(base, g);
            if (!r.grabada) {
                // The error is kept as text and checked on the main thread, and the worker stops
                // at its first failed save.
                fallas[k] = base.Errors().descripciones();
                return;
            }
            numeros[k] << r.numero;
            if (g.seguimiento) numeros[k] << r.numeroSeguimiento;
        }
        base.conexion().Close();
    };
    RegistraProcedimientosNovedades();
    std::thread a(puesto, 0), b(puesto, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallas[0].isEmpty()) << fallas[0].toStdString();
    EXPECT_TRUE(fallas[1].isEmpty()) << fallas[1].toStdString();
    QList<int> todos = numeros[0] + numeros[1];
    std::sort(todos.begin(), todos.end());
    // Rounds 1, 3, up to 13 bring a follow-up, 7 of the 15, so the total is 2 * (15 + 7) = 44
    // numbers.
    const int guardadas = 2 * (kPorPuesto + kPorPuesto / 2);
    QList<int> esperados;
    for (int i = 0; i < guardadas; ++i) esperados << primero + i;
    // The sorted list must run from primero to primero + 43 without a break, which rules out both
    // a number given twice and a number skipped.
    EXPECT_EQ(todos, esperados);
    // Each number stored once, with the row its save was told.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT Numero) FROM MV_AGENDANOVEDADES WHERE Numero >= ? AND Unegocio = '   1'"),
                    {primero}).toInt(),
              guardadas);
    // Each reminder names its own follow-up.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CalendarEvents c JOIN MV_AGENDANOVEDADES n "
                                   "ON n.Numero = CAST(c.IdComprobante AS INTEGER) AND n.Unegocio = '   1' "
                                   "WHERE n.Numero >= ? AND c.Subject = n.DETALLE"),
                    {primero}).toInt(),
              2 * (kPorPuesto / 2));
}
