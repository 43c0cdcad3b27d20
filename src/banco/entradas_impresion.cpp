// Workbench entries: voucher printing and print tables.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "printing/dispatch/mails_cuenta.h"
#include "printing/voucher_tables/archivo_pie.h"
#include "printing/receipt_tables/clasificadores_cuentas.h"
#include "printing/receipt_tables/generador_recibos.h"
#include "printing/voucher_tables/generador_comprobantes.h"
// Printing helpers: printer set-up, kitchen printer, payment summary, entries.
#include "core/errores.h"
#include "printing/dispatch/asientos_comprobante.h"
#include "printing/dispatch/comandera.h"
#include "printing/dispatch/comandera_config.h"
#include "printing/dispatch/impresoras_comprobante.h"
#include "printing/dispatch/resumen_medios_pago.h"
#include "ui/vista_previa/presentador_reportes.h"
#include "ui/vista_previa/vista_previa.h"

#include <QEventLoop>
#include <QPointer>

#include <QDir>
#include <QFile>

namespace {

// Builds a voucher's print tables as the sending form does and shows this
// workstation's rows; the QR row's pictures go into the folder.
int TablasComprobante(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    // A working copy, because "--tarea" and its value are cut out wherever they stand before the
    // five positional arguments are counted.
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
    // Short numbers are padded with zeros on the left: "1" and "25" become "0001" and "00000025",
    // and with letter "A" the id below is "000100000025A". Longer text is not cut.
    const QString sucursal = args.at(1).trimmed().rightJustified(4, u'0');
    const QString numero = args.at(2).trimmed().rightJustified(8, u'0');
    const QString letra = args.at(3).trimmed().toUpper();
    const QString carpeta = args.at(4);
    if (!QDir().mkpath(carpeta)) {
        llamada.errores << "No se pudo crear la carpeta " << carpeta << "\n";
        return 1;
    }

    // The most-used settings again, so that a "--dato" of this run counts
    // (the timber switch "MADERERA").
    CfgMasUsadas();
    // This call fills the tables that both queries below read, so it has to come first.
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
    // The auxiliary table is shared by the workstations, so the filter on USUARIO keeps this one's
    // rows. ORDER BY ID fixes the order in which they are shown.
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {identidad})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    // These columns are left out of the loop over fields, because they are already printed at the
    // start of the row or only serve as keys. The names are in upper case, since the loop compares
    // nombre.toUpper().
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
            // Empty columns are left out, so a row shows only what was filled in.
            if (v.isNull() || v.toString().isEmpty()) continue;
            QString texto = v.toString();
            if (nombre.compare(u"FormaDePago", Qt::CaseInsensitive) == 0) texto = texto.trimmed() + QStringLiteral(" (250)");
            // Line breaks inside a value are shown as the characters \r\n, which keeps a
            // multi-line text on the output line of its row.
            out << " " << nombre << "=\"" << texto.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")) << "\"";
        }
        out << "\n";
    }
    out << filas << " filas.\n";

    Recordset qr;
    // This row is looked up by voucher type and id, not by workstation as the rows above were.
    // Only the first row found is used.
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ?"), qr,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {tc, id})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    // A voucher without a QR row is not an error: the entry ends with 0 and writes no pictures.
    if (qr.vacio()) {
        out << "Sin fila en AUX_MV_CPTEQR.\n";
        return 0;
    }
    out << "AUX_MV_CPTEQR: Usuario=\"" << qr.valor(QStringLiteral("Usuario")).toString() << "\" muestra_logo=\""
        << qr.valor(QStringLiteral("muestra_logo")).toString() << "\"\n";
    // Pairs each picture column with the file name it gets in the folder. A further picture needs
    // only one more pair here.
    const struct { const char *columna, *archivo; } imagenes[] = {
        {"QR_AFIP", "QR_AFIP.png"}, {"IMG_AFIP", "IMG_AFIP.png"}, {"LOGO_EMPRESA", "LOGO_EMPRESA.jpg"}};
    for (const auto &img : imagenes) {
        const QByteArray bytes = qr.valor(QLatin1StringView(img.columna)).toByteArray();
        // An empty picture is reported and skipped, and the loop goes on with the next one.
        if (bytes.isEmpty()) {
            out << img.columna << ": vacia\n";
            continue;
        }
        const QString ruta = QDir(carpeta).filePath(QLatin1StringView(img.archivo));
        QFile f(ruta);
        // A write that takes fewer bytes than the picture has counts as a failure too. Pictures
        // written in earlier passes stay in the folder. Truncate makes a repeated run replace the
        // old file instead of leaving its tail behind.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            llamada.errores << "No se pudo escribir " << ruta << "\n";
            return 1;
        }
        out << img.columna << ": " << bytes.size() << " bytes en " << ruta << "\n";
    }
    return 0;
}

// Writes the footer page of an e-mailed voucher and prints its path.
int PieMail(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    if (!llamada.argumentos.isEmpty()) return UsoIncorrecto(llamada, entrada);
    QString ruta;
    // The path comes back through the argument, and one that is still empty is taken as the sign
    // that the page was not written.
    GeneraArchivoPie(ruta);
    if (ruta.isEmpty()) {
        llamada.errores << "No se pudo escribir la pagina del pie\n";
        return 1;
    }
    llamada.salida << ruta << "\n";
    return 0;
}

// Prints the mail recipients of an account for a voucher type.
int MailsCuenta(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    if (llamada.argumentos.size() != 2) return UsoIncorrecto(llamada, entrada);
    // An execution error of the lookup becomes a message and exit code 1, so it does not leave the
    // entry as an exception.
    try {
        llamada.salida << ObtieneMailsCuenta(llamada.argumentos.at(0), llamada.argumentos.at(1)) << "\n";
    } catch (const ErrorEjecucion &e) {
        llamada.errores << e.Descripcion << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// ---- printing helpers ------------------------------------------------------
namespace {

// A voucher id as typed: "009500000001X" or "0095-00000001X".
QString IdTecleado(const QString &texto) { return texto.trimmed().remove(u'-').toUpper(); }

// Prints an order's ticket on this workstation's kitchen printer: the one
// the voucher type's set-up names ("Comandera : <name>"), else the first
// one of this workstation; the ticket kind by the type (PECO kitchen,
// PEBA/PEBR bar) or by the word given.
int Comandera(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() < 2 || args.size() > 3) return UsoIncorrecto(llamada, entrada);
    const QString tc = args.at(0).trimmed().toUpper();
    const QString id = IdTecleado(args.at(1));
    QString tipo;
    bool cocina = false, barra = false;
    // Sets the type to print and the two ticket flags from the voucher type. It has to run before
    // the optional word is read, because that word adds to these flags.
    TipoTicketComandera(tc, tipo, cocina, barra);
    if (args.size() == 3) {
        // The word switches its own flag on and leaves the other as it is. If the type already set
        // barra, giving "cocina" leaves both set and the ticket is shown as "de cocina y barra".
        const QString clase = args.at(2).trimmed().toLower();
        if (clase == u"cocina") cocina = true;
        else if (clase == u"barra") barra = true;
        else return UsoIncorrecto(llamada, entrada);
    }
    QString impresora, destino, usuario;
    int copias = 0, lineas = 0;
    // The letter is the last character of the id, so "009500000001X" asks for the set-up of letter
    // X. Of the values returned, only destino is used further on.
    ObtieneImpresoraComprobante(tc, id.right(1), impresora, copias, lineas, destino, usuario);
    // A destination that does not contain "comandera", in whatever case, is emptied. The empty
    // text then stands for the first kitchen printer of this workstation, as the message below
    // says.
    if (!destino.contains(QStringLiteral("comandera"), Qt::CaseInsensitive)) destino.clear();
    QTextStream &out = llamada.salida;
    out << "Comprobante " << tipo << " " << id << ", ticket "
        << (cocina && barra ? "de cocina y barra" : cocina ? "de cocina" : barra ? "de barra" : "completo")
        << ", destino \"" << (destino.isEmpty() ? QStringLiteral("la primera comandera del equipo") : destino)
        << "\"\nArchivo de comanderas: " << RutaComanderas() << "\n";
    // Flushed so that the heading is out before the printing starts.
    out.flush();
    ImprimeEnComandera(tipo, id, destino, cocina, barra);
    return 0;
}

// The printing set-up of a voucher type and letter for this workstation,
// and whether its printer is installed.
int Impresora(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() != 2) return UsoIncorrecto(llamada, entrada);
    QString impresora, destino, usuario;
    int copias = 0, lineas = 0;
    ObtieneImpresoraComprobante(args.at(0).trimmed().toUpper(), args.at(1).trimmed().toUpper(), impresora, copias,
                                lineas, destino, usuario);
    QTextStream &out = llamada.salida;
    out << "Puesto: " << usuario << "\nImpresora: \"" << impresora << "\"\nCopias: " << copias
        << "\nLineas: " << lineas << "\nDestino: \"" << destino << "\"\n";
    const QList<ImpresoraInstalada> instaladas = ImpresorasInstaladas();
    out << "Impresoras instaladas: " << instaladas.size() << "\n";
    for (const ImpresoraInstalada &i : instaladas) out << "  " << i.nombre << " (" << i.puerto << ")\n";
    // The setting may hold name and port joined by a bar. "Caja|LPT1:" has the bar at 4, which
    // gives the name "Caja" and the port "LPT1:". Without a bar the whole text is the name and the
    // port starts empty.
    const qsizetype barra = impresora.indexOf(u'|');
    const QString nombre = barra >= 0 ? impresora.left(barra) : impresora;
    QString encontrada, puerto = barra >= 0 ? impresora.mid(barra + 1) : QString();
    // The installed list read above is passed in, so the search works on the same printers that
    // were just shown. The line printed uses encontrada and not the configured name, so a
    // difference between the two can be seen.
    if (ExisteImpresora(nombre, encontrada, puerto, instaladas))
        out << "Instalada: si, como \"" << encontrada << "\", puerto \"" << puerto << "\"\n";
    else
        out << "Instalada: no\n";
    return 0;
}

// How an invoice was paid, by means of payment.
int ResumenPagos(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() != 2) return UsoIncorrecto(llamada, entrada);
    Currency efectivo, tarjeta, otros, cheque;
    QString dEfectivo, dTarjeta, dOtros, dCheque;
    try {
        // The amounts and descriptions do not alternate evenly: both first amounts come before
        // their descriptions, while otros and cheque come after theirs. Two arguments of the same
        // type in the wrong order would still compile and show a figure under the wrong means of
        // payment.
        ResumenMediosDePago(args.at(0).trimmed().toUpper(), IdTecleado(args.at(1)), efectivo, tarjeta, dEfectivo,
                            dTarjeta, dOtros, otros, dCheque, cheque);
    } catch (const ErrorEjecucion &e) {
        llamada.errores << e.Descripcion << "\n";
        return 1;
    }
    QTextStream &out = llamada.salida;
    // The rows hold references to the locals above, not copies, so they show what the call has
    // left there. They are printed in their own order, with the cheque before the others, and with
    // two decimals.
    const struct { const char *medio; const QString &descripcion; const Currency &importe; } medios[] = {
        {"Efectivo", dEfectivo, efectivo}, {"Tarjeta", dTarjeta, tarjeta},
        {"Cheque", dCheque, cheque}, {"Otros", dOtros, otros}};
    for (const auto &m : medios)
        out << m.medio << ": \"" << m.descripcion << "\" " << m.importe.aTexto(2) << "\n";
    return 0;
}

// Each entry of a voucher on a date in the preview window; the workbench
// waits until every window is closed.
int Asientos(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() < 3 || args.size() > 4) return UsoIncorrecto(llamada, entrada);
    // The fourth argument can only be "cc". After this check its mere presence means cost centres,
    // which is why the call below passes args.size() == 4.
    if (args.size() == 4 && args.at(3).trimmed().toLower() != u"cc") return UsoIncorrecto(llamada, entrada);
    // A QPointer turns null when its window is destroyed. The wait at the end relies on this to
    // skip windows that are already closed.
    QList<QPointer<QWidget>> ventanas;
    // The cast gives null when the current presenter is not the one that opens windows. Then no
    // hook is set and there is nothing to wait for.
    auto *ventanasQt = dynamic_cast<PresentadorVentanas *>(PresentadorReporteActual());
    if (ventanasQt)
        ventanasQt->alAbrir = [&](VistaPreviaReporte *v) {
            // Closing must destroy the window, because the wait below ends on its destroyed
            // signal. Without this attribute a closed window would only be hidden and the loop
            // would go on forever.
            v->setAttribute(Qt::WA_DeleteOnClose);
            ventanas << v;
            llamada.salida << "Asiento en vista previa: " << v->windowTitle() << "\n";
            // Flushed at once, since the workbench may then wait a long time for the user to close
            // the windows.
            llamada.salida.flush();
        };
    int rc = 0;
    try {
        ObtieneAsientoComprobante(args.at(0).trimmed().toUpper(), IdTecleado(args.at(1)), args.at(2),
                                  args.size() == 4);
    } catch (const ErrorEjecucion &e) {
        llamada.errores << e.Descripcion << "\n";
        rc = 1;
    }
    // The hook refers to locals of this function, so it has to be removed before returning. The
    // catch above lets control reach this line after an execution error as well.
    if (ventanasQt) ventanasQt->alAbrir = nullptr;
    if (ventanas.isEmpty() && rc == 0) llamada.salida << "El comprobante no tiene asientos en esa fecha.\n";
    llamada.salida.flush();
    // Waits for the windows one after another, in the order they were opened. If the second of two
    // is closed first, the loop for the first keeps running, and on the next pass v is null and is
    // skipped. Windows opened before an error are waited for too, and rc is still returned as 1.
    for (const QPointer<QWidget> &v : ventanas) {
        if (!v) continue;
        QEventLoop bucle;
        QObject::connect(v.data(), &QObject::destroyed, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return rc;
}

void RegistraAyudasImpresion(Banco &banco)
{
    // Builds and registers one entry from its texts and a plain function. The functions passed
    // here must all have the signature of the last parameter. Name and usage go through a Latin-1
    // view, so those two must not hold UTF-8 characters beyond ASCII.
    auto agrega = [&banco](const char *nombre, const char *uso, const QString &descripcion,
                           int (*funcion)(LlamadaBanco &, const EntradaBanco &)) {
        EntradaBanco e;
        e.nombre = QLatin1StringView(nombre);
        e.uso = QLatin1StringView(uso);
        e.descripcion = descripcion;
        // The copy of e is taken before ejecuta is assigned, so it carries name, usage and
        // description but no function of its own. That is enough for the usage text.
        e.ejecuta = [e, funcion](LlamadaBanco &llamada) { return funcion(llamada, e); };
        banco.Agrega(e);
    };
    agrega("comandera", "<TC> <id> [cocina|barra]",
           QStringLiteral("Imprime el pedido en la comandera de este equipo (Comanderas.cfg)"), Comandera);
    agrega("impresora", "<TC> <letra>",
           QStringLiteral("Muestra la impresora, copias, lineas y destino configurados en este equipo y si la "
                          "impresora esta instalada"),
           Impresora);
    agrega("resumen-pagos", "<TC> <id>",
           QStringLiteral("Muestra como se pago una factura: efectivo, tarjeta, cheque y otros"), ResumenPagos);
    agrega("asientos", "<TC> <id> <fecha> [cc]",
           QStringLiteral("Muestra en vista previa cada asiento del comprobante en esa fecha (cc: con centros de "
                          "costo)"),
           Asientos);
}

} // namespace
// ---- end of the printing helpers ----------------------------------------------

// ---- receipts and payment orders ------------------------------------------

namespace {

// Builds a receipt's or payment order's print rows for a sheet of several
// copies (copies and rows per page from the settings) and shows them copy by
// copy, with the formulas.
int TablasRecibo(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    if (args.size() != 4 && args.size() != 5) return UsoIncorrecto(llamada, entrada);
    const QString tc = args.at(0).trimmed().toUpper();
    // Joins 4 digits of branch, 8 of number and the letter: "1", "25" and "X" give
    // "000100000025X". The heading below cuts the id again at 4 and 12, so it depends on this
    // padding.
    const QString id = args.at(1).trimmed().rightJustified(4, u'0') + args.at(2).trimmed().rightJustified(8, u'0')
                       + args.at(3).trimmed().toUpper();
    const QString cuenta = args.size() == 5 ? args.at(4).trimmed() : QString();
    // Used here only for the heading. The generator is not given this value, so changing it here
    // would not change the rows.
    const PaginaRecibos pagina = PaginaRecibosConfigurada();
    // Fills the print rows and returns the formulas, so it must come before the query below. An
    // empty cuenta means that no account was given.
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
    // The order by ID matters beyond the display: the loop starts a new copy when Tipo changes, so
    // the rows of a copy must arrive together.
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {identidad})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    int filas = 0, enCopia = 0;
    QString copia;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tipo = rs.valor(QStringLiteral("Tipo")).toString();
        // Tipo marks the copy. Rows with Tipo 1, 1, 2 give "Copia 1" with 2 rows and "Copia 2"
        // with 1. The test of filas opens the first copy even when its Tipo is empty, which would
        // otherwise equal the initial value of copia.
        if (filas == 0 || tipo != copia) {
            if (filas > 0) out << "  (" << enCopia << " filas)\n";
            copia = tipo;
            enCopia = 0;
            out << "Copia " << tipo << ":\n";
        }
        ++filas;
        ++enCopia;
        out << "  " << enCopia << ":";
        // Only COLUMNA1 to COLUMNA13 are shown, and the empty ones are skipped. A row with none
        // filled still prints its number and is counted.
        for (int i = 1; i <= 13; ++i) {
            const QString nombre = QStringLiteral("COLUMNA%1").arg(i);
            const QVariant v = rs.valor(nombre);
            if (v.isNull() || v.toString().isEmpty()) continue;
            out << " " << nombre << "=\"" << v.toString() << "\"";
        }
        out << "\n";
    }
    // No change of Tipo follows the last copy, so its count is printed here. With no rows there
    // was no copy to close.
    if (filas > 0) out << "  (" << enCopia << " filas)\n";
    out << filas << " filas.\nFormulas:\n";
    // Starts at 1, so entry 0 of the list is not shown. The numbers printed are the positions in
    // the list, and an empty list prints nothing.
    for (qsizetype i = 1; i < formulas.size(); ++i) out << "  " << i << ": " << formulas.at(i) << "\n";
    return 0;
}

// Each classifier's answer for an account (or an optional code).
int Clasifica(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const QStringList &args = llamada.argumentos;
    QString cuenta, opcional;
    // Either the account or the optional code is filled, and the other stays empty. The
    // classifiers receive both.
    if (args.size() == 1) cuenta = args.at(0);
    else if (args.size() == 2 && args.at(0) == QStringLiteral("--opcional")) opcional = args.at(1);
    else return UsoIncorrecto(llamada, entrada);
    QTextStream &out = llamada.salida;
    const auto siNo = [](bool si) { return si ? "SI" : "NO"; };
    // There are two tables because the signatures differ. These functions take the account as a
    // constant third argument and return a description in the second.
    const struct {
        const char *nombre;
        bool (*clasificador)(const QString &, QString &, const QString &);
    } primeros[] = {{"EsCuentaEfectivoORetencion", EsCuentaEfectivoORetencion},
                    {"EsCuentaChequeTerceros", EsCuentaChequeTerceros},
                    {"EsCuentaTarjeta", EsCuentaTarjeta}};
    // In this group the second argument is a code the function can change, and the description
    // comes back in the fourth.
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
            // Each classifier gets a fresh copy of the account, so a code changed by one does not
            // reach the next. The code is printed after the call, as the function left it.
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
    // The last argument is true for receipts and false for payment orders. The check above leaves
    // no third case, so one comparison is enough.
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
    recibo.descripcion = QStringLiteral("Arma las tablas de impresion de un recibo u orden de pago con las copias "
                                        "y filas por pagina de los ajustes y muestra las filas de cada copia y "
                                        "las formulas");
    // The entry is captured by value, since the local object ends with this function while the
    // registered one is called later.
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

// Declared here because its definition stands at the end, after the code it registers. Both must
// stay outside the unnamed namespace, or the call below would not refer to that definition.
void RegistraEntradaImprimir(Banco &banco);

// The order of the calls here is the order in which the entries are handed to banco.
void RegistraEntradasImpresion(Banco &banco)
{
    RegistraEntradaImprimir(banco);
    EntradaBanco tablas;
    tablas.nombre = QStringLiteral("tablas-comprobante");
    tablas.uso = QStringLiteral("<TC> <sucursal> <numero> <letra> <carpeta> [--tarea <id>]");
    tablas.descripcion = QStringLiteral("Arma las tablas de impresion de un comprobante, muestra las filas del puesto "
                                        "y deja las imagenes del QR en la carpeta");
    tablas.ejecuta = [tablas](LlamadaBanco &llamada) { return TablasComprobante(llamada, tablas); };
    banco.Agrega(tablas);
    RegistraAyudasImpresion(banco);

    EntradaBanco pie;
    // No usage text is set, because PieMail refuses every argument.
    pie.nombre = QStringLiteral("pie-mail");
    pie.descripcion = QStringLiteral("Escribe la pagina del pie del mail de un comprobante (PiePag.htm) y muestra su ruta");
    pie.ejecuta = [pie](LlamadaBanco &llamada) { return PieMail(llamada, pie); };
    banco.Agrega(pie);

    EntradaBanco mails;
    mails.nombre = QStringLiteral("mails-cuenta");
    mails.uso = QStringLiteral("<TC> <cuenta>");
    mails.descripcion = QStringLiteral("Muestra los destinatarios de mail de una cuenta para un tipo de comprobante");
    mails.ejecuta = [mails](LlamadaBanco &llamada) { return MailsCuenta(llamada, mails); };
    banco.Agrega(mails);
    RegistraEntradasRecibos(banco);
}

// ---- voucher printing entry ------------------------------------------------
#include "printing/voucher_print/imprimir_comprobante.h"

namespace {

// Fills a stored voucher's print tables and prints it through the printing
// entry: to the destination its set-up names, or the one given (a folder
// for the files of its copies).
int Imprimir(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    // A copy again, because "--tipo" and its value are removed before the positional arguments are
    // counted and read by position.
    QStringList args = llamada.argumentos;
    // "--tipo <variante>": the printing variant (a payment order's certificate, "RETIGAN").
    QString variante;
    const qsizetype t = args.indexOf(QStringLiteral("--tipo"));
    if (t >= 0) {
        if (t + 1 >= args.size()) return UsoIncorrecto(llamada, entrada);
        variante = args.at(t + 1).trimmed().toUpper();
        args.remove(t, 2);
    }
    if (args.size() < 2 || args.size() > 4) return UsoIncorrecto(llamada, entrada);
    const QString tc = args.at(0).trimmed().toUpper();
    const QString id = IdTecleado(args.at(1));
    // The id must be complete here: 4 characters of branch, 8 of number and 1 letter. Nothing is
    // padded, so "0095-00000001X" passes once its hyphen is removed, while "95-1X" becomes "951X"
    // and is refused.
    if (id.size() != 13) return UsoIncorrecto(llamada, entrada);
    // A reference to the print object of the shared context, not a copy. The file properties set
    // below must therefore be in place before ImprimirComprobante is called, and they are not
    // reset here.
    DLL_Print &imp = Contexto().gImpresion();
    // Stays -1 when no destination word is given, which leaves the choice to the set-up of the
    // voucher.
    int destino = -1;
    if (args.size() >= 3) {
        // Each word is valid only with its own number of arguments: "archivo" needs the folder as
        // the fourth, and the other two accept nothing after them. Other combinations end as wrong
        // usage.
        const QString d = args.at(2).trimmed().toLower();
        if (d == u"pantalla" && args.size() == 3) destino = DLL_Print::DestinoPantalla;
        else if (d == u"impresora" && args.size() == 3) destino = DLL_Print::DestinoImpresora;
        else if (d == u"archivo" && args.size() == 4) {
            if (!QDir().mkpath(args.at(3))) {
                llamada.errores << "No se pudo crear la carpeta " << args.at(3) << "\n";
                return 1;
            }
            destino = DLL_Print::DestinoArchivo;
            // The name joins type, variant and id, so that a variant does not overwrite the plain
            // voucher. "PG" with "RETIGAN" gives "PG-RETIGAN-000100000025X.pdf", and without a
            // variant "PG-000100000025X.pdf".
            imp.AsignaPropiedad(QStringLiteral("PrintFileName"),
                                QDir(args.at(3)).absoluteFilePath(tc + (variante.isEmpty() ? QString() : u'-' + variante) + u'-' +
                                                                  id + QStringLiteral(".pdf")));
            imp.AsignaPropiedad(QStringLiteral("PrintFileType"), 31);
        } else
            return UsoIncorrecto(llamada, entrada);
    }
    QStringList formulas;
    const QString sucursal = id.left(4), numero = id.mid(4, 8), letra = id.right(1);
    // These types have their tables filled by the receipt generator, which is also given the
    // formulas list. For the other types that list is passed on to the printing still empty.
    static const QStringList recibos = {QStringLiteral("CB"), QStringLiteral("CBFP"), QStringLiteral("CBCT"),
                                        QStringLiteral("PG"), QStringLiteral("OPG"), QStringLiteral("PGFP")};
    if (recibos.contains(tc)) {
        GeneraAuxiliarRecibo_PagoCobranza(tc, sucursal, numero, letra, QString(), formulas, 1, -1);
    } else {
        // The work order's and the order's own prints fill the tables of the voucher they print.
        static const QStringList deOt = {QStringLiteral("AUTOT"), QStringLiteral("T3"), QStringLiteral("LQ")};
        static const QStringList dePe = {QStringLiteral("PEC"), QStringLiteral("PECO"), QStringLiteral("PEBA"),
                                         QStringLiteral("PEBR")};
        // Only the filling uses the replaced type. For "PECO" the tables are filled as "PE", while
        // the printing below still receives "PECO". A type in neither list is used as it is.
        QString tipo = deOt.contains(tc) ? QStringLiteral("OT") : dePe.contains(tc) ? QStringLiteral("PE") : tc;
        GeneraAuxiliarComprobantes(tipo, sucursal, numero, letra, QStringLiteral("0"), 3);
    }
    // The list holds one empty entry, so it is not an empty list.
    QStringList orden{QString()};
    QString seleccion, fecha, archivo;
    bool soloTipo = false, esContable = false, unaCopia = false;
    // Without a variant the type itself is passed as the fourth argument. Selection, destination
    // and the accounting mark are printed after the call, so the output shows the values these
    // variables hold once it has returned.
    ImprimirComprobante(tc, id, QStringLiteral("0"), variante.isEmpty() ? tc : variante, orden, seleccion, formulas, destino,
                        soloTipo, fecha, archivo, esContable, unaCopia);
    QTextStream &out = llamada.salida;
    out << "Comprobante " << tc << " " << id << "\nSeleccion: " << seleccion << "\nDestino: " << destino
        << (esContable ? "\nContable: si" : "") << "\n";
    return 0;
}

} // namespace

void RegistraEntradaImprimir(Banco &banco)
{
    EntradaBanco e;
    e.nombre = QStringLiteral("imprimir");
    e.uso = QStringLiteral("<TC> <id> [pantalla|impresora|archivo <carpeta>] [--tipo <variante>]");
    e.descripcion = QStringLiteral("Arma las tablas de impresion de un comprobante y lo imprime con sus copias, "
                                   "como lo configura este equipo o al destino indicado");
    // Imprimir receives this copy of the entry for its usage text, as the entries above do.
    e.ejecuta = [e](LlamadaBanco &llamada) { return Imprimir(llamada, e); };
    banco.Agrega(e);
}
