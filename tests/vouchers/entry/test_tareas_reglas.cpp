// The work-order task rules without a window: the key, the time, the check
// of each field against a small source of work orders, tasks and
// technicians, the saved row, the removal and the task text dialog's
// statement and printed lines.

#include "core/errores.h"
#include "vouchers/entry/frm_desc_adicional.h"
#include "vouchers/entry/reglas_tareas.h"

#include <gtest/gtest.h>

namespace {

// Exercises the task rules as plain functions: the form's texts go in as a CamposTarea map, and a
// result or an SQL statement comes out for the caller to apply or run. A FuenteTareas made of
// lambdas answers in place of the database, so each outcome depends only on the codes a test
// passes. The tests follow a task's path: building the key, reading the time, checking fields,
// building the INSERT and laying out the text. Strings are compared as std::string so that a
// failed check prints readable text.
std::string sTareasReglas(const QString &t) { return t.toStdString(); }

// Work orders by key: 000100000001A open, ...02A annulled, ...03A finished,
// ...04A both; tasks "1" and "5"; technicians "1" (named) and "9" (no name).
FuenteTareas fuente(int *lecturas = nullptr)
{
    FuenteTareas f;
    f.ordenTrabajo = [lecturas](const ClaveOrdenTrabajo &c) -> std::optional<OrdenTrabajoTarea> {
        if (lecturas) ++*lecturas;
        // Only complement 0 is known. Tests that leave the complement empty still find their order
        // because the key builder turns an empty one into 0.
        if (c.complemento != u"0") return std::nullopt;
        // The two flags are annulled and finished, in that order, followed by the account, the
        // plate and the customer's name.
        if (c.idComprobante == u"000100000001A") return OrdenTrabajoTarea{false, false, "112", "AB 123", "Cliente Uno"};
        if (c.idComprobante == u"000100000002A") return OrdenTrabajoTarea{true, false, "113", "X", "Dos"};
        if (c.idComprobante == u"000100000003A") return OrdenTrabajoTarea{false, true, "114", "Y", "Tres"};
        if (c.idComprobante == u"000100000004A") return OrdenTrabajoTarea{true, true, "115", "Z", "Cuatro"};
        return std::nullopt;
    };
    f.tarea = [](const QString &c) -> std::optional<TareaCatalogo> {
        if (c == u"1") return TareaCatalogo{"Llamado", "Texto adicional"};
        // Code 5 stands for a read that fails, which is different from a code that does not exist
        // and gives nullopt.
        if (c == u"5") throw ErrorEjecucion(3265, QStringLiteral("Falla de lectura"));
        return std::nullopt;
    };
    // Technician 9 exists but has no name. The pair of functions lets the tests tell the message
    // for an unknown code from the one for a missing name.
    f.existeTecnico = [](const QString &c) { return c == u"1" || c == u"9"; };
    f.nombreTecnico = [](const QString &c) { return c == u"1" ? QStringLiteral("Peralta") : QString(); };
    return f;
}

// Builds the field map. Names are put in upper case, the form in which the rules look them up, so
// a test may write them in any case; a field that is not given is simply absent.
CamposTarea campos(std::initializer_list<std::pair<const char *, const char *>> valores)
{
    CamposTarea c;
    for (const auto &[k, v] : valores) c.insert(QString::fromLatin1(k).toUpper(), QString::fromUtf8(v));
    return c;
}

} // namespace

TEST(ReglasTareas, LaClaveDeLaOrdenDeTrabajo)
{
    // Zeros are added only to numbers and only up to the width: 7 becomes 0007, 12345 is not cut
    // to four, and 2x stays as typed.
    EXPECT_EQ(sTareasReglas(FormatoCeros(QStringLiteral("7"), 4)), "0007");
    EXPECT_EQ(sTareasReglas(FormatoCeros(QStringLiteral("12345"), 4)), "12345");
    EXPECT_EQ(sTareasReglas(FormatoCeros(QStringLiteral("2x"), 4)), "2x");
    EXPECT_EQ(sTareasReglas(FormatoCeros(QStringLiteral("25"), 8)), "00000025");
    struct Caso {
        const char *suc, *num, *letra, *compl_, *id, *complemento;
    };
    // The complement keeps its leading digits, so 2x gives 2, while abc or an empty text gives 0.
    // The letter loses its surrounding blanks; left in, they would make a different key.
    const Caso casos[] = {
        {"1", "234", "A", "0", "000100000234A", "0"},
        {"1", "25", " A ", "", "000100000025A", "0"},
        {"1", "25", "A", "2x", "000100000025A", "2"},
        {"1", "25", "A", "abc", "000100000025A", "0"},
        {"12345", "1", "A", "", "1234500000001A", "0"},   // a longer branch is not cut
    };
    for (const Caso &c : casos) {
        const ClaveOrdenTrabajo k = ArmaClaveOrdenTrabajo(QLatin1String(c.suc), QLatin1String(c.num),
                                                          QLatin1String(c.letra), QLatin1String(c.compl_));
        EXPECT_EQ(sTareasReglas(k.idComprobante), c.id);
        EXPECT_EQ(sTareasReglas(k.complemento), c.complemento);
    }
    // The way back cuts by position: four characters for the branch, eight for the number and the
    // rest for the letter. This key ends after twelve, so the letter comes out empty.
    const PartesClave p = PartesClaveOrdenTrabajo(QStringLiteral("000100000234"));
    EXPECT_EQ(sTareasReglas(p.sucursal), "0001");
    EXPECT_EQ(sTareasReglas(p.numero), "00000234");
    EXPECT_EQ(sTareasReglas(p.letra), "");
}

TEST(ReglasTareas, ElTiempoTecleadoYSusMinutos)
{
    // No value means the text stays as typed; a value is the text to put in its place.
    EXPECT_FALSE(ReglaTiempoTarea(QStringLiteral("1")).has_value());
    EXPECT_EQ(sTareasReglas(*ReglaTiempoTarea(QStringLiteral("12"))), "12:00");
    // Only the digits count: "1:5" holds 1 and 5, which are read as hour 15.
    EXPECT_EQ(sTareasReglas(*ReglaTiempoTarea(QStringLiteral("1:5"))), "15:00");
    EXPECT_EQ(sTareasReglas(*ReglaTiempoTarea(QStringLiteral("12:"))), "12:00");
    // Once a minute digit has been typed the text must be left alone, or the user could never get
    // past "12:00".
    EXPECT_FALSE(ReglaTiempoTarea(QStringLiteral("12:3")).has_value());
    EXPECT_FALSE(ReglaTiempoTarea(QStringLiteral("12:30")).has_value());

    struct Caso {
        const char *texto, *separador;
        std::optional<int> minutos;
    };
    // With a colon the text is hours and minutes, and digits alone are minutes: 2:15 is 135 and 45
    // is 45. A decimal is hours, so 2.25 is 2.25 * 60 = 135, but the point is accepted only when
    // it is passed as the separator. Blank text is 0, while nullopt marks text that is no time,
    // such as 1:75 with its minutes above 59.
    const Caso casos[] = {
        {"2:15", "", 135}, {"", "", 0},       {"  ", ":", 0},     {"45", "", 45},     {":45", "", 45},
        {"12:00", "", 720}, {"2:", "", 120},  {"2.25", ".", 135}, {"2,5", ".", 150},  {".5", ".", 30},
        {"2.25", "", std::nullopt},           {"ab:00", "", std::nullopt},            {"1:75", "", std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MinutosTarea(QLatin1String(c.texto), QLatin1String(c.separador)), c.minutos) << c.texto;
}

TEST(ReglasTareas, ElControlDeCadaCampo)
{
    // A complete, valid entry for the open order 1. Each case changes one value of it, so an error
    // can only come from that value.
    const CamposTarea abierta =
        campos({{"SUCURSAL", "1"}, {"NUMERO", "1"}, {"LETRA", "A"}, {"IDCOMPLEMENTO", ""}, {"IDTECNICO", "1"}});
    struct Caso {
        const char *campo, *tag;
        CamposTarea valores;
        bool grabando;
        bool error;
        const char *mensaje;
    };
    // Works on a copy, so no case affects the next. The name goes in upper case to replace the
    // existing entry instead of adding a second one.
    const auto con = [&abierta](const char *campo, const char *valor) {
        CamposTarea c = abierta;
        c.insert(QString::fromLatin1(campo).toUpper(), QString::fromUtf8(valor));
        return c;
    };
    // Order matters where two faults meet: order 4 is both annulled and finished, and the annulled
    // message wins. 29/02/2024 passes because 2024 is a leap year. The last row shows the limit of
    // the technician's check: Observaciones has no tag, so technician 9 does not make it fail.
    const Caso casos[] = {
        {"FECHA", "fecha", con("FECHA", "   "), false, true, "Debe informar la Fecha!"},
        {"FECHA", "fecha", con("FECHA", "31/02/2024"), false, true, "la Fecha no es válida!"},
        {"FECHA", "fecha", con("FECHA", "29/02/2024"), false, false, ""},
        {"SUCURSAL", "comprobantes", con("SUCURSAL", ""), false, true, "Debe Informar el Campo sucursal"},
        {"NUMERO", "comprobantes", con("NUMERO", " "), false, true, "Debe Informar el Campo Numero"},
        {"LETRA", "comprobantes", abierta, false, false, ""},
        {"LETRA", "comprobantes", con("NUMERO", "2"), false, true,
         "La Orden de Trabajo informada fue anulada previamente!!!"},
        {"LETRA", "comprobantes", con("NUMERO", "3"), false, true,
         "La Orden de Trabajo informada fue finalizada, no se pueden cargar datos"},
        {"LETRA", "comprobantes", con("NUMERO", "4"), false, true,
         "La Orden de Trabajo informada fue anulada previamente!!!"},
        {"LETRA", "comprobantes", con("NUMERO", "99"), false, true, "La Orden de Trabajo informada no existe!!!"},
        {"IdTarea", "v_ta_tareas", con("IDTAREA", ""), false, false, ""},
        {"IdTarea", "v_ta_tareas", con("IDTAREA", "1"), false, false, ""},
        {"IdTarea", "v_ta_tareas", con("IDTAREA", "77"), false, true, "El Código Informado no es correcto"},
        {"IDTecnico", "v_ta_tecnicos", con("IDTECNICO", ""), false, true, "El Técnico informado no es válido!!!"},
        {"IDTecnico", "v_ta_tecnicos", con("IDTECNICO", "8"), false, true, "El Técnico informado no es válido!!!"},
        {"IDTecnico", "v_ta_tecnicos", con("IDTECNICO", "9"), false, true, "Codigo Inexistente, Tabla v_ta_tecnicos"},
        // Any tagged field re-reads the technician's name.
        {"IDCOMPLEMENTO", "comprobantes", con("IDTECNICO", "9"), false, true, "Codigo Inexistente, Tabla v_ta_tecnicos"},
        {"FechaRealFin", "FECHA", con("IDTECNICO", "9"), false, true, "Codigo Inexistente, Tabla v_ta_tecnicos"},
        {"TiempoEstimado", "", con("TIEMPOESTIMADO", "ab:00"), false, true, "El Tiempo estimado no es válido!!!"},
        {"Observaciones", "", con("IDTECNICO", "9"), false, false, ""},
    };
    for (const Caso &c : casos) {
        const ResultadoCampoTarea r =
            ValidaCampoTarea(QLatin1String(c.campo), QLatin1String(c.tag), c.valores, c.grabando, fuente());
        EXPECT_EQ(r.error, c.error) << c.campo << " " << sTareasReglas(r.mensaje);
        // Compared for passing fields too: they must come back with an empty message.
        EXPECT_EQ(sTareasReglas(r.mensaje), c.mensaje) << c.campo;
    }
}

TEST(ReglasTareas, LoQueCadaControlCompleta)
{
    // The old account and plate are there to be replaced, so a check that left them untouched
    // would show.
    const CamposTarea abierta = campos({{"SUCURSAL", "1"}, {"NUMERO", "1"}, {"LETRA", "A"}, {"IDTECNICO", "1"},
                                        {"CUENTA", "viejo"}, {"MATRICULA", "vieja"}});
    // The check does not write to the fields it is given; what should change comes back in cambios
    // for the caller to apply.
    ResultadoCampoTarea r = ValidaCampoTarea(QStringLiteral("LETRA"), QStringLiteral("comprobantes"), abierta, false, fuente());
    EXPECT_EQ(sTareasReglas(r.cambios.value("CUENTA")), "112");
    EXPECT_EQ(sTareasReglas(r.cambios.value("MATRICULA")), "AB 123");
    EXPECT_EQ(sTareasReglas(*r.nombreCliente), "Cliente Uno");
    EXPECT_EQ(sTareasReglas(*r.nombreTecnico), "Peralta");
    EXPECT_TRUE(r.abreDetalle);
    // While saving the detail state stays.
    r = ValidaCampoTarea(QStringLiteral("LETRA"), QStringLiteral("comprobantes"), abierta, true, fuente());
    // During a save the check runs again on an entry already under way, so it must not ask to open
    // the detail, yet the account is still refreshed.
    EXPECT_FALSE(r.abreDetalle);
    EXPECT_EQ(sTareasReglas(r.cambios.value("CUENTA")), "112");
    // An annulled order changes nothing; a missing one clears the customer.
    CamposTarea anulada = abierta;
    anulada.insert(QStringLiteral("NUMERO"), QStringLiteral("2"));
    r = ValidaCampoTarea(QStringLiteral("LETRA"), QStringLiteral("comprobantes"), anulada, false, fuente());
    EXPECT_TRUE(r.cambios.isEmpty());
    // No value means the customer's name on screen is left as it is; "..." further down means it
    // is cleared.
    EXPECT_FALSE(r.nombreCliente.has_value());
    // Order 98 does not exist in the source, so from here the variable holds a missing order, not
    // an annulled one.
    anulada.insert(QStringLiteral("NUMERO"), QStringLiteral("98"));
    r = ValidaCampoTarea(QStringLiteral("LETRA"), QStringLiteral("comprobantes"), anulada, false, fuente());
    EXPECT_EQ(r.cambios.value("CUENTA"), QString());
    // value() also gives an empty text for an absent key, so contains() is what proves that the
    // field is really cleared.
    EXPECT_TRUE(r.cambios.contains(QStringLiteral("MATRICULA")));
    EXPECT_EQ(sTareasReglas(*r.nombreCliente), "...");

    // Branch and number are written with their zeros.
    r = ValidaCampoTarea(QStringLiteral("SUCURSAL"), QStringLiteral("comprobantes"), campos({{"SUCURSAL", "7"}}), false,
                         fuente());
    EXPECT_EQ(sTareasReglas(r.cambios.value("SUCURSAL")), "0007");
    // No technician was given, so the name falls back to "...", even though the field being
    // checked is the branch.
    EXPECT_EQ(sTareasReglas(*r.nombreTecnico), "...");
    r = ValidaCampoTarea(QStringLiteral("NUMERO"), QStringLiteral("comprobantes"), campos({{"NUMERO", "25"}}), false,
                         fuente());
    EXPECT_EQ(sTareasReglas(r.cambios.value("NUMERO")), "00000025");

    // The task proposes its texts, except while saving; an empty task clears them.
    const CamposTarea tarea = campos({{"IDTAREA", "1"}, {"TIEMPOESTIMADO", "01:00"}});
    r = ValidaCampoTarea(QStringLiteral("IdTarea"), QStringLiteral("v_ta_tareas"), tarea, false, fuente());
    EXPECT_EQ(sTareasReglas(r.cambios.value("DESCRIPCION")), "Llamado");
    EXPECT_EQ(sTareasReglas(r.cambios.value("OBSERVACIONES")), "Texto adicional");
    EXPECT_FALSE(r.cambios.contains(QStringLiteral("TIEMPOESTIMADO")));
    // A proposal at this point would overwrite the texts the user has edited just before they are
    // stored.
    r = ValidaCampoTarea(QStringLiteral("IdTarea"), QStringLiteral("v_ta_tareas"), tarea, true, fuente());
    EXPECT_TRUE(r.cambios.isEmpty());
    r = ValidaCampoTarea(QStringLiteral("IdTarea"), QStringLiteral("v_ta_tareas"), campos({{"IDTAREA", " "}}), false,
                         fuente());
    // A blank code counts as no task. It changes three fields, one more than the two texts a found
    // task proposes.
    EXPECT_EQ(r.cambios.size(), 3);

    // A failure of the source reaches the caller, which fails the field.
    EXPECT_THROW(ValidaCampoTarea(QStringLiteral("IdTarea"), QStringLiteral("v_ta_tareas"), campos({{"IDTAREA", "5"}}),
                                  false, fuente()),
                 ErrorEjecucion);
}

TEST(ReglasTareas, LaFilaQueGraba)
{
    const CamposTarea c = campos({{"SUCURSAL", "1"}, {"NUMERO", "234"}, {"LETRA", "A"}, {"IDCOMPLEMENTO", "0"},
                                  {"IDTAREA", "6"}, {"DESCRIPCION", "Cambio d'aceite"}, {"TIEMPOESTIMADO", "2:15"},
                                  {"OBSERVACIONES", "null"}, {"IDTECNICO", "1"}, {"FECHA", "01/01/2025"},
                                  {"CUENTA", "112"}});
    // The date and the account are among the fields but have no column in the INSERT, while TC is
    // not a field at all and is written as OT.
    const SentenciaSQL sql = SentenciaGrabaTarea(c, QStringLiteral("ADMIN"), {});
    EXPECT_EQ(sTareasReglas(sql.texto), "INSERT INTO V_MV_CPTETAREAS (TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,DESCRIPCION,HORAS,"
                            "DESCRIPCIONADICIONAL,IDTECNICO,USUARIO) VALUES (?,?,?,?,?,?,?,?,?)");
    // In column order: 1, 234 and A make the key 000100000234A, task 6 is padded to four
    // characters and 2:15 becomes 135 minutes. The word null stays text.
    const QVariantList esperado = {QStringLiteral("OT"), QStringLiteral("000100000234A"), qint64(0),
                                   QStringLiteral("   6"), QStringLiteral("Cambio d'aceite"), 135,
                                   QStringLiteral("null"), QStringLiteral("   1"), QStringLiteral("ADMIN")};
    ASSERT_EQ(sql.parametros.size(), esperado.size());
    // Compared as text, so it does not matter which integer type carries a number.
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(sql.parametros[i].toString(), esperado[i].toString()) << i;

    CamposTarea mal = c;
    mal.insert(QStringLiteral("TIEMPOESTIMADO"), QStringLiteral("xx"));
    // A time that cannot be read stops the statement from being built instead of being stored as
    // 0.
    EXPECT_THROW(SentenciaGrabaTarea(mal, QStringLiteral("ADMIN"), {}), ErrorEjecucion);

    // Built from the order's key alone, so it takes away all the tasks of the order, not one of
    // them.
    const SentenciaSQL borra = SentenciaBorraTareasOrden(ArmaClaveOrdenTrabajo("1", "234", "A", "0"));
    EXPECT_EQ(borra.parametros.size(), 3);
    EXPECT_EQ(sTareasReglas(borra.parametros[1].toString()), "000100000234A");
}

TEST(ReglasTareas, ElTextoDeUnaTarea)
{
    SentenciaSQL u = SentenciaTextoTarea(QStringLiteral("v_mv_diarios"), QStringLiteral("12"), QStringLiteral("a'b"));
    // The table name is written in upper case and selects the column. The text is bound, so a'b
    // needs no escaping.
    EXPECT_EQ(sTareasReglas(u.texto), "UPDATE V_MV_DIARIOS SET observaciones = ? WHERE ID = ?");
    EXPECT_EQ(sTareasReglas(u.parametros[0].toString()), "a'b");
    EXPECT_EQ(u.parametros[1].toLongLong(), 12);
    u = SentenciaTextoTarea(QStringLiteral("V_MV_CPTETAREAS"), QStringLiteral(" 3 "), {});
    EXPECT_EQ(sTareasReglas(u.texto), "UPDATE V_MV_CPTETAREAS SET DESCRIPCIONADICIONAL = ? WHERE ID = ?");
    // A table name becomes part of the SQL text, so a table that holds no task text is refused.
    EXPECT_THROW(SentenciaTextoTarea(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), {}), ErrorEjecucion);
    // Blanks around the ID are accepted, as in " 3 " above, but the rest has to be a number; the
    // leading 1 is not enough.
    EXPECT_THROW(SentenciaTextoTarea(QStringLiteral("V_MV_DIARIOS"), QStringLiteral("1 OR 1=1"), {}), ErrorEjecucion);
}

TEST(ReglasTareas, LasLineasImpresas)
{
    const QString a50(50, u'a'), b148(148, u'b');
    struct Caso {
        QString texto;
        QList<int> largos;
    };
    // A line holds up to 120 characters, so 300 gives 120, 120 and 60, and exactly 120 gives no
    // empty line after it. A break ends the line early: the 50 a's stand alone, and the 148 b's
    // split as 119 + 29, the first line after the break being one shorter. An empty text still
    // gives one empty line.
    const Caso casos[] = {
        {QString(300, u'x'), {120, 120, 60}},
        {a50 + QStringLiteral("\r\n") + b148, {50, 119, 29}},
        {QString(120, u'x'), {120}},
        {QString(), {0}},
        // 20 characters with a line break: one line, the line feed kept.
        {QStringLiteral("0123456789\r\n01234567"), {19}},
    };
    for (const Caso &c : casos) {
        QList<int> largos;
        for (const QString &l : LineasTextoTarea(c.texto)) largos << int(l.size());
        EXPECT_EQ(largos, c.largos) << sTareasReglas(c.texto.left(30));
    }
    // Only the carriage return goes: 10 + 1 + 8 = 19 characters. A text that fits one line is not
    // cut at its break.
    EXPECT_EQ(sTareasReglas(LineasTextoTarea(QStringLiteral("0123456789\r\n01234567"))[0]), "0123456789\n01234567");

    // The printed page: header, rule, the box's lines (line breaks as lines), rule.
    PaginaTextoTarea p{"000100000234A", "   1", "Peralta", "   6", "Mantenimiento", QStringLiteral("uno\ndos")};
    const QStringList l = LineasImpresasTarea(p);
    // Three header lines, a rule, an empty line, two lines of text and the closing rule: 3 + 1 + 1
    // + 2 + 1 = 8.
    ASSERT_EQ(l.size(), 8);
    EXPECT_EQ(sTareasReglas(l[0]), "Orden de Trabajo Nro. 000100000234A");
    // The code is printed with its padding, which is why four blanks stand before the 1.
    EXPECT_EQ(sTareasReglas(l[1]), "Responsable..    1 - Peralta");
    EXPECT_EQ(sTareasReglas(l[2]), "Tarea........    6 - Mantenimiento");
    EXPECT_EQ(l[3], QString(108, u'_'));
    EXPECT_EQ(sTareasReglas(l[4]), "");
    EXPECT_EQ(sTareasReglas(l[5]), "uno");
    EXPECT_EQ(sTareasReglas(l[6]), "dos");
    EXPECT_EQ(l[7], QString(108, u'_'));
}
