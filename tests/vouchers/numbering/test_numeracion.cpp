// Voucher numbering on the demo database: block choice, next number with
// its checks, validation and the last-number update, with the messages the
// operator sees.

#include "demo_numeracion_prueba.h"
#include "vouchers/numbering/numeracion.h"

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kVerifique = QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");

struct Pedido {
    QString sucursal, numero, letra;
    bool modifica = true;
    QString hasta;
};

class Numeros : public DemoNumeracion {
protected:
    Numeracion num{base()};

    EleccionTalonario elige(const QString &tc, Pedido &p, const QString &unidad = {}, const QString &fecha = {})
    {
        return num.Obtener_Nro_Comprobante_Contable(tc, p.sucursal, p.numero, p.letra, p.modifica, fecha, unidad,
                                                    p.hasta);
    }
    QString propone(QString tc, Pedido &p, const QString &unidad = {})
    {
        const QString antes = tc;
        num.Obtener_Nro_Comprobante(tc, p.sucursal, p.numero, p.letra, p.modifica, true, unidad);
        EXPECT_EQ(tc, antes);
        return p.numero;
    }
    qlonglong ultimo(const QString &tc, int talonario, const QString &letra)
    {
        return valor(QStringLiteral("SELECT %1_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ? AND TALONARIO = ?").arg(letra),
                     {tc, talonario}).toLongLong();
    }
    QString venceTkfc() { return valor(QStringLiteral("SELECT VenceA FROM V_TA_CPTE WHERE CODIGO = 'TKFC' AND TALONARIO = 2")).toString(); }
};

} // namespace

TEST_F(Numeros, EligeElTalonarioPorUnidadLetraYSucursal)
{
    // FC has one block per business unit, branch = unit.
    Pedido p;
    p.letra = QStringLiteral("A");
    EXPECT_EQ(elige(QStringLiteral("FC"), p, QStringLiteral("2")), EleccionTalonario::Elegido);
    EXPECT_EQ(num.gTalonario, 2);
    EXPECT_EQ(p.sucursal, QStringLiteral("0002"));
    const qlonglong siguiente = ultimo(QStringLiteral("FC"), 2, QStringLiteral("A"));
    EXPECT_EQ(p.numero, siguiente ? QStringLiteral("%1").arg(siguiente, 8, 10, QChar(u'0')) : QStringLiteral("00000001"));
    EXPECT_EQ(p.hasta, QStringLiteral("99999999"));
    EXPECT_FALSE(p.modifica);

    // A letter the blocks do not serve becomes their first; "*B" keeps B.
    Pedido c;
    c.letra = QStringLiteral("C");
    elige(QStringLiteral("FC"), c);
    EXPECT_EQ(c.letra, QStringLiteral("A"));
    EXPECT_EQ(num.gTalonario, 1);
    Pedido b;
    b.letra = QStringLiteral("*B");
    elige(QStringLiteral("fc"), b);
    EXPECT_EQ(b.letra, QStringLiteral("B"));

    // No block for the unit: the blocks open to any unit.
    Pedido t;
    t.letra = QStringLiteral("A");
    EXPECT_EQ(elige(QStringLiteral("TKFC"), t, QStringLiteral("3")), EleccionTalonario::Elegido);
    EXPECT_EQ(num.gTalonario, 3);
    EXPECT_EQ(t.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(t.numero, QStringLiteral("00000001"));

    // The unit's first block is used up: its second, without a message.
    Pedido u;
    u.letra = QStringLiteral("A");
    EXPECT_EQ(elige(QStringLiteral("TKFC"), u, QStringLiteral("1")), EleccionTalonario::Elegido);
    EXPECT_EQ(num.gTalonario, 2);
    EXPECT_EQ(u.numero, QStringLiteral("00000501"));
    EXPECT_EQ(u.hasta, QStringLiteral("00001000"));
    EXPECT_TRUE(mensajes().isEmpty());

    // A type without blocks.
    Pedido z;
    EXPECT_EQ(elige(QStringLiteral("ZZ"), z), EleccionTalonario::SinTalonario);
    EXPECT_EQ(z.sucursal + z.numero + z.letra, QStringLiteral("11X"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Numeros, VencimientoComparadoComoFechaYTalonariosAgotados)
{
    const QDate vence = QDate::fromString(venceTkfc().left(10), QStringLiteral("yyyy-MM-dd"));
    ASSERT_TRUE(vence.isValid());
    Pedido p;
    p.letra = QStringLiteral("A");
    EXPECT_EQ(elige(QStringLiteral("TKFC"), p, QStringLiteral("1"), vence.toString(QStringLiteral("dd/MM/yyyy"))),
              EleccionTalonario::Elegido);
    EXPECT_EQ(num.gTalonario, 2);

    // One day later block 2 has expired, block 3 too, block 1 is full.
    Pedido q;
    q.letra = QStringLiteral("A");
    q.numero = QStringLiteral("00000077");
    EXPECT_EQ(elige(QStringLiteral("TKFC"), q, QStringLiteral("1"), vence.addDays(1).toString(QStringLiteral("dd/MM/yyyy"))),
              EleccionTalonario::Agotados);
    EXPECT_EQ(q.numero, QStringLiteral("00000077"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Todos los talonarios del comprobante TKFC se encuentran utilizados, "
                                                     "debe dar de alta un nuevo talonario para el comprobante TKFC")});
    // A day-first date that sorts after the expiry as text but not as a date.
    Pedido r;
    r.letra = QStringLiteral("A");
    EXPECT_EQ(elige(QStringLiteral("TKFC"), r, QStringLiteral("1"), vence.addDays(-40).toString(QStringLiteral("dd/MM/yyyy"))),
              EleccionTalonario::Elegido);
}

TEST_F(Numeros, SucursalYLetraForzadasDelUsuario)
{
    ctx.sesion.gUsuarioSistema = QStringLiteral("OPERADOR");   // sucot 0002, letot B
    Pedido p;
    EXPECT_EQ(elige(QStringLiteral("FC"), p), EleccionTalonario::Elegido);
    EXPECT_EQ(p.sucursal, QStringLiteral("0002"));
    EXPECT_EQ(p.letra, QStringLiteral("B"));
    EXPECT_EQ(num.gTalonario, 2);
    // Not for other types, nor when a branch is asked.
    Pedido r;
    elige(QStringLiteral("RM"), r);
    EXPECT_EQ(r.sucursal, QStringLiteral("0001"));
    Pedido s;
    s.sucursal = QStringLiteral("3");
    s.letra = QStringLiteral("A");
    elige(QStringLiteral("FC"), s);
    EXPECT_EQ(s.sucursal, QStringLiteral("0003"));
}

TEST_F(Numeros, ProponeElSiguienteYPasaLosNumerosUsados)
{
    // Cost of sales: the block lags behind the ledger (entries 1 to 6).
    Pedido cmv;
    EXPECT_EQ(propone(QStringLiteral("CMV"), cmv), QStringLiteral("00000007"));
    EXPECT_EQ(cmv.sucursal, QStringLiteral("0001"));
    // Trips 1 to 3 exist, the block proposes 2.
    Pedido vj;
    EXPECT_EQ(propone(QStringLiteral("VJ"), vj), QStringLiteral("00000004"));

    // Stock: a proposed number in use moves past the highest of branch and letter.
    const QString id = valor(QStringLiteral("SELECT MAX(IDCOMPROBANTE) FROM V_PRASKO WHERE TC = 'AJP'")).toString();
    ASSERT_EQ(id.size(), 13);
    const qlonglong mayor = id.mid(4, 8).toLongLong();
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET %1_ULTIMO_NRO = 1, %1_SUC_DEFAULT = ? WHERE CODIGO = 'AJP'").arg(id.right(1)),
            {id.left(4).toInt()});
    Pedido ajp;
    EXPECT_EQ(propone(QStringLiteral("AJP"), ajp), QStringLiteral("%1").arg(mayor + 1, 8, 10, QChar(u'0')));

    // Purchase orders: past the highest order of branch and letter, 99999999 left out.
    for (int n : {1, 7, 12, 99999999})
        ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA) VALUES ('OC', ?, '0001', ?, 'X')"),
                {QStringLiteral("0001%1X").arg(n, 8, 10, QChar(u'0')), QStringLiteral("%1").arg(n, 8, 10, QChar(u'0'))});
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 7 WHERE CODIGO = 'OC'"));
    Pedido oc;
    EXPECT_EQ(propone(QStringLiteral("OC"), oc), QStringLiteral("00000013"));
    ejecuta(QStringLiteral("DELETE FROM C_MV_CPTE WHERE TC = 'OC' AND NUMERO <> '99999999'"));
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 99999999, X_NRO_HASTA = 100000000 WHERE CODIGO = 'OC'"));
    Pedido soloMaxima;
    EXPECT_EQ(propone(QStringLiteral("OC"), soloMaxima), QStringLiteral("00000001"));

    // Sales invoices: the block's number unchecked, unless the ledger already
    // has an entry on it ("fc" is FC).
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 90000000 WHERE CODIGO = 'FC' AND TALONARIO = 1"));
    Pedido fc;
    fc.letra = QStringLiteral("A");
    EXPECT_EQ(propone(QStringLiteral("fc"), fc), QStringLiteral("90000000"));
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 1 WHERE CODIGO = 'FC' AND TALONARIO = 1"));
    const qlonglong asentados = valor(QStringLiteral("SELECT MAX(NUMERO) FROM MV_ASIENTOS WHERE TC = 'FC' AND "
                                                     "SUCURSAL = '0001' AND LETRA = 'A'")).toLongLong();
    ASSERT_GT(asentados, 1);
    Pedido conAsiento;
    conAsiento.letra = QStringLiteral("A");
    EXPECT_EQ(propone(QStringLiteral("FC"), conAsiento), QStringLiteral("%1").arg(asentados + 1, 8, 10, QChar(u'0')));

    // An alias: TKNC numbers from TK's blocks.
    Pedido tk, tknc;
    tk.letra = tknc.letra = QStringLiteral("B");
    num.Obtener_Nro_Comprobante_Contable(QStringLiteral("TK"), tk.sucursal, tk.numero, tk.letra, tk.modifica, {}, {},
                                         tk.hasta);
    EXPECT_EQ(propone(QStringLiteral("TKNC"), tknc), tk.numero);

    // Any other type: a reservation row of the proposed number goes.
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 20 WHERE CODIGO = 'CMV'"));
    ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE VALUES ('CMV ', '0001', '00000020', 'X')"));
    Pedido libre;
    EXPECT_EQ(propone(QStringLiteral("CMV"), libre), QStringLiteral("00000020"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'CMV' AND NUMERO = '00000020'")).toInt(), 0);

    // An empty type changes nothing.
    Pedido nada;
    nada.numero = QStringLiteral("5");
    QString vacio;
    num.Obtener_Nro_Comprobante(vacio, nada.sucursal, nada.numero, nada.letra, nada.modifica, true);
    EXPECT_EQ(nada.numero, QStringLiteral("5"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Numeros, CobranzaConAsientoNoRepiteUnComprobanteGuardado)
{
    ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, X_SUC_DEFAULT, X_ULTIMO_NRO, "
                           "X_NRO_DESDE, X_NRO_HASTA) VALUES ('CBFP', 1, 'Ventas', 'X', 1, 10, 1, 99999999)"));
    for (int n : {10, 50})
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO], Mes_Operativo) "
                               "VALUES ('CBFP', '0001', ?, 'X', 1, 1)"),
                {QStringLiteral("%1").arg(n, 8, 10, QChar(u'0'))});
    struct Caso {
        int mayorComprobante;
        const char *esperado;
    };
    // The highest entry is 50; a voucher 51 already stored is passed too.
    for (const Caso &c : {Caso{50, "00000051"}, Caso{51, "00000052"}}) {
        ejecuta(QStringLiteral("DELETE FROM V_MV_CPTE WHERE TC = 'CBFP'"));
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('CBFP', ?)"),
                {QStringLiteral("0001%1X").arg(c.mayorComprobante, 8, 10, QChar(u'0'))});
        Pedido p;
        EXPECT_EQ(propone(QStringLiteral("CBFP"), p), QString::fromLatin1(c.esperado)) << c.mayorComprobante;
    }
}

TEST_F(Numeros, ValidaLetraRangoVencimientoYNumeracionExterna)
{
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET A_NRO_HASTA = 500, A_NRO_DESDE = 10 WHERE CODIGO = 'FC' AND TALONARIO = 1"));
    struct Caso {
        const char *tc, *sucursal, *numero, *letra, *fecha;
        bool valida;
        QString mensaje;
    };
    const QString vence = QDate::fromString(venceTkfc().left(10), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy"));
    const QString vencido = QDate::fromString(vence, QStringLiteral("dd/MM/yyyy")).addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString rango = QStringLiteral("\r\r") + kVerifique;
    const QList<Caso> casos{
        {"FC", "0001", "00000123", "a", "", true, {}},
        {"FC", "0001", "123", "Z", "", false, QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M")},
        {"FC", "0001", "123", "A,B", "", false, QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M")},
        {"FC", "0001", "0", "A", "", false, rango},
        {"FC", "0001", "", "A", "", false, rango},
        {"FC", "0001", "-4", "A", "", false, rango},
        {"FC", "0001", "600", "A", "", false,
         QStringLiteral("\rEl Nomero de comprobante (600) no respeta el parametro NRO HASTA del comprobante (500) , "
                        "Nro de Control: 1") + rango},
        {"FC", "0001", "5", "A", "", false,
         QStringLiteral("\rEl Nomero de comprobante (5) no respeta el parametro NRO DESDE del comprobante (10) , "
                        "Nro de Control: 1") + rango},
        // Numbered outside the system: any number, but no R or X purchase invoice.
        {"FCC", "0001", "0", "A", "", true, {}},
        {"FCC", "0001", "77", "r", "", false, QStringLiteral("previo")},
        // A freely numbered block takes any number.
        {"PG", "0001", "0", "X", "", true, {}},
        {"TKFC", "0001", "600", "A", "", true, {}},
        {"ZZ", "0001", "1", "X", "", false, QStringLiteral("Debe configurar la numeracioN de Comprobantes") + rango},
    };
    for (const Caso &c : casos) {
        // Messages are appended to what the caller passes; a refused
        // external letter leaves it as it was.
        QString letra = QString::fromLatin1(c.letra), mensaje = c.mensaje == u"previo" ? c.mensaje : QString();
        num.gTalonario = 1;
        EXPECT_EQ(num.ValidaNumeracionComprobante(QString::fromLatin1(c.tc), QString::fromLatin1(c.sucursal),
                                                  QString::fromLatin1(c.numero), letra, mensaje,
                                                  QString::fromLatin1(c.fecha)),
                  c.valida)
            << c.tc << " " << c.numero << " " << c.letra;
        EXPECT_EQ(mensaje, c.mensaje) << c.tc << " " << c.numero << " " << c.letra;
    }
    // The block whose range holds the number becomes the block in use,
    // and it expires after its day, not on it.
    QString letra = QStringLiteral("A"), mensaje;
    EXPECT_TRUE(num.ValidaNumeracionComprobante(QStringLiteral("TKFC"), QStringLiteral("1"), QStringLiteral("600"), letra,
                                                mensaje, vence));
    EXPECT_EQ(num.gTalonario, 2);
    EXPECT_FALSE(num.ValidaNumeracionComprobante(QStringLiteral("TKFC"), QStringLiteral("1"), QStringLiteral("600"),
                                                 letra, mensaje, vencido));
    EXPECT_EQ(mensaje, QStringLiteral("El rango de numeracion del comprobante TKFC Control nro: 2 se encuenta vencida...! "
                                      "Debe dar de alta un nuevo talonario para el comprobante TKFC")
                           + rango);
    // An empty letter is "X" for the caller too.
    QString sinLetra;
    num.ValidaNumeracionComprobante(QStringLiteral("CMV"), QStringLiteral("1"), QStringLiteral("3"), sinLetra, mensaje);
    EXPECT_EQ(sinLetra, QStringLiteral("X"));
}

TEST_F(Numeros, ActualizaSentenciasDeLaPosteoDeStock)
{
    // The stock posting's call for voucher 0001-00000123 X of an accounting type.
    QString tc = QStringLiteral("CMV"), letra = QStringLiteral("X"), sql = QStringLiteral("previo");
    num.gTalonario = 1;
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(tc, QStringLiteral("STOCK"), QStringLiteral("0001"),
                                                  QStringLiteral("124"), letra, true, sql));
    EXPECT_EQ(tc, QStringLiteral("CMV"));
    EXPECT_EQ(sql, QStringLiteral(" UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 124 WHERE CODIGO = 'CMV ' AND TALONARIO=1\r\n"
                                  " INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                                  "('CMV ','0001','00000123','X')\r\n"));
    EXPECT_EQ(ultimo(QStringLiteral("CMV"), 1, QStringLiteral("X")), 5);   // nothing written
    // The statements run as they are.
    ASSERT_TRUE(base().EjecutaLote(DialectoSql::separaLote(sql.replace(QStringLiteral("\r\n"), QStringLiteral(";")))));
    EXPECT_EQ(ultimo(QStringLiteral("CMV"), 1, QStringLiteral("X")), 124);

    // At or below the stored next number: only the reservation row.
    sql = QStringLiteral("previo");
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(tc, QStringLiteral("STOCK"), QStringLiteral("1"), QStringLiteral("100"),
                                                  letra, true, sql));
    EXPECT_EQ(sql, QStringLiteral("previo\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                                  "('CMV ','0001','00000099','X')\r\n"));
    // A sales type without ConControl: the UPDATE alone; SinUltimoNro leaves it out.
    QString fc = QStringLiteral("FC"), a = QStringLiteral("A");
    sql.clear();
    num.gTalonario = 1;
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(fc, QStringLiteral("Ventas"), QStringLiteral("1"),
                                                  QStringLiteral("90000000"), a, true, sql));
    EXPECT_EQ(sql, QStringLiteral(" UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 90000000 WHERE CODIGO = 'FC  ' AND TALONARIO=1"));
    sql.clear();
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(fc, QStringLiteral("Ventas"), QStringLiteral("1"),
                                                  QStringLiteral("90000000"), a, true, sql, false, true));
    EXPECT_TRUE(sql.isEmpty());
    // Another branch than the block's: nothing.
    sql = QStringLiteral("previo");
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(fc, QStringLiteral("Ventas"), QStringLiteral("7"),
                                                  QStringLiteral("90000000"), a, true, sql, true));
    EXPECT_EQ(sql, QStringLiteral("previo"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Numeros, UnNumeroRechazadoNoSeRegistra)
{
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 500 WHERE CODIGO = 'CMV'"));
    const int reservas = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt();
    for (const bool soloSql : {true, false}) {
        QString tc = QStringLiteral("CMV"), letra = QStringLiteral("X"), sql = QStringLiteral("previo");
        num.gTalonario = 1;
        EXPECT_FALSE(num.ActualizaUltimoNroComprobante(tc, QStringLiteral("Contable"), QStringLiteral("1"),
                                                       QStringLiteral("602"), letra, soloSql, sql, true));
        EXPECT_EQ(sql, QStringLiteral("previo"));
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("\rEl Nomero de comprobante (601) no respeta el parametro NRO "
                                                         "HASTA del comprobante (500) , Nro de Control: 1\r\r")
                                          + kVerifique});
    }
    EXPECT_EQ(ultimo(QStringLiteral("CMV"), 1, QStringLiteral("X")), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt(), reservas);

    // Written now: the block moves forward and is stamped.
    QString tc = QStringLiteral("CMV"), letra = QStringLiteral("X"), sql;
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(tc, QStringLiteral("Contable"), QStringLiteral("1"), QStringLiteral("9"),
                                                  letra, false, sql));
    EXPECT_EQ(ultimo(QStringLiteral("CMV"), 1, QStringLiteral("X")), 9);
    const QString sello = valor(QStringLiteral("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE CODIGO = 'CMV'")).toString();
    EXPECT_TRUE(QDateTime::fromString(sello.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss")).isValid()
                || QDateTime::fromString(sello, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
        << sello.toStdString();
    // Never back.
    ASSERT_TRUE(num.ActualizaUltimoNroComprobante(tc, QStringLiteral("Contable"), QStringLiteral("1"), QStringLiteral("4"),
                                                  letra, false, sql));
    EXPECT_EQ(ultimo(QStringLiteral("CMV"), 1, QStringLiteral("X")), 9);
}
