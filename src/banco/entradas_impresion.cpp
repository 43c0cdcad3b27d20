// Workbench entries: voucher printing and print tables.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "printing/voucher_tables/generador_comprobantes.h"

#include <QDir>
#include <QFile>

namespace {

// Builds a voucher's print tables as the sending form does and shows this
// workstation's rows; the QR row's pictures go into the folder.
int TablasComprobante(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    QStringList args = llamada.argumentos;
    QString tarea;
    const qsizetype opcion = args.indexOf(QStringLiteral("--tarea"));
    if (opcion >= 0) {
        if (opcion + 1 >= args.size()) return UsoIncorrecto(llamada, entrada);
        tarea = DLL_Utilidades::FormateaCodigo(args.at(opcion + 1), 4);
        args.remove(opcion, 2);
    }
    if (args.size() != 5) return UsoIncorrecto(llamada, entrada);
    QString tc = args.at(0).trimmed().toUpper();
    const QString sucursal = args.at(1).trimmed().rightJustified(4, u'0');
    const QString numero = args.at(2).trimmed().rightJustified(8, u'0');
    const QString letra = args.at(3).trimmed().toUpper();
    const QString carpeta = args.at(4);
    if (!QDir().mkpath(carpeta)) {
        llamada.errores << "No se pudo crear la carpeta " << carpeta << "\n";
        return 1;
    }

    GeneraAuxiliarComprobantes(tc, sucursal, numero, letra, QStringLiteral("0"), 3, {}, {}, {}, {}, {}, {}, tarea,
                               false);

    DLL_BaseDatos &base = Contexto().gBase();
    const QString identidad = IdentidadPuestoSistema();
    const QString id = sucursal + numero + letra;
    QTextStream &out = llamada.salida;
    out << "Comprobante " << tc.trimmed() << " " << sucursal << "-" << numero << " " << letra;
    if (!tarea.isEmpty()) out << ", tarea " << tarea.trimmed();
    out << "\nFilas de AUX_MV_CPTE del puesto " << identidad << ":\n";
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {identidad})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    static const QStringList clave = {QStringLiteral("ID"), QStringLiteral("USUARIO"), QStringLiteral("TC"),
                                      QStringLiteral("IDCOMPROBANTE"), QStringLiteral("IDCOMPLEMENTO"),
                                      QStringLiteral("TIPO")};
    int filas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++filas;
        out << rs.valor(QStringLiteral("ID")).toString() << " " << rs.valor(QStringLiteral("TC")).toString() << " "
            << rs.valor(QStringLiteral("IDCOMPROBANTE")).toString() << " Tipo=\""
            << rs.valor(QStringLiteral("Tipo")).toString() << "\"";
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nombre = rs.nombreCampo(i);
            if (clave.contains(nombre.toUpper())) continue;
            const QVariant v = rs.valor(i);
            if (v.isNull() || v.toString().isEmpty()) continue;
            QString texto = v.toString();
            if (nombre.compare(u"FormaDePago", Qt::CaseInsensitive) == 0) texto = texto.trimmed() + QStringLiteral(" (250)");
            out << " " << nombre << "=\"" << texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")) << "\"";
        }
        out << "\n";
    }
    out << filas << " filas.\n";

    Recordset qr;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ?"), qr,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {tc, id})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    if (qr.vacio()) {
        out << "Sin fila en AUX_MV_CPTEQR.\n";
        return 0;
    }
    out << "AUX_MV_CPTEQR: Usuario=\"" << qr.valor(QStringLiteral("Usuario")).toString() << "\" muestra_logo=\""
        << qr.valor(QStringLiteral("muestra_logo")).toString() << "\"\n";
    const struct { const char *columna, *archivo; } imagenes[] = {
        {"QR_AFIP", "QR_AFIP.png"}, {"IMG_AFIP", "IMG_AFIP.png"}, {"LOGO_EMPRESA", "LOGO_EMPRESA.jpg"}};
    for (const auto &img : imagenes) {
        const QByteArray bytes = qr.valor(QLatin1StringView(img.columna)).toByteArray();
        if (bytes.isEmpty()) {
            out << img.columna << ": vacia\n";
            continue;
        }
        const QString ruta = QDir(carpeta).filePath(QLatin1StringView(img.archivo));
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            llamada.errores << "No se pudo escribir " << ruta << "\n";
            return 1;
        }
        out << img.columna << ": " << bytes.size() << " bytes en " << ruta << "\n";
    }
    return 0;
}

} // namespace

void RegistraEntradasImpresion(Banco &banco)
{
    EntradaBanco tablas;
    tablas.nombre = QStringLiteral("tablas-comprobante");
    tablas.uso = QStringLiteral("<TC> <sucursal> <numero> <letra> <carpeta> [--tarea <id>]");
    tablas.descripcion = QStringLiteral("Arma las tablas de impresion de un comprobante, muestra las filas del puesto "
                                        "y deja las imagenes del QR en la carpeta");
    tablas.ejecuta = [tablas](LlamadaBanco &llamada) { return TablasComprobante(llamada, tablas); };
    banco.Agrega(tablas);
}
