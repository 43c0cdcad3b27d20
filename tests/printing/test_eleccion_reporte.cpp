// The report files of a printed voucher: this workstation's row and the
// general row, repeated empty columns, the payment settlement's rows, the
// delivery note of the business unit and the electronic forms by date.

#include "core/contexto_prueba.h"
#include "platform/sistema.h"
#include "printing/voucher_print/archivo_reporte.h"
#include "printing/voucher_print/eleccion_reporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// TA_CONFIGURACION, which dato() writes to, is not created here, so it has to come from
// Esquema::Configuracion. The tests insert into the other tables without naming columns, so the
// order of the columns matters: in TA_REPORTES the name comes first, then the files of copies 1 to
// 4.
const QString kEsquemaEleccionReporte = Esquema::Configuracion + QStringLiteral(
    "CREATE TABLE TA_REPORTES (NOMBRE VARCHAR(255) COLLATE SERVIDOR PRIMARY KEY, Archivo VARCHAR(255) COLLATE SERVIDOR,"
    " Archivo2 VARCHAR(255) COLLATE SERVIDOR, Archivo3 VARCHAR(255) COLLATE SERVIDOR, Archivo4 VARCHAR(255) COLLATE SERVIDOR);"
    "CREATE TABLE V_MV_CPTE_ELECTRONICOS (TC VARCHAR(4) COLLATE SERVIDOR, IDCOMPROBANTE VARCHAR(13) COLLATE SERVIDOR,"
    " Fecha_CPTE DATETIME);"
    "CREATE TABLE V_MV_CPTE (TC VARCHAR(4) COLLATE SERVIDOR, IDCOMPROBANTE VARCHAR(13) COLLATE SERVIDOR,"
    " UNEGOCIO VARCHAR(4) COLLATE SERVIDOR);"
    "CREATE TABLE V_TA_UNIDADNEGOCIO (CODIGO VARCHAR(4) COLLATE SERVIDOR, PDV VARCHAR(4) COLLATE SERVIDOR,"
    " usaefc BIT, ruta_reporte VARCHAR(255) COLLATE SERVIDOR);"
    "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE SERVIDOR, SISTEMA VARCHAR(20) COLLATE SERVIDOR);");

// Googletest builds a new fixture for each test, so rows and form files never carry over. The
// tests compare what a chosen file contains, not its path, because forms of the same name can lie
// in several folders.
class EleccionReporte : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process, so its earlier value is kept for TearDown()
        // to put back.
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", carpeta(QStringLiteral("reportes")).toLocal8Bit());
    }
    void TearDown() override
    {
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing; isNull() keeps the two apart, so an unset variable ends up unset again.
        if (anterior_.isNull()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
    }
    // Creates the folder as well as naming it, so a test can have a folder that exists but holds
    // no form, as "vacia" does below.
    QString carpeta(const QString &nombre) const
    {
        const QString c = QDir(dir.filePath(nombre)).absolutePath();
        QDir().mkpath(c);
        return c;
    }
    // A form whose definition holds its own name, to tell which one was chosen.
    void forma(const QString &carpetaForma, const QString &nombre)
    {
        QFile f(QDir(carpeta(carpetaForma)).filePath(nombre + QStringLiteral(".json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((carpetaForma + u'/' + nombre).toUtf8());
    }
    // Reads back the mark that forma() wrote, for example "reportes/P1". When the file can't be
    // opened it returns "(falta) " and the resolved name, so a failed comparison shows what had
    // been chosen.
    QString cual(const QString &resuelto)
    {
        QFile f(RutaDefinicionFormulario(resuelto));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(falta) ") + resuelto;
    }
    QStringList cuales(const ReportesCopias &r)
    {
        QStringList l;
        for (const QString &c : r) l << cual(c);
        return l;
    }
    // A null QString is stored as NULL and QString("") as an empty text, so a row can hold both
    // kinds of empty column. Values go into the SQL as they are and must not contain a single
    // quote.
    void fila(const QString &nombre, const QString &a1, const QString &a2, const QString &a3, const QString &a4)
    {
        auto v = [](const QString &s) { return s.isNull() ? QStringLiteral("NULL") : u'\'' + s + u'\''; };
        p.db.ejecuta(QStringLiteral("INSERT INTO TA_REPORTES VALUES (%1, %2, %3, %4, %5)")
                         .arg(v(nombre), v(a1), v(a2), v(a3), v(a4)));
    }
    void dato(const QString &clave, const QString &valor)
    {
        p.db.ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                         .arg(clave, valor));
    }
    // Ends in a bar because the report's name follows it directly in NOMBRE: computer|user|FC-A.
    static QString puesto() { return DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario() + u'|'; }

    QTemporaryDir dir;
    ContextoPrueba p{kEsquemaEleccionReporte};
    QByteArray anterior_;
};

} // namespace

TEST_F(EleccionReporte, LaFilaDelPuestoVaPrimeroYSusColumnasVaciasNoRepiten)
{
    // FC-A needs a form too, since it is the default for empty columns. There is no G3: the
    // general row's third column is empty.
    for (const char *n : {"FC-A", "P1", "P2", "G1", "G2", "G4"}) forma(QStringLiteral("reportes"), QLatin1StringView(n));
    fila(puesto() + QStringLiteral("FC-A"), QStringLiteral("P1"), QStringLiteral("P2"), QString(), QString(""));
    fila(QStringLiteral("FC-A"), QStringLiteral("G1"), QStringLiteral("G2"), QString(""), QStringLiteral("G4"));
    ReportesCopias r;
    EXPECT_EQ(cual(NombreReporte(QStringLiteral("FC-A"), QString(), &r, QString())), QStringLiteral("reportes/P1"));
    EXPECT_EQ(cuales(r), (QStringList{QStringLiteral("reportes/P1"), QStringLiteral("reportes/P2"),
                                      QStringLiteral("reportes/FC-A"), QStringLiteral("reportes/FC-A")}));
    // This workstation's row is still in the table, yet with "OTRO|PUESTO" the general row
    // answers. Its empty third column gives the default FC-A here, not the G2 before it.
    EXPECT_EQ(cual(NombreReporte(QStringLiteral("FC-A"), QStringLiteral("OTRO|PUESTO"), &r, QString())),
              QStringLiteral("reportes/G1"));
    EXPECT_EQ(cuales(r), (QStringList{QStringLiteral("reportes/G1"), QStringLiteral("reportes/G2"),
                                      QStringLiteral("reportes/FC-A"), QStringLiteral("reportes/G4")}));
    // Without this workstation's row the general row repeats the copy before an empty column.
    p.db.ejecuta(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE <> 'FC-A'"));
    EXPECT_EQ(cual(NombreReporte(QStringLiteral("FC-A"), QString(), &r, QString())), QStringLiteral("reportes/G1"));
    // The same general row as above now gives G2 for its empty third column; the fourth has a file
    // of its own and stays G4.
    EXPECT_EQ(cuales(r), (QStringList{QStringLiteral("reportes/G1"), QStringLiteral("reportes/G2"),
                                      QStringLiteral("reportes/G2"), QStringLiteral("reportes/G4")}));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(EleccionReporte, LaLiquidacionTomaLaFilaDeLaOrdenDePagoYSinNingunaElFormularioDelNombre)
{
    forma(QStringLiteral("reportes"), QStringLiteral("LiqOPG"));
    ReportesCopias r;
    // TA_REPORTES has no rows yet, so the first copy and the last both fall back to the form
    // called LiqOPG.
    EXPECT_EQ(cual(NombreReporte(QStringLiteral("LiqOPG"), QString(), &r, QString())), QStringLiteral("reportes/LiqOPG"));
    EXPECT_EQ(cual(r[3]), QStringLiteral("reportes/LiqOPG"));
    forma(QStringLiteral("reportes"), QStringLiteral("OPGX"));
    fila(QStringLiteral("OPG-X"), QStringLiteral("OPGX"), QString(), QString(), QString());
    // Asked for in lower case, the settlement still finds the OPG-X row, and its empty second
    // column still reaches the form LiqOPG.
    EXPECT_EQ(cual(NombreReporte(QStringLiteral("liqopg"), QString(), &r, QString())), QStringLiteral("reportes/OPGX"));
    EXPECT_EQ(cual(r[1]), QStringLiteral("reportes/LiqOPG")) << "each column on its own: the default of the name";
}

TEST_F(EleccionReporte, ElComprobanteElectronicoTomaElFormularioConOSinQRPorSuFecha)
{
    for (const char *n : {"FC-A", "FC-E"}) forma(QStringLiteral("reportes"), QLatin1StringView(n));
    for (const char *n : {"eFC-A", "eFC-A_SINQR", "eFC-E"}) forma(QStringLiteral("efactura"), QLatin1StringView(n));
    dato(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), carpeta(QStringLiteral("efactura")));
    p.db.ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS VALUES ('FC', '000100000001A', '2021-02-28 00:00:00'),"
                                " ('FC', '000100000002A', '2021-03-01 00:00:00'), ('EEFC', '000100000003E', '2024-01-01 00:00:00')"));
    ReportesCopias r;
    // The first and third cases are one day apart, 28 February and 1 March 2021, and fix where the
    // form changes when no start date is set. The second id has one zero more than the stored
    // 000100000002A, so it matches no row. EEFC-E takes the form eFC-E, without the leading EE.
    const struct {
        const char *nombre, *id, *forma;
    } casos[] = {
        {"FC-A", "000100000001A", "efactura/eFC-A_SINQR"},
        {"FC-A", "0001000000002A", "reportes/FC-A"},   // not electronic
        {"FC-A", "000100000002A", "efactura/eFC-A"},
        {"EEFC-E", "000100000003E", "efactura/eFC-E"},
        {"FC-A", "", "reportes/FC-A"},                // no id: no override
    };
    for (const auto &c : casos) {
        EXPECT_EQ(cual(NombreReporte(QLatin1StringView(c.nombre), QString(), &r, QLatin1StringView(c.id))),
                  QLatin1StringView(c.forma)) << c.nombre << " " << c.id;
        // The third copy is checked as well, because the electronic form has to replace the
        // copies' files and not just the returned name.
        EXPECT_EQ(cual(r[2]), QLatin1StringView(c.forma)) << c.nombre << " " << c.id;
    }
    // The start date set: the voucher dated on it prints with the QR.
    p.ctx.sesion.gDatosFijados.insert(QStringLiteral("FECHAINICIOEFACQR"), QStringLiteral("28/02/2021"));
    EXPECT_EQ(cual(NombreReporte(QStringLiteral("FC-A"), QString(), &r, QStringLiteral("000100000001A"))),
              QStringLiteral("efactura/eFC-A"));
}

TEST_F(EleccionReporte, ElRemitoRTomaElFormularioDeSuUnidad)
{
    // The three forms share one name, so only the folder written inside each tells which was
    // taken.
    forma(QStringLiteral("reportes"), QStringLiteral("RM-R"));
    forma(QStringLiteral("unidad"), QStringLiteral("RM-R"));
    forma(QStringLiteral("efactura"), QStringLiteral("RM-R"));
    dato(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), carpeta(QStringLiteral("efactura")));
    p.db.ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE VALUES ('RM', '0002000000001R', '2'), ('RM', '0003000000001R', '3'),"
                                " ('RM', '0004000000001R', '4')"));
    // The codes are padded to four characters while the vouchers hold a bare '2', '3' or '4', so
    // the lookup has to match them despite the padding. Unit 2 has a folder with the form, unit 3
    // a folder without it, and unit 4 no folder at all.
    p.db.ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO VALUES ('   2', '0002', 0, '%1'), ('   3', '0003', 0, '%2'),"
                                " ('   4', '0004', 0, NULL)")
                     .arg(carpeta(QStringLiteral("unidad")), carpeta(QStringLiteral("vacia"))));
    ReportesCopias r;
    // The returned name and the copies can differ. For unit 2 the name stays with the general form
    // while the copies take the unit's; unit 3 falls back to the general form for both; unit 4
    // takes both from the electronic folder.
    const struct {
        const char *id, *resultado, *copias;
    } casos[] = {
        {"0002000000001R", "reportes/RM-R", "unidad/RM-R"},
        {"0003000000001R", "reportes/RM-R", "reportes/RM-R"},
        {"0004000000001R", "efactura/RM-R", "efactura/RM-R"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(cual(NombreReporte(QStringLiteral("RM-R"), QString(), &r, QLatin1StringView(c.id))),
                  QLatin1StringView(c.resultado)) << c.id;
        EXPECT_EQ(cual(r[0]), QLatin1StringView(c.copias)) << c.id;
        EXPECT_EQ(cual(r[3]), QLatin1StringView(c.copias)) << c.id;
    }
}
