// The accounting entry of a stock movement, built from articles grids of
// the tests' own on a copy of the demo database (its motives, accounts,
// register types and numbering), and stored there.

#include "demo_stock_prueba.h"

#include "vouchers/entry/asiento_stock_pedido.h"
#include "vouchers/numbering/asientos.h"

#include "platform/fechas.h"

namespace {

// The statement of one ledger line as the entry writes it.
QString insercion(const QStringList &valores, bool costo = false)
{
    // The values are joined as they come, so the caller quotes the texts and leaves the numbers
    // bare, in the order of the columns named here. The line break in front belongs to each
    // statement and is what separates them in the full text.
    return QStringLiteral("\r\nINSERT INTO MV_ASIENTOS (Cuenta,Secuencia,Mes_Operativo,[Numero Asiento],Fecha,"
                          "FechaSubDiario,Detalle,TC,SUCURSAL,NUMERO,LETRA,PERIODO,Tipo_Reg,[DEBE-HABER],"
                          "FechaHora_Grabacion,USUARIO_LOGEADO,Importe,Moneda,Cotizacion,CABImporte,CABCuenta,"
                          "CABNombre,Unegocio,IdCajas")
           + (costo ? QStringLiteral(",TC_ORIGEN,CPTE_ORIGEN") : QString()) + QStringLiteral(") VALUES (")
           + valores.join(u',') + u')';
}

// An expected ledger line: the account, the side ("D" debit, "H" credit) and the amount as text,
// which is turned into Currency before comparing.
struct Lado {
    const char *cuenta;
    const char *lado;
    const char *importe;
};

} // namespace

// GeneraAsientoStock writes back through several of its arguments: the motive, the voucher type,
// the number, the letter and the debit flag. They are therefore kept as members, which the tests
// read after the call. The entries generated are only previews until GrabaAsientoStock stores
// them.
class AsientoStockDemo : public DemoStock {
protected:
    // Builds the entry of a voucher "<tc> 0001-<numero>-X".
    AsientoStock genera(ClsCmnCptes &cmn, const GrillaLineas &g, const QString &tc, const QString &numero,
                        QString motivo, int tipoMov, qint32 fila = 0, int *secuencia = nullptr)
    {
        // The members are set again on each call, since the one before may have changed them. Only
        // debito_ is left as it stands, so a test can give it a value beforehand and see whether
        // it changes.
        tc_ = tc;
        suc_ = QStringLiteral("0001");
        nro_ = numero;
        letra_ = QStringLiteral("X");
        motivo_ = motivo;
        // The fixed date puts the entries in month 6 of 2025, the same month and period that
        // proximo() asks about.
        return cmn.GeneraAsientoStock(g, motivo_, tc_, suc_, nro_, letra_, QStringLiteral("15/06/2025"), debito_, tipoMov,
                                      fila, secuencia);
    }
    static void lineas(const AsientoStock &a, std::initializer_list<Lado> esperadas)
    {
        // A different number of lines ends only this helper, not the test that called it, and
        // keeps the loop below within the list. The order of the lines is checked too.
        ASSERT_EQ(a.Lineas.size(), qsizetype(esperadas.size()));
        int i = 0;
        for (const Lado &l : esperadas) {
            EXPECT_EQ(a.Lineas[i].Cuenta, QString::fromLatin1(l.cuenta)) << i;
            EXPECT_EQ(a.Lineas[i].DebeHaber, QString::fromLatin1(l.lado)) << i;
            EXPECT_EQ(a.Lineas[i].Importe, Currency::desdeTexto(QString::fromLatin1(l.importe))) << i;
            ++i;
        }
    }
    // Asks for the next number of month 6, period 2025 and register type "DG", the series used by
    // the adjustments and delivery notes below.
    long proximo() { return ProximoNroAsiento(base(), 6, QStringLiteral("2025"), QStringLiteral("DG")); }
    // The titles and messages shown so far, and forget them.
    QList<CajaMensajesGuionada::Llamada> cajasMostradas()
    {
        // Copied before the list is cleared, so a later count starts again from zero.
        auto l = cajas.llamadas;
        cajas.llamadas.clear();
        return l;
    }

    QString tc_, suc_, nro_, letra_, motivo_;
    bool debito_ = true;
};

TEST_F(AsientoStockDemo, LaGrillaEnteraComoTexto)
{
    // The recording time is part of the text compared below, so the server's clock is held at a
    // known moment. It is released right after the entry is built.
    teska::fijaAhoraServidor(QDateTime(QDate(2025, 6, 30), QTime(12, 0)));
    ClsCmnCptes cmn;
    // Water on the merchandise account, soda on the consignment account,
    // oil on none.
    auto g = grilla({{"A00001", "2", "100"}, {"A00002", "1", "50,5"}, {"A00006", "3", "10"}});
    // Read before the entry is built, to have a number to compare with that does not come from the
    // entry itself.
    const long numero = proximo();
    int secuencia = 1;
    // Starts as true so that the change to false made by the call can be told from a flag left
    // alone.
    debito_ = true;
    // The motive goes in with quotes around it, '2', and must come back without them.
    const AsientoStock a = genera(cmn, *g, QStringLiteral("AJP"), QStringLiteral("00009001"), QStringLiteral("'2'"), 0,
                                  0, &secuencia);
    teska::fijaAhoraServidor({});
    // A positive adjustment: the counter-account on the credit.
    EXPECT_FALSE(debito_);
    // Three lines take the sequences 1, 2 and 3, and the variable is left at the next free one.
    EXPECT_EQ(secuencia, 4);
    EXPECT_EQ(motivo_, QStringLiteral("2"));
    // The number the entry would take; a preview takes none.
    EXPECT_EQ(a.NumeroAsiento, numero);
    EXPECT_EQ(cmn.ultimoNroAsientoStock(), 0);
    const QString n = QString::number(numero);
    // Only the account, the sequence, the side and the amount differ between the lines. The total
    // 250.5, the counter-account and the motive are repeated on each of them.
    auto linea = [&](const char *cuenta, const char *sec, const char *lado, const char *importe) {
        return insercion({QStringLiteral("'%1'").arg(QLatin1StringView(cuenta)), QStringLiteral("'%1'").arg(QLatin1StringView(sec)),
                          QStringLiteral("'6'"), QStringLiteral("'%1'").arg(n), QStringLiteral("'2025-06-15 00:00:00'"),
                          QStringLiteral("'2025-06-15 00:00:00'"), QStringLiteral("'Ajuste por Inventario'"),
                          QStringLiteral("'AJP'"), QStringLiteral("'0001'"), QStringLiteral("'00009001'"),
                          QStringLiteral("'X'"), QStringLiteral("'2025'"), QStringLiteral("'DG'"),
                          QStringLiteral("'%1'").arg(QLatin1StringView(lado)), QStringLiteral("'2025-06-30 12:00:00'"),
                          QStringLiteral("'ADMIN'"), QLatin1StringView(importe), QStringLiteral("'   1'"),
                          QStringLiteral("1"), QStringLiteral("250.5000"), QStringLiteral("'521010006'"),
                          QStringLiteral("'2'"), QStringLiteral("'   1'"), QStringLiteral("'   1'")});
    };
    // The counter-account comes first, followed by the article accounts: 2 x 100 = 200 and 1 x
    // 50.5 = 50.5, which add up to its 250.5. The 30 of the oil is missing from both sides.
    EXPECT_EQ(a.Texto(base()), linea("521010006", "1", "H", "250.5000") + linea("114010001", "2", "D", "200.0000")
                                   + linea("114010002", "3", "D", "50.5000"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // The text runs as it stands.
    for (const QString &s : a.Texto(base()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        ejecuta(s);
    // Running the statements one by one must store a balanced entry, 250.5 on each side.
    EXPECT_EQ(sumas(QStringLiteral("AJP"), QStringLiteral("00009001")),
              std::make_pair(Currency::desdeTexto(QStringLiteral("250.5")), Currency::desdeTexto(QStringLiteral("250.5"))));
    EXPECT_EQ(valor(QStringLiteral("SELECT FECHA FROM MV_ASIENTOS WHERE TC = 'AJP' AND NUMERO = '00009001'")).toDateTime(),
              QDateTime(QDate(2025, 6, 15), QTime(0, 0)));
}

TEST_F(AsientoStockDemo, LadosPorTipoDeMovimiento)
{
    // One row per combination of voucher type and movement type. The last three fields are the
    // results expected: whether the counter-account is debited, which account it is and the motive
    // the call leaves behind.
    struct Caso {
        const char *tc;
        int tipoMov;
        bool diferencias;
        const char *motivo;
        bool debito;
        const char *contracuenta;
        const char *motivoFinal;
    };
    // Where the motive is replaced by a configured one it comes back padded to four characters, as
    // "   5", while a motive that is kept stays as the caller wrote it.
    const Caso casos[] = {
        {"RM", 1, false, "2", true, "511010001", "   5"},     // the configured motive of delivery notes
        {"RM", 1, true, "2", false, "521010006", "2"},        // the differences grid keeps the caller's
        {"RM", 2, false, "2", true, "114010002", "   6"},
        {"TR", 3, false, "2", true, "114010001", "   7"},
        {"TR", 4, false, "2", false, "114010001", "   7"},
        {"TR", 4, true, "2", true, "521010006", "2"},
        {"AJN", 0, false, "3", true, "521010006", "3"},
        {"VS", 0, false, "4", true, "521010001", "4"},
        {"IR", 0, false, "4", false, "521010001", "4"},
        {"SI", 0, false, "1", false, "311010001", "1"},
        {"PE", 0, false, "4", true, "521010001", "4"},         // by its sign: stock goes out
    };
    int numero = 9100;
    for (const Caso &c : casos) {
        ClsCmnCptes cmn;
        // The differences grid is recognised by its name, given here in lower case; any other name
        // makes an ordinary grid.
        auto g = grilla({{"A00001", "2", "100"}}, c.diferencias ? QStringLiteral("msflexgriddif") : QStringLiteral("x"));
        // Set to the opposite of what is expected, so a call that left the flag untouched would
        // fail the check.
        debito_ = !c.debito;
        const AsientoStock a = genera(cmn, *g, QString::fromLatin1(c.tc), QStringLiteral("%1").arg(++numero, 8, 10, QChar(u'0')),
                                      QString::fromLatin1(c.motivo), c.tipoMov);
        EXPECT_EQ(debito_, c.debito) << c.tc << " " << c.tipoMov << " " << c.diferencias;
        EXPECT_EQ(motivo_, QString::fromLatin1(c.motivoFinal)) << c.tc << " " << c.tipoMov;
        // One article gives two lines, the counter-account and the article's account. The
        // assertion guards the indexes used below.
        ASSERT_EQ(a.Lineas.size(), 2) << c.tc << " " << c.tipoMov;
        EXPECT_EQ(a.Lineas[0].Cuenta, QString::fromLatin1(c.contracuenta)) << c.tc << " " << c.tipoMov;
        EXPECT_EQ(a.Lineas[0].DebeHaber, c.debito ? QStringLiteral("D") : QStringLiteral("H")) << c.tc;
        // The article's line has to stand on the side opposite to the counter-account, or the
        // entry would not balance.
        EXPECT_EQ(a.Lineas[1].DebeHaber, c.debito ? QStringLiteral("H") : QStringLiteral("D")) << c.tc;
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // A purchase receipt is valued at the price without VAT.
    ClsCmnCptes cmn;
    // Cost and price differ on purpose: 2 x 80 = 160 shows that the price was used, as the cost
    // would have given 200. Type RMC and type RM with movement 5 must give the same entry.
    auto g = grilla({{"A00001", "2", "100", "80"}});
    for (const auto &[tc, tipo] : {std::pair{"RMC", 0}, std::pair{"RM", 5}}) {
        const AsientoStock a = genera(cmn, *g, QString::fromLatin1(tc), QStringLiteral("00009200"), QStringLiteral("2"), tipo);
        EXPECT_FALSE(debito_);
        lineas(a, {{"213010002", "H", "160"}, {"114010001", "D", "160"}});
    }
}

TEST_F(AsientoStockDemo, ImportesCuentasYSecuencias)
{
    ClsCmnCptes cmn;
    // Starts at 5 rather than 1 to show that the numbering goes on from the caller's value.
    int secuencia = 5;
    // One article in two cases is one amount; two articles of one account
    // one line; an article without account is left out on both sides.
    auto g = grilla({{"a00001", "1", "10"}, {"A00001", "2", "10"}, {"A00003", "1", "7,25"}, {"A00002", "2", "1"},
                     {"A00006", "4", "100"}});
    AsientoStock a = genera(cmn, *g, QStringLiteral("AJN"), QStringLiteral("00009301"), QStringLiteral("2"), 0, 0,
                            &secuencia);
    EXPECT_TRUE(debito_);
    // "a00001" and "A00001" count as one article: (1 + 2) x 10 = 30. A00003 shares its account and
    // adds 7.25, giving 37.25. With the 2 of the other account the counter-account gets 39.25, and
    // the 400 of A00006 is not in it.
    lineas(a, {{"521010006", "D", "39.25"}, {"114010001", "H", "37.25"}, {"114010002", "H", "2"}});
    EXPECT_EQ(a.Lineas[0].Secuencia, 5);
    EXPECT_EQ(a.Lineas[1].Secuencia, 6);
    EXPECT_EQ(a.Lineas[2].Secuencia, 7);
    EXPECT_EQ(secuencia, 8);
    EXPECT_EQ(a.Total, Currency::desdeTexto(QStringLiteral("39.25")));

    // Negative quantities: an account below 0 stands on the counter-account's
    // usual side, a negative entry total on the other side.
    auto negativo = grilla({{"A00001", "-2", "100"}, {"A00002", "1", "50"}});
    // The amounts are -200 and 50, so the total is -150. The counter-account of this type normally
    // stands on the credit and moves to the debit with 150. The -200 becomes a credit of 200 and
    // the 50 stays on the debit, so both sides add up to 200.
    a = genera(cmn, *negativo, QStringLiteral("AJP"), QStringLiteral("00009302"), QStringLiteral("2"), 0);
    // The flag still tells the usual side of the voucher type, even though the negative total has
    // put the counter-account on the other one.
    EXPECT_FALSE(debito_);
    lineas(a, {{"521010006", "D", "150"}, {"114010001", "H", "200"}, {"114010002", "D", "50"}});
    EXPECT_EQ(a.Total, Currency::desdeTexto(QStringLiteral("-150")));

    // Amounts that cancel out: no counter-account line, its sequence used.
    secuencia = 1;
    auto cero = grilla({{"A00001", "1", "100"}, {"A00002", "-2", "50"}});
    // 1 x 100 and -2 x 50 add up to 0. The counter-account would have taken sequence 1, so the two
    // remaining lines get 2 and 3 and the variable ends at 4.
    a = genera(cmn, *cero, QStringLiteral("AJP"), QStringLiteral("00009303"), QStringLiteral("2"), 0, 0, &secuencia);
    lineas(a, {{"114010001", "D", "100"}, {"114010002", "H", "100"}});
    EXPECT_EQ(a.Lineas[0].Secuencia, 2);
    EXPECT_EQ(secuencia, 4);

    // A grid without lines: nothing, the sequence as it was.
    GrillaMemoria vacia(1, ColArticulo::Columnas);
    // Any value will do, as long as the check after the call can tell that it was not moved.
    secuencia = 3;
    EXPECT_TRUE(genera(cmn, vacia, QStringLiteral("AJP"), QStringLiteral("00009304"), QStringLiteral("2"), 0, 0, &secuencia)
                    .vacio());
    EXPECT_EQ(secuencia, 3);
}

TEST_F(AsientoStockDemo, CostoDeMercaderiaDeUnaNotaDeCredito)
{
    ClsCmnCptes cmn;
    auto g = grilla({{"A00001", "2", "100"}, {"A00002", "1", "30"}});
    // The members are filled by hand because genera() fixes the letter X, and the letter A of this
    // voucher has to appear in the origin of the entry.
    tc_ = QStringLiteral("NC");
    suc_ = QStringLiteral("0001");
    nro_ = QStringLiteral("00000123");
    letra_ = QStringLiteral("A");
    motivo_ = QStringLiteral("1");
    // Movement type 99 asks for the cost of goods sold. The entry then gets a voucher of its own:
    // the type, the number and the letter passed in are replaced by those of the CMV voucher.
    AsientoStock a = cmn.GeneraAsientoStock(*g, motivo_, tc_, suc_, nro_, letra_, QStringLiteral("15/06/2025"), debito_, 99);
    EXPECT_FALSE(debito_);
    EXPECT_EQ(tc_, QStringLiteral("CMV"));
    EXPECT_EQ(nro_, QStringLiteral("00000007"));   // the next number of the CMV block
    EXPECT_EQ(letra_, QStringLiteral("X"));
    // 2 x 100 + 1 x 30 = 230. A credit note brings the goods back, so their accounts are debited
    // and the cost account is credited.
    lineas(a, {{"511010001", "H", "230"}, {"114010001", "D", "200"}, {"114010002", "D", "30"}});
    EXPECT_EQ(a.TcOrigen, QStringLiteral("NC  "));
    // The voucher the cost comes from is kept as branch, number and letter in one text: "0001" +
    // "00000123" + "A". Its type is padded to four characters.
    EXPECT_EQ(a.CpteOrigen, QStringLiteral("000100000123A"));
    EXPECT_TRUE(a.Texto(base()).contains(QStringLiteral(",'NC  ','000100000123A')")));
    EXPECT_TRUE(a.Texto(base()).contains(QStringLiteral("'Venta General','CMV','0001','00000007','X'")));

    // Stored: the CMV number taken and recorded, debits equal to credits.
    ASSERT_TRUE(cmn.GrabaAsientoStock(a)) << mensajes().join(u'\n').toStdString();
    // Storing sets the number in the entry passed to it. Nobody took a CMV number in between, so
    // it matches the one previewed.
    EXPECT_EQ(a.Numero, QStringLiteral("00000007"));
    EXPECT_EQ(sumas(QStringLiteral("CMV"), QStringLiteral("00000007")),
              std::make_pair(Currency::desdeEntero(230), Currency::desdeEntero(230)));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'CMV' AND NUMERO = '00000007'")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'CMV' AND NUMERO = '00000007' AND "
                                   "TC_ORIGEN = 'NC' AND CPTE_ORIGEN = '000100000123A'"))
                  .toInt(),
              3);

    // The next one takes the next CMV number.
    tc_ = QStringLiteral("FC");
    // The call before left the CMV voucher's number and letter in the members, so they have to be
    // set again. The branch and the motive are still good.
    nro_ = QStringLiteral("00000124");
    letra_ = QStringLiteral("A");
    a = cmn.GeneraAsientoStock(*g, motivo_, tc_, suc_, nro_, letra_, QStringLiteral("15/06/2025"), debito_, 99);
    // An invoice takes goods out, so the sides are the reverse of those of the credit note.
    EXPECT_TRUE(debito_);
    // One more than the number stored above. Without that storing the preview would have offered 7
    // again.
    EXPECT_EQ(nro_, QStringLiteral("00000008"));
    lineas(a, {{"511010001", "D", "230"}, {"114010001", "H", "200"}, {"114010002", "H", "30"}});
}

TEST_F(AsientoStockDemo, LoQueNoLlevaAsiento)
{
    ClsCmnCptes cmn;
    auto g = grilla({{"A00001", "2", "100"}});
    struct Caso {
        const char *tc;
        int tipoMov;
        const char *motivo;
    };
    // In each of these cases the call gives an empty entry without telling the operator, which the
    // check on the message boxes after the loop confirms.
    const Caso casos[] = {
        {"FC", 1, "2"},     // sales types: only the cost of goods sold
        {"NCP", 0, "2"},
        {"FCC", 99, "1"},   // purchase types: none
        {"NDC", 3, "2"},
        {"RM", 99, "1"},    // no cost of goods sold of a delivery note
        {"AJP", 0, "77"},   // no such motive
        {"AJP", 0, "9"},    // a motive without account
        {"FC", 99, "55"},   // no such sales motive
    };
    int numero = 9400;
    for (const Caso &c : casos) {
        // Starts again at 1 in each round, so a sequence used up by an empty entry would be
        // noticed.
        int secuencia = 1;
        const AsientoStock a = genera(cmn, *g, QString::fromLatin1(c.tc), QStringLiteral("%1").arg(++numero, 8, 10, QChar(u'0')),
                                      QString::fromLatin1(c.motivo), c.tipoMov, 0, &secuencia);
        EXPECT_TRUE(a.vacio()) << c.tc << " " << c.tipoMov << " " << c.motivo;
        EXPECT_TRUE(a.Texto(base()).isEmpty());
        EXPECT_EQ(secuencia, 1) << c.tc;
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // The technical-service motive has no cost-of-goods account.
    EXPECT_TRUE(genera(cmn, *g, QStringLiteral("FC"), QStringLiteral("00009450"), QStringLiteral("3"), 99).vacio());
    // Unlike the cases above, this one does show a message, and the helper also clears it.
    const auto mostradas = cajasMostradas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].mensaje,
              QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta"));
    EXPECT_EQ(mostradas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(mostradas[0].estilo, EstiloCaja::Informacion);

    // The setting off, or anything but "SI" in any case.
    for (const char *v : {"NO", "S", "SI "}) {
        ctx.sesion.gDatosFijados.insert(QStringLiteral("ASIENTOSXSTOCK"), QString::fromLatin1(v));
        // A new instance for each value, so nothing kept by an earlier one can decide the result.
        // "SI " with a space at the end also counts as off.
        ClsCmnCptes apagado;
        EXPECT_TRUE(genera(apagado, *g, QStringLiteral("AJP"), QStringLiteral("00009460"), QStringLiteral("2"), 0).vacio())
            << v;
    }
    // Lower case is accepted, so the same kind of voucher that was left without an entry above now
    // gets one.
    ctx.sesion.gDatosFijados.insert(QStringLiteral("ASIENTOSXSTOCK"), QStringLiteral("si"));
    ClsCmnCptes encendido;
    EXPECT_FALSE(genera(encendido, *g, QStringLiteral("AJP"), QStringLiteral("00009461"), QStringLiteral("2"), 0).vacio());
}

TEST_F(AsientoStockDemo, RechazosDelAsiento)
{
    auto g = grilla({{"A00001", "2", "100"}});
    {
        // The first entry is stored by an instance of its own, so the refusal below has to come
        // from what the database holds and not from something remembered by the object.
        ClsCmnCptes cmn;
        AsientoStock a = genera(cmn, *g, QStringLiteral("AJP"), QStringLiteral("00009501"), QStringLiteral("2"), 0);
        ASSERT_TRUE(cmn.GrabaAsientoStock(a));
    }
    // The message names the stored entry by its month and its number padded to six digits, so the
    // number is read back from the ledger.
    const long grabado = valor(QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = 'AJP' AND "
                                              "NUMERO = '00009501'"))
                             .toLongLong();

    // The voucher has its entry: refused under the routine's name.
    ClsCmnCptes cmn;
    EXPECT_TRUE(genera(cmn, *g, QStringLiteral("AJP"), QStringLiteral("00009501"), QStringLiteral("2"), 0).vacio());
    auto mostradas = cajasMostradas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].mensaje.endsWith(QStringLiteral("El comprobante ya ha Sido Cargado. Asiento 06 - ")
                                              + QStringLiteral("%1").arg(grabado, 6, 10, QChar(u'0'))))
        << mostradas[0].mensaje.toStdString();
    EXPECT_TRUE(mostradas[0].titulo.contains(QStringLiteral("GenerarAsientoStock")));

    // A voucher type whose register type is empty: refused, no number taken.
    ejecuta(QStringLiteral("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('', 'Sin codigo')"));
    // Both rows are needed: the type ZZ has to be linked to a register type that exists but has an
    // empty code.
    ejecuta(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('ZZ', '')"));
    ClsCmnCptes otro;
    EXPECT_TRUE(genera(otro, *g, QStringLiteral("ZZ"), QStringLiteral("00009502"), QStringLiteral("2"), 3).vacio());
    mostradas = cajasMostradas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].mensaje.endsWith(QStringLiteral("No se ha informado El Tipo de Registro que generara el "
                                                             "Asiento, corrija esto desde configuracion y vuelva a "
                                                             "intentarlo")));
    // Still 0, so the refused entry did not use up an entry number.
    EXPECT_EQ(otro.ultimoNroAsientoStock(), 0);

    // The same entry stored twice: the second is refused in the transaction.
    ClsCmnCptes dos;
    AsientoStock a = genera(dos, *g, QStringLiteral("AJP"), QStringLiteral("00009503"), QStringLiteral("2"), 0);
    // Copied before the first one is stored, because storing changes the entry it is given.
    AsientoStock b = a;
    ASSERT_TRUE(dos.GrabaAsientoStock(a));
    // Cleared so that the one box counted below belongs to the second attempt.
    cajas.llamadas.clear();
    EXPECT_FALSE(dos.GrabaAsientoStock(b));
    EXPECT_EQ(cajasMostradas().size(), 1);
    // Still 200 on each side: nothing of the refused entry stayed in the ledger.
    EXPECT_EQ(sumas(QStringLiteral("AJP"), QStringLiteral("00009503")),
              std::make_pair(Currency::desdeEntero(200), Currency::desdeEntero(200)));
}

TEST_F(AsientoStockDemo, NumerosDeAsiento)
{
    auto g = grilla({{"A00001", "2", "100"}});
    // The numbers below are told as distances from this one, so the test does not depend on how
    // many entries the demo already holds.
    const long n = proximo();
    ClsCmnCptes cmn;
    EXPECT_EQ(genera(cmn, *g, QStringLiteral("AJP"), QStringLiteral("00009601"), QStringLiteral("2"), 0).NumeroAsiento, n);
    // Again on the same instance: a preview took no number, none is skipped.
    AsientoStock segundo = genera(cmn, *g, QStringLiteral("AJP"), QStringLiteral("00009602"), QStringLiteral("2"), 0);
    EXPECT_EQ(segundo.NumeroAsiento, n);
    EXPECT_EQ(cmn.ultimoNroAsientoStock(), 0);

    // Another workstation stores numbers n and n + 1 meanwhile: storing
    // takes the number again, inside its transaction, so the previews'
    // numbers are never stored twice.
    ClsCmnCptes otro;
    // Both previews are built before either is stored, so both show the number n. Storing them
    // gives n to the first and n + 1 to the second.
    AsientoStock a = genera(otro, *g, QStringLiteral("AJP"), QStringLiteral("00009603"), QStringLiteral("2"), 0);
    AsientoStock b = genera(otro, *g, QStringLiteral("AJP"), QStringLiteral("00009604"), QStringLiteral("2"), 0);
    ASSERT_TRUE(otro.GrabaAsientoStock(a));
    ASSERT_TRUE(otro.GrabaAsientoStock(b));
    EXPECT_EQ(a.NumeroAsiento, n);
    EXPECT_EQ(b.NumeroAsiento, n + 1);
    EXPECT_EQ(otro.ultimoNroAsientoStock(), n + 1);
    // The preview looks at the ledger again, where n and n + 1 are now taken, even though this
    // instance has stored nothing itself.
    AsientoStock tercero = genera(cmn, *g, QStringLiteral("AJP"), QStringLiteral("00009605"), QStringLiteral("2"), 0);
    EXPECT_EQ(tercero.NumeroAsiento, n + 2);
    ASSERT_TRUE(cmn.GrabaAsientoStock(segundo));
    EXPECT_EQ(segundo.NumeroAsiento, n + 2);   // taken again: n and n + 1 are stored
    ASSERT_TRUE(cmn.GrabaAsientoStock(tercero));
    // Its preview showed n + 2, but the entry stored just before took that number, so it moves on
    // by one.
    EXPECT_EQ(tercero.NumeroAsiento, n + 3);
    // Four and not five, because voucher 00009601 was only previewed. Equal numbers on two
    // vouchers would give less than four.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE TC = 'AJP' AND "
                                   "NUMERO BETWEEN '00009601' AND '00009605'"))
                  .toInt(),
              4);

    // An entry by rows on a new instance draws a number, whatever its row.
    ClsCmnCptes nuevo;
    // Row 1 is asked for, and the number is the one after the last stored, n + 3.
    EXPECT_EQ(genera(nuevo, *g, QStringLiteral("AJP"), QStringLiteral("00009606"), QStringLiteral("2"), 0, 1).NumeroAsiento,
              n + 4);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(AsientoStockDemo, PorFilaInsertaYLuegoSuma)
{
    ClsCmnCptes cmn;
    // The first two rows share an article and so an account, while the third has another. This
    // gives the three situations: both lines new, both present, and only one present.
    auto g = grilla({{"A00001", "2", "100"}, {"A00001", "1", "100"}, {"A00002", "1", "50"}});
    int secuencia = 1;
    AsientoStock fila1 = genera(cmn, *g, QStringLiteral("RM"), QStringLiteral("00009701"), QStringLiteral("2"), 1, 1,
                                &secuencia);
    lineas(fila1, {{"511010001", "D", "200"}, {"114010001", "H", "200"}});
    EXPECT_FALSE(fila1.Lineas[0].Suma);
    EXPECT_TRUE(fila1.Texto(base()).startsWith(QStringLiteral("\r\nINSERT INTO MV_ASIENTOS")));
    // The same variable is passed from row to row, so each call goes on from where the last one
    // stopped.
    EXPECT_EQ(secuencia, 3);
    // Has to be stored before the next row is generated, since that call looks in the ledger to
    // decide between inserting and adding.
    ASSERT_TRUE(cmn.GrabaAsientoStock(fila1));
    const long numero = fila1.NumeroAsiento;

    // The second row finds both lines: it adds to them.
    AsientoStock fila2 = genera(cmn, *g, QStringLiteral("RM"), QStringLiteral("00009701"), QStringLiteral("2"), 1, 2,
                                &secuencia);
    ASSERT_EQ(fila2.Lineas.size(), 2);
    EXPECT_TRUE(fila2.Lineas[0].Suma);
    EXPECT_TRUE(fila2.Lineas[1].Suma);
    // The rows of one voucher belong to one entry, so the second keeps the number already stored
    // instead of asking for another.
    EXPECT_EQ(fila2.NumeroAsiento, numero);
    // The update adds to the line of this entry only.
    const QString entrada = QStringLiteral(" WHERE TC = 'RM  ' AND SUCURSAL = '0001' AND NUMERO = '00009701' AND LETRA = "
                                           "'X' AND [NUMERO ASIENTO] = %1 AND MES_OPERATIVO = 6 AND PERIODO = 2025 AND "
                                           "TIPO_REG = 'DG'")
                                .arg(numero);
    // Each update names the account and the side besides the voucher and the entry, so 1 x 100 is
    // added to one line only.
    EXPECT_EQ(fila2.Texto(base()),
              QStringLiteral("\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 100.0000") + entrada
                  + QStringLiteral(" AND CUENTA = '511010001' AND [DEBE-HABER] = 'D'")
                  + QStringLiteral("\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 100.0000") + entrada
                  + QStringLiteral(" AND CUENTA = '114010001' AND [DEBE-HABER] = 'H'"));
    ASSERT_TRUE(cmn.GrabaAsientoStock(fila2));

    // The third row brings a new account: its line is inserted.
    AsientoStock fila3 = genera(cmn, *g, QStringLiteral("RM"), QStringLiteral("00009701"), QStringLiteral("2"), 1, 3,
                                &secuencia);
    ASSERT_EQ(fila3.Lineas.size(), 2);
    EXPECT_TRUE(fila3.Lineas[0].Suma);
    EXPECT_FALSE(fila3.Lineas[1].Suma);
    EXPECT_EQ(fila3.Lineas[1].Secuencia, 6);
    ASSERT_TRUE(cmn.GrabaAsientoStock(fila3));

    // The rows bring 200, 100 and 50, which makes 350 on each side.
    EXPECT_EQ(sumas(QStringLiteral("RM"), QStringLiteral("00009701")),
              std::make_pair(Currency::desdeEntero(350), Currency::desdeEntero(350)));
    // Three lines for the three accounts: the second row added none and the third added one.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'RM' AND NUMERO = '00009701' AND "
                                   "[NUMERO ASIENTO] = ?"),
                    {qlonglong(numero)})
                  .toInt(),
              3);
    // Every line carries the total of the whole entry, the rows summed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT CABIMPORTE) FROM MV_ASIENTOS WHERE TC = 'RM' AND NUMERO = "
                                   "'00009701'"))
                  .toInt(),
              1);
    // The total of the first row, 200, has been brought up to 350 on a line that was inserted
    // before the other rows existed.
    EXPECT_EQ(Currency::desdeVariant(valor(QStringLiteral("SELECT CABIMPORTE FROM MV_ASIENTOS WHERE TC = 'RM' AND "
                                                          "NUMERO = '00009701' AND CUENTA = '511010001'"))),
              Currency::desdeEntero(350));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(AsientoStockDemo, ApostrofesGuardados)
{
    // The doubled quote is how SQL writes one apostrophe, so the motive's description becomes
    // Rotura d'envases.
    ejecuta(QStringLiteral("UPDATE V_TA_MOTIVOSTOCK SET DESCRIPCION = 'Rotura d''envases' WHERE IDMOTIVOSTOCK = '   3'"));
    ClsCmnCptes cmn;
    auto g = grilla({{"A00001", "1", "10"}});
    // A single quote in front of the motive is removed too, not only a matching pair.
    AsientoStock a = genera(cmn, *g, QStringLiteral("AJN"), QStringLiteral("00009801"), QStringLiteral("'3"), 0);
    EXPECT_EQ(motivo_, QStringLiteral("3"));
    // The text of the statement has the apostrophe doubled again, as it would otherwise end the
    // value early.
    EXPECT_TRUE(a.Texto(base()).contains(QStringLiteral("'Rotura d''envases'")));
    ASSERT_TRUE(cmn.GrabaAsientoStock(a));
    EXPECT_EQ(valor(QStringLiteral("SELECT DISTINCT DETALLE FROM MV_ASIENTOS WHERE TC = 'AJN' AND NUMERO = '00009801'"))
                  .toString(),
              QStringLiteral("Rotura d'envases"));
    // Business unit, cash box and currency are stored padded to four characters: the session's
    // cash box is "1" and the ledger has '   1'. Both lines of the entry must match.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'AJN' AND NUMERO = '00009801' AND "
                                   "UNEGOCIO = '   1' AND IdCajas = '   1' AND CABNOMBRE = '3' AND Moneda = '   1'"))
                  .toInt(),
              2);
}

TEST_F(AsientoStockDemo, ElPedidoDeLaVentanaYSusTextos)
{
    auto g = grilla({{"A00001", "2", "100"}});
    ClsCmnCptes cmn;
    PedidoAsientoStock p;
    p.TC = QStringLiteral("RM");
    p.Sucursal = QStringLiteral("0001");
    p.Numero = QStringLiteral("00009901");
    p.Letra = QStringLiteral("X");
    p.Fecha = QStringLiteral("15/06/2025");
    p.Motivo = QStringLiteral("2");
    p.TipoMov = 1;
    // Here the flag of the request marks the differences, not the name of the grid, which is the
    // ordinary one. As in the table of cases above, movement type 1 then keeps motive 2 and
    // credits the counter-account.
    p.Diferencias = true;
    const ResultadoAsientoStock r = ArmaAsientoStock(cmn, *g, p);
    EXPECT_FALSE(r.EsDebito);
    lineas(r.Asiento, {{"521010006", "H", "200"}, {"114010001", "D", "200"}});
    // The request gives no starting sequence. Two lines leave it at 3, so it began at 1.
    EXPECT_EQ(r.Secuencia, 3);
    const QString resumen = ResumenAsientoStock(r.Asiento);
    EXPECT_TRUE(resumen.contains(QStringLiteral("Comprobante RM 0001-00009901-X  Fecha 15/06/2025")));
    EXPECT_TRUE(resumen.endsWith(QStringLiteral("Debe 200  Haber 200"))) << resumen.toStdString();

    // The result is const and storing changes the entry, so a copy is stored. The text of the
    // stored lines is asked for with that same copy, which carries the number really taken.
    AsientoStock a = r.Asiento;
    ASSERT_TRUE(cmn.GrabaAsientoStock(a));
    const QString grabadas = LineasGrabadasAsientoStock(a);
    EXPECT_EQ(grabadas.count(u'\n'), 3);
    EXPECT_TRUE(grabadas.contains(QStringLiteral("521010006")));

    // The list of motives depends on the movement type: the demo has nine for type 1 and three for
    // the cost of goods sold.
    EXPECT_EQ(MotivosAsientoStock(1).size(), 9);
    EXPECT_EQ(MotivosAsientoStock(99).size(), 3);
    // An empty entry gives a sentence for the operator instead of an empty text.
    EXPECT_EQ(ResumenAsientoStock(AsientoStock{}), QStringLiteral("No hay asiento: no hay lineas que registrar."));
}
