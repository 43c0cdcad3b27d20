// Direct insert of lookup rows on the demo database: the numbering, the
// insert forms, the motives' account rows, the rights, and a failure that
// leaves nothing stored.

#include "entorno_busquedas.h"

#include "ui/search/alta_directa.h"
#include "ui/search/mapa_busqueda.h"

#include <QDate>

namespace {

// Checks the direct insert of lookup rows at two levels: the helper functions alone, with literal
// values, and then whole inserts against the demo database. In the database tests a tag is turned
// into a request by the fixture, AltaDirecta runs it, and the outcome is read back with SQL over
// the same session connection. The expected codes follow from the rows already in the tables, so
// an earlier insert in a test changes what a later one gets. The cases of this struct pair the
// highest existing code, blanks included, with the number that should follow it.
struct CasoNumero {
    const char *maximo;   // nullptr: no code begins with a blank or a 9
    qint64 propuesto;
};

} // namespace

TEST(AltaDirecta, Numeracion)
{
    // A maximum that is no number, such as "abc", starts the numbering at 1, just as having no
    // maximum does.
    const CasoNumero casos[] = {{" 999", 1000}, {"9001", 9002}, {nullptr, 1}, {"9999", 10000}, {"  12", 13}, {"abc", 1}};
    for (const CasoNumero &c : casos) {
        SCOPED_TRACE(c.maximo ? c.maximo : "(none)");
        // Whether a maximum exists is passed apart from its text, which is an empty string when
        // there is none.
        EXPECT_EQ(NumeroPropuesto(c.maximo ? QString::fromLatin1(c.maximo) : QString(), c.maximo != nullptr), c.propuesto);
    }
    // Codes are filled with blanks on the left up to the width, so 13 in width 4 has two blanks
    // before it. A number longer than the width is kept whole: 10000 in width 4 stays five
    // characters and is not cut.
    EXPECT_EQ(CodigoAlta(13, 4), QStringLiteral("  13"));
    EXPECT_EQ(CodigoAlta(1, 25), QString(24, u' ') + u'1');
    EXPECT_EQ(CodigoAlta(10000, 4), QStringLiteral("10000"));
    // The rule proposes 1000 again once 1000 is taken: the next free one.
    EXPECT_EQ(NumeroLibre(1000, {QStringLiteral(" 999"), QStringLiteral("1000"), QStringLiteral("1001")}), 1002);
    EXPECT_EQ(NumeroLibre(13, {QStringLiteral("  12")}), 13);

    // The lengths show the order of the steps. "Uno, dos" is trimmed to 8 characters and filled to
    // 50, and only then loses its comma, which leaves 7 letters and blanks plus 42 of filling, 49
    // in all. "D'Angelo" also ends at 49, while a text without such marks keeps the full 50 and a
    // longer one is cut there.
    EXPECT_EQ(DescripcionAlta(QStringLiteral("  Uno, dos  ")), QStringLiteral("Uno dos") + QString(42, u' '));
    EXPECT_EQ(DescripcionAlta(QStringLiteral("D'Angelo")).size(), 49);
    EXPECT_EQ(DescripcionAlta(QString(60, u'x')), QString(50, u'x'));
    EXPECT_EQ(ColumnasPlantilla(PlantillaAlta::Ventas).size(), 29);
    EXPECT_EQ(ColumnasPlantilla(PlantillaAlta::Compras).size(), 30);
    EXPECT_TRUE(ColumnasPlantilla(PlantillaAlta::Ninguna).isEmpty());

    const TablaAlta *t = TablaAltaDirecta(QStringLiteral("v_ta_vendedores"));
    // Stops here on a null pointer, because the next line reads through it.
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->tarea, "D010160");
    EXPECT_EQ(TablaAltaDirecta(QStringLiteral("VT_CLIENTES")), nullptr);
}

class AltaDirectaDemo : public EntornoBusquedas {
protected:
    DLL_BaseDatos &base() { return ctx.gBase(); }
    // The request as the search box would make it for a tag.
    PedidoAlta pedido(const QString &tag, const QString &texto)
    {
        PreparacionBusqueda p;
        // The tag decides the table and its code and description fields, so the tests name tags as
        // a host field would.
        AplicaMapaBusqueda(tag, p, {});
        PedidoAlta a;
        a.tabla = p.Tabla;
        a.campoCodigo = p.CampoCodigo;
        a.campoDesc = p.CampoDesc;
        a.texto = texto;
        // Called for the code width it leaves in the request. Its answer is ignored on purpose of
        // the later cases: a table that takes no inserts still yields a request, which AltaDirecta
        // itself must then refuse.
        AltaDisponible(base(), a.tabla, QString(), a.ancho);
        return a;
    }
    int cuenta(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toInt(); }
};

TEST_F(AltaDirectaDemo, MotivoDeVentaConSusCuentas)
{
    const ResultadoAlta r = AltaDirecta(base(), pedido(QStringLiteral("V_TA_MotivoVta"), QStringLiteral(" Venta Online ")));
    ASSERT_EQ(r.estado, ResultadoAlta::Estado::Hecho) << r.mensaje.toStdString();
    // The code keeps its leading blanks, so the SQL below has to compare with '   4' and not with
    // '4'.
    EXPECT_EQ(r.codigo, QStringLiteral("   4"));
    EXPECT_EQ(valorTexto(QStringLiteral("SELECT DESCRIPCION FROM V_TA_MOTIVOVTA WHERE IDMOTIVOVTA = '   4'")),
              QStringLiteral("Venta Online") + QString(38, u' '));
    // Eight rows, "   1" to "   8", with the values of the lowest motive's template row.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_INPUT_VENTAS WHERE IdMotivoVta = '   4'")), 8);
    // The lowest and highest are compared as text, which agrees with the numeric order because
    // these codes all have the same width.
    EXPECT_EQ(valorTexto(QStringLiteral("SELECT MIN(CondIva) FROM V_TA_INPUT_VENTAS WHERE IdMotivoVta = '   4'")),
              QStringLiteral("   1"));
    EXPECT_EQ(valorTexto(QStringLiteral("SELECT MAX(CondIva) FROM V_TA_INPUT_VENTAS WHERE IdMotivoVta = '   4'")),
              QStringLiteral("   8"));
    for (const char *col : {"V_DFI_CTAVTA", "COSTO_MERCADERIA", "CB_ANTICIPOS", "V_DFI_IMPITC"}) {
        const QString c = QString::fromLatin1(col);
        // Pairs the new motive's rows with those of motive 1 by IVA condition and counts the pairs
        // whose column agrees. In SQL a NULL equals nothing, so a count of 8 also shows that the
        // column is filled in both. The column name is put into the text because a name cannot be
        // a bound parameter.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_INPUT_VENTAS n JOIN V_TA_INPUT_VENTAS t "
                                        "ON t.IdMotivoVta = '   1' AND t.CondIva = n.CondIva "
                                        "WHERE n.IdMotivoVta = '   4' AND n.%1 = t.%1")
                             .arg(c)),
                  8)
            << col;
    }
    // The same text again is refused, whatever blanks it carries.
    const ResultadoAlta d = AltaDirecta(base(), pedido(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("venta online")));
    // The letter case differs as well from the stored "Venta Online", and it still counts as the
    // same text.
    EXPECT_EQ(d.estado, ResultadoAlta::Estado::Duplicado);
    EXPECT_EQ(d.mensaje, kMensajeDuplicadoAlta);

    // A purchase motive copies the purchase template.
    const ResultadoAlta c = AltaDirecta(base(), pedido(QStringLiteral("V_TA_MotivoCpra"), QStringLiteral("Importaciones")));
    ASSERT_EQ(c.estado, ResultadoAlta::Estado::Hecho) << c.mensaje.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_INPUT_COMPRAS WHERE IdMotivoCpra = ? AND CFI_IVARI2 IS NOT NULL"),
                     {c.codigo}),
              8);
}

TEST_F(AltaDirectaDemo, UnFalloEnElMedioNoGuardaNada)
{
    // A stray account row of the motive the insert will number: the fifth
    // IVA condition's row collides with it.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva) VALUES ('   4', '   5')")));
    // The motive row and the account rows for conditions 1 to 4 can go in before the fifth
    // collides, so the failure comes with work already done that has to be undone.
    const ResultadoAlta r = AltaDirecta(base(), pedido(QStringLiteral("V_TA_MotivoVta"), QStringLiteral("Venta Online")));
    ASSERT_EQ(r.estado, ResultadoAlta::Estado::Error);
    // The message carries the fixed text, the table and the failing statement, on lines parted by
    // CR LF. Only its beginning is compared.
    EXPECT_TRUE(r.mensaje.startsWith(kMensajeErrorAlta + QStringLiteral("\r\nV_TA_MotivoVta\r\nINSERT INTO V_TA_Input_Ventas")))
        << r.mensaje.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_MOTIVOVTA WHERE IDMOTIVOVTA = '   4'")), 0);
    // The one row left is the stray one put in above; the new rows for the other conditions are
    // gone.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_INPUT_VENTAS WHERE IdMotivoVta = '   4'")), 1);
    // The session's connection is usable afterwards.
    EXPECT_TRUE(base().EjecutaSQL(QStringLiteral("UPDATE V_TA_MOTIVOVTA SET DESCRIPCION = DESCRIPCION")));
}

TEST_F(AltaDirectaDemo, FormasNumeracionYDerechos)
{
    // A sale/purchase condition: its fixed values and today's date as ISO text.
    const ResultadoAlta cv = AltaDirecta(base(), pedido(QStringLiteral("V_TA_Cpra_Vta"), QStringLiteral("Cheque a 90 dias")));
    ASSERT_EQ(cv.estado, ResultadoAlta::Estado::Hecho) << cv.mensaje.toStdString();
    Recordset rs;
    // The length is asked for as well because a date value alone would not show in what form the
    // text was stored.
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT CantidadDias, HabilitadoPara, DtoMaximo, "
                                                    "FechaHora_Grabacion, LENGTH(FechaHora_Grabacion) FROM V_TA_CPRA_VTA WHERE "
                                                    "IDCOND_CPRA_VTA = ?"),
                                     rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {cv.codigo}));
    ASSERT_FALSE(rs.vacio());
    EXPECT_EQ(rs.valor(0).toInt(), 1);
    EXPECT_EQ(rs.valor(1).toString(), QStringLiteral("VC"));
    EXPECT_EQ(rs.valor(2).toInt(), 100);
    EXPECT_EQ(rs.valor(3).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(rs.valor(4).toInt(), 19);   // "yyyy-MM-dd HH:mm:ss"
    rs.Close();

    // Codes 999 and 1000 taken: the rule proposes 1000, the next free is 1001.
    ASSERT_TRUE(base().EjecutaLote({QStringLiteral("INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES (' 999', 'X')"),
                                    QStringLiteral("INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES ('1000', 'Y')")}));
    // Only codes beginning with a blank or a 9 count for the maximum, so "1000" is passed over and
    // " 999" gives 1000. That one is taken, and the search for a free code moves on to 1001.
    const ResultadoAlta v = AltaDirecta(base(), pedido(QStringLiteral("V_TA_VENDEDORES"), QStringLiteral("Nuevo Vendedor")));
    ASSERT_EQ(v.estado, ResultadoAlta::Estado::Hecho) << v.mensaje.toStdString();
    EXPECT_EQ(v.codigo, QStringLiteral("1001"));

    // A maintenance record: width 25 and the host's account.
    PedidoAlta m = pedido(QStringLiteral("V_MA_MANTENIMIENTOS"), QStringLiteral("Service 500 horas"));
    EXPECT_EQ(m.ancho, 25);
    m.cuenta = QStringLiteral(" 1120101 ");
    const ResultadoAlta mr = AltaDirecta(base(), m);
    ASSERT_EQ(mr.estado, ResultadoAlta::Estado::Hecho) << mr.mensaje.toStdString();
    // Exactly 24 blanks of filling, which in a width of 25 leaves a number of one digit.
    EXPECT_EQ(mr.codigo.trimmed().size() + 24, mr.codigo.size());
    EXPECT_EQ(valorTexto(QStringLiteral("SELECT CUENTA FROM V_MA_MANTENIMIENTOS WHERE CODIGO = ?"), {mr.codigo}),
              QStringLiteral("1120101"));

    // An apostrophe reaches the database bound: stored without it, no error.
    const ResultadoAlta a = AltaDirecta(base(), pedido(QStringLiteral("ta_estados"), QStringLiteral("D'Angelo'); DROP TABLE TA_ESTADOS; --")));
    ASSERT_EQ(a.estado, ResultadoAlta::Estado::Hecho) << a.mensaje.toStdString();
    // The count can only be read if the table still exists, and the row just added makes it at
    // least one.
    EXPECT_GE(cuenta(QStringLiteral("SELECT COUNT(*) FROM TA_ESTADOS")), 1);

    // Empty text or a table outside the list: nothing happens, or refused.
    EXPECT_EQ(AltaDirecta(base(), pedido(QStringLiteral("ta_estados"), QStringLiteral("   "))).estado,
              ResultadoAlta::Estado::Nada);
    // The map knows this tag, but the table is not among those that accept a direct insert.
    EXPECT_EQ(AltaDirecta(base(), pedido(QStringLiteral("VT_CLIENTES"), QStringLiteral("Nuevo"))).estado,
              ResultadoAlta::Estado::Error);

    // Rights: a user needs the table's task.
    int ancho = 0;
    // With an empty user name no task is asked for, yet the table must still be on the list, as
    // the last check shows.
    EXPECT_TRUE(AltaDisponible(base(), QStringLiteral("V_TA_Tecnicos"), QString(), ancho));
    EXPECT_FALSE(AltaDisponible(base(), QStringLiteral("V_TA_Tecnicos"), QStringLiteral("PRUEBA"), ancho));
    // This task opens the technicians' table alone: the salesmen's asks for D010160, so the same
    // user is still refused there.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO TA_TAREAS (TAREA, USUARIO) VALUES ('D010301', 'PRUEBA')")));
    EXPECT_TRUE(AltaDisponible(base(), QStringLiteral("v_ta_tecnicos"), QStringLiteral("PRUEBA"), ancho));
    EXPECT_FALSE(AltaDisponible(base(), QStringLiteral("V_TA_VENDEDORES"), QStringLiteral("PRUEBA"), ancho));
    EXPECT_FALSE(AltaDisponible(base(), QStringLiteral("VT_CLIENTES"), QString(), ancho));
}

TEST_F(AltaDirectaDemo, LasBusquedasDelMapaCorrenEnLaBase)
{
    RegistraProcedimientosBusqueda();
    EntornoMapaBusqueda e;
    e.Cuenta = QStringLiteral("1120101");
    for (const char *tag : {"VT_CLIENTES", "VT_PROVEEDORES", "V_TA_Cpte", "V_TA_TECNICOS", "V_TA_VENDEDORES",
                            "v_ma_articulos", "V_TA_Rubros", "V_TA_Cpra_Vta", "ta_estados", "VT_CLIENTES_TEL",
                            "V_TA_MotivoVta", "MA_CUENTAS/SOLOIMPUTABLES"}) {
        SCOPED_TRACE(tag);
        PreparacionBusqueda p;
        ASSERT_TRUE(AplicaMapaBusqueda(QString::fromLatin1(tag), p, e).disponible);
        const SentenciaBusqueda s = ArmaSentenciaBusqueda(p, QStringLiteral("a"));
        ASSERT_FALSE(s.sql.isEmpty());
        Recordset rs;
        // Opening the statement is what is checked, so a search that finds no rows passes too. The
        // typed text travels in the values, apart from the SQL.
        EXPECT_TRUE(base().AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores))
            << base().Errors().descripciones().toStdString();
    }
    // The settings procedure: a row for a key that has a setting, none otherwise.
    ajuste(QStringLiteral("DeshabilitaBusquedaCodigoArt"), QStringLiteral("SI"));
    Recordset rs;
    // The key is given in lower case although the setting was saved in mixed case, so the lookup
    // must ignore case.
    ASSERT_TRUE(base().EjecutaProcedimiento(QStringLiteral("sp1_getCfg"), {QStringLiteral("deshabilitabusquedacodigoart")}, &rs));
    ASSERT_FALSE(rs.vacio());
    EXPECT_EQ(rs.valor(QStringLiteral("Valor")).toString(), QStringLiteral("SI"));
    Recordset nada;
    // A key with no setting is not a failure: the call succeeds and only the empty recordset tells
    // the caller.
    ASSERT_TRUE(base().EjecutaProcedimiento(QStringLiteral("sp1_getCfg"), {QStringLiteral("NoHayTalClave")}, &nada));
    EXPECT_TRUE(nada.vacio());
}
