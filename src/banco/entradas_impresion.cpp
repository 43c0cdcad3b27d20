// Workbench entries: voucher printing and print tables.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "printing/receipt_tables/clasificadores_cuentas.h"
#include "printing/receipt_tables/generador_recibos.h"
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

// ---- receipts and payment orders ------------------------------------------

namespace {

// Builds a receipt's or payment order's print rows as the automatic mail
// does (copies and rows per page from the settings) and shows them copy by
// copy, with the formulas.
int TablasRecibo(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() != 4 && args.size() != 5) return UsoIncorrecto(llamada, entrada);
    const QString tc = args.at(0).trimmed().toUpper();
    const QString id = args.at(1).trimmed().rightJustified(4, u'0') + args.at(2).trimmed().rightJustified(8, u'0')
                       + args.at(3).trimmed().toUpper();
    const QString cuenta = args.size() == 5 ? args.at(4).trimmed() : QString();
    const PaginaRecibos pagina = PaginaRecibosConfigurada();
    const QStringList formulas = GeneraAuxiliarReciboEnvio(EntornoImpresionSesion(), tc, id, cuenta);

    DLL_BaseDatos &base = Contexto().gBase();
    const QString identidad = Contexto().sesion.gIdentidadPuesto;
    QTextStream &out = llamada.salida;
    out << (EsTipoRecibo(tc) ? "Recibo " : "Comprobante ") << tc << " " << id.left(4) << "-" << id.mid(4, 8) << " "
        << id.mid(12);
    if (!cuenta.isEmpty()) out << ", cuenta " << cuenta;
    out << "\nCopias por pagina: " << pagina.copias << ", filas por pagina: " << pagina.items
        << "\nFilas de AUX_MV_CPTE del puesto " << identidad << ":\n";
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {identidad})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    int filas = 0, enCopia = 0;
    QString copia;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tipo = rs.valor(QStringLiteral("Tipo")).toString();
        if (filas == 0 || tipo != copia) {
            if (filas > 0) out << "  (" << enCopia << " filas)\n";
            copia = tipo;
            enCopia = 0;
            out << "Copia " << tipo << ":\n";
        }
        ++filas;
        ++enCopia;
        out << "  " << enCopia << ":";
        for (int i = 1; i <= 13; ++i) {
            const QString nombre = QStringLiteral("COLUMNA%1").arg(i);
            const QVariant v = rs.valor(nombre);
            if (v.isNull() || v.toString().isEmpty()) continue;
            out << " " << nombre << "=\"" << v.toString() << "\"";
        }
        out << "\n";
    }
    if (filas > 0) out << "  (" << enCopia << " filas)\n";
    out << filas << " filas.\nFormulas:\n";
    for (qsizetype i = 1; i < formulas.size(); ++i) out << "  " << i << ": " << formulas.at(i) << "\n";
    return 0;
}

// Each classifier's answer for an account (or an optional code).
int Clasifica(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    QString cuenta, opcional;
    if (args.size() == 1) cuenta = args.at(0);
    else if (args.size() == 2 && args.at(0) == QStringLiteral("--opcional")) opcional = args.at(1);
    else return UsoIncorrecto(llamada, entrada);
    QTextStream &out = llamada.salida;
    const auto siNo = [](bool si) { return si ? "SI" : "NO"; };
    const struct {
        const char *nombre;
        bool (*clasificador)(const QString &, QString &, const QString &);
    } primeros[] = {{"EsCuentaEfectivoORetencion", EsCuentaEfectivoORetencion},
                    {"EsCuentaChequeTerceros", EsCuentaChequeTerceros},
                    {"EsCuentaTarjeta", EsCuentaTarjeta}};
    const struct {
        const char *nombre;
        bool (*clasificador)(const QString &, QString &, const QString &, QString &);
    } segundos[] = {{"EsCuentaBancoCheque", EsCuentaBancoCheque},
                    {"EsCuentaMedioDB", EsCuentaMedioDB},
                    {"EsCuentaMedioDC", EsCuentaMedioDC}};
    try {
        for (const auto &c : primeros) {
            QString descripcion;
            const bool si = c.clasificador(opcional, descripcion, cuenta);
            out << c.nombre << ": " << siNo(si) << " \"" << descripcion << "\"\n";
        }
        for (const auto &c : segundos) {
            QString descripcion, codigo = cuenta;
            const bool si = c.clasificador(opcional, codigo, {}, descripcion);
            out << c.nombre << ": " << siNo(si) << " cuenta \"" << codigo << "\" \"" << descripcion << "\"\n";
        }
    } catch (const ErrorEjecucion &e) {
        llamada.errores << e.Descripcion << "\n";
        return 1;
    }
    return 0;
}

// The retention and discount accounts of receipts or of payment orders.
int CuentasIva(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() != 1) return UsoIncorrecto(llamada, entrada);
    const QString lado = args.at(0).trimmed().toLower();
    if (lado != QStringLiteral("recibo") && lado != QStringLiteral("pago")) return UsoIncorrecto(llamada, entrada);
    QString iva, iibb, ganancias, descuento;
    CuentaIVADF(iva, iibb, ganancias, descuento, lado == QStringLiteral("recibo"));
    QTextStream &out = llamada.salida;
    out << "Retencion IVA: \"" << iva << "\"\nRetencion Ingresos Brutos: \"" << iibb << "\"\nRetencion Ganancias: \""
        << ganancias << "\"\nDescuentos: \"" << descuento << "\"\n";
    return 0;
}

void RegistraEntradasRecibos(Banco &banco)
{
    EntradaBanco recibo;
    recibo.nombre = QStringLiteral("tablas-recibo");
    recibo.uso = QStringLiteral("<TC> <sucursal> <numero> <letra> [cuenta]");
    recibo.descripcion = QStringLiteral("Arma las tablas de impresion de un recibo u orden de pago como el envio "
                                        "automatico y muestra las filas de cada copia y las formulas");
    recibo.ejecuta = [recibo](LlamadaBanco &llamada) { return TablasRecibo(llamada, recibo); };
    banco.Agrega(recibo);

    EntradaBanco clasifica;
    clasifica.nombre = QStringLiteral("clasifica");
    clasifica.uso = QStringLiteral("<cuenta> | --opcional <codigo>");
    clasifica.descripcion = QStringLiteral("Muestra la respuesta de cada clasificador de medios de pago para una cuenta");
    clasifica.ejecuta = [clasifica](LlamadaBanco &llamada) { return Clasifica(llamada, clasifica); };
    banco.Agrega(clasifica);

    EntradaBanco cuentas;
    cuentas.nombre = QStringLiteral("cuentas-iva");
    cuentas.uso = QStringLiteral("recibo|pago");
    cuentas.descripcion = QStringLiteral("Muestra las cuentas de retencion y de descuentos de recibos o de pagos");
    cuentas.ejecuta = [cuentas](LlamadaBanco &llamada) { return CuentasIva(llamada, cuentas); };
    banco.Agrega(cuentas);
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
    RegistraEntradasRecibos(banco);
}
