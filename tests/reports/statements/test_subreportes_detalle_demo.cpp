// The subreports of the sales detail on the demo database: a book run for one
// customer and a period prints, under "Ver Detalle del Comprobante", only the
// articles, services and observations of the vouchers that book lists,
// counted against the database's own rows; never another customer's, nor the
// work rows an earlier report left on the workstation.

#include "reports/statements/entorno_estados_demo.h"
#include "platform/fechas.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "reports/statements/corrida_ventas_compras.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

std::string sdet(const QString &q) { return q.toStdString(); }

// The vouchers a sales book of one account lists over the first half of
// 2025: its lines in the VAT book, and the pro-forma vouchers' header lines.
const QString kListadosDetalle = QStringLiteral(
    "SELECT CONCAT(a.TC, ' ', a.SUCURSAL, a.NUMERO, a.LETRA) FROM MV_ASIENTOS a WHERE a.CUENTA = ? AND "
    "a.FECHA >= '2025-01-01' AND a.FECHA <= '2025-06-30 23:59:59' AND (a.LIVA_TIPO IN ('Ventas', 'VENTAS') OR "
    "(a.LIVA_TIPO IS NULL AND a.TC IN ('FP', 'NCFP') AND a.SECUENCIA = 1))");

class SubreportesDetalleDemo : public EntornoEstadosDemo {
protected:
    void SetUp() override
    {
        EntornoEstadosDemo::SetUp();
        if (HasFatalFailure()) return;
        ctx.sesion.gParametroAdicional = QStringLiteral("V");
        // The customer with the most observations on its booked vouchers of
        // the period, and another customer with booked vouchers then.
        const QString conObservaciones = QStringLiteral(
            "SELECT a.CUENTA FROM MV_ASIENTOS a JOIN V_MV_CPTE_OBSERV o ON o.TC = a.TC AND "
            "o.IDCOMPROBANTE = CONCAT(a.SUCURSAL, a.NUMERO, a.LETRA) WHERE a.LIVA_TIPO = 'Ventas' AND "
            "a.FECHA >= '2025-01-01' AND a.FECHA <= '2025-06-30 23:59:59' GROUP BY a.CUENTA ORDER BY COUNT(*) DESC, a.CUENTA");
        cliente = valor(conObservaciones).toString();
        otro = valor(QStringLiteral("SELECT MIN(CUENTA) FROM MV_ASIENTOS WHERE LIVA_TIPO = 'Ventas' AND CUENTA <> ? AND "
                                    "FECHA >= '2025-01-01' AND FECHA <= '2025-06-30 23:59:59'"),
                     {cliente})
                   .toString();
        ASSERT_FALSE(cliente.isEmpty());
        ASSERT_FALSE(otro.isEmpty());
        // The demo's task lines are on work orders and budgets, which no
        // book lists: one service invoice of each customer carries one.
        for (const QString &cuenta : {cliente, otro}) {
            const QString cpte = valor(QStringLiteral("SELECT MIN(CONCAT(SUCURSAL, NUMERO, LETRA)) FROM MV_ASIENTOS WHERE "
                                                      "CUENTA = ? AND TC = 'FC' AND LIVA_TIPO = 'Ventas' AND "
                                                      "FECHA >= '2025-01-01' AND FECHA <= '2025-06-30 23:59:59'"),
                                       {cuenta})
                                     .toString();
            ASSERT_FALSE(cpte.isEmpty()) << sdet(cuenta);
            ASSERT_TRUE(ctx.gBase().EjecutaSQL(
                QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, HORAS, "
                               "VALORHORA, TOTAL) VALUES ('FC', ?, 0, '0005', 'Instalacion electrica', 120, 18000, 36000)"),
                {cpte}));
        }
    }

    FormularioVC formulario(int opcion, const QString &cuenta, int detalle)
    {
        FormularioVC f;
        f.EsPara = true;
        f.optVentas = true;
        f.opcion = opcion;
        f.ChkDetalle = detalle;
        f.campo(CampoVC::Periodo) = UltimoPeriodoEjercicio();
        f.campo(CampoVC::CuentaDesde) = cuenta;
        f.campo(CampoVC::CuentaHasta) = cuenta;
        f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/2025");
        f.campo(CampoVC::FechaHasta) = QStringLiteral("30/06/2025");
        return f;
    }
    bool corre(FormularioVC &f, TablaReporte &t)
    {
        const EntornoCorridaVC e = entornoCorrida(control);
        if (!AceptarVentasCompras(f, e).corrio) return false;
        const ResultadoSalida r = LeeTablaReporte(ctx.gBase(), control.Solicitud(), t);
        EXPECT_TRUE(r.ok) << sdet(r.error);
        return r.ok;
    }
    QSet<QString> textos(const QString &sql, const QVariantList &v)
    {
        QSet<QString> r;
        Recordset rs;
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, v)) << sdet(sql);
        for (; !rs.Eof(); rs.MoveNext()) r << rs.valor(0).toString();
        return r;
    }
    int entero(const QString &sql, const QVariantList &v = {}) { return valor(sql, v).toInt(); }

    ControlReporte control;
    QString cliente, otro;
};

TEST_F(SubreportesDetalleDemo, CadaFilaDeLosSubreportesEsDeUnComprobanteListado)
{
    const QString id = ctx.sesion.gIdentidadPuesto;
    struct Caso {
        const char *nombre;
        int vendedor;         // "Corte por Vendedor": the report by vendor
        bool filasAnteriores; // an earlier report left articles in the work rows
    };
    const Caso casos[] = {
        {"detalle de ventas", 0, false},
        {"detalle de ventas con filas de trabajo de otro reporte", 0, true},
        {"detalle de ventas por vendedor con filas de trabajo de otro reporte", 1, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.filasAnteriores) {
            // The work rows a detailed statement leaves on the workstation:
            // the articles of the other customer's invoice, and of one this
            // book lists.
            ASSERT_TRUE(ctx.gBase().EjecutaSQL(
                QStringLiteral("INSERT INTO AUX_MAYORES (USUARIO, CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, DETALLE, "
                               "Adicional2, Adicional3) SELECT ?, CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, 1, "
                               "'0001 - Articulo', 2, 1000 FROM MV_ASIENTOS WHERE LIVA_TIPO = 'Ventas' AND CUENTA IN (?, ?) AND "
                               "FECHA >= '2025-01-01' AND FECHA <= '2025-06-30 23:59:59'"),
                {id, cliente, otro}));
            ASSERT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = ? AND CUENTA = ? AND "
                                            "Adicional3 IS NOT NULL"),
                             {id, otro}),
                      0);
        }
        FormularioVC f = formulario(7, cliente, 1);
        f.chkVendedor = c.vendedor;
        TablaReporte t;
        ASSERT_TRUE(corre(f, t));
        EXPECT_EQ(control.Solicitud().archivoReporte.section(u'/', -1),
                  c.vendedor ? QStringLiteral("RP_VentasCompras2_Ven.rpt") : QStringLiteral("RP_VentasCompras2.rpt"));
        ASSERT_EQ(t.subreportes.size(), 4u);

        const QSet<QString> listados = textos(kListadosDetalle, {cliente});
        ASSERT_FALSE(listados.isEmpty());
        // The book itself lists those vouchers.
        EXPECT_EQ(int(t.filas.size()), int(listados.size()));

        // Services and observations: exactly the listed vouchers' rows.
        struct Sub {
            int indice;
            const char *tabla;
        };
        for (const Sub s : {Sub{1, "V_MV_CPTETAREAS"}, Sub{2, "V_MV_CPTE_OBSERV"}}) {
            SCOPED_TRACE(s.tabla);
            const TablaReporte &sub = t.subreportes.at(s.indice);
            const int col = int(sub.columnas.indexOf(QStringLiteral("Comprobante")));
            ASSERT_GE(col, 0);
            const QString tabla = QLatin1StringView(s.tabla);
            const QString deListados = QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" x WHERE CONCAT(x.TC, ' ', x.IDCOMPROBANTE) IN (") +
                                       kListadosDetalle + u')';
            const int esperadas = entero(deListados, {cliente});
            EXPECT_GT(esperadas, 0);
            // Other vouchers have such rows too: the ones a book must leave out.
            EXPECT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla), esperadas);
            EXPECT_EQ(int(sub.filas.size()), esperadas);
            for (const QVariantList &fila : sub.filas)
                EXPECT_TRUE(listados.contains(fila.value(col).toString())) << sdet(fila.value(col).toString());
        }

        // Articles: this run builds no work rows, so it prints none of an
        // earlier run's.
        EXPECT_EQ(t.subreportes.at(0).filas.size(), 0);

        // Printed, the subreports with rows show their title and rows; the
        // one without rows shows nothing, not even its title.
        const QString archivo = dir.filePath(QStringLiteral("detalle.txt"));
        ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Texto, archivo).ok);
        QFile txt(archivo);
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
        const QString impreso = QString::fromUtf8(txt.readAll());
        for (int i = 0; i < int(t.subreportes.size()); ++i) {
            const TablaReporte &sub = t.subreportes.at(i);
            EXPECT_EQ(impreso.contains(sub.titulo), !sub.filas.isEmpty()) << i << " " << sdet(sub.titulo);
        }
        EXPECT_TRUE(impreso.contains(QStringLiteral("Instalacion electrica")));
    }
}

// A supplier's detailed statement carries the voucher subreports too: the
// services and observations of its own purchase vouchers, and none of a sales
// voucher or of another supplier's, whatever the database holds.
TEST_F(SubreportesDetalleDemo, ElEstadoDeUnProveedorMuestraElDetalleDeSusComprasYNoElDeLasVentas)
{
    ctx.sesion.gParametroAdicional = QStringLiteral("C");
    // A purchase voucher with a service and an observation; the statement
    // covers its year.
    const QString conDetalle = QStringLiteral(
        "SELECT CONCAT(t.CUENTA, '|', a.FECHA) FROM C_MV_CPTETAREAS t JOIN MV_ASIENTOS a ON a.TC = t.TC AND "
        "CONCAT(a.SUCURSAL, a.NUMERO, a.LETRA) = t.IDCOMPROBANTE AND a.CUENTA = t.CUENTA AND a.SECUENCIA = 1 WHERE "
        "EXISTS (SELECT 1 FROM C_MV_CPTE_OBSERV o WHERE o.TC = t.TC AND o.IDCOMPROBANTE = t.IDCOMPROBANTE AND "
        "o.CUENTA = t.CUENTA) ORDER BY t.ID");
    const QString elegido = valor(conDetalle).toString();
    ASSERT_FALSE(elegido.isEmpty());
    const QString proveedor = elegido.section(u'|', 0, 0);
    const QString anio = elegido.section(u'|', 1).left(4);
    const QString desde = anio + QStringLiteral("-01-01"), hasta = anio + QStringLiteral("-12-31 23:59:59");
    // Another supplier's voucher of the same number gets rows of its own.
    const QString cpte = valor(QStringLiteral("SELECT MIN(CONCAT(TC, '|', IDCOMPROBANTE)) FROM C_MV_CPTETAREAS WHERE CUENTA = ?"),
                               {proveedor})
                             .toString();
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(
        QStringLiteral("INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA, TIPO_OBS, OBSERVACION) VALUES (?, ?, "
                       "'211010001', 'OB', 'Observacion de otro proveedor')"),
        {cpte.section(u'|', 0, 0), cpte.section(u'|', 1)}));
    FormularioVC f = formulario(0, proveedor, 1);
    f.optVentas = false;
    f.ModoCompras = true;
    f.campo(CampoVC::FechaDesde) = QStringLiteral("01/01/") + anio;
    f.campo(CampoVC::FechaHasta) = QStringLiteral("31/12/") + anio;
    TablaReporte t;
    ASSERT_TRUE(corre(f, t));
    EXPECT_EQ(control.Solicitud().archivoReporte.section(u'/', -1), QStringLiteral("RP_CTACTE2ac.rpt"));
    ASSERT_GE(t.subreportes.size(), 3u);
    ASSERT_GT(entero(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE_OBSERV")), 0);
    // The articles come from work rows this run did not build: none.
    EXPECT_EQ(t.subreportes.at(0).filas.size(), 0);
    // Services and observations: exactly the supplier's vouchers' in the period.
    const QString suyos = QStringLiteral(
        " x JOIN MV_ASIENTOS a ON a.TC = x.TC AND CONCAT(a.SUCURSAL, a.NUMERO, a.LETRA) = x.IDCOMPROBANTE AND a.CUENTA = x.CUENTA "
        "AND a.SECUENCIA = 1 WHERE x.CUENTA = ? AND a.FECHA >= ? AND a.FECHA <= ?");
    const int servicios = entero(QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTETAREAS") + suyos, {proveedor, desde, hasta});
    const int observaciones = entero(QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE_OBSERV") + suyos, {proveedor, desde, hasta});
    ASSERT_GT(servicios, 0);
    ASSERT_GT(observaciones, 0);
    EXPECT_EQ(t.subreportes.at(1).filas.size(), servicios);
    EXPECT_EQ(t.subreportes.at(2).filas.size(), observaciones);
    const QString archivo = dir.filePath(QStringLiteral("proveedor.txt"));
    ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Texto, archivo).ok);
    QFile txt(archivo);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString impreso = QString::fromUtf8(txt.readAll());
    EXPECT_FALSE(impreso.contains(QStringLiteral("Observacion de otro proveedor")));
    // Without rows a subreport prints nothing: no empty box with a title.
    EXPECT_FALSE(impreso.contains(t.subreportes.at(0).titulo));
    EXPECT_TRUE(impreso.contains(t.subreportes.at(1).titulo));
    EXPECT_TRUE(impreso.contains(t.subreportes.at(2).titulo));
}

} // namespace
