// The voucher print tables built from the demo vouchers of branch 0093:
// every row kind and column against direct questions to the database, the
// stamps on every row, rebuilds and workstations, the selection modes, the
// logo switch, and the QR read back as a phone reads it.

#include "banco/banco.h"
#include "core/archivos.h"
#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/importe_letras.h"
#include "core/sesion.h"
#include "lector_qr.h"
#include "tablas_demo.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/datos_qr.h"
#include "printing/voucher_tables/generador_comprobantes.h"
#include "printing/voucher_tables/imagenes_autoridad.h"
#include "printing/voucher_tables/lineas_diario.h"

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// ---- one invoice: every row and column ------------------------------------

TEST_F(TablasDemo, FacturaCadaFilaYColumnaContraLaBase)
{
    // Given an entry so that the check at the end can show that the build empties the list; an
    // empty list would pass without proving anything.
    ctx.sesion.gListaCampos = {{QStringLiteral("x"), QStringLiteral("'y'")}};
    ASSERT_EQ(construye("FC", "00000001", "A"), QStringLiteral("FC  "));
    // A voucher id is thirteen characters: the branch in four digits, the number in eight and the
    // letter, here 0093, 00000001 and A.
    const QString id = QStringLiteral("009300000001A");

    // The header row, the article band and line, the other-concept band
    // and line, the footer row.
    const QVector<Fila> f = filas();
    // An assertion that stops the test, because the checks below index the first and last rows.
    ASSERT_EQ(f.size(), 10);
    const QString encabezado =
        texto("SELECT OBSERVACION FROM V_MV_CPTE_OBSERV WHERE TC = 'FC' AND IDCOMPROBANTE = ? AND TIPO_OBS = 'EN' "
              "ORDER BY ID LIMIT 1", {id});
    const QString pie = texto("SELECT OBSERVACION FROM V_MV_CPTE_OBSERV WHERE TC = 'FC' AND IDCOMPROBANTE = ? "
                              "AND TIPO_OBS = 'PP' ORDER BY ID LIMIT 1", {id});
    // Checks the demo text itself: without an apostrophe in it, comparing the rows would say
    // nothing about how quotes are stored.
    ASSERT_TRUE(encabezado.contains(u'\''));   // stored as it stands
    // The header row, then the footer row.
    EXPECT_EQ(f[0]["TIPO"].toString(), QString());
    // The type of the header row is an empty string and not a null; the two convert to the same
    // text, so nullness needs its own check.
    EXPECT_FALSE(f[0]["TIPO"].isNull());
    EXPECT_TRUE(f[0]["PIEDEPAGINA"].isNull());
    EXPECT_EQ(f.last()["TIPO"].toString(), QString());
    EXPECT_EQ(f.last()["PIEDEPAGINA"].toString(), pie);

    // Read from the voucher instead of typed in, and turned into text through Currency, since
    // ImporteEnLetras is given the amount as text.
    const QString importe = TextoDeNumero(
        Currency::desdeVariant(valor(QStringLiteral("SELECT IMPORTE FROM V_MV_CPTE WHERE TC='FC' AND IDCOMPROBANTE=?"), {id})));
    const QString letras = u' ' + ImporteEnLetras(importe, 0, QStringLiteral("Pesos"), QStringLiteral("Centavos"));
    // Pins the wording. The rows are compared with a text made by ImporteEnLetras in this test, so
    // without the literal a change in that function could alter both sides alike. The leading
    // space belongs to the stored value.
    EXPECT_EQ(letras, QStringLiteral(" doce mil doscientos veintiun Pesos con 50/100"));
    // The column holds the setting filled up to 250 characters, so the expected value is aligned
    // the same way before comparing.
    const QString formaDePago = DLL_Utilidades::AlineaIzquierda(
        texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'FORMADEPAGO_UN_1'"), 250);
    // These stamps are repeated on the bands and on the header and footer rows, not just on the
    // article lines.
    for (const Fila &r : f) {
        EXPECT_EQ(r["USUARIO"].toString(), kPuesto);
        EXPECT_EQ(r["TC"].toString(), QStringLiteral("FC  "));
        EXPECT_EQ(r["IDCOMPROBANTE"].toString(), id);
        EXPECT_EQ(r["IDCOMPLEMENTO"].toInt(), 0);
        EXPECT_EQ(r["ENCABEZADO"].toString(), encabezado);
        EXPECT_EQ(r["IMPORTEENLETRAS"].toString(), letras);
        EXPECT_EQ(r["FORMADEPAGO"].toString(), formaDePago);
        EXPECT_EQ(r["FORMADEPAGO"].toString().size(), 250);
    }

    const Fila qr = filaQR(QStringLiteral("FC  "), id);
    ASSERT_FALSE(qr.isEmpty());
    // The QR row is stamped with the session's form of the identity, while the print rows above
    // carry kPuesto.
    EXPECT_EQ(qr["USUARIO"].toString(), kPuestoSesion);
    EXPECT_EQ(qr["MUESTRA_LOGO"].toString(), QStringLiteral("CE"));
    EXPECT_EQ(qr["LOGO_EMPRESA"].toByteArray(), archivo(logo()));
    // Two empty arrays compare equal, so the logo file must be shown to have content for the
    // comparison above to mean anything.
    EXPECT_FALSE(archivo(logo()).isEmpty());
    EXPECT_EQ(qr["IMG_AFIP"].toByteArray(), archivo(DLL_Sistema::CarpetaDatos() + QStringLiteral("/AFIP.PNG")));
    // The P is not a hexadecimal digit, so the escape ends before it and the bytes compared are 89
    // 50 4E 47, the start of the PNG signature.
    EXPECT_TRUE(qr["QR_AFIP"].toByteArray().startsWith("\x89PNG"));
    EXPECT_TRUE(ctx.sesion.gListaCampos.isEmpty());
    EXPECT_EQ(log(), QString());   // nothing failed
}

TEST_F(TablasDemo, SinEncabezadoNiPieYConDosEncabezados)
{
    construye("NC", "00000001", "B");
    QVector<Fila> f = filas();
    // The empty first type is the header row. A footer would add another empty type at the end, as
    // it does for invoice 1A, so the list ends at "IN".
    ASSERT_EQ(tipos(), (QStringList{"", "3", "M", "3", "IN"}));   // no footer row
    // A voucher without a header text gets a single point and not an empty column.
    EXPECT_EQ(f[0]["ENCABEZADO"].toString(), QStringLiteral("."));
    for (const Fila &r : f) {
        // The rows of type IN are left out of this check; for the others the footer column must be
        // null and not merely empty.
        if (r["TIPO"].toString() != u"IN") {
            EXPECT_TRUE(r["PIEDEPAGINA"].isNull());
        }
    }

    construye("FC", "00000001", "B");
    f = filas();
    ASSERT_GT(f.size(), 2);
    for (const Fila &r : f) EXPECT_EQ(r["ENCABEZADO"].toString(), QStringLiteral("Mercaderia entregada segun remito"));
    // Trimmed because the column is padded to a fixed width. This voucher takes the setting ending
    // in 2, where invoice 1A takes the one ending in 1.
    EXPECT_EQ(f[0]["FORMADEPAGO"].toString().trimmed(),
              texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'FORMADEPAGO_UN_2'"));
}

// ---- rebuilds and workstations -----------------------------------------------

TEST_F(TablasDemo, UnaReconstruccionReemplazaYCadaPuestoGuardaLasSuyas)
{
    // Another workstation's row, and one of this workstation written in
    // the session's form (capitals): the collation makes them one.
    base().EjecutaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, Tipo) VALUES ('OTRAPC|JUAN', 'FC', '1')"));
    // The first build must clear this row too. Were it kept, it would be counted both in n and in
    // the size of the last build, and the sum at the end of the test would not hold.
    base().EjecutaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, Tipo) VALUES (?, 'RC', '1')"), {kPuestoSesion});

    construye("FC", "00000001", "A");
    const QVector<Fila> primera = filas();
    const qsizetype n = primera.size();
    ASSERT_GT(n, 2);
    construye("FC", "00000001", "A");
    const QVector<Fila> segunda = filas();
    ASSERT_EQ(segunda.size(), n);
    // Equal sizes alone could mean that the second build wrote nothing. Ids beyond the last one of
    // the first build show that the rows were written anew.
    EXPECT_GT(segunda[0]["ID"].toLongLong(), primera.last()["ID"].toLongLong());

    // Both forms of the identity are changed together: the rows are looked up by the first and the
    // QR row is checked against the second.
    EntornoImpresion otro = entorno;
    otro.identidad = QStringLiteral("puesto2|ana");
    otro.identidadSesion = QStringLiteral("PUESTO2|ANA");
    construye("FC", "00000001", "A", {}, false, &otro);
    // The build of the second workstation must leave the first one's rows as they were, and the
    // single row of the third survives every build.
    EXPECT_EQ(filas().size(), n);
    EXPECT_EQ(filas(QStringLiteral("puesto2|ana")).size(), n);
    EXPECT_EQ(filas(QStringLiteral("OTRAPC|JUAN")).size(), 1);
    // The print rows exist once for each workstation, but the QR row exists once for the voucher:
    // the last build replaces it and puts its own identity on it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE TC = 'FC' AND IDCOMPROBANTE = "
                                   "'009300000001A'")).toInt(), 1);
    EXPECT_EQ(filaQR(QStringLiteral("FC"), QStringLiteral("009300000001A"))["USUARIO"].toString(),
              QStringLiteral("PUESTO2|ANA"));

    // Kept rows: a second voucher added to the first.
    construye("FC", "00000001", "B", {}, true);
    // The flag passed just above keeps this workstation's rows, so this size covers 1A and 1B
    // together. The next build, without the flag, leaves 1B alone, and the two single sizes must
    // add up to this one.
    const qsizetype conB = filas().size();
    construye("FC", "00000001", "B");
    EXPECT_EQ(conB, n + filas().size());
}

// ---- one task of a work order -----------------------------------------------

TEST_F(TablasDemo, UnaTareaSinFilaDeTareaImprimeSuDiario)
{
    // The task code is passed padded to four characters, as the diary stores it; COLUMNA1 then
    // shows it trimmed, as "8".
    construye("OT", "00000001", "X", QStringLiteral("   8"));
    const QVector<Fila> f = filas();
    // Three rows of band (3, M, 3) and one row for each of the three diary entries. The indices
    // below rely on this layout.
    ASSERT_EQ(f.size(), 6);
    QStringList tipos;
    for (const Fila &r : f) tipos << r["TIPO"].toString();
    EXPECT_EQ(tipos, (QStringList{"3", "M", "3", "TA", "TA", "TA"}));
    EXPECT_EQ(f[1]["SECCION"].toString(), QStringLiteral("Detalles de Tareas a Realizar"));
    EXPECT_TRUE(f[0]["SECCION"].isNull());

    Recordset d;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_DIARIOS WHERE TC = 'OT' AND IDCOMPROBANTE = "
                                                    "'009300000001X' AND IDTAREA = '   8' ORDER BY ID"), d));
    // Walks the diary and the print rows side by side, starting at row 3, just after the band. The
    // order by ID must match the order of the rows, and the bound check stops the test before an
    // additional entry would index past the end.
    for (int i = 3; !d.Eof(); d.MoveNext(), ++i) {
        ASSERT_LT(i, f.size());
        EXPECT_EQ(f[i]["COLUMNA1"].toString(), QStringLiteral("8"));
        EXPECT_EQ(f[i]["COLUMNA2"].toString(),
                  TextoEntradaDiario(d.valor(QStringLiteral("DESCRIPCION")).toString(),
                                     DLL_Utilidades::ValorNoNulo(d.valor(QStringLiteral("OBSERVACIONES"))).toString()));
        EXPECT_EQ(f[i]["COLUMNA3"].toString(), QStringLiteral(" "));
        EXPECT_EQ(f[i]["COLUMNA4"].toString(), HorasLineaTarea(d.valor(QStringLiteral("MINUTOS")), QStringLiteral("OT"), false));
        for (const char *c : {"COLUMNA5", "COLUMNA6", "COLUMNA7"}) EXPECT_EQ(f[i][c].toString(), QStringLiteral("0"));
    }
    // Literal texts next to the loop's comparison, because the loop calls the same helpers,
    // TextoEntradaDiario and HorasLineaTarea. The observations follow the description after a line
    // break and a space, and both the RTF mark and the apostrophe are kept.
    EXPECT_EQ(f[3]["COLUMNA2"].toString(),
              QStringLiteral("{\\rtf1\\ansi Cambio de aceite\r\n Se uso aceite 10W40 del cliente's stock"));
    EXPECT_EQ(f[3]["COLUMNA4"].toString(), QStringLiteral("00:45"));
    EXPECT_EQ(f[4]["COLUMNA2"].toString(), QStringLiteral("Control de frenos"));
    EXPECT_EQ(f[5]["COLUMNA4"].toString(), QStringLiteral("00:00"));   // no minutes recorded
    // No header, footer or header text; the amount and the payment form on every row.
    for (const Fila &r : f) {
        EXPECT_TRUE(r["ENCABEZADO"].isNull());
        EXPECT_TRUE(r["PIEDEPAGINA"].isNull());
        EXPECT_EQ(r["IMPORTEENLETRAS"].toString(), QStringLiteral(" ciento cincuenta y cuatro mil Pesos con 00/100"));
        EXPECT_EQ(r["FORMADEPAGO"].toString().size(), 250);
    }
    EXPECT_FALSE(filaQR(QStringLiteral("OT"), QStringLiteral("009300000001X")).isEmpty());

    // Work orders without amounts hide the hours.
    dato(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));
    construye("OT", "00000001", "X", QStringLiteral("   8"));
    // The same row showed "00:45" before the setting. Now it holds six blanks, so the column is
    // blanked and not left null.
    EXPECT_EQ(filas()[3]["COLUMNA4"].toString(), QStringLiteral("      "));

    // A task with a task row does not print its diary; one with neither
    // prints the band alone.
    construye("OT", "00000001", "X", QStringLiteral("   6"));
    for (const Fila &r : filas()) EXPECT_NE(r["COLUMNA1"].toString(), QStringLiteral("8"));
    construye("OT", "00000001", "X", QStringLiteral("  99"));
    tipos.clear();
    for (const Fila &r : filas()) tipos << r["TIPO"].toString();
    EXPECT_EQ(tipos, (QStringList{"3", "M", "3"}));
}

// ---- selection modes -----------------------------------------------------

TEST_F(TablasDemo, ModosDeSeleccion)
{
    const auto idDe = [&](const char *tc, const char *cpte) {
        return texto(QStringLiteral("SELECT ID FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"),
                     {QLatin1StringView(tc), QLatin1StringView(cpte)});
    };
    // Looked up by voucher because the list modes take record ids, and those are whatever the demo
    // database assigned.
    const QString fc1 = idDe("FC", "009300000001A"), fc2 = idDe("FC", "009300000001B"), rm = idDe("RM", "009300000001R");
    const int notas = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'NC'")).toInt();
    // With a single credit note, the open request could not be told apart from one that picks just
    // one voucher.
    ASSERT_GT(notas, 1);

    struct Caso {
        const char *nombre;
        PedidoComprobantes p;
        int comprobantes;          // distinct vouchers written; -1: rows cleared, nothing written, error logged
        QString tc;                // type code of the rows and of p.TC after the call
    };
    // The adjustment runs last, so that a case can undo the defaults; "sin complemento" depends on
    // this to clear the "0" set here.
    const auto pedido = [](const char *tc, std::function<void(PedidoComprobantes &)> f) {
        PedidoComprobantes p;
        p.TC = QLatin1StringView(tc);
        p.IdComplementoDesde = QStringLiteral("0");
        f(p);
        return p;
    };
    const QList<Caso> casos = {
        {"abierto", pedido("NC", [](PedidoComprobantes &) {}), notas, "NC  "},
        {"rango", pedido("FC", [](PedidoComprobantes &p) {
             // The bounds behave as one text from 009300000001A to 009300000002A. Every letter of
             // number 1 sorts between them, while a letter after A in number 2 would lie beyond
             // the end.
             p.Sucursal = "0093"; p.Numero = "00000001"; p.Letra = "A";
             p.SucursalHasta = "0093"; p.NumeroHasta = "00000002"; p.LetraHasta = "A"; p.IdComplementoHasta = "0";
         }), 5, "FC  "},   // 1A, 1B, 1C, 1E and 2A
        {"ids", pedido("FC", [&](PedidoComprobantes &p) { p.ListaIds = fc1 + u',' + fc2 + u',' + rm; }), 2, "FC  "},
        {"todo", pedido("Todo", [&](PedidoComprobantes &p) { p.ListaIds = rm + QStringLiteral(" , ") + fc1; }), 2, "RM"},
        {"comprobantes", pedido("FC", [&](PedidoComprobantes &p) {
             // This id belongs to a delivery note. The two invoices expected show that the list of
             // voucher numbers decides when both lists are given.
             p.ListaIds = rm;   // ignored
             p.ListaIdComprobantes = "'009300000001A','009300000002A'";
         }), 2, "FC  "},
        {"vacia", pedido("FC", [](PedidoComprobantes &p) { p.Sucursal = "0093"; p.Numero = "99999999"; p.Letra = "A"; }),
         0, "FC  "},
        {"ficha mala", pedido("FC", [&](PedidoComprobantes &p) { p.ListaIds = fc1 + QStringLiteral(",1 OR 1=1"); }), -1,
         "FC  "},
        {"texto sin comillas", pedido("FC", [](PedidoComprobantes &p) { p.ListaIdComprobantes = "009300000001A"; }), -1,
         "FC  "},
        {"sin complemento", pedido("FC", [](PedidoComprobantes &p) {
             p.Sucursal = "0093"; p.Numero = "00000001"; p.Letra = "A"; p.IdComplementoDesde.clear();
         }), -1, "FC  "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The log is checked in each case, so it must not hold messages of an earlier one.
        QFile::remove(RutaLogErrores());
        // A leftover row of type XX. Every row found after the call must carry the type of the
        // case, so this one fails the check unless the call clears it, even when the selection is
        // empty or refused.
        base().EjecutaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, Tipo) VALUES (?, 'XX', '1')"), {kPuesto});
        // Works on a copy because the call writes the resulting type back into the request.
        PedidoComprobantes p = c.p;
        GeneraAuxiliarComprobantes(p, entorno);
        EXPECT_EQ(p.TC, c.tc);
        const QVector<Fila> f = filas();
        // A voucher fills several rows, so its ids are gathered in a set to count vouchers and not
        // rows.
        QSet<QString> vouchers;
        for (const Fila &r : f) {
            vouchers << r["IDCOMPROBANTE"].toString();
            EXPECT_EQ(r["TC"].toString(), c.tc);
        }
        EXPECT_EQ(vouchers.size(), qMax(c.comprobantes, 0));
        // An empty selection and a refused one both leave no rows; the log tells them apart.
        if (c.comprobantes < 0) {
            EXPECT_TRUE(log().contains(QStringLiteral("GeneraAuxiliarComprobantes.Seleccion")));
        } else {
            EXPECT_EQ(log(), QString());
        }
    }
    // "Todo" took the first listed voucher's type: a delivery note, whose
    // logo is not asked for.
    dato(QStringLiteral("PrintLogo_Otros"), QStringLiteral("SI"));
    PedidoComprobantes todo = casos[3].p;
    GeneraAuxiliarComprobantes(todo, entorno);
    EXPECT_EQ(filaQR(QStringLiteral("RM"), QStringLiteral("009300000001R"))["MUESTRA_LOGO"].toString(), QStringLiteral("NO"));

    // Kept rows survive a list that cannot be read.
    PedidoComprobantes malo = casos[6].p;
    malo.NoBorrar = true;
    GeneraAuxiliarComprobantes(malo, entorno);
    EXPECT_EQ(filas().size(), valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = ?"), {kPuesto}).toInt());
    EXPECT_FALSE(filas().isEmpty());
}

// ---- the logo ------------------------------------------------------------

TEST_F(TablasDemo, InterruptorDelLogo)
{
    // An empty folder that exists for the whole test, so the case pointing at it has a valid path
    // with no logo inside.
    QTemporaryDir sinLogo;
    struct Caso {
        const char *tc, *numero, *letra;
        QList<QPair<QString, QString>> datos;   // a null value deletes the setting
        const char *esperado;
        bool conLogo;
    };
    // The switch depends on the type: invoices show the logo by default, while proformas and
    // delivery notes need their setting at SI. " si " counts as yes in spite of the blanks and the
    // small letters. With the switch on but no logo to be found, the result is still NO.
    const QList<Caso> casos = {
        {"FC", "00000001", "A", {}, "CE", true},
        {"FC", "00000001", "A", {{"FORMULARIOS_LOGO_IZQUIERDA", " si "}}, "IZ", true},
        {"FC", "00000001", "A", {{"PrintLogo_FC_NC_ND", "NO"}}, "NO", false},
        {"FCE", "00000001", "A", {}, "CE", true},
        {"FP", "00000001", "X", {}, "NO", false},
        {"FP", "00000001", "X", {{"PrintLogo_Proforma", "SI"}}, "CE", true},
        {"RM", "00000001", "R", {}, "NO", false},
        {"RM", "00000001", "R", {{"PrintLogo_Otros", "SI"}}, "CE", true},
        {"FC", "00000001", "A", {{"RutaImagenes", sinLogo.path() + u'/'}}, "NO", false},
        {"FC", "00000001", "A", {{"RutaImagenes", QString()}}, "NO", false},
    };
    // Read before the loop because two of the cases overwrite or delete this path, and it is put
    // back at the start of each round.
    const QString ruta = texto(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RUTAIMAGENES'"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " " + c.esperado);
        // Back to a known state before the settings of the case are applied; otherwise a case
        // would inherit what the previous one set.
        for (const char *clave : {"FORMULARIOS_LOGO_IZQUIERDA", "PrintLogo_Proforma", "PrintLogo_Otros"})
            dato(QLatin1StringView(clave), QString());
        dato(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral("SI"));
        dato(QStringLiteral("RutaImagenes"), ruta);
        for (const auto &[clave, v] : c.datos) dato(clave, v);
        construye(c.tc, c.numero, c.letra);
        const Fila qr = filaQR(QLatin1StringView(c.tc), QStringLiteral("0093") + c.numero + c.letra);
        EXPECT_EQ(qr["MUESTRA_LOGO"].toString(), QLatin1StringView(c.esperado));
        // The mark and the picture must agree: whenever the mark is NO the image column is null,
        // and it is filled for CE and IZ.
        EXPECT_EQ(qr["LOGO_EMPRESA"].isNull(), !c.conLogo);
    }
}

// ---- the QR read back ---------------------------------------------------------

TEST_F(TablasDemo, ElQrLeidoDevuelveLosTreceCamposEnAmbasNotaciones)
{
    const QLocale antes;
    // The default locale belongs to the whole process. The guard restores it also when an
    // assertion leaves the test early, so later tests are not affected.
    const auto restituye = qScopeGuard([&antes] { QLocale::setDefault(antes); });
    struct Caso { const char *tc, *numero, *letra; int tipoCmp; const char *moneda; bool conCae; };
    const Caso casos[] = {
        {"FC", "00000001", "A", 1, "PES", true},  {"FC", "00000002", "A", 1, "DOL", true},
        {"FCE", "00000001", "A", 201, "PES", true}, {"RM", "00000001", "R", 0, "PES", false},
    };
    const QString cuit = DLL_Utilidades::QuitaCaracteres(
        texto(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CUIT'")), QStringLiteral("-"));
    // The Argentine locale writes 1050,25 and the C locale 1050.25. JSON allows only the point, so
    // a number formatted with the default locale would break the code in the first round.
    for (const QLocale &local : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c()}) {
        QLocale::setDefault(local);
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.tc) + c.numero + " " + local.name().toStdString());
            construye(c.tc, c.numero, c.letra);
            const QString id = QStringLiteral("0093") + c.numero + c.letra;
            QString error;
            const QString leido = LeeQR(filaQR(QLatin1StringView(c.tc), id)["QR_AFIP"].toByteArray(), &error);
            // Stops here with the reader's message if the picture gave no such address, since the
            // checks below all need its content.
            ASSERT_TRUE(leido.startsWith(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p="))) << error.toStdString();
            const QJsonObject q = JsonDeDireccionQR(leido);
            EXPECT_EQ(q.size(), 13);

            Recordset v;
            ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                             v, Cursor::SoloAdelante, Bloqueo::SoloLectura, {QLatin1StringView(c.tc), id}));
            const QDate fecha = v.valor(QStringLiteral("FECHA")).toDateTime().date();
            EXPECT_EQ(q["ver"].toInt(), 1);
            EXPECT_EQ(q["fecha"].toString(), fecha.toString(Qt::ISODate));
            // A unit of a legal identity of its own issues under its own tax id.
            const QString cuitUnidad = DLL_Utilidades::QuitaCaracteres(
                texto(QStringLiteral("SELECT Cuit FROM V_TA_UNIDADNEGOCIO WHERE CODIGO = ?"), {v.valor(QStringLiteral("UNEGOCIO"))}),
                QStringLiteral("-"));
            // Read with toInteger because an eleven-digit tax id such as 30708445121 does not fit
            // in 32 bits.
            EXPECT_EQ(QString::number(q["cuit"].toInteger()), cuitUnidad.isEmpty() ? cuit : cuitUnidad);
            EXPECT_EQ(q["ptoVta"].toInt(), 93);
            EXPECT_EQ(q["tipoCmp"].toInt(), c.tipoCmp);
            // Sent as a number, so 00000001 becomes 1, just as branch 0093 becomes 93 above.
            EXPECT_EQ(q["nroCmp"].toInt(), QString::fromLatin1(c.numero).toInt());
            EXPECT_DOUBLE_EQ(q["importe"].toDouble(), v.valor(QStringLiteral("IMPORTE")).toDouble());
            EXPECT_EQ(q["moneda"].toString(), QLatin1StringView(c.moneda));
            // The rate the voucher was issued at, as its sheet prints it.
            const double ctz = QLatin1StringView(c.moneda) == u"PES" ? 1.0 : v.valor(QStringLiteral("COTIZACION")).toDouble();
            EXPECT_DOUBLE_EQ(q["ctz"].toDouble(), ctz);
            EXPECT_EQ(q["tipoDocRec"].toInt(), v.valor(QStringLiteral("documentotipo")).toString().trimmed().toInt());
            QString documento = v.valor(QStringLiteral("DOCUMENTONUMERO")).toString();
            documento.remove(QRegularExpression(QStringLiteral("[-/ ]")));
            EXPECT_EQ(QString::number(q["nroDocRec"].toInteger()), documento);
            const QString cae = texto(QStringLiteral("SELECT CAE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                      {QLatin1StringView(c.tc), id});
            // Checks the demo data against the table of cases first. With an authorisation code
            // the kind is E and the code is carried; without one the kind is A and the code is 0.
            EXPECT_EQ(!cae.isEmpty(), c.conCae);
            EXPECT_EQ(q["tipoCodAut"].toString(), c.conCae ? QStringLiteral("E") : QStringLiteral("A"));
            EXPECT_EQ(QString::number(q["codAut"].toInteger()), c.conCae ? cae : QStringLiteral("0"));
        }
    }
    EXPECT_EQ(log(), QString());
}

TEST_F(TablasDemo, LaCotizacionDelQrEsLaDelComprobante)
{
    // The dollar invoice of 03/12/2024 was issued at 1050,25; that day's rate
    // entries are 1032,50 and then 1050,25.
    const struct { const char *nombre, *cotizacion; bool sinTablaDelDia; double ctz; } casos[] = {
        {"its own rate, the day's last the same", "1050.25", false, 1050.25},
        {"its own rate, not the day's last", "1032.5", false, 1032.5},
        {"no rate of its own: the day's last", "NULL", false, 1050.25},
        // (From here on that day has no rate entries.)
        {"its own rate, no rate entry that day", "1050.25", true, 1050.25},
        {"no rate of its own, none that day", "0", true, 1},
    };
    // The cases run in order on one database: once a case deletes the day's rates, they stay
    // deleted for those after it, so the cases that need them come first.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The rate goes into the text of the statement, and not as a bound value, so that NULL
        // arrives as an SQL null. The last case writes 0, which counts as having no rate; with no
        // entry for the day either, the result falls back to 1.
        base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET COTIZACION = %1 WHERE TC = 'FC' AND IDCOMPROBANTE = '009300000002A'")
                              .arg(QLatin1StringView(c.cotizacion)));
        // The time follows the date in this column, so the pattern removes every entry of the day,
        // whatever its hour.
        if (c.sinTablaDelDia) base().EjecutaSQL(QStringLiteral("DELETE FROM TA_COTIZACION WHERE FECHA_HORA LIKE '2024-12-03%'"));
        construye("FC", "00000002", "A");
        const QJsonObject q =
            JsonDeDireccionQR(LeeQR(filaQR(QStringLiteral("FC"), QStringLiteral("009300000002A"))["QR_AFIP"].toByteArray()));
        EXPECT_EQ(q["moneda"].toString(), QStringLiteral("DOL"));
        EXPECT_DOUBLE_EQ(q["ctz"].toDouble(), c.ctz);
    }
}

// Points, blanks, hyphens and slashes are all dropped, so 30/69012345/8 becomes 30690123458. The
// expected values are 64-bit because that number exceeds the range of an int.
TEST_F(TablasDemo, ElDocumentoDelReceptorEnElQrEsUnNumero)
{
    // The customer's document as it may be stored, and the number the QR carries.
    const struct { const char *guardado; qint64 numero; } casos[] = {
        {"28.456.789", 28456789}, {"28 456 789", 28456789}, {"30-70844512-1", 30708445121}, {"30/69012345/8", 30690123458},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado);
        base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET DOCUMENTONUMERO = ? WHERE TC = 'FC' AND IDCOMPROBANTE = '009300000001B'"),
                          {QLatin1StringView(c.guardado)});
        construye("FC", "00000001", "B");
        const QJsonObject q =
            JsonDeDireccionQR(LeeQR(filaQR(QStringLiteral("FC"), QStringLiteral("009300000001B"))["QR_AFIP"].toByteArray()));
        // True for a JSON number and false for a string of digits, which would look the same when
        // printed.
        EXPECT_TRUE(q["nroDocRec"].isDouble());
        EXPECT_EQ(q["nroDocRec"].toInteger(), c.numero);
    }
}

TEST_F(TablasDemo, ImagenDeLaAutoridadPorFecha)
{
    const QByteArray afip = archivo(DLL_Sistema::CarpetaDatos() + QStringLiteral("/AFIP.PNG"));
    const QByteArray arca = archivo(DLL_Sistema::CarpetaDatos() + QStringLiteral("/ARCA.PNG"));
    // If both pictures were the same, the comparisons below could not tell which one was chosen.
    ASSERT_NE(afip, arca);
    // The start date is inclusive: a voucher of 02/12/2024 gets the ARCA picture with the start on
    // that same day, and the AFIP one when it begins a day later. A null start deletes the setting
    // before the build.
    const struct { const char *desde; const char *numero, *letra; bool esArca; } casos[] = {
        {nullptr, "00000001", "A", false},        // 29/11/2024, the setting created
        {"01/12/2024", "00000001", "B", true},    // 02/12/2024
        {"02/12/2024", "00000001", "B", true},    // on the day
        {"03/12/2024", "00000001", "B", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        if (c.desde) dato(QStringLiteral("cfgFechaInicioeFacARCA"), QLatin1StringView(c.desde));
        else dato(QStringLiteral("cfgFechaInicioeFacARCA"), QString());
        construye("FC", c.numero, c.letra);
        EXPECT_EQ(filaQR(QStringLiteral("FC"), QStringLiteral("0093") + c.numero + c.letra)["IMG_AFIP"].toByteArray(),
                  c.esArca ? arca : afip);
        // The build itself writes the absent setting, with 01/12/2024. The invoice of 29/11/2024
        // comes before it and so keeps the AFIP picture.
        if (!c.desde) {
            EXPECT_EQ(texto(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'cfgFechaInicioeFacARCA'")),
                      QStringLiteral("01/12/2024"));
        }
    }
}

TEST_F(TablasDemo, SinImagenDelQrNiDeLaAutoridadPeroConLogo)
{
    // Replaces the drawing step with one that yields nothing. The authority's picture then stays
    // null together with the QR, but the logo and the ten print rows are written as usual.
    entorno.dibujaQR = [](const QByteArray &) { return QByteArray(); };
    construye("FC", "00000001", "A");
    const Fila qr = filaQR(QStringLiteral("FC"), QStringLiteral("009300000001A"));
    EXPECT_TRUE(qr["QR_AFIP"].isNull());
    EXPECT_TRUE(qr["IMG_AFIP"].isNull());
    EXPECT_EQ(qr["MUESTRA_LOGO"].toString(), QStringLiteral("CE"));
    EXPECT_FALSE(qr["LOGO_EMPRESA"].isNull());
    EXPECT_EQ(filas().size(), 10);
}

// ---- the workbench ---------------------------------------------------------

TEST_F(TablasDemo, EntradaDelBancoDePruebas)
{
    qputenv("V_TESKA_PASSWORD", "admin");
    // Removes the variable also when the assertion on the return code leaves the test early, so it
    // does not reach other tests in the process.
    const auto quita = qScopeGuard([] { qunsetenv("V_TESKA_PASSWORD"); });
    // Closed first because the workbench is given the same database file by its path and works on
    // it apart from the fixture.
    base().conexion().Close();
    const QString carpeta = dir.filePath(QStringLiteral("imagenes_qr"));
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    // The type and letter are in small letters and the numbers without zeros. The ten rows and the
    // header text are those of invoice 0093 00000001 A, so the command completes them itself.
    const int rc = EjecutaBanco(ArmaBanco(),
                                {"--base", dir.filePath(QStringLiteral("DEMO.db")), "tablas-comprobante", "fc", "93", "1",
                                 "a", carpeta},
                                out, err);
    ASSERT_EQ(rc, 0) << errores.toStdString();
    // The expected text stops before the closing quote, so only the start of the header is
    // compared; the footer below is compared whole.
    EXPECT_TRUE(salida.contains(QStringLiteral("Encabezado=\"Entrega en el deposito de O'Brien"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("PieDePagina=\"Garantia de 6 meses por defectos de fabricacion\"")));
    EXPECT_TRUE(salida.contains(QStringLiteral("10 filas.")));
    // Decodes the exported file instead of only looking for it, which shows that the picture was
    // written complete and belongs to voucher 1.
    const QString qr = LeeQR(archivo(carpeta + QStringLiteral("/QR_AFIP.png")));
    EXPECT_EQ(JsonDeDireccionQR(qr)["nroCmp"].toInt(), 1);
    EXPECT_FALSE(archivo(carpeta + QStringLiteral("/IMG_AFIP.png")).isEmpty());
    EXPECT_FALSE(archivo(carpeta + QStringLiteral("/LOGO_EMPRESA.jpg")).isEmpty());

    // The option comes last with no value after it. That is an error of use, reported with 2 and
    // not with the 0 of a completed run.
    const int uso = EjecutaBanco(ArmaBanco(), {"--base", dir.filePath(QStringLiteral("DEMO.db")), "tablas-comprobante",
                                               "FC", "93", "1", "A", carpeta, "--tarea"},
                                 out, err);
    EXPECT_EQ(uso, 2);
}

} // namespace
