/*
 * Chooses the report file of a voucher and of its four copies through a chain of steps in which
 * later ones can override earlier ones. NombreReporte runs them under EjecutaPasos; they share the
 * recordset, the normalised name, the result and the copies by reference. The TA_REPORTES rows or
 * the defaults give a first answer. The delivery-note step and then the electronic step may
 * replace it, so their order decides which form wins.
 */
#include "printing/voucher_print/eleccion_reporte.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/voucher_print/archivo_reporte.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

QString textoEleccionReporte(const Recordset &rs, const char *columna)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(columna))).toString();
}

// Turns a folder into one with forward slashes and a single trailing one: "C:\forms\\" becomes
// "C:/forms/". A blank folder would become "/", so the callers test for blank first.
QString carpeta(const QString &ruta)
{
    QString r = ruta.trimmed();
    r.replace(u'\\', u'/');
    while (r.endsWith(u'/')) r.chop(1);
    return r + u'/';
}

// Closes the recordset before opening it, which lets the steps reuse a single one without closing
// it after each search. A failed query raises an error instead of looking like an empty result.
void abre(Recordset &rs, const QString &sql, const QVariantList &valores)
{
    rs.Close();
    DLL_BaseDatos &base = Contexto().gBase();
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) LanzaErrorBase(base);
}

} // namespace

QDate FechaInicioQR()
{
    QString inicio = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
    if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
    // The pattern takes one-digit days and months too, so "1/3/2021" and "01/03/2021" are the same
    // date.
    const QDate d = QDate::fromString(inicio, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    return d;
}

QString NombreReporte(const QString &Nombre, const QString &Puesto, ReportesCopias *Reportes,
                      const QString &IdComprobante)
{
    ReportesCopias copias;
    QString resultado, base, tcParte;
    bool electronico = false, primeraHallada = false;
    QDate fechaCpte;
    Recordset rs;
    const QString id = IdComprobante.trimmed();
    const QString consulta = QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ?");

    // One row: the result from Archivo, each copy from its own column (or,
    // with `repite`, an empty column repeating the copy before).
    auto tomaFila = [&](bool repite) {
        resultado = ResuelveArchivoReporte(textoEleccionReporte(rs, "Archivo"), base);
        const char *columnas[] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
        for (int i = 0; i < 4; ++i) {
            const QString archivo = textoEleccionReporte(rs, columnas[i]);
            // With `repite`, files "a.rpt", "", "c.rpt", "" give copies a, a, c, c. Without it an
            // empty column goes to ResuelveArchivoReporte as an empty file and takes the default
            // of the name. The first column has no copy before it, so it is resolved either way.
            copias[i] = (repite && i > 0 && archivo.isEmpty()) ? copias[i - 1] : ResuelveArchivoReporte(archivo, base);
        }
    };

    EjecutaPasos(QStringLiteral("NombreReporte$"), {
        [&] {
            // "FC-A" gives "FC"; a name without a dash gives a blank type, which also rules out
            // the delivery-note step.
            tcParte = Nombre.contains(u'-') ? Nombre.section(u'-', 0, 0) : QString();
            abre(rs, QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=? AND IDCOMPROBANTE=?"),
                 {tcParte, id});
            electronico = !rs.vacio();
            if (electronico) fechaCpte = rs.valor(QStringLiteral("Fecha_CPTE")).toDate();
            rs.Close();
        },
        [&] {
            base = Nombre;
            static const QStringList ee = {QStringLiteral("EEFC-E"), QStringLiteral("EENC-E"), QStringLiteral("EEND-E")};
            // Drops the leading "EE", so "EEFC-E" is searched, and later built into a file name,
            // as "FC-E".
            if (ee.contains(Nombre, Qt::CaseInsensitive)) base = Nombre.mid(2);
        },
        [&] {
            // With a blank `Puesto` the first search is for "computer|user|name". Otherwise it is
            // for the name alone, and a hit there still counts as the first row found.
            const QString busqueda = Puesto.trimmed().isEmpty()
                                         ? DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario() + u'|' + base
                                         : base;
            abre(rs, consulta, {busqueda.trimmed()});
            if (!rs.vacio()) {
                // Remembered for the electronic step: when the point of sale has no business unit,
                // this row's files are kept instead of the electronic form.
                primeraHallada = true;
                tomaFila(false);
                return;
            }
            abre(rs, consulta, {base.trimmed()});
            if (!rs.vacio()) {
                tomaFila(true);
                return;
            }
            if (base.compare(QStringLiteral("LiqOpg"), Qt::CaseInsensitive) == 0) {
                // The rows belong to other names, but `base` stays "LiqOpg", so empty columns
                // still take the defaults of that name.
                abre(rs, QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' "), {});
                if (!rs.vacio()) {
                    tomaFila(false);
                    return;
                }
            }
            resultado = ResuelveArchivoReporte(QString(), base);
            for (QString &c : copias) c = ResuelveArchivoReporte(QString(), base);
        },
        [&] {
            // Delivery notes of letter R: the business unit's form.
            if (tcParte.compare(QStringLiteral("RM"), Qt::CaseInsensitive) != 0 ||
                !IdComprobante.endsWith(u'R', Qt::CaseInsensitive))
                return;
            const QString unidad = Contexto()
                                       .gBase()
                                       .ObtieneValorCampo(QStringLiteral("V_MV_CPTE"), IdComprobante,
                                                          QStringLiteral("UNEGOCIO"), QStringLiteral("IDCOMPROBANTE"),
                                                          8, QStringLiteral(" TC='RM'"))
                                       .toString();
            if (unidad.trimmed().isEmpty()) return;
            abre(rs, QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=?"),
                 {DLL_Utilidades::FormateaCodigo(unidad, 4)});
            const QString ruta = rs.vacio() ? QString() : textoEleccionReporte(rs, "ruta_reporte");
            rs.Close();
            // A unit with a folder of its own ends the step here, even when the form is not in it;
            // the general folder serves only units without one.
            if (!ruta.trimmed().isEmpty()) {
                const QString forma = carpeta(ruta) + QStringLiteral("RM-R.rpt");
                if (ExisteFormulario(forma)) copias.fill(forma);
                return;
            }
            const QString general = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
            if (general.isEmpty()) return;
            const QString forma = carpeta(general) + QStringLiteral("RM-R.rpt");
            if (ExisteFormulario(forma)) {
                resultado = forma;
                copias.fill(forma);
            }
        },
        [&] {
            if (!electronico) return;
            // Read before the folder is known, so an unreadable setting raises its error for every
            // electronic voucher that reaches this step.
            const QDate inicio = FechaInicioQR();
            QString delPuesto =
                Cfg(DLL_Sistema::NombreEquipo().trimmed().toUpper() + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA")).trimmed();
            if (delPuesto.isEmpty()) delPuesto = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
            QString folder = delPuesto;
            if (!IdComprobante.trimmed().isEmpty()) {
                abre(rs, QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=?"),
                     {IdComprobante.trimmed().left(4).trimmed()});
                if (rs.vacio()) {
                    if (primeraHallada) folder.clear();
                } else {
                    const QVariant usa = rs.valor(QStringLiteral("usaefc"));
                    const QString ruta = textoEleccionReporte(rs, "ruta_reporte").trimmed();
                    const bool usaEfc = usa.toString().trimmed() == u'1' ||
                                        usa.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
                    // The unit's folder replaces the configured one only when the unit is flagged
                    // for it and has a path; otherwise the workstation's or the general folder
                    // stays.
                    if (usaEfc && !ruta.isEmpty()) folder = ruta;
                }
                rs.Close();
            }
            // Without a folder, the files chosen by the earlier steps stand.
            if (folder.isEmpty()) return;
            QString forma = carpeta(folder) + u'e' + base + QStringLiteral(".RPT");
            // The comparison is strict: with a start of 01/03/2021, an "FC-A" voucher of
            // 28/02/2021 uses "eFC-A_SINQR.RPT" and one of 01/03/2021 uses "eFC-A.RPT". A voucher
            // without a valid date keeps the plain name.
            if (fechaCpte.isValid() && inicio > fechaCpte)
                forma.replace(QRegularExpression(QStringLiteral("\\.RPT"), QRegularExpression::CaseInsensitiveOption),
                              QStringLiteral("_SINQR.RPT"));
            resultado = ResuelveArchivoReporte(forma, base);
            copias.fill(resultado);
        },
    });
    // Several steps return with the recordset still open; this closes whatever the last one left.
    rs.Close();
    if (Reportes) *Reportes = copias;
    return resultado;
}
