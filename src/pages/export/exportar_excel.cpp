/*
 * Builds an .xlsx workbook from a query or a list view in a fixed run of steps, then hands the
 * finished file to a spreadsheet program. Each export passes its steps to EjecutaPasos as lambdas;
 * a refused write becomes an ErrorEjecucion in Exige, and the reporter's answer goes back to
 * EjecutaPasos. The steps share the open workbook, the titles and the header row through the
 * object's members, so the titles must be set and CrearLibroExcel run before
 * EscribirEncabezadoExcel. Small helpers read each value as an amount, a date or a code, and that
 * reading picks the kind of cell. After the steps, suelta runs whether they succeeded or not, and
 * muestra only once a file was completed.
 */
#include "pages/export/exportar_excel.h"

#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/proceso.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr int kErrorPlanilla = 1004;   // what the spreadsheet program raises for a step it refuses

const QString kExportando = QStringLiteral("Exportando a Excel");
const QString kEspere = QStringLiteral("Espere Por Favor");

// With no arguments this is a plain cell: an empty number format, and a relleno of -1, which
// stands for no fill.
EstiloCelda Estilo(const QString &formato = {}, int relleno = -1)
{
    EstiloCelda e;
    e.formatoNumero = formato;
    e.relleno = relleno;
    return e;
}

EstiloCelda Rojo()
{
    EstiloCelda e;
    e.colorLetra = 0xFF0000;   // 255 as the spreadsheet numbers colours: red
    e.negrita = true;
    return e;
}

// Goes by the type the variant holds, not by its content, so a text such as "12" is not a number
// here. Currency is a registered type without a built-in id to use as a case label, hence the
// comparison in the default branch.
bool EsNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default: return v.typeId() == qMetaTypeId<Currency>();
    }
}

// A column of amounts: decimal, money, or a double (the engine's sums come as doubles).
bool EsTipoImporte(int tipo)
{
    return tipo == TipoCampo::Moneda || tipo == TipoCampo::Numerico || tipo == TipoCampo::Doble;
}

// The amount a value holds as the number test reads it: numbers as they
// are, texts through ConvierteMoneda.
Currency Importe(const QVariant &v)
{
    // A null reads as zero, the same as a real 0, so a caller that must tell them apart has to
    // test for null itself, as the row loop does.
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>();
    if (EsNumero(v)) return Currency::desdeVariant(v);
    return DLL_Utilidades::ConvierteMoneda(v.toString());
}

// A day-first date text ("dd/mm/yyyy", "dd/mm/yy", with a time or not).
QDate FechaDeTexto(const QString &texto)
{
    // Only the part before the first blank is read: "05/03/2024 10:30" is parsed as "05/03/2024".
    const QString t = texto.trimmed().section(u' ', 0, 0);
    for (const char *f : {"dd/MM/yyyy", "dd/M/yyyy", "d/M/yyyy", "d/MM/yyyy", "dd/MM/yy", "dd/M/yy"}) {
        QDate d = QDate::fromString(t, QLatin1StringView(f));
        if (!d.isValid()) continue;
        // Qt places a two-digit year in the 1900s. Years 00 to 29 are moved on a century:
        // "05/03/24" is read as 1924 and becomes 2024, while "05/03/45" stays 1945.
        if (QLatin1StringView(f).endsWith(QLatin1StringView("/yy")) && d.year() < 1930) d = d.addYears(100);
        return d;
    }
    return {};
}

// A code written with digits ("000123", "0093"): a number text whose
// first digit is a 0 followed by another digit. Its zeros are part of it.
bool EsCodigo(const QString &texto)
{
    // The second character decides: "0093" is a code, but "0.50" has a point there and a lone "0"
    // has nothing, so both stay open to being read as amounts.
    const QString t = texto.trimmed();
    return t.size() > 1 && t.at(0) == u'0' && t.at(1).isDigit();
}

// Excel counts days from 1900 with a 29/02/1900 that never was, and shows
// no date before 1900; Calc counts from 30/12/1899. A day before 01/03/1900
// (a "no date" of 01/01/1900 or 01/01/1753 included) reads the same in both
// only as a text.
bool FechaLegible(const QDate &d) { return d >= QDate(1900, 3, 1); }

// The invalid QDateTime returned at the end is the answer "not a date", which callers test with
// isValid. Dates without a time, and all texts, come back at midnight; the row loop relies on that
// to tell a day from a moment.
QDateTime FechaDeValor(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QDate d = FechaDeTexto(v.toString());
        if (d.isValid()) return QDateTime(d, QTime(0, 0));
    }
    return {};
}

// Turns the false of a workbook call into an exception, so that the running step stops at that
// cell instead of leaving a gap. que names the part that failed in the operator's message.
void Exige(bool ok, const QString &que)
{
    if (!ok) throw ErrorEjecucion(kErrorPlanilla, QStringLiteral("No se pudo escribir %1 en la planilla").arg(que),
                                  QStringLiteral("ModExportarExcel"));
}

// The progress text of a record: "n de total".
QString Posicion(int n, int total)
{
    return total > 0 ? QStringLiteral("%1 de %2").arg(n).arg(total) : QString::number(n);
}

} // namespace

QString LetraColumnaExcel(int Indice)
{
    if (Indice < 0) return {};
    QString r;
    // Letters act as digits from 1 to 26 with no zero, hence the n - 1 before both the remainder
    // and the division. Index 27 starts with n = 28: 27 % 26 = 1 gives "B", 27 / 26 = 1 goes round
    // again and gives "A", then n is 0 and the result is "AB".
    for (int n = Indice + 1; n > 0; n = (n - 1) / 26) r.prepend(QChar(u'A' + (n - 1) % 26));
    return r;
}

// The number returned is the reporter's decision on the error; the exports pass it on to
// EjecutaPasos.
int ModExportarExcel::reporta(const ErrorEjecucion &e, const QString &rutina)
{
    if (entorno.reporta) return entorno.reporta(e);
    return MuestraError(e, rutina);
}

void ModExportarExcel::avisa(const QString &texto)
{
    if (entorno.avisa) entorno.avisa(texto);
    else Cajas().Muestra(texto, EstiloCaja::Informacion, QStringLiteral("Aviso al operador"));
}

// The folder and the clock can both be supplied through entorno; the clock used here only serves
// the file name, while the date printed in the sheet comes from the server.
QString ModExportarExcel::archivoNuevo(const QString &nombre) const
{
    const QString carpeta = entorno.carpeta.isEmpty() ? DLL_Sistema::CarpetaDocumentos() : entorno.carpeta;
    const QDateTime ahora = entorno.ahora ? entorno.ahora() : QDateTime::currentDateTime();
    return DLL_Sistema::ArchivoNuevoEnCarpeta(carpeta, nombre, ahora, QStringLiteral(".xlsx"), QStringLiteral("Planilla"));
}

void ModExportarExcel::CrearLibroExcel(int &Hojas, const QString &archivo)
{
    // Hojas is read and written: both exports pass a local 0 and get 2 back.
    if (Hojas == 0) Hojas = 2;
    gExcel = std::make_unique<LibroXlsx>();
    QString error;
    if (!gExcel->Abre(archivo, Hojas, &error)) {
        // Dropping the workbook that did not open leaves gExcel null, so suelta will not try to
        // discard it.
        gExcel.reset();
        throw ErrorEjecucion(kErrorPlanilla, error, QStringLiteral("ModExportarExcel"));
    }
}

// Columnas is one more than the number of header cells, because entry 0 of Titulos and Anchos is a
// placeholder. Three fields give Columnas = 4 and header cells in sheet columns 1 to 3.
void ModExportarExcel::EscribirEncabezadoExcel(int Columnas, const QStringList &Titulos, const QVector<int> &Anchos)
{
    if (!gExcel) throw ErrorEjecucion(NumeroError::ObjetoNoDisponible, QStringLiteral("No hay una planilla abierta"),
                                      QStringLiteral("ModExportarExcel"));
    // fila counts from 1, as the sheet shows it, whereas the workbook's calls count from 0; that
    // is why each write takes fila - 1.
    int fila = 1;
    if (!gTituloExcel.isEmpty()) {
        // The title in column 1; the day in the last column but one, or in
        // column 2 when that would cover the title.
        Exige(gExcel->Texto(fila - 1, 0, gTituloExcel, Rojo()), QStringLiteral("el titulo"));
        const QDate hoy = entorno.fechaServidor ? entorno.fechaServidor() : FechaServidor().date();
        // With Columnas = 4 the date goes to column 3. With Columnas = 2 the difference would be
        // 1, the title's own cell, so qMax moves it to column 2.
        const int columnaFecha = qMax(2, Columnas - 1);
        Exige(gExcel->Texto(fila - 1, columnaFecha - 1, hoy.toString(QStringLiteral("dd/MM")), Rojo()),
              QStringLiteral("la fecha"));
        ++fila;
    }
    if (!gSubtituloExcel.isEmpty()) {
        Exige(gExcel->Texto(fila - 1, 0, gSubtituloExcel, Rojo()), QStringLiteral("el subtitulo"));
        ++fila;
    }
    if (Columnas < 2)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("La planilla no tiene columnas"),
                             QStringLiteral("ModExportarExcel"));
    EstiloCelda cabecera;
    cabecera.bordes = true;
    cabecera.relleno = ColorPaleta(5);
    cabecera.colorLetra = 0xFFFFFF;
    cabecera.negrita = true;
    // value(i) yields an empty text past the end of Titulos, so a short list leaves blank header
    // cells and does not fail.
    for (int i = 1; i <= Columnas - 1; ++i)
        Exige(gExcel->Texto(fila - 1, i - 1, Titulos.value(i), cabecera), QStringLiteral("la fila de titulos"));
    // The last entry of Anchos is not applied. The list export sizes it K + 2, so sheet columns 1
    // to K get their widths; a width of 1800 becomes 20 characters.
    for (int i = 1; i < Anchos.size() - 1; ++i) gExcel->AnchoColumna(i - 1, Anchos.at(i) / 90.0);
    gFilaExcel = fila;
}

void ModExportarExcel::cierraLibro(int VistaPrevia, const QString &archivo, ResultadoExportacion &r)
{
    if (VistaPrevia != 0) gExcel->Apaisado();
    QString error;
    const bool ok = gExcel->Cierra(&error);
    gExcel.reset();
    if (!ok) throw ErrorEjecucion(kErrorPlanilla, error, QStringLiteral("ModExportarExcel"));
    // Set only after a successful close: a non-empty r.archivo is how both exports know that there
    // is a finished workbook to show.
    r.archivo = archivo;
}

void ModExportarExcel::suelta(bool conCartel)
{
    // An error while closing the banner is swallowed so that the workbook below is still
    // discarded. After a normal close gExcel is already null, and only the banner is left to deal
    // with.
    if (conCartel) EjecutaIgnorandoErrores({[&] { entorno.cartel->CartelCerrar(); }});
    if (gExcel) gExcel->Descarta();   // a step left early: the earlier file stays as it was
    gExcel.reset();
}

void ModExportarExcel::muestra(ResultadoExportacion &r)
{
    const QString archivo = r.archivo;
    // The lambda keeps its own copy of the path instead of referring to r, because it is handed to
    // the opening call as the action to run on failure.
    const auto dondeEsta = [this, archivo] {
        avisa(QStringLiteral("No hay un programa de planillas para abrir la planilla. Quedo guardada en:\n%1").arg(archivo));
    };
    r.abierto = entorno.abre ? entorno.abre(archivo, dondeEsta) : AbreConProgramaDelEscritorio(archivo, dondeEsta);
    if (!r.abierto) dondeEsta();
}

// Checks that can end the export (a failed query, no records, no columns) all come before the
// workbook is created, so these cases return an empty r.archivo and leave no file. The unnamed int
// is Opcion.
ResultadoExportacion ModExportarExcel::ExportarExcelPorRS(DLL_BaseDatos &base, const SentenciaSQL &Sql, int VistaPrevia,
                                                          const QString &Titulo, const QString &Subtitulo,
                                                          const QString &Archivo, const ProgresoExcel &Progreso, int,
                                                          const QString &Totales)
{
    const QString rutina = QStringLiteral("ExportarExcelPorRS");
    ResultadoExportacion r;
    // The header is written from these members, not from arguments, so each export sets or clears
    // them first; otherwise the titles of the previous export would appear.
    gTituloExcel = Titulo;
    gSubtituloExcel = Subtitulo;
    Recordset rs;
    // Read whole first: the progress counts the records.
    if (!base.AbreRecordset(Sql.texto, rs, Cursor::Estatico, Bloqueo::SoloLectura, Sql.parametros)) {
        // The database error is raised and caught on the spot to give it the same form and
        // reporter as a failed step. The reporter's answer is not used: the query is not tried
        // again.
        try {
            LanzaErrorBase(base);
        } catch (const ErrorEjecucion &e) {
            reporta(e, rutina);
        }
        return r;
    }
    if (rs.vacio()) {
        avisa(QStringLiteral("La consulta no devolvio datos: no hay nada que exportar a Excel."));
        return r;
    }

    // The exported columns: every field but those named exactly "ID".
    QVector<int> campos;
    // The empty first entry makes the lists count from 1 as EscribirEncabezadoExcel expects; the
    // name of exported column c is therefore titulos.at(c + 1).
    QStringList titulos{QString()};
    QVector<int> anchos{0};
    for (int i = 0; i < rs.FieldCount(); ++i) {
        // The comparison is case-sensitive: a field named "Id" is exported.
        if (rs.nombreCampo(i) == u"ID") continue;
        campos << i;
        titulos << rs.nombreCampo(i);
        anchos << 500;   // the field's defined size is never above it here
    }
    if (campos.isEmpty()) {
        avisa(QStringLiteral("La consulta no tiene columnas para exportar a Excel."));
        return r;
    }
    // The columns to total, by exact name (blanks count).
    const QStringList piezas = Totales.isEmpty() ? QStringList() : Totales.split(u',');
    QVector<bool> totaliza(campos.size(), false);
    // The pieces are not trimmed: "Neto,IVA" totals both fields, but in "Neto, IVA" the second
    // piece is " IVA" and matches no field called "IVA".
    for (int c = 0; c < campos.size(); ++c) totaliza[c] = piezas.contains(titulos.at(c + 1));
    QVector<Currency> sumas(campos.size());

    // A preview ignores the caller's file name and gets a new one. The condition near the end that
    // opens the workbook is the same, so a file saved under the caller's name is not opened.
    const QString archivo = Archivo.isEmpty() || VistaPrevia != 0 ? archivoNuevo(Titulo) : Archivo;
    const int total = rs.RecordCount();
    bool cancelado = false;
    bool hayFechas = false;
    int fila = 0;   // the sheet row of the record being written, less one
    const bool conCartel = !Progreso && entorno.cartel;

    // What is declared out here (rs, fila, r, sumas) is captured by reference and survives a
    // second run of a step; what a lambda declares starts afresh.
    const bool completo = EjecutaPasos([&](const ErrorEjecucion &e) { return reporta(e, rutina); }, {
        [&] {
            int hojas = 0;
            CrearLibroExcel(hojas, archivo);
            gFilaExcel = 1;
            EscribirEncabezadoExcel(int(titulos.size()), titulos, anchos);
        },
        [&] {
            if (conCartel) entorno.cartel->CartelInicio(kExportando, 1);
            // gFilaExcel is the header's row counted from 1, which is also the index from 0 of the
            // row below it. A header in row 3 gives fila = 3, sheet row 4.
            fila = int(gFilaExcel);
        },
        // The rows. A retry of this step goes on where it failed: the record
        // and its sheet row are still the failing one's, and a row's sums
        // count only once the row is written whole.
        [&] {
            // Limits the progress to about 200 updates: 1000 records give a step of 5, shown at 1,
            // 5, 10 and so on. Below 200 the division gives 0, and qMax makes it 1 so that n %
            // paso stays defined.
            const int paso = qMax(1, total / 200);
            for (; !rs.Eof(); rs.MoveNext()) {
                const int n = r.filas + 1;
                if (n == 1 || n % paso == 0 || n == total) {
                    if (conCartel) {
                        entorno.cartel->CartelMostrar(cancelado, kExportando, kEspere, Posicion(n, total));
                        // Leaves before record n is written, so r.filas holds n - 1. The step
                        // itself ends normally, and the closing step still saves the rows written
                        // so far.
                        if (cancelado) break;
                    } else if (Progreso) {
                        Progreso(total > 0 ? n * 100.0 / total : 0,
                                 Titulo + QStringLiteral(" Leidos: ") + QString::number(n) + QStringLiteral(" DE ") +
                                     QString::number(total) + QStringLiteral(" Avance: "));
                    }
                }
                const int hoja = fila;   // the sheet row (from 0) of this record: fila + 1 counted from 1
                // The fill follows the sheet row, not the record number: odd sheet rows are grey,
                // so the first record is filled or not depending on how many title rows stand
                // above it.
                const int relleno = (fila + 1) % 2 == 1 ? ColorPaleta(15) : -1;
                QVector<Currency> sumasFila(campos.size());
                for (int c = 0; c < campos.size(); ++c) {
                    const QVariant v = rs.valor(campos.at(c));
                    const int tipo = rs.tipoCampo(campos.at(c));
                    const QString &nombre = titulos.at(c + 1);
                    // This amount steers the branches below: a date is taken as one only when the
                    // amount is zero, and any other amount makes a number or a text kept as
                    // written.
                    const Currency importe = Importe(v);
                    bool ok = true;
                    if (v.isNull() || !v.isValid()) {
                        ok = gExcel->Vacia(hoja, c, Estilo({}, relleno));
                    } else if (const QDateTime d = FechaDeValor(v); d.isValid() && (importe == Currency{})) {
                        // A time other than midnight is shown instead of the day: 05/03/2024 14:30
                        // appears as 14:30:00, though the cell holds both. FhUltimoCosto is shown
                        // as a day whatever its time.
                        const bool hora = d.time() != QTime(0, 0) && nombre != u"FhUltimoCosto";
                        const QString formato = hora ? QStringLiteral("hh:mm:ss") : QStringLiteral("dd/mm/yyyy");
                        ok = FechaLegible(d.date())
                                 ? gExcel->FechaHora(hoja, c, hora ? d : QDateTime(d.date(), QTime(0, 0)),
                                                     Estilo(formato, relleno))
                                 : gExcel->Texto(hoja, c, d.toString(hora ? u"HH:mm:ss" : u"dd/MM/yyyy"),
                                                 Estilo({}, relleno));
                        gExcel->FormatoColumna(c, formato);
                        // Only noted here, so that AjustaColumnas runs once before closing and not
                        // for each date cell.
                        hayFechas = true;
                    } else if (!(importe == Currency{})) {
                        const bool entero = tipo == TipoCampo::Entero || tipo == TipoCampo::EnteroLargo;
                        // The sums count the number cells only, as the sheet's SUM does.
                        if (totaliza.at(c) && (entero || EsTipoImporte(tipo) || EsNumero(v))) sumasFila[c] = importe;
                        if (entero)
                            ok = gExcel->Numero(hoja, c, importe.aDouble(), Estilo({}, relleno));
                        else if (EsTipoImporte(tipo))
                            ok = gExcel->Numero(hoja, c, importe.aDouble(), Estilo(QStringLiteral("#,##0.00"), relleno));
                        else if (EsNumero(v))   // a number stays one: the text format would make edits texts
                            ok = gExcel->Numero(hoja, c, importe.aDouble(), Estilo({}, relleno));
                        else
                            ok = gExcel->Texto(hoja, c, v.toString(), Estilo(QStringLiteral("@"), relleno));
                    } else if (EsNumero(v)) {
                        // A zero gets no amount format even in an amount column, so it shows as 0
                        // and not 0.00.
                        ok = gExcel->Numero(hoja, c, 0, Estilo({}, relleno));
                    } else {
                        ok = gExcel->Texto(hoja, c, v.toString().trimmed(), Estilo({}, relleno));
                    }
                    // Throws before fila, r.filas and the recordset move on. The message gives the
                    // row as the sheet numbers it, hence the + 1.
                    Exige(ok, QStringLiteral("la fila %1").arg(hoja + 1));
                }
                for (int c = 0; c < campos.size(); ++c) sumas[c] += sumasFila.at(c);
                ++fila;
                ++r.filas;
            }
        },
        [&] {
            // Totals under the named columns, over the first to the last data row.
            if (cancelado || r.filas == 0) return;
            // After the loop fila is both the number of the last data row and the index of the row
            // under it. With the header in row 2 and three records, primera is 3 and fila is 5:
            // the first column gets =SUM(A3:A5), written in sheet row 6.
            const int primera = int(gFilaExcel) + 1;
            for (int c = 0; c < campos.size(); ++c) {
                if (!totaliza.at(c)) continue;
                // An amount column's total shows as its amounts do.
                EstiloCelda negrita;
                negrita.negrita = true;
                if (EsTipoImporte(rs.tipoCampo(campos.at(c)))) negrita.formatoNumero = QStringLiteral("#,##0.00");
                const QString L = LetraColumnaExcel(c);
                Exige(gExcel->Formula(fila, c,
                                      QStringLiteral("=SUM(") + L + QString::number(primera) + u':' + L +
                                          QString::number(fila) + u')',
                                      sumas.at(c).aDouble(), negrita),
                      QStringLiteral("los totales"));
            }
        },
        [&] {
            if (hayFechas) gExcel->AjustaColumnas();
            cierraLibro(VistaPrevia, archivo, r);
        },
    });
    // Runs on every outcome of the steps, before any return, so the banner is gone by the time the
    // spreadsheet program is started.
    suelta(conCartel);
    r.cancelado = cancelado;
    if (!completo || r.archivo.isEmpty()) return r;
    if (VistaPrevia != 0 || Archivo.isEmpty()) muestra(r);
    return r;
}

ResultadoExportacion ModExportarExcel::ExportarListViewAExcel(const ListaExportable &Lista, int VistaPrevia,
                                                              int SoloMarcados, int ColumnaFecha1, int ColumnaFecha2,
                                                              int ColumnaFecha3)
{
    const QString rutina = QStringLiteral("ExportarListViewAExcel");
    ResultadoExportacion r;
    gTituloExcel.clear();
    gSubtituloExcel.clear();
    // The visible columns, each at its display position.
    int K = 0;
    for (const ColumnaExportable &c : Lista.columnas)
        if (c.ancho > 50) ++K;
    QStringList titulos;
    // Display positions index these lists directly, so they have a slot 0 that is not written and
    // one spare slot after the K visible columns.
    QVector<int> anchos(K + 2, 0);
    for (int i = 0; i < K + 2; ++i) titulos << QString();
    for (const ColumnaExportable &c : Lista.columnas) {
        if (c.ancho <= 50 || c.posicion < 0 || c.posicion > K + 1) continue;
        titulos[c.posicion] = c.texto;
        anchos[c.posicion] = int(std::nearbyint(c.ancho));   // halves to the even one
    }
    const QString archivo = archivoNuevo(QStringLiteral("Lista"));
    const bool conCartel = entorno.cartel != nullptr;
    qsizetype siguiente = 0;   // the item to write
    const bool completo = EjecutaPasos([&](const ErrorEjecucion &e) { return reporta(e, rutina); }, {
        [&] {
            int hojas = 0;
            CrearLibroExcel(hojas, archivo);
            EscribirEncabezadoExcel(K + 2, titulos, anchos);
        },
        [&] {
            // The three arguments count sheet columns from 1 and FormatoColumna from 0; a 0 is
            // skipped just like a negative number.
            for (int c : {ColumnaFecha1, ColumnaFecha2, ColumnaFecha3})
                if (c >= 1) {
                    gExcel->FormatoColumna(c - 1, QStringLiteral("dd/mm/yyyy"));
                    gExcel->AjustaColumnas();
                }
        },
        [&] { if (conCartel) entorno.cartel->CartelInicio(kExportando, 0); },
        // The items. A retry of this step goes on with the item that failed,
        // in its own sheet row.
        [&] {
            for (; siguiente < Lista.elementos.size(); ++siguiente) {
                const ElementoExportable &e = Lista.elementos.at(siguiente);
                // Skipped items do not raise r.filas, and the sheet row is worked out from it, so
                // the ticked items stand one below the other without gaps.
                if (SoloMarcados != 0 && !e.marcado) continue;
                const int hoja = 2 + r.filas;   // the sheet row (from 0) of this item: from row 3 on
                bool cancelado = false;
                if (conCartel)
                    entorno.cartel->CartelMostrar(cancelado, kExportando, kEspere, e.subelementos.value(0).trimmed());
                for (int c = 0; c < Lista.columnas.size(); ++c) {
                    const ColumnaExportable &col = Lista.columnas.at(c);
                    if (col.ancho <= 50 || col.posicion < 1) continue;
                    // c follows the list's own column order and columna the order on screen: a
                    // third column shown first has posicion 1 and goes to sheet column A.
                    const int columna = col.posicion - 1;
                    bool ok = true;
                    if (c == 0) {
                        ok = gExcel->Texto(hoja, columna, e.texto.trimmed());
                    } else {
                        // subelementos starts at the second column, hence c - 1. An item with
                        // fewer entries than columns yields an empty text for the missing ones.
                        const QString t = e.subelementos.value(c - 1);
                        const Currency importe =
                            EsCodigo(t) ? Currency{} : DLL_Utilidades::ConvierteMoneda(t);   // a code stays text
                        const QDate d = FechaDeTexto(t);
                        // The order of these tests matters: amounts above zero first, then dates,
                        // then negative amounts, which get a number cell without the two-decimal
                        // format. What converts to zero, codes included, ends as trimmed text.
                        if (importe > Currency{}) {
                            ok = gExcel->Numero(hoja, columna, importe.aDouble(), Estilo(QStringLiteral("#,##0.00")));
                        } else if (d.isValid() && t.trimmed().indexOf(u'/') >= 2 && FechaLegible(d)) {
                            // The first slash must be at index 2 or later, so "05/3/2024" becomes
                            // a date while "5/3/2024", with its slash at index 1, does not.
                            ok = gExcel->FechaHora(hoja, columna, QDateTime(d, QTime(0, 0)),
                                                   Estilo(QStringLiteral("dd/mm/yyyy")));
                            gExcel->FormatoColumna(columna, QStringLiteral("dd/mm/yyyy"));
                            gExcel->AjustaColumnas();
                        } else if (importe != Currency{}) {
                            ok = gExcel->Numero(hoja, columna, importe.aDouble());
                        } else {
                            ok = gExcel->Texto(hoja, columna, t.trimmed());
                        }
                    }
                    Exige(ok, QStringLiteral("la fila %1").arg(hoja + 1));
                }
                ++r.filas;
            }
        },
        [&] { cierraLibro(VistaPrevia, archivo, r); },
    });
    suelta(conCartel);
    // The file always has a new name here, so every completed list export is opened, whatever
    // VistaPrevia says.
    if (completo && !r.archivo.isEmpty()) muestra(r);
    return r;
}
