// What a saved customer event leaves for whoever reads it next: the event
// row, the memo the assignee gets, the follow-up with its reminder in the
// calendar and the customer's events page, each read back with our own SQL
// and compared with what the operator typed. Also: every message box of a
// save comes with no write transaction open, and a save that fails leaves
// nothing behind.

#include "entorno_novedades.h"

#include "core/errores.h"
#include "events/cronometro.h"
#include "events/reglas_novedad.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/paginas_clientes.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <sqlite3.h>

namespace {

// A text without a lone half of a surrogate pair.
bool caracteresEnteros(const QString &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isHighSurrogate()) {
            if (i + 1 >= t.size() || !t[i + 1].isLowSurrogate()) return false;
            ++i;
        } else if (t[i].isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// The boxes of the session, each asked while the session's connection is or
// is not inside a write transaction.
class CajasSinTransaccion : public CajaMensajes {
public:
    explicit CajasSinTransaccion(CajaMensajesGuionada &guion) : guion_(guion) {}
    int Muestra(const QString &mensaje, int estilo, const QString &titulo) override
    {
        const QVariant h = Contexto().gBase().conexion().db().driver()->handle();
        sqlite3 *db = h.isValid() ? *static_cast<sqlite3 *const *>(h.constData()) : nullptr;
        if (db && !sqlite3_get_autocommit(db)) conTransaccion << mensaje;
        return guion_.Muestra(mensaje, estilo, titulo);
    }
    QStringList conTransaccion;

private:
    CajaMensajesGuionada &guion_;
};

class LecturaNovedades : public EntornoNovedades {
protected:
    void SetUp() override
    {
        EntornoNovedades::SetUp();
        ctx.cajaMensajes = &vigia;
    }
    void TearDown() override
    {
        EXPECT_TRUE(vigia.conTransaccion.isEmpty()) << vigia.conTransaccion.join(u'|').toStdString();
        EntornoNovedades::TearDown();
    }
    QVariantMap fila(const QString &sql, const QVariantList &parametros = {})
    {
        QVariantMap r;
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros));
        if (rs.vacio()) return r;
        for (int i = 0; i < rs.FieldCount(); ++i) r.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
        return r;
    }
    QVariantMap novedad(int numero)
    {
        return fila(QStringLiteral("SELECT * FROM MV_AGENDANOVEDADES WHERE Numero = ? AND Unegocio = '   1'"), {numero});
    }
    QVariantMap ultimoMemo() { return fila(QStringLiteral("SELECT * FROM MV_MEMOS ORDER BY ID DESC LIMIT 1")); }
    static QString iso(const QVariant &v)
    {
        return v.typeId() == QMetaType::QDateTime ? teska::fechaIso(v.toDateTime()) : v.toString();
    }
    void completa(FrmNovedades &f, const QString &detalle)
    {
        pon(QStringLiteral("Cuenta"), QStringLiteral("112010003"));
        pon(QStringLiteral("IdTarea"), QStringLiteral("2"));
        pon(QStringLiteral("CodigoEstado"), QStringLiteral("1"));
        pon(QStringLiteral("Detalle"), detalle);
        f.cboUsuarios->setCurrentIndex(f.cboUsuarios->findText(QStringLiteral("VENDEDOR1")));
    }
    // The cells of the events page row of event `id`, decoded as a browser
    // shows them.
    QStringList celdasPagina(const QString &cuenta, const QString &id)
    {
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("novedades.html"));
        clsConsCptesVtas paginas;
        paginas.base = &ctx.gBase();
        paginas.pClientes = true;
        paginas.entorno.hoy = [] { return QDate(2030, 12, 31); };
        paginas.writeHTML2(archivo, QStringLiteral("Consulta de Novedades"), QString(),
                           CondicionNovedades{QString(), QDate(1900, 1, 1), QDate(2030, 12, 31), cuenta});
        QFile a(archivo);
        if (!a.open(QIODevice::ReadOnly)) return {};
        const QString html = QString::fromLatin1(a.readAll());
        static const QRegularExpression fila(QStringLiteral("<TR>(<TD CLASS=TableRow>.*?)</TR>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression celda(QStringLiteral("<TD CLASS=TableRow>(.*?)</TD>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (const auto &f : fila.globalMatch(html)) {
            QStringList celdas;
            for (const auto &m : celda.globalMatch(f.captured(1)))
                celdas << QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText();
            if (!celdas.isEmpty() && celdas.last().trimmed() == id) return celdas;
        }
        return {};
    }

    CajasSinTransaccion vigia{cajas};
};

} // namespace

// Texts as the operator types them, at and over the columns' lengths: the
// event row keeps the detail whole, the memo gets it whole up to 255
// characters and cut after 240 whole characters beyond; the page shows it
// whole and escaped.
TEST_F(LecturaNovedades, TextosDelDetalleEnLaFilaElMemoYLaPagina)
{
    const QString simbolos = QStringLiteral("Ñandú & Cía. 50% 'x' \"y\" <b>negrita</b> ¿por qué? €");
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        const char *nombre;
        QString detalle;
        QString memo;   // what the assignee reads
        QString fila;   // what the row keeps, when not the detail as typed
    } casos[] = {
        {"simbolos", simbolos, simbolos},
        {"null", QStringLiteral("null"), QStringLiteral("null")},
        {"255 con eñes", QString(255, u'ñ'), QString(255, u'ñ')},
        {"256", QString(256, u'a'), QString(240, u'a') + QStringLiteral(" ...")},
        // A character of two halves across the cut: it goes out whole or not at all.
        {"emoji en el corte", QString(239, u'a') + emoji + QString(30, u'b'), QString(239, u'a') + QStringLiteral(" ...")},
        {"emoji antes del corte", QString(238, u'a') + emoji + QString(30, u'b'),
         QString(238, u'a') + emoji + QStringLiteral(" ...")},
        // A letter and its combining accent are not parted either.
        {"acento combinado en el corte", QString(239, u'a') + QStringLiteral("n\u0303") + QString(30, u'b'),
         QString(239, u'a') + QStringLiteral(" ...")},
        // Line breaks as the suite's screens keep them: a carriage return and a line feed.
        {"enter en el detalle", QStringLiteral("Primera\nSegunda"), QStringLiteral("Primera\r\nSegunda"),
         QStringLiteral("Primera\r\nSegunda")},
        {"varias lineas", QStringLiteral("Primera línea\r\nSegunda línea\r\n\tcon tabulador"),
         QStringLiteral("Primera línea\r\nSegunda línea\r\n\tcon tabulador")},
    };
    FrmNovedades &f = abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int numero = siguienteNumero();
        completa(f, c.detalle);
        f.Guardar();
        ASSERT_EQ(f.NumeroGrabado(), numero) << mensajes().join(u'|').toStdString();
        const QVariantMap e = novedad(numero);
        // The row keeps the detail whole; a bare line break is stored as the suite's screens write it.
        EXPECT_EQ(e[QStringLiteral("DETALLE")].toString(), c.fila.isEmpty() ? c.detalle : c.fila);
        const QVariantMap m = ultimoMemo();
        EXPECT_EQ(m[QStringLiteral("TEXTO")].toString(), c.memo);
        EXPECT_TRUE(caracteresEnteros(m[QStringLiteral("TEXTO")].toString()));
        EXPECT_LE(m[QStringLiteral("TEXTO")].toString().size(), 255);
        EXPECT_EQ(m[QStringLiteral("PARA")].toString(), QStringLiteral("VENDEDOR1"));
        EXPECT_EQ(m[QStringLiteral("DE")].toString(), QStringLiteral("ADMIN"));
        const QStringList celdas = celdasPagina(QStringLiteral("112010003"), e[QStringLiteral("ID")].toString());
        ASSERT_EQ(celdas.size(), 9);
        EXPECT_EQ(celdas[0], QStringLiteral("30/06/2025 14:05:09"));
        EXPECT_EQ(celdas[1], QStringLiteral("VENDEDOR1"));
        // The page shows the text as stored (a browser folds its line breaks).
        EXPECT_EQ(celdas[4].trimmed().simplified(), c.detalle.simplified());
        EXPECT_EQ(celdas[6].trimmed(), QString::number(numero));
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

// The date and time fields in each form they take, the follow-up at the
// last minute of a leap day: the rows and the reminder keep the moment
// typed; a day that does not exist saves nothing.
TEST_F(LecturaNovedades, FechasYHorasComoSeEscriben)
{
    const struct {
        const char *fecha, *hora;
        const char *guardada;   // nullptr: refused, nothing written
    } casos[] = {
        {"30/06/2025", "14:05:09", "2025-06-30 14:05:09"},
        {"30/06/2025", "9:30", "2025-06-30 09:30:00"},
        {"30/06/2025", "", "2025-06-30 00:00:00"},
        {"01/07/2025", " 23:59 ", "2025-07-01 23:59:00"},
        {"01/07/25", "08:00", "2025-07-01 08:00:00"},
        {"29/02/2024", "23:59:59", "2024-02-29 23:59:59"},
        {"29/02/2025", "10:00", nullptr},
        {"31/04/2025", "10:00", nullptr},
        {"30/06/2025", "24:00", nullptr},
        {"30/06/2025", "12:60", nullptr},
        {"2025-06-30", "10:00", nullptr},
        {"30-06-2025", "10:00", nullptr},
    };
    FrmNovedades &f = abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.hora);
        const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
        const int numero = siguienteNumero();
        completa(f, QStringLiteral("Fecha escrita"));
        pon(QStringLiteral("Fecha"), QString::fromLatin1(c.fecha));
        pon(QStringLiteral("Hora"), QString::fromLatin1(c.hora));
        cajas.llamadas.clear();
        f.Guardar();
        if (!c.guardada) {
            EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas);
            EXPECT_EQ(mensajes().size(), 1);
            EXPECT_EQ(texto(QStringLiteral("Fecha")), QString::fromLatin1(c.fecha));
            continue;
        }
        EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
        EXPECT_EQ(iso(novedad(numero)[QStringLiteral("FECHAHORA")]), QString::fromLatin1(c.guardada));
    }

    // The follow-up on the last minute of a leap day, and its reminder.
    const int numero = siguienteNumero();
    const int recordatorios = cuenta(QStringLiteral("CalendarEvents"));
    completa(f, QStringLiteral("Con seguimiento"));
    pon(QStringLiteral("Fecha"), QStringLiteral("30/06/2025"));
    pon(QStringLiteral("ConceptoNuevo"), QStringLiteral("Llamar a Ñandú & Cía. 'x'"));
    pon(QStringLiteral("FechaNueva"), QStringLiteral("29/02/2028"));
    pon(QStringLiteral("HoraNueva"), QStringLiteral("23:59"));
    f.Guardar();
    EXPECT_EQ(f.NumeroAgendado(), numero + 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(iso(novedad(numero + 1)[QStringLiteral("FECHAHORA")]), QStringLiteral("2028-02-29 23:59:00"));
    EXPECT_EQ(novedad(numero + 1)[QStringLiteral("DETALLE")].toString(), QStringLiteral("Llamar a Ñandú & Cía. 'x'"));
    ASSERT_EQ(cuenta(QStringLiteral("CalendarEvents")), recordatorios + 1);
    const QVariantMap c = fila(QStringLiteral("SELECT * FROM CalendarEvents ORDER BY ID DESC LIMIT 1"));
    EXPECT_EQ(iso(c[QStringLiteral("STARTDATETIME")]), QStringLiteral("2028-02-29 23:59:00"));
    EXPECT_EQ(iso(c[QStringLiteral("ENDDATETIME")]), QStringLiteral("2028-02-29 23:59:00"));
    EXPECT_EQ(c[QStringLiteral("SUBJECT")].toString(), QStringLiteral("Llamar a Ñandú & Cía. 'x'"));
    EXPECT_EQ(c[QStringLiteral("IDCOMPROBANTE")].toString(), QString::number(numero + 1));
    const QStringList celdas =
        celdasPagina(QStringLiteral("112010003"), novedad(numero + 1)[QStringLiteral("ID")].toString());
    ASSERT_EQ(celdas.size(), 9);
    EXPECT_EQ(celdas[0], QStringLiteral("29/02/2028 23:59:00"));
}

// The follow-up at its longest: the row, the reminder and the page keep it
// whole.
TEST_F(LecturaNovedades, SeguimientoDeCientoCincuentaCaracteres)
{
    const QString concepto = QString(149, u'ñ') + QStringLiteral("Z");
    FrmNovedades &f = abre();
    const int numero = siguienteNumero();
    completa(f, QStringLiteral("Con seguimiento largo"));
    pon(QStringLiteral("ConceptoNuevo"), concepto + QStringLiteral("sobra"));   // the field takes 150
    EXPECT_EQ(texto(QStringLiteral("ConceptoNuevo")), concepto);
    pon(QStringLiteral("FechaNueva"), QStringLiteral("15/07/2025"));
    f.Guardar();
    EXPECT_EQ(novedad(numero + 1)[QStringLiteral("DETALLE")].toString(), concepto);
    const QVariantMap c = fila(QStringLiteral("SELECT * FROM CalendarEvents ORDER BY ID DESC LIMIT 1"));
    EXPECT_EQ(c[QStringLiteral("SUBJECT")].toString(), concepto);
    EXPECT_EQ(c[QStringLiteral("BODY")].toString(), concepto);
}

// Each priority and a final status: the row's number and the memo's name.
TEST_F(LecturaNovedades, PrioridadesYEstados)
{
    FrmNovedades &f = abre();
    const QString final_ = valor(QStringLiteral("SELECT CODIGOESTADO FROM V_TA_STATUS WHERE tipo = 'F'")).toString();
    ASSERT_FALSE(final_.isEmpty());
    const struct {
        int opcion;
        QString estado;
        int guardada;
        const char *nombre;
    } casos[] = {
        {1, QStringLiteral("1"), 1, "Alta"},       {2, QStringLiteral("1"), 2, "Intermedia"},
        {3, QStringLiteral("1"), 3, "Baja"},       {4, QStringLiteral("1"), 4, "Finalizada"},
        {1, final_.trimmed(), 4, "Alta"},          {3, QString(), 3, "Baja"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.opcion);
        const int numero = siguienteNumero();
        completa(f, QStringLiteral("Prioridad"));
        pon(QStringLiteral("CodigoEstado"), c.estado);
        QRadioButton *opciones[] = {f.optPri1, f.optPri2, f.optPri3, f.optPri4};
        opciones[c.opcion - 1]->setChecked(true);
        f.Guardar();
        const QVariantMap e = novedad(numero);
        EXPECT_EQ(e[QStringLiteral("PRIORIDAD")].toInt(), c.guardada);
        EXPECT_EQ(e[QStringLiteral("CODIGOESTADO")].toString(),
                  c.estado.isEmpty() ? QString(4, u' ') : c.estado.rightJustified(4));
        EXPECT_EQ(ultimoMemo()[QStringLiteral("ASUNTO")].toString(),
                  QStringLiteral("Nueva Novedad (Prioridad: %1)").arg(QLatin1StringView(c.nombre)));
    }
}

// The stopwatch's times: as shown, also when F2 comes in the blank phase of
// a paused display.
TEST_F(LecturaNovedades, TiemposDelCronometro)
{
    FrmNovedades &f = abre();
    struct Paso {
        const char *nombre;
        std::function<void()> hace;
        const char *inicio, *fin, *tiempo;
    };
    const auto reloj = [this](int h, int m, int s) { ahora.setTime(QTime(h, m, s)); };
    const auto ticks = [&f](int n) {
        for (int i = 0; i < n; ++i) f.Timer1_Timer();
    };
    const Paso casos[] = {
        {"sin tocar", [] {}, "00:00:00", "00:00:00", "00:00:00"},
        {"parado",
         [&] {
             reloj(9, 0, 0);
             f.TbarTimer_ButtonClick(QStringLiteral("Play"));
             ticks(75);
             reloj(9, 1, 15);
             f.TbarTimer_ButtonClick(QStringLiteral("Stop"));
         },
         "09:00:00", "09:01:15", "00:01:15"},
        {"en marcha",
         [&] {
             reloj(10, 0, 0);
             f.TbarTimer_ButtonClick(QStringLiteral("Play"));
             ticks(5);
         },
         "10:00:00", "...", "00:00:05"},
        {"pausado y en blanco",
         [&] {
             reloj(11, 0, 0);
             f.TbarTimer_ButtonClick(QStringLiteral("Play"));
             ticks(7);
             f.TbarTimer_ButtonClick(QStringLiteral("Pausa"));
             ticks(1);   // the display blinks off
         },
         "11:00:00", "...", "00:00:07"},
    };
    for (const Paso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int numero = siguienteNumero();
        completa(f, QStringLiteral("Cronometro"));
        c.hace();
        f.Guardar();
        const QVariantMap e = novedad(numero);
        EXPECT_EQ(e[QStringLiteral("INICIO")].toString(), QString::fromLatin1(c.inicio));
        EXPECT_EQ(e[QStringLiteral("FIN")].toString(), QString::fromLatin1(c.fin));
        EXPECT_EQ(e[QStringLiteral("TIEMPO")].toString(), QString::fromLatin1(c.tiempo));
    }
}

// An account with alerts: they are shown when the account is confirmed, the
// save itself shows nothing and stores the account's code.
TEST_F(LecturaNovedades, CuentaConAlertas)
{
    const QString alertado = valor(QStringLiteral(
        "SELECT CUENTA FROM MV_ALERTA WHERE ACTIVO = 1 GROUP BY CUENTA HAVING COUNT(*) = 2")).toString();
    ASSERT_FALSE(alertado.isEmpty());
    FrmNovedades &f = abre();
    const int numero = siguienteNumero();
    completa(f, QStringLiteral("Con alertas"));
    pon(QStringLiteral("Cuenta"), alertado);
    f.TeclaEnter(campo(QStringLiteral("Cuenta")));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("El cliente tiene alertas : ")));
    f.Guardar();
    EXPECT_EQ(cajas.llamadas.size(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(novedad(numero)[QStringLiteral("CUENTA")].toString(), alertado);
    EXPECT_EQ(celdasPagina(alertado, novedad(numero)[QStringLiteral("ID")].toString()).value(2),
              valor(QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?"), {alertado}).toString());
}

// The event, its memos, the follow-up and its reminder stand or fall
// together: a reminder that cannot be written leaves no row, no memo and no
// follow-up behind, the form keeps what was typed, and the box comes after
// the rollback.
TEST_F(LecturaNovedades, UnRecordatorioQueFallaNoDejaNada)
{
    FrmNovedades &f = abre();
    const int filas = cuenta(QStringLiteral("MV_AGENDANOVEDADES"));
    const int memos = cuenta(QStringLiteral("MV_MEMOS"));
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("DROP TABLE CalendarEvents")));
    completa(f, QStringLiteral("Con seguimiento sin calendario"));
    pon(QStringLiteral("ConceptoNuevo"), QStringLiteral("Volver a visitar"));
    pon(QStringLiteral("FechaNueva"), QStringLiteral("10/07/2025"));
    pon(QStringLiteral("HoraNueva"), QStringLiteral("09:00"));
    f.Guardar();
    EXPECT_TRUE(f.HuboError());
    EXPECT_EQ(cuenta(QStringLiteral("MV_AGENDANOVEDADES")), filas);
    EXPECT_EQ(cuenta(QStringLiteral("MV_MEMOS")), memos);
    EXPECT_EQ(f.NumeroGrabado(), 0);
    ASSERT_FALSE(cajas.llamadas.isEmpty());
    EXPECT_EQ(texto(QStringLiteral("Detalle")), QStringLiteral("Con seguimiento sin calendario"));
    EXPECT_EQ(texto(QStringLiteral("ConceptoNuevo")), QStringLiteral("Volver a visitar"));
    EXPECT_EQ(texto(QStringLiteral("FechaNueva")), QStringLiteral("10/07/2025"));
}
