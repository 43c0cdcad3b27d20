// Workbench entries: accounting-entry checks.
//
//   subdiario <desde> <hasta> <subdiario> [--legal]
//       fills the user's sub-journal work table behind the wait banner and
//       lists the rows written;
//   contable <operación> [argumentos]
//       runs one operation of the accounting-entry class and prints its
//       result, outputs and message.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "vouchers/entry/lbc_asiento.h"

#include <QDate>

#include <functional>
#include <map>

namespace {

// Two developer commands that drive Lbc_Asiento from the command line and print what it answers.
// The first has the class fill a work table, then reads that table back for the session's user and
// lists it. The second looks its operation up by name in a static table and runs the matching
// lambda with the remaining arguments. An ErrorEjecucion ends either command with exit code 1,
// while a badly formed call ends with 2. A negative business answer is just a printed line and
// does not change the exit code.
QString siNo(bool v) { return v ? QStringLiteral("Verdadero") : QStringLiteral("Falso"); }

// Turns an output of the class into printable text. The null test comes first, because a null
// variant that still carries a type would otherwise convert to empty or zero and look like a real
// value. Currency is a registered type, so its id is asked for at run time. Doubles go through
// Currency to print with the same two decimals. Other types use toString(), so a boolean prints as
// "true", not "Verdadero", and a date-time loses its time of day.
QString texto(const QVariant &v)
{
    if (v.isNull()) return QStringLiteral("(nulo)");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().aTexto(2);
    if (v.typeId() == QMetaType::Double) return Currency::desdeDouble(v.toDouble()).aTexto(2);
    return v.toString();
}

void linea(QTextStream &s, const QString &nombre, const QString &valor) { s << nombre << ": " << valor << "\n"; }

// Keeps "not given" apart from "given but empty": a missing argument becomes nullopt, while "" on
// the command line becomes an optional holding an empty string. The value stays text; no
// conversion to number or date happens here.
std::optional<QVariant> opcional(const QStringList &a, int i)
{
    return i < a.size() ? std::optional<QVariant>(a[i]) : std::nullopt;
}

// ---- subdiario ---------------------------------------------------------------

int subdiario(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    // Works on a copy because the call's list is const and removeAll changes it. Removing the flag
    // before counting lets "--legal" stand anywhere in the line, and exactly three positional
    // arguments must remain.
    QStringList a = llamada.argumentos;
    const bool legal = a.removeAll(QStringLiteral("--legal")) > 0;
    if (a.size() != 3) return UsoIncorrecto(llamada, entrada);
    // Held in its own variable because the heading further down prints it after the call, with
    // whatever value the call left in it.
    QString desde = a[0];
    Lbc_Asiento asiento;
    // Must run before the SELECT, which reads the rows this call writes. Without the flag the last
    // argument is absent, not false.
    asiento.GeneraAuxiliarSubdiarios(desde, a[1], a[2], legal ? std::optional<QVariant>(true) : std::nullopt);

    DLL_BaseDatos &base = Contexto().gBase();
    const QString usuario = Contexto().sesion.gUsuarioSistema;
    Recordset rs;
    // The loop reads these columns by position, so the order here is fixed: 0 to 6 identify the
    // entry and its voucher, 7 to 9 are the debit side, 10 to 12 the credit side and 13 the
    // concept. Adding or moving a column means changing the indexes below. The user filter keeps
    // out rows that belong to other users of the same work table.
    if (!base.AbreRecordset(QStringLiteral("SELECT Mes_Operativo, [numero asiento], fecha, TC, Sucursal, Numero, Letra, "
                                           "cuenta_D, descripcion_D, importe_D, cuenta_H, descripcion_H, importe_H, "
                                           "concepto FROM AUX_SUBDIARIOS WHERE Usuario = ?"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {usuario})) {
        llamada.errores << base.Errors().descripciones() << "\n";
        return 1;
    }
    llamada.salida << "Subdiario " << a[2].trimmed() << " del " << desde << " al " << a[1] << " (usuario " << usuario
                   << ")\n";
    int filas = 0;
    // Formats one side of the current row from three neighbouring columns starting at i: account,
    // description cut to 24 characters, and amount. So lado(7) gives the debit and lado(10) the
    // credit. A null account means that side is empty and prints as 40 spaces; a filled side is
    // not padded.
    auto lado = [&](int i) {
        if (rs.valor(i).isNull()) return QStringLiteral("%1").arg(QString(), -40);
        return QStringLiteral("%1 %2 %3")
            .arg(rs.valor(i).toString(), rs.valor(i + 1).toString().left(24), texto(rs.valor(i + 2)));
    };
    // The recordset is forward-only, so the rows are counted while they are printed. An empty
    // table skips the loop, prints "0 filas" and still returns 0.
    for (; !rs.Eof(); rs.MoveNext(), ++filas) {
        // Zero-pads the month to two digits and the number to seven: month 3 and number 125 print
        // as "03-0000125".
        llamada.salida << QStringLiteral("%1-%2").arg(rs.valor(0).toInt(), 2, 10, QChar(u'0'))
                              .arg(rs.valor(1).toInt(), 7, 10, QChar(u'0'))
                       << " " << texto(rs.valor(2)) << " " << rs.valor(3).toString() << " " << rs.valor(4).toString()
                       << "-" << rs.valor(5).toString() << rs.valor(6).toString() << " | Debe: " << lado(7)
                       << " | Haber: " << lado(10) << " | " << rs.valor(13).toString() << "\n";
    }
    llamada.salida << filas << " filas\n";
    return 0;
}

// ---- contable ----------------------------------------------------------------

using Operacion = std::function<bool(Lbc_Asiento &, const QStringList &, QTextStream &)>;

// Operation name to its usage text and code. The table is built on the first call and kept.
// std::map orders it by name, so the help list does not follow the order written here. A lambda
// returns false only when arguments are missing, which makes the caller print the usage; results
// of the class are printed, never returned.
const std::map<QString, std::pair<QString, Operacion>> &operaciones()
{
    static const std::map<QString, std::pair<QString, Operacion>> lista = {
        {QStringLiteral("periodo"),
         {QStringLiteral("[periodo]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              QString mensaje;
              // These start null, so texto() shows "(nulo)" for whichever one the call leaves
              // unset.
              QVariant cierre, cancelacion, noCreado;
              const bool r = a.ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado, g.value(0));
              linea(s, QStringLiteral("resultado"), siNo(r));
              linea(s, QStringLiteral("periodo actual"), QString::number(a.periodoActual()));
              linea(s, QStringLiteral("cerrado"), texto(cierre));
              linea(s, QStringLiteral("cancelacion"), texto(cancelacion));
              linea(s, QStringLiteral("sin ejercicios"), texto(noCreado));
              linea(s, QStringLiteral("mensaje"), mensaje);
              return true;
          }}},
        {QStringLiteral("ejercicio"),
         {QStringLiteral("[periodo [desde hasta]]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              QString desde, hasta;
              a.EjercicioRango(desde, hasta, opcional(g, 0));
              linea(s, QStringLiteral("desde"), desde);
              linea(s, QStringLiteral("hasta"), hasta);
              // Two forms of the same argument: the range lookup gets an absent value when no
              // period is typed, while the calls that take plain text get "-1".
              QString periodo = g.value(0, QStringLiteral("-1"));
              // Kept as a separate statement so the label is built from periodo after the call.
              // Inside a single call the order in which arguments are evaluated would be
              // unspecified.
              const bool anterior = a.EjercicioAnteriorCerrado(periodo);
              linea(s, QStringLiteral("ejercicio anterior a ") + periodo + QStringLiteral(" cerrado"), siNo(anterior));
              linea(s, QStringLiteral("fin del último ejercicio"),
                    a.FechaHastaUltimoPeriodo().toString(QStringLiteral("dd/MM/yyyy")));
              // Both dates are needed for the range checks, and the period must be typed before
              // them. With only one date the checks are skipped.
              if (g.size() >= 3) {
                  linea(s, QStringLiteral("rango libre de otros ejercicios"),
                        siNo(a.ValidaRangoFechaEjercicio(g[1], g[2], opcional(g, 0))));
                  linea(s, QStringLiteral("movimientos fuera del rango"),
                        siNo(a.ExistenMovFueraPeriodo(periodo, g[1], g[2])));
              }
              return true;
          }}},
        {QStringLiteral("proximo"),
         {QStringLiteral("<mes> [registro] [periodo]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.isEmpty()) return false;
              // Optional arguments are positional: to give a period, the registro must be given
              // too.
              linea(s, QStringLiteral("próximo número"),
                    QString::number(a.UltimoNumeroAsiento(g[0], opcional(g, 1), opcional(g, 2))));
              QString fecha, periodo;
              QVariant numero;
              a.UltimoAjuste(fecha, periodo, numero);
              // The three-string arg() replaces all the markers in one pass, so a "%" inside a
              // value is not taken for a marker.
              linea(s, QStringLiteral("último ajuste"),
                    QStringLiteral("fecha %1, ajusta hasta %2, asiento %3").arg(fecha, periodo, texto(numero)));
              return true;
          }}},
        {QStringLiteral("formato"),
         {QStringLiteral("<número> [fecha]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.isEmpty()) return false;
              linea(s, QStringLiteral("FMTNroAsiento"), a.FMTNroAsiento(g[0]));
              linea(s, QStringLiteral("FormatNroAsiento"), a.FormatNroAsiento(g[0]));
              linea(s, QStringLiteral("EliminaCarNroAsiento"), a.EliminaCarNroAsiento(g[0]).toString());
              // Takes the already formatted number, not the typed one. A date that does not match
              // dd/MM/yyyy becomes an invalid QDate and is passed on as such.
              if (g.size() >= 2)
                  linea(s, QStringLiteral("FormatDisplayNroAsiento"),
                        a.FormatDisplayNroAsiento(a.FormatNroAsiento(g[0]), QDate::fromString(g[1], QStringLiteral("dd/MM/yyyy"))));
              return true;
          }}},
        {QStringLiteral("fecha"),
         {QStringLiteral("<fecha> [subdiario [TC]]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.isEmpty()) return false;
              QString mensaje;
              bool error = false;
              a.FechaValidada(g[0], mensaje, error);
              linea(s, QStringLiteral("resultado"), error ? QStringLiteral("con error") : QStringLiteral("correcta"));
              linea(s, QStringLiteral("mensaje"), mensaje);
              const QStringList partes = g[0].split(u'/');
              // Runs even when the date was rejected; it only needs three parts. "15/02/2024" asks
              // for month "02" of year "2024".
              if (partes.size() == 3)
                  linea(s, QStringLiteral("días del mes"), QString::number(a.UltimoDiaMes(partes[1], partes[2])));
              // The open-date check is skipped for a rejected date. The type check after it does
              // not use the date, so it runs either way.
              if (g.size() >= 2 && !error)
                  linea(s, QStringLiteral("fecha abierta en el subdiario"), siNo(a.ValidaFechaSubdiario(g[0], g[1])));
              if (g.size() >= 3)
                  linea(s, QStringLiteral("el subdiario registra el tipo"), siNo(a.ValidaSubdiarioTC(g[1], g[2])));
              return true;
          }}},
        {QStringLiteral("comprobante"),
         {QStringLiteral("<TC> <sucursal> <número> <letra> [fecha] [cuenta]"),
          [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.size() < 4) return false;
              linea(s, QStringLiteral("en el libro"), siNo(a.ExisteEnMVAsientos(g[0], g[1], g[2], g[3])));
              linea(s, QStringLiteral("tipo de entrada"), siNo(a.ComprobanteEntrada(g[0])));
              linea(s, QStringLiteral("tipo con subdiario"), siNo(a.ValidaTCRegistraciones(g[0])));
              // Mutable copies, since the arguments are const. The lines below print them after
              // the validation, so they can differ from what was typed. Missing date and account
              // start empty.
              QString numero = g[2], mensaje, mes, asiento, fecha = g.value(4), cuenta = g.value(5), periodo;
              const bool r = a.ValidaComprobante(g[0], g[1], numero, g[3], mensaje, mes, asiento, fecha, cuenta, periodo);
              linea(s, QStringLiteral("resultado"), siNo(r));
              linea(s, QStringLiteral("número"), numero);
              linea(s, QStringLiteral("asiento"), QStringLiteral("mes %1, número %2, periodo %3, fecha %4")
                                                       .arg(mes, asiento, periodo, fecha));
              // The row check needs the month, number and period that ValidaComprobante supplies.
              // They start empty, so an empty month means there is no entry to look up.
              if (!mes.isEmpty())
                  linea(s, QStringLiteral("filas del asiento (sin resúmenes)"),
                        siNo(a.ExisteEnMVAsientos2(g[0], g[1], g[2], g[3], {}, asiento, mes, periodo)));
              linea(s, QStringLiteral("mensaje"), mensaje);
              return true;
          }}},
        {QStringLiteral("resumen"),
         {QStringLiteral("<subdiario> <mes-número>"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.size() < 2) return false;
              linea(s, QStringLiteral("contrasentado"), siNo(a.AsientoResumenAnulado(g[0], g[1])));
              return true;
          }}},
        {QStringLiteral("letra"),
         {QStringLiteral("<condición de IVA del cliente>"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.isEmpty()) return false;
              linea(s, QStringLiteral("letra"), a.DeterminaLetra(g[0]));
              return true;
          }}},
        {QStringLiteral("talonario"),
         {QStringLiteral("<TC> <letra> [unidad de negocio]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.size() < 2) return false;
              // The letter starts as the typed one and is printed again after the call, next to
              // the branch and number obtained. gTalonario() is read last, from the same object.
              QString suc, nro, letra = g[1];
              a.DatosComprobante(g[0], suc, nro, letra, g.value(2));
              linea(s, QStringLiteral("sucursal"), suc);
              linea(s, QStringLiteral("último número"), nro);
              linea(s, QStringLiteral("letra"), letra);
              linea(s, QStringLiteral("talonario"), QString::number(a.gTalonario()));
              return true;
          }}},
        {QStringLiteral("cuenta"),
         {QStringLiteral("<código>"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.isEmpty()) return false;
              linea(s, QStringLiteral("imputable"), siNo(a.CuentaImputable(g[0])));
              QVariant titulo, nombre, bienes, ajuste;
              linea(s, QStringLiteral("existe"), siNo(a.ExisteCuentas(g[0], &titulo, &nombre, &bienes, &ajuste)));
              linea(s, QStringLiteral("título"), texto(titulo));
              linea(s, QStringLiteral("nombre"), texto(nombre));
              linea(s, QStringLiteral("bien de uso"), texto(bienes));
              linea(s, QStringLiteral("ajustable"), texto(ajuste));
              // Needed only as the output parameter; its rows are not read.
              Recordset rs;
              linea(s, QStringLiteral("datos adicionales"), siNo(a.ExisteDatosAdicionales(g[0], rs)));
              return true;
          }}},
        {QStringLiteral("dv"),
         {QStringLiteral("<código>"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              if (g.isEmpty()) return false;
              linea(s, QStringLiteral("dígito verificador"), QString::number(a.CalculoDV(g[0])));
              return true;
          }}},
        {QStringLiteral("bien"),
         {QStringLiteral("[código del bien]"), [](Lbc_Asiento &a, const QStringList &g, QTextStream &s) {
              // Works without arguments: the next asset code is printed in any case, the next
              // novedad only for a given asset.
              linea(s, QStringLiteral("próximo bien"), a.UltimoIDBienDeUso());
              if (!g.isEmpty()) linea(s, QStringLiteral("próxima novedad"), a.UltimoIDNovedadBienDeUso(g[0]));
              return true;
          }}},
    };
    return lista;
}

int contable(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    const auto &lista = operaciones();
    // A missing name and an unknown one both end as end(), so one branch handles them by listing
    // the operations. The match is exact, including case.
    const auto it = llamada.argumentos.isEmpty() ? lista.end() : lista.find(llamada.argumentos[0]);
    if (it == lista.end()) {
        llamada.errores << "Operaciones:\n";
        for (const auto &[nombre, op] : lista) llamada.errores << "  " << nombre << " " << op.first << "\n";
        return UsoIncorrecto(llamada, entrada);
    }
    // The object is created inside the try, so an ErrorEjecucion from its constructor is also
    // reported. Lines printed before an error stay in the output.
    try {
        Lbc_Asiento asiento;
        // mid(1) drops the operation's name, so the lambdas count from their own first argument:
        // in "contable dv 1101", g[0] is "1101".
        if (!it->second.second(asiento, llamada.argumentos.mid(1), llamada.salida)) {
            llamada.errores << "Uso: teska_banco contable " << it->first << " " << it->second.first << "\n";
            return 2;
        }
    } catch (const ErrorEjecucion &e) {
        llamada.errores << "Error (" << e.Numero << "): " << e.Descripcion << "\n";
        return 1;
    }
    return 0;
}

} // namespace

void RegistraEntradasContable(Banco &banco)
{
    EntradaBanco sub{QStringLiteral("subdiario"), QStringLiteral("<desde> <hasta> <subdiario> [--legal]"),
                     QStringLiteral("Genera la tabla de trabajo de un subdiario del usuario (con cartel y cancelación) "
                                    "y lista sus filas"),
                     {}};
    // Captures the entry by copy because sub is local and the function runs long after this one
    // returns. The copy is taken while its ejecuta is still empty; it serves only to print the
    // usage. The try is here because subdiario() does not catch the error itself, unlike
    // contable().
    sub.ejecuta = [sub](LlamadaBanco &l) {
        try {
            return subdiario(l, sub);
        } catch (const ErrorEjecucion &e) {
            l.errores << "Error (" << e.Numero << "): " << e.Descripcion << "\n";
            return 1;
        }
    };
    banco.Agrega(sub);
    EntradaBanco op{QStringLiteral("contable"), QStringLiteral("<operación> [argumentos]"),
                    QStringLiteral("Una operación de la clase de asientos: periodo, ejercicio, proximo, formato, fecha, "
                                   "comprobante, resumen, letra, talonario, cuenta, dv, bien"),
                    {}};
    op.ejecuta = [op](LlamadaBanco &l) { return contable(l, op); };
    banco.Agrega(op);
}
