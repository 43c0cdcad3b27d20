// The sub-journal work table: the entries of one sub-journal in a date range
// laid out with their debit and credit lines side by side, one of each per
// row, in the logged-in user's rows of AUX_SUBDIARIOS, for the sub-journal
// listing to print from.

#include "vouchers/entry/lbc_asiento.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "ui/framework/cartel_display.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/numbering/trampa.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <vector>

using namespace asiento;
using numeracion::Abandono;
using numeracion::Ceros;
using numeracion::NumeroDe;
using numeracion::SinFilas;
using numeracion::Trampa;

namespace {

// Shared by the Trampa and the transaction calls, so that all of them act under the same routine
// name.
const QString kRutina = QStringLiteral("GeneraAuxiliarSubdiarios");

// A run is filling the table: the banner lets window events through, and a
// second run started from one of them must not begin meanwhile.
bool gSubdiarioEnCurso = false;

// One ledger line as the table takes it.
struct LineaAsiento {
    // Values stay as the database returned them, nulls included; agregaFila decides how each is
    // converted when it is written.
    QVariant periodo, mes, numero, fecha, tc, sucursal, numeroCpte, letra, cabImporte, cuenta, importe, detalle;
};

// Loads one side of an entry, "D" or "H", into memory, because the caller needs the size of both
// sides before it can pair them by position. The order by account fixes which line meets which.
std::vector<LineaAsiento> leeLineas(DLL_BaseDatos &base, const QString &tipoSub, const QVariant &numero,
                                    const QVariant &mes, const QVariant &periodo, const char *lado)
{
    Recordset rs;
    AbreLectura(base,
                QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE RTRIM(LTRIM(TIPO_REG)) = ? AND [NUMERO ASIENTO] = ? "
                               "AND MES_OPERATIVO = ? AND PERIODO = ? AND [DEBE-HABER] = ? ORDER BY CUENTA"),
                rs, {tipoSub, numero, mes, periodo, QString::fromLatin1(lado)});
    std::vector<LineaAsiento> lineas;
    for (; !SinFilas(rs); rs.MoveNext()) {
        auto v = [&](const char *columna) { return rs.valor(QLatin1StringView(columna)); };
        // The values fill LineaAsiento by position, so this list must keep the order in which its
        // members are declared.
        lineas.push_back({v("Periodo"), v("Mes_Operativo"), v("numero asiento"), v("fecha"), v("TC"), v("Sucursal"),
                          v("Numero"), v("Letra"), v("CabImporte"), v("Cuenta"), v("Importe"), v("Detalle")});
    }
    return lineas;
}

// One row: the user, the driving line's header columns and the debit and
// credit sides that have a line (the others keep the table's default).
void agregaFila(DLL_BaseDatos &base, const QString &usuario, const LineaAsiento &guia, const LineaAsiento *debe,
                const LineaAsiento *haber)
{
    auto texto = [](const QVariant &v) { return DLL_Utilidades::ValorNoNulo(v); };
    auto numero = [](const QVariant &v) { return numeracion::ValorSQL(NumeroDe(DLL_Utilidades::ValorNoNulo(v))); };
    const QDateTime fecha = FechaDeValor(guia.fecha);
    QStringList columnas{QStringLiteral("Usuario"), QStringLiteral("Periodo"), QStringLiteral("Mes_Operativo"),
                         QStringLiteral("[numero asiento]"), QStringLiteral("fecha"), QStringLiteral("TC"),
                         QStringLiteral("Sucursal"), QStringLiteral("Numero"), QStringLiteral("Letra"),
                         QStringLiteral("CabImporte"), QStringLiteral("concepto")};
    // One value for each of the eleven columns above, in the same order; a column added to one
    // list must be added to the other at the same place.
    QVariantList valores{usuario,
                         numero(guia.periodo),
                         numero(guia.mes),
                         guia.numero,
                         fecha.isValid() ? QVariant(fecha) : QVariant(),
                         texto(guia.tc),
                         texto(guia.sucursal),
                         texto(guia.numeroCpte),
                         texto(guia.letra),
                         guia.cabImporte,
                         texto(guia.detalle)};
    // Adds three columns and their values together, so both lists stay the same length. A side
    // without a line adds nothing, and its columns do not appear in the insert.
    auto lado = [&](const LineaAsiento *linea, const char *sufijo) {
        if (!linea) return;
        const QString s = QLatin1StringView(sufijo);
        columnas << QStringLiteral("cuenta_") + s << QStringLiteral("descripcion_") + s << QStringLiteral("importe_") + s;
        valores << texto(linea->cuenta)
                << texto(base.ObtieneValorCampo(QStringLiteral("MA_CUENTAS"), texto(linea->cuenta),
                                                QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), 8))
                << linea->importe;
    };
    lado(debe, "D");
    lado(haber, "H");
    QStringList marcas;
    // One marker per column: 17 when both sides have a line, 14 when only one has.
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO AUX_SUBDIARIOS (%1) VALUES (%2)")
                            .arg(columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    // EjecutaSQL reports failure by its result; it is turned into an exception so that the step
    // around this call notices it and no row is silently lost.
    if (!base.EjecutaSQL(sql, valores)) LanzaErrorBase(base);
}

// The wait cursor while the table is filled, where there is a screen.
class CursorEspera {
public:
    void enciende()
    {
        // Qt stacks override cursors, so activo_ makes sure that one setting is matched by one
        // restoring. A program without a graphical application object has no cursor to change.
        if (activo_ || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        activo_ = true;
    }
    void apaga()
    {
        if (activo_) QGuiApplication::restoreOverrideCursor();
        activo_ = false;
    }
    ~CursorEspera() { apaga(); }

private:
    bool activo_ = false;
};

} // namespace

bool Lbc_Asiento::SubdiarioEnCurso() { return gSubdiarioEnCurso; }

void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &TipoSub,
                                           const std::optional<QVariant> &EsArchivoLegal)
{
    // A second call returns without a message and without touching the table; SubdiarioEnCurso
    // lets callers ask beforehand.
    if (gSubdiarioEnCurso) return;
    gSubdiarioEnCurso = true;
    // Clears the flag on every way out, exceptions included. It is created after the check above,
    // because otherwise the refused call would clear the flag of the run still in progress.
    struct Fin {
        ~Fin() { gSubdiarioEnCurso = false; }
    } fin;

    CartelEspera &cartel = cartel_ ? *cartel_ : gDisplay();
    const QString titulo = EsArchivoLegal && Bandera(*EsArchivoLegal).value_or(false)
                               ? QStringLiteral("Archivo Legal de Información")
                               : QStringLiteral("Generando Reporte de Subdiarios");
    const QString usuario = Contexto().sesion.gUsuarioSistema;
    const QString tipoSub = TipoSub.trimmed();
    const Trampa t(kRutina);

    // The delete and every row go in one transaction: left after an error,
    // the user's previous rows are back.
    if (!numeracion::IniciaEscritura(base_, kRutina)) return;
    bool cartelAbierto = false;
    CursorEspera reloj;
    // Can be called at any point and more than once: it closes the banner only if this run opened
    // it.
    auto termina = [&] {
        reloj.apaga();
        if (cartelAbierto) cartel.CartelCerrar();
        cartelAbierto = false;
    };
    try {
        t.ejecuta(base_, QStringLiteral("DELETE AUX_SUBDIARIOS WHERE RTRIM(LTRIM(USUARIO)) = ?"), {usuario.trimmed()});
        // The default is written into the caller's own string, so the caller sees the date really
        // used.
        if (Fecha_Desde.trimmed().isEmpty()) Fecha_Desde = QStringLiteral("01/01/1990");

        // The entries with a line dated in the range, the last day whole.
        Recordset entradas;
        t.paso([&] {
            const QDateTime desde = FechaOLanza(Fecha_Desde);
            // The upper limit is the midnight after the last day: for the 31st, a line dated the
            // 31st at 18:30 is in and one on the 1st at 0:00 is out. A blank end date sets
            // practically no limit.
            const QDateTime despues = Fecha_Hasta.trimmed().isEmpty()
                                          ? QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))
                                          : QDateTime(FechaOLanza(Fecha_Hasta).date().addDays(1), QTime(0, 0));
            // The range picks entries, not lines. leeLineas has no date condition, so an entry
            // with one line in the range is listed whole, including lines dated outside it.
            if (!base_.AbreRecordset(QStringLiteral("SELECT DISTINCT Periodo,[MES_OPERATIVO],[NUMERO ASIENTO] FROM "
                                                    "MV_ASIENTOS WHERE RTRIM(LTRIM(TIPO_REG)) = ? AND FECHA >= ? AND "
                                                    "FECHA < ? ORDER BY [MES_OPERATIVO],[NUMERO ASIENTO]"),
                                     entradas, Cursor::Dinamico, Bloqueo::SoloLectura, {tipoSub, desde, despues}))
                LanzaErrorBase(base_);
        });
        // Confirmed even with nothing to list, so that the delete holds and the listing does not
        // print rows of an earlier run.
        if (SinFilas(entradas)) {
            numeracion::ConfirmaEscritura(base_, kRutina);
            return;
        }

        cartel.CartelInicio(titulo, 1);
        cartelAbierto = true;
        reloj.enciende();
        for (; !entradas.Eof(); entradas.MoveNext()) {
            QVariant periodo, mes, numero;
            t.paso([&] {
                periodo = entradas.valor(0);
                mes = entradas.valor(1);
                numero = entradas.valor(2);
            });
            // Month 3 and entry 15 are shown as "0003-0000015".
            const QString asiento = Ceros(NumeroDe(mes), 4) + u'-' + Ceros(NumeroDe(numero), 7);
            bool cancelado = false;
            cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Generando el Reporte")), QVariant(asiento));
            // Answering yes leaves the loop by the normal way out, so the entries already written
            // are confirmed and stay in the table. Answering no opens the banner afresh and
            // resumes with this same entry, which has not been read yet.
            if (cancelado) {
                cartel.setSiempre_Visible(false);
                if (Cajas().Muestra(QStringLiteral("¿Realmente desea abortar el proceso?"),
                                    EstiloCaja::Pregunta + EstiloCaja::SiNo, TituloAplicacion())
                    == Respuesta::Si)
                    break;
                cartel.CartelCerrar();
                cartel.CartelInicio(titulo, 1);
                bool otra = false;
                cartel.CartelMostrar(otra, QVariant(QStringLiteral("Generando el Reporte ")), QVariant(asiento));
                cartel.setSiempre_Visible(true);
            }

            std::vector<LineaAsiento> debe, haber;
            t.paso([&] { debe = leeLineas(base_, tipoSub, numero, mes, periodo, "D"); });
            t.paso([&] { haber = leeLineas(base_, tipoSub, numero, mes, periodo, "H"); });
            // The longer side drives, the debit side on a tie.
            const bool porDebe = debe.size() >= haber.size();
            const std::vector<LineaAsiento> &guia = porDebe ? debe : haber;
            const std::vector<LineaAsiento> &otra = porDebe ? haber : debe;
            for (size_t i = 0; i < guia.size(); ++i) {
                const LineaAsiento *pareja = i < otra.size() ? &otra[i] : nullptr;
                t.paso([&] {
                    agregaFila(base_, usuario, guia[i], porDebe ? &guia[i] : pareja, porDebe ? pareja : &guia[i]);
                });
            }
        }
        // The banner and the cursor are put away before confirming, and likewise before undoing in
        // the handlers below.
        termina();
        numeracion::ConfirmaEscritura(base_, kRutina);
    } catch (const Abandono &) {
        termina();
        // An abandoned run ends here without telling the caller, whereas an exception of another
        // kind is undone in the same way and then passed on.
        numeracion::DeshaceEscritura(base_);
    } catch (...) {
        termina();
        numeracion::DeshaceEscritura(base_);
        throw;
    }
}
