/*
 * Gathers a form's controls into indexed arrays, fills, clears and limits them, and rules what may
 * be typed or pasted in a box. The link between the steps is kept on the widgets as dynamic
 * properties: "dataField" names the column, "tag" picks the mask and "maxLength" holds a limit.
 * ClsLimitaTextos writes tag and limit from the table's columns, and the typing rule reads them
 * back at each key, so it has to run before the operator types. Keys go from an event filter to
 * ClsDatosOk, which copies the widget into a Caja, lets MascaraTexto::DatosOk change it and writes
 * back what differs. Pasted text takes the same rule one character at a time.
 */
#include "ui/framework/texto_campos.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QMenu>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTime>

#include <map>
#include <memory>

// ---- control arrays ---------------------------------------------------------

namespace {
const QRegularExpression &sufijoIndice()
{
    // Anchored at the end, so just the last suffix counts: "txt_1_2" has index 2 and name "txt_1",
    // while "txt_a" has no index.
    static const QRegularExpression r(QStringLiteral("_(\\d+)$"));
    return r;
}

bool esCajaTexto(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w);
}

// QLineEdit's own default: the box has no limit of its own.
constexpr int kSinLimiteQt = 32767;
} // namespace

// The "index" property wins over the name's suffix; a property that does not convert to a number
// falls back to the suffix. A null widget or a plain name gives nullopt, which callers must tell
// apart from index 0.
std::optional<int> IndiceControl(const QWidget *w)
{
    if (!w) return std::nullopt;
    const QVariant p = w->property("index");
    if (p.isValid()) {
        bool ok = false;
        const int i = p.toInt(&ok);
        if (ok) return i;
    }
    const QRegularExpressionMatch m = sufijoIndice().match(w->objectName());
    if (m.hasMatch()) return m.captured(1).toInt();
    return std::nullopt;
}

// The suffix is removed even when the index comes from the property, so both kinds of element
// share one name. The widget must not be null.
QString NombreControl(const QWidget *w)
{
    QString n = w->objectName();
    n.remove(sufijoIndice());
    return n;
}

// Builds the array so that position equals control index. Indexes 0 and 3 give four places with
// null at 1 and 2, so whoever walks the result has to expect nulls. Negative or absent indexes are
// left out, and a null form gives an empty array.
ArregloControles ArregloDe(QWidget *formulario, const QString &nombre)
{
    std::map<int, QWidget *> porIndice;
    if (formulario) {
        for (QWidget *w : formulario->findChildren<QWidget *>()) {
            if (NombreControl(w).compare(nombre, Qt::CaseInsensitive) != 0) continue;
            // emplace keeps the first widget found for an index; a second one with the same name
            // and index is ignored.
            if (const std::optional<int> i = IndiceControl(w); i && *i >= 0) porIndice.emplace(*i, w);
        }
    }
    ArregloControles r;
    if (porIndice.empty()) return r;
    // The map is sorted by index, so its last key is the largest one and fixes the size.
    r.resize(porIndice.rbegin()->first + 1, nullptr);
    for (const auto &[i, w] : porIndice) r[i] = w;
    return r;
}

QString TextoControl(const QWidget *w)
{
    if (auto *le = qobject_cast<const QLineEdit *>(w)) return le->text();
    if (auto *te = qobject_cast<const QTextEdit *>(w)) return te->toPlainText();
    if (auto *pe = qobject_cast<const QPlainTextEdit *>(w)) return pe->toPlainText();
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->text();
    if (auto *c = qobject_cast<const QComboBox *>(w)) return c->currentText();
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) return b->text();
    return {};
}

// For a line edit, setText also drops the selection and leaves the caret at the end, so a caller
// that cares about the caret must place it after this call.
void PonTextoControl(QWidget *w, const QString &texto)
{
    if (auto *le = qobject_cast<QLineEdit *>(w)) le->setText(texto);
    else if (auto *te = qobject_cast<QTextEdit *>(w)) te->setPlainText(texto);
    else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) pe->setPlainText(texto);
    else if (auto *l = qobject_cast<QLabel *>(w)) l->setText(texto);
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // In a fixed list the text has to be one of the entries: findText gives -1 for an unknown
        // one, which leaves the combo with nothing selected.
        if (c->isEditable()) c->setEditText(texto);
        else c->setCurrentIndex(c->findText(texto));
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(texto);
}

// Zero means "no limit" throughout the typing rules, so Qt's default of 32767 is reported as 0.
// Multi-line boxes have no limit of their own in Qt; theirs is the "maxLength" property.
int LongitudMaxima(const QWidget *w)
{
    if (auto *le = qobject_cast<const QLineEdit *>(w)) return le->maxLength() == kSinLimiteQt ? 0 : le->maxLength();
    return w ? w->property("maxLength").toInt() : 0;
}

// The counterpart of LongitudMaxima: zero or less removes the limit, and reading it back gives 0.
void FijaLongitudMaxima(QWidget *w, int longitud)
{
    if (auto *le = qobject_cast<QLineEdit *>(w)) le->setMaxLength(longitud <= 0 ? kSinLimiteQt : longitud);
    else if (w) w->setProperty("maxLength", qMax(0, longitud));
}

// ---- typing masks -------------------------------------------------------------

namespace MascaraTexto {

namespace {

// Positions are 1-based, as the masks count them.
void pon(QString &w, int p, QChar c)
{
    // Positions outside the text are ignored, which lets the masks blank a whole selection or
    // write a separator without checking the length first.
    if (p >= 1 && p <= w.size()) w[p - 1] = c;
}
// Outside the text it gives a null QChar, which counts as neither digit nor letter.
QChar en(const QString &w, int p) { return p >= 1 && p <= w.size() ? w[p - 1] : QChar(); }
bool esDigito(int c) { return c >= '0' && c <= '9'; }
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// Takes plain digits with blanks around them. An empty part, a sign or an inner blank gives
// nullopt, so a half-filled mask such as "1 /05/2024" still reads day 1, but "  /05/2024" has no
// day.
std::optional<int> numeroTextoCampos(const QString &parte)
{
    const QString t = parte.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (!esDigito(c)) return std::nullopt;
    return t.toInt();
}

// The time and date masks share their steps: the width, the fixed separator
// positions and what Enter accepts. The caret marks where the typing goes,
// as in any box: a digit fills the position after it (past a separator) and
// the caret follows it; Backspace blanks the position before it (a
// separator's digit) and the caret goes back. A full mask takes no more
// digits at its end.
void mascaraFija(Caja &caja, int &tecla, int ancho, QChar separador, std::initializer_list<int> fijas,
                 bool (*valido)(const QString &), bool anulaOtras)
{
    QString w = DLL_Utilidades::AlineaIzquierda(caja.texto, ancho);
    auto esFija = [&](int pos) {
        for (int f : fijas)
            if (pos == f) return true;
        return false;
    };
    // Caja's caret can lie beyond the mask's width when the box held a longer text.
    int cursor = qBound(0, caja.cursor, ancho);
    // Typed over a selection: the selected characters are blanked and the
    // typing starts where the selection did; Backspace only blanks them.
    bool borrada = false;
    // Typing 9 over the first two characters of "12/05/2024" blanks positions 1 and 2, then writes
    // at 1: "9 /05/2024". The blanks keep the later digits in their places, where a removal would
    // shift them.
    if (caja.largoSeleccion > 0 && (esDigito(tecla) || tecla == 8)) {
        for (int i = caja.inicioSeleccion + 1; i <= caja.inicioSeleccion + caja.largoSeleccion; ++i) pon(w, i, u' ');
        cursor = qBound(0, caja.inicioSeleccion, ancho);
        caja.largoSeleccion = 0;
        borrada = tecla == 8;
    }
    // Written after the selection is blanked, because the selection may have covered a separator.
    for (int f : fijas) pon(w, f, separador);
    if (borrada) {
        // The selection is gone: nothing more.
    } else if (esDigito(tecla)) {
        // With separators at 3 and 6, a caret at 2 points to position 3, which is fixed, so the
        // digit goes to 4 and the caret ends at 4. At the full width, p exceeds ancho and nothing
        // is written.
        int p = cursor + 1;
        if (esFija(p)) ++p;
        if (p <= ancho) {
            pon(w, p, QChar(tecla));
            cursor = p;
        }
    } else if (tecla == 8) {
        // In "12/05/2024" with the caret at 3, position 3 is a separator, so 2 is blanked and the
        // caret goes to 1, giving "1 /05/2024".
        int p = cursor;
        if (esFija(p)) --p;
        if (p >= 1) {
            pon(w, p, u' ');
            cursor = p - 1;
        }
    } else if (tecla == 13) {
        // Enter judges the text as the box held it, not the padded copy. A refused text is emptied
        // entirely, so an unfilled mask leaves no stray separators behind.
        if (!valido(caja.texto)) {
            w.clear();
            cursor = 0;
        }
    } else if (anulaOtras) {
        tecla = 0;
    }
    // Cleans whatever reached the box by another way than typing: a non-digit outside the
    // separators becomes a blank. The bound is w.size(), so a text emptied by Enter stays empty.
    for (int i = 1; i <= w.size(); ++i)
        if (!esFija(i) && !esDigito(en(w, i))) pon(w, i, u' ');
    caja.ponTexto(w);
    caja.ponCursor(cursor);
}

bool fechaValida(const QString &t) { return EsFecha(t); }
bool fechaOHoraValida(const QString &t) { return EsFecha(t) || EsHora(t); }

} // namespace

// Day comes first, with "/", "." or "-" between the parts. Without a year the current one is used,
// so "29/2" is a date just in leap years. A third part that is present but empty, as in "12/05/",
// is refused.
bool EsFecha(const QString &texto)
{
    static const QRegularExpression separadores(QStringLiteral("[/.-]"));
    const QStringList partes = texto.trimmed().split(separadores);
    if (partes.size() != 2 && partes.size() != 3) return false;
    const std::optional<int> dia = numeroTextoCampos(partes[0]), mes = numeroTextoCampos(partes[1]);
    if (!dia || !mes) return false;
    int anio = QDate::currentDate().year();
    if (partes.size() == 3) {
        const QString a = partes[2].trimmed();
        const std::optional<int> n = numeroTextoCampos(a);
        if (!n || a.size() > 4) return false;
        anio = *n;
        // Years of one or two digits pivot at 30: 29 becomes 2029 and 30 becomes 1930. Three or
        // four digits are taken as written.
        if (a.size() <= 2) anio += anio < 30 ? 2000 : 1900;
    }
    // QDate does the calendar check, refusing 31/2, month 13 and year 0.
    return QDate(anio, *mes, *dia).isValid();
}

// Minutes are required and seconds optional: "7:5" and "23:59:59" pass, while "7", "12:" and
// "24:00" do not.
bool EsHora(const QString &texto)
{
    const QStringList partes = texto.trimmed().split(u':');
    if (partes.size() != 2 && partes.size() != 3) return false;
    const std::optional<int> h = numeroTextoCampos(partes[0]), m = numeroTextoCampos(partes[1]);
    const std::optional<int> s = partes.size() == 3 ? numeroTextoCampos(partes[2]) : std::optional<int>(0);
    return h && m && s && *h < 24 && *m < 60 && *s < 60;
}

// Applies one key to the box. On return tecla tells the caller what is left to insert: 0 means
// nothing more, and another value may differ from the key typed. The tag picks the mask; a box
// with another tag gets just the number filter, and that only when it has no maximum length.
void DatosOk(Caja &caja, int &tecla, QChar simboloDecimal)
{
    const QString tag = caja.tag.trimmed();
    if (tag.compare(u"FECHA", Qt::CaseInsensitive) == 0) {
        mascaraFija(caja, tecla, 10, u'/', {3, 6}, fechaValida, false);
        tecla = 0;   // the box itself inserts nothing
        return;
    }
    const bool hora = tag.compare(u"FMTHORA", Qt::CaseInsensitive) == 0;
    const bool patente = tag.compare(u"FMTPATENTE", Qt::CaseInsensitive) == 0;

    // Number filter: boxes with no maximum length.
    if (caja.longitudMaxima == 0 && !patente) {
        // Both keys stand for the decimal symbol. With ',' as symbol, '.' typed after "12" becomes
        // ','; in "1,5" it is refused unless the selection covers the comma it would replace.
        if (tecla == ',' || tecla == '.') {
            tecla = simboloDecimal.unicode();
            // What the key replaces does not count.
            const QString queda = QString(caja.texto).remove(caja.inicioSeleccion, caja.largoSeleccion);
            if (queda.contains(simboloDecimal)) tecla = 0;
        } else if (!esDigito(tecla) && tecla != '-' && tecla != 8) {
            tecla = 0;
        }
    }

    if (hora) {
        mascaraFija(caja, tecla, 5, u':', {3}, fechaOHoraValida, true);
        // The mask has blanked the character: the box must not erase another.
        if (tecla == 8) tecla = 0;
    } else if (patente) {
        // Three letters, a blank, three digits; the caret as in the other masks.
        QString w = DLL_Utilidades::AlineaIzquierda(caja.texto, 7);
        int cursor = qBound(0, caja.cursor, 7);
        // The selection is blanked before the key is judged, so even a character its place refuses
        // clears what was selected. Enter leaves the selection alone.
        const bool seleccion = caja.largoSeleccion > 0 && tecla != 13 && tecla != 0;
        if (seleccion) {
            for (int i = caja.inicioSeleccion + 1; i <= caja.inicioSeleccion + caja.largoSeleccion; ++i) pon(w, i, u' ');
            cursor = qBound(0, caja.inicioSeleccion, 7);
            caja.largoSeleccion = 0;
        }
        pon(w, 4, u' ');
        if (tecla == 8) {
            // Position 4 is the fixed blank, so with the caret there the third letter goes: "ABC
            // 123" becomes "AB  123" with the caret at 2. If a selection was just blanked, that
            // was the whole effect of the key.
            int p = cursor;
            if (p == 4) p = 3;
            if (p >= 1 && !seleccion) {
                pon(w, p, u' ');
                cursor = p - 1;
            }
            tecla = 0;   // as above: one backspace blanks one character
        } else if (tecla != 13 && tecla != 0) {
            // After three letters the caret is at 3, so the next place would be the blank at 4; it
            // moves to 5, which takes a digit. Lower case is raised before the test, so "a" fits
            // in the first three places.
            int p = cursor + 1;
            if (p == 4) p = 5;
            QChar c(tecla);
            if (c >= u'a' && c <= u'z') c = c.toUpper();
            // A character the place does not take moves nothing.
            const bool cabe = p <= 3 ? (c >= u'A' && c <= u'Z') : (p <= 7 && esDigito(c));
            if (cabe) {
                pon(w, p, c);
                cursor = p;
            }
        }
        for (int i = 5; i <= 7; ++i)
            if (!esDigito(en(w, i))) pon(w, i, u' ');
        // The whole text is put in shape again, not just the typed place, since it may have been
        // set by the program. Letters outside A-Z, accented ones included, become blanks.
        for (int i = 1; i <= 3; ++i) {
            QChar c = en(w, i);
            if (c >= u'a' && c <= u'z') c = c.toUpper();
            pon(w, i, c >= u'A' && c <= u'Z' ? c : QChar(u' '));
        }
        // Checked after the loops above, when the letters are already in capitals. The third place
        // alone decides: "AB  123" is emptied, while "ABC" with no digits stays.
        if (tecla == 13) {
            const QChar tercera = en(w, 3);
            if (!(tercera >= u'A' && tercera <= u'Z')) {
                w.clear();
                cursor = 0;
            }
        }
        caja.ponTexto(w);
        caja.ponCursor(cursor);
    }
    // Enter has done its work in the masks and must not reach the box as a character.
    if (tecla == 13) tecla = 0;
}

// Plays the part of the box on a Caja: after the mask it inserts or erases whatever DatosOk has
// left in the key. Pega relies on it to type without any widget events.
void Teclea(Caja &caja, int tecla, QChar simboloDecimal)
{
    DatosOk(caja, tecla, simboloDecimal);
    if (tecla == 0 || tecla == 13) return;
    // The selection goes before the length test below: with a limit of 5, a full box with two
    // characters selected drops to 3 and the key fits.
    if (caja.largoSeleccion > 0) {
        // The box replaces the selection with the key; Backspace only removes it.
        caja.texto.remove(caja.inicioSeleccion, caja.largoSeleccion);
        caja.cursor = caja.inicioSeleccion;
        caja.largoSeleccion = 0;
        if (tecla == 8) return;
    }
    if (tecla == 8) {
        if (caja.cursor > 0) {
            caja.texto.remove(caja.cursor - 1, 1);
            --caja.cursor;
        }
        return;
    }
    if (caja.longitudMaxima == 0 || caja.texto.size() < caja.longitudMaxima) {
        caja.texto.insert(caja.cursor, QChar(tecla));
        ++caja.cursor;
    }
}

// In a FECHA box "01/02/2024" and "01022024" end up the same, because the mask ignores the slashes
// and puts each digit in the next free place.
void Pega(Caja &caja, QStringView texto, QChar simboloDecimal)
{
    for (QChar ch : texto) {
        // A line end is no typing: the pasted lines run together.
        if (!ch.isPrint()) continue;
        Teclea(caja, ch.unicode(), simboloDecimal);
    }
}

} // namespace MascaraTexto

// ---- catalogue ----------------------------------------------------------------

ColumnaCatalogo::Clase ClaseTipoColumna(const QString &tipo)
{
    // Splits a declared type into name and first argument: "varchar(50)" gives VARCHAR and 50,
    // "decimal(10,2)" gives DECIMAL and 10. A type of another shape is compared whole.
    static const QRegularExpression partes(QStringLiteral(R"(^\s*([A-Za-z0-9_ ]*?)\s*(\(\s*(\w+)\s*(,[^)]*)?\))?\s*$)"));
    const QRegularExpressionMatch m = partes.match(tipo);
    const QString base = (m.hasMatch() ? m.captured(1) : tipo).trimmed().toUpper();
    const QString tam = m.hasMatch() ? m.captured(3).toUpper() : QString();
    static const QStringList fechas = {QStringLiteral("DATE"), QStringLiteral("DATETIME"), QStringLiteral("SMALLDATETIME"),
                                       QStringLiteral("DATETIME2"), QStringLiteral("DATETIMEOFFSET"), QStringLiteral("TIME")};
    static const QStringList caracteres = {QStringLiteral("CHAR"), QStringLiteral("VARCHAR"), QStringLiteral("NCHAR"),
                                           QStringLiteral("NVARCHAR"), QStringLiteral("CHARACTER"),
                                           QStringLiteral("VARYING CHARACTER"), QStringLiteral("NATIVE CHARACTER")};
    if (fechas.contains(base)) return ColumnaCatalogo::Fecha;
    if (base == u"TEXT" || base == u"NTEXT" || base == u"CLOB") return ColumnaCatalogo::TextoLargo;
    // A character type with no size, or with MAX, is long text; "varchar" is TextoLargo and
    // "varchar(50)" is Caracter.
    if (caracteres.contains(base)) return tam.isEmpty() || tam == u"MAX" ? ColumnaCatalogo::TextoLargo : ColumnaCatalogo::Caracter;
    return ColumnaCatalogo::Otra;
}

// Reports through existe whether columns were found; an empty answer counts as no table. A query
// error sets it to false and is thrown on, so callers have to catch ErrorEjecucion.
QVector<ColumnaCatalogo> ColumnasCatalogo(DLL_BaseDatos &base, const QString &tabla, bool *existe)
{
    QVector<ColumnaCatalogo> r;
    QVector<DLL_BaseDatos::ColumnaTabla> columnas;
    try {
        columnas = base.ColumnasTabla(tabla);
    } catch (const ErrorEjecucion &) {
        if (existe) *existe = false;
        throw;
    }
    const bool embebido = base.motor() == Motor::Sqlite;
    for (const DLL_BaseDatos::ColumnaTabla &col : columnas) {
        ColumnaCatalogo c;
        c.nombre = col.nombre;
        c.clase = ClaseTipoColumna(col.tipo);
        c.tamano = col.tamano;
        // Outside SQLite the size reported for the column corrects the class read from its type:
        // "varchar" with size 50 turns from TextoLargo into Caracter, and a negative size makes
        // any class TextoLargo. For SQLite the declared type alone decides.
        if (!embebido) {
            if (c.clase == ColumnaCatalogo::TextoLargo && c.tamano > 0) c.clase = ColumnaCatalogo::Caracter;
            if (c.tamano < 0) c.clase = ColumnaCatalogo::TextoLargo;
        }
        r.append(c);
    }
    if (existe) *existe = !r.isEmpty();
    return r;
}

// ---- Dll_Texto ------------------------------------------------------------------

void Dll_Texto::ClsAsignarDatos(const ArregloControles &texto, Recordset &LRCS)
{
    // Without a usable record the boxes keep their texts; they are not cleared.
    if (!LRCS.estaAbierto() || LRCS.BOF()) return;
    try {
        for (QWidget *w : texto) {
            if (!w) continue;
            const QString campo = w->property("dataField").toString().trimmed();
            if (campo.isEmpty()) continue;
            if (LRCS.Eof()) return;   // no current record
            // A box tied to a field the recordset lacks is left as it is, so one form can be
            // filled from several queries.
            if (LRCS.indiceCampo(campo) < 0) continue;
            const QVariant bruto = DLL_Utilidades::ValorNoNulo(LRCS.valor(campo));
            const QString valor = bruto.toString().trimmed();
            QString mostrado = valor;
            if (campo.compare(u"PeriodoDesde", Qt::CaseInsensitive) == 0 ||
                campo.compare(u"PeriodoHasta", Qt::CaseInsensitive) == 0) {
                // The value may arrive as a date, a date with time or server text, and is brought
                // to one QDateTime. Text that cannot be read as a date is shown unchanged.
                QDateTime fecha = bruto.typeId() == QMetaType::QDate ? QDateTime(bruto.toDate(), QTime())
                                  : bruto.typeId() == QMetaType::QDateTime ? bruto.toDateTime()
                                                                          : teska::leeFechaServidor(valor);
                if (fecha.isValid()) mostrado = fecha.toString(QStringLiteral("dd/MM/yyyy"));
            } else if (campo.compare(u"Importe1", Qt::CaseInsensitive) == 0 ||
                       campo.compare(u"Importe2", Qt::CaseInsensitive) == 0 ||
                       campo.compare(u"Importe3", Qt::CaseInsensitive) == 0) {
                mostrado = FmtMoneda(valor, 2, 1, 0);
            }
            PonTextoControl(w, mostrado);
        }
    } catch (const std::exception &) {
        // An exception ends the whole filling: boxes already done keep their new text and the rest
        // their old one.
        Cajas().Muestra(QStringLiteral("Error en AsignarDatos"), EstiloCaja::Critico, QStringLiteral("Aviso al programador"));
    }
}

// Numbers the boxes from Desde to Hasta, both cut to the array's bounds. Null places use up no
// number: boxes at 0 and 2 with PrimerTab 5 get 5 and 6.
void Dll_Texto::ClsTabindex(const ArregloControles &texto, std::optional<int> Desde, std::optional<int> Hasta,
                            int PrimerTab)
{
    const int desde = qMax(0, Desde.value_or(0));
    const int hasta = qMin(int(texto.size()) - 1, Hasta.value_or(int(texto.size()) - 1));
    int tab = PrimerTab;
    QWidget *anterior = nullptr;
    for (int i = desde; i <= hasta; ++i) {
        QWidget *w = texto.at(i);
        if (!w) continue;
        w->setProperty("TabIndex", tab++);
        // The property merely records the number; the real order is this chain of pairs. Qt asks
        // that both widgets of a pair be in the same window.
        if (anterior && anterior->window() == w->window()) QWidget::setTabOrder(anterior, w);
        anterior = w;
    }
}

// Matches each column with the boxes whose "dataField" names it, ignoring case; several boxes may
// share a column. A null element in the array stops the method with a message, so the array needs
// to be free of gaps.
void Dll_Texto::ClsLimitaTextos(const ArregloControles &texto, const QString &NombreTabla, DLL_BaseDatos &base)
{
    QVector<ColumnaCatalogo> columnas;
    try {
        columnas = ColumnasCatalogo(base, NombreTabla);
    } catch (const ErrorEjecucion &e) {
        Cajas().Muestra(QStringLiteral("Error en ClsLimitaTextos\r\n") + e.Descripcion, EstiloCaja::Critico,
                        QStringLiteral("Aviso al operador"));
        return;
    }
    for (const ColumnaCatalogo &c : columnas) {
        const QString columna = c.nombre.trimmed();
        for (QWidget *w : texto) {
            if (!w) {
                Cajas().Muestra(QStringLiteral("Error en ClsLimitaTextos, falta un elemento de la matriz de controles"),
                                EstiloCaja::Critico, QStringLiteral("Aviso al operador"));
                return;
            }
            if (w->property("dataField").toString().trimmed().compare(columna, Qt::CaseInsensitive) != 0) continue;
            switch (c.clase) {
            case ColumnaCatalogo::Fecha:
                // Ten places hold a date as dd/mm/yyyy, and the tag is what makes DatosOk use its
                // date mask in this box.
                FijaLongitudMaxima(w, 10);
                w->setProperty("tag", QStringLiteral("FECHA"));
                break;
            case ColumnaCatalogo::Caracter:
                FijaLongitudMaxima(w, c.tamano < 0 || c.tamano > 50000 ? 50000 : c.tamano);
                break;
            case ColumnaCatalogo::TextoLargo:
                // Being other than 0, the limit also keeps DatosOk's number filter off, so letters
                // can be typed.
                FijaLongitudMaxima(w, 50000);
                break;
            case ColumnaCatalogo::Otra:
                // No limit means more than free length here: for an untagged box DatosOk takes 0
                // as the sign to let through just digits, the minus and the decimal symbol.
                FijaLongitudMaxima(w, 0);
                break;
            }
        }
    }
}

// Works in two ways. With SoloObjeto empty it clears the text boxes and labels of a fixed set of
// names plus NombreLabel; otherwise it clears the controls of that one name, radio buttons and
// check boxes included. Children are searched at every depth, and names are compared without case
// or index suffix.
void Dll_Texto::ClsInicializa(QWidget *Formular, int Desde, const QString &NombreLabel, const QString &SoloObjeto)
{
    if (!Formular) return;
    auto es = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // A control without an index passes too, so Desde protects just the numbered ones: with Desde
    // 1, "txtfields_0" keeps its text.
    auto porIndice = [Desde](QWidget *w) {
        const std::optional<int> i = IndiceControl(w);
        return !i || *i >= Desde;
    };
    for (QWidget *w : Formular->findChildren<QWidget *>()) {
        const QString nombre = NombreControl(w);
        if (SoloObjeto.isEmpty()) {
            if (esCajaTexto(w)) {
                if (es(nombre, QStringLiteral("txtfields"))) {
                    if (porIndice(w)) PonTextoControl(w, QString());
                } else if (es(nombre, QStringLiteral("BrwTxt")) || es(nombre, QStringLiteral("BrwtxtAux")) ||
                           es(nombre, QStringLiteral("TxtTotal")) || es(nombre, QStringLiteral("TxtFieldsAux"))) {
                    PonTextoControl(w, QString());
                }
            } else if (qobject_cast<QLabel *>(w)) {
                if (es(nombre, QStringLiteral("lblDesc")) || es(nombre, QStringLiteral("lblDetalle")) ||
                    es(nombre, QStringLiteral("lblDescripcion")) || es(nombre, NombreLabel))
                    PonTextoControl(w, QString());
            }
            continue;
        }
        if (!es(nombre, SoloObjeto)) continue;
        if (esCajaTexto(w)) {
            if (porIndice(w)) PonTextoControl(w, QString());
        } else if (qobject_cast<QLabel *>(w)) {
            PonTextoControl(w, QString());
        } else if (auto *o = qobject_cast<QRadioButton *>(w)) {
            // An exclusive group keeps one button checked; unselect them all.
            const bool exclusivo = o->autoExclusive();
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(exclusivo);
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setCheckState(Qt::Unchecked);
        }
    }
}

// These are the keys ClsKeyDown acts on. FiltroTeclasCampo asks here first, so a moving key added
// there has to be added here as well.
bool Dll_Texto::ClsValidar(int KeyCode) const
{
    return KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == Qt::Key_Up || KeyCode == Qt::Key_Down;
}

// Turns the key into Tab or Shift+Tab for the focused widget. The event is posted, not sent, so
// the current key is finished before the focus moves; Qt's queue owns and deletes it.
void Dll_Texto::ClsKeyDown(int KeyCode)
{
    QWidget *foco = QApplication::focusWidget();
    if (!foco) return;
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == Qt::Key_Down)
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    else if (KeyCode == Qt::Key_Up)
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
}

QChar Dll_Texto::SimboloDec() const
{
    const QString s = SeparadorDecimal();
    return s.isEmpty() ? QChar(u',') : s.at(0);
}

namespace {
// The selection of a text box: start and length (0 when there is none).
std::pair<int, int> seleccionDe(const QWidget *w)
{
    // QLineEdit gives -1 as the start when nothing is selected, hence the explicit pair of zeros.
    if (auto *le = qobject_cast<const QLineEdit *>(w))
        return le->hasSelectedText() ? std::pair(le->selectionStart(), int(le->selectedText().size())) : std::pair(0, 0);
    QTextCursor c;
    if (auto *te = qobject_cast<const QTextEdit *>(w)) c = te->textCursor();
    else if (auto *pe = qobject_cast<const QPlainTextEdit *>(w)) c = pe->textCursor();
    else return {0, 0};
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}
int cursorDe(const QWidget *w)
{
    if (auto *le = qobject_cast<const QLineEdit *>(w)) return le->cursorPosition();
    if (auto *te = qobject_cast<const QTextEdit *>(w)) return te->textCursor().position();
    if (auto *pe = qobject_cast<const QPlainTextEdit *>(w)) return pe->textCursor().position();
    return 0;
}
void ponCursor(QWidget *w, int p)
{
    if (auto *le = qobject_cast<QLineEdit *>(w)) {
        le->setCursorPosition(p);
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        // textCursor() returns a copy, so it has to be set back to take effect. The position is
        // bounded because QTextCursor does not accept one past the text.
        QTextCursor c = te->textCursor();
        c.setPosition(qBound(0, p, int(te->toPlainText().size())));
        te->setTextCursor(c);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        QTextCursor c = pe->textCursor();
        c.setPosition(qBound(0, p, int(pe->toPlainText().size())));
        pe->setTextCursor(c);
    }
}
} // namespace

// Runs the typing rule on a real widget. KeyAscii comes back as DatosOk leaves it, and the caller
// must honour it: 0 means the key is used up.
void Dll_Texto::ClsDatosOk(QWidget *Textos, int &KeyAscii)
{
    if (!Textos) return;
    MascaraTexto::Caja caja;
    caja.texto = TextoControl(Textos);
    caja.cursor = cursorDe(Textos);
    caja.longitudMaxima = LongitudMaxima(Textos);
    caja.tag = Textos->property("tag").toString();
    const auto [inicio, largo] = seleccionDe(Textos);
    caja.selecciona(inicio, largo);
    const MascaraTexto::Caja antes = caja;
    MascaraTexto::DatosOk(caja, KeyAscii, SimboloDec());
    // A key the mask leaves to the box keeps the box as it is, its selection
    // too: the box itself replaces what is selected.
    if (caja.texto != antes.texto) PonTextoControl(Textos, caja.texto);
    // Placed after the text, since setting it moves the caret. A caret change alone counts too, as
    // when a typed digit equals the one already there.
    if (caja.texto != antes.texto || caja.cursor != antes.cursor) ponCursor(Textos, caja.cursor);
}

// Types the pasted text into a copy of the box and writes the result once, so the widget changes
// its text a single time however long the paste is.
void Dll_Texto::ClsPega(QWidget *Textos, const QString &texto)
{
    if (!Textos) return;
    // The selection is removed before the copy is taken, so the typing starts from a box without
    // one.
    if (auto *le = qobject_cast<QLineEdit *>(Textos); le && le->hasSelectedText()) le->del();
    MascaraTexto::Caja caja;
    caja.texto = TextoControl(Textos);
    caja.cursor = cursorDe(Textos);
    caja.longitudMaxima = LongitudMaxima(Textos);
    caja.tag = Textos->property("tag").toString();
    const QString antes = caja.texto;
    MascaraTexto::Pega(caja, texto, SimboloDec());
    if (caja.texto != antes) PonTextoControl(Textos, caja.texto);
    ponCursor(Textos, caja.cursor);
}

// Gives the array position of the box tied to the field. When there is none the result is 0, the
// same as for a match in the first place; the message shown with MostrarError is what tells them
// apart.
int Dll_Texto::ClsID(const QString &NombreField, const ArregloControles &texto, bool MostrarError)
{
    for (int i = 0; i < texto.size(); ++i) {
        const QWidget *w = texto.at(i);
        if (!w) continue;
        if (w->property("dataField").toString().compare(NombreField, Qt::CaseInsensitive) == 0) return i;
    }
    if (MostrarError)
        Cajas().Muestra(QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: ") + NombreField, EstiloCaja::Critico,
                        QStringLiteral("AVISO AL PROGRAMADOR"));
    return 0;
}

// Selects the text so that typing replaces it. The length is that of the trimmed text, so "12"
// followed by blanks selects two characters; blank boxes and other kinds of widget are left alone.
void Dll_Texto::ClsEnfoque(QWidget *Textos, bool Sel)
{
    if (!Sel) return;
    const QString t = TextoControl(Textos).trimmed();
    if (t.isEmpty()) return;
    if (auto *le = qobject_cast<QLineEdit *>(Textos)) le->setSelection(0, int(t.size()));
}

namespace {

// The keys of one field: the moving keys first (as a key-down handler), then
// the typing rule (as a key-press handler).
class FiltroTeclasCampo : public QObject {
public:
    // The filter belongs to its widget through padre, but holds Dll_Texto by reference, so that
    // object has to outlive the box.
    FiltroTeclasCampo(Dll_Texto &texto, std::function<bool(QWidget *)> valida, QObject *padre)
        : QObject(padre), texto_(texto), valida_(std::move(valida)) {}

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress) return false;
        auto *w = qobject_cast<QWidget *>(objeto);
        auto *k = static_cast<QKeyEvent *>(evento);
        if (!w) return false;
        // A refused validation keeps the focus where it is. Up and Down end here, while Enter goes
        // on to the mask as code 13; as the Tab is only posted, the mask checks the text before
        // the focus leaves.
        if (texto_.ClsValidar(k->key())) {
            if (!valida_ || valida_(w)) texto_.ClsKeyDown(k->key());
            if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) return true;
        }
        // Shortcuts such as Ctrl+C or Ctrl+V are no typing and are left to the box or to another
        // filter.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        int codigo = 0;
        if (k->key() == Qt::Key_Backspace) codigo = 8;
        else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) codigo = 13;
        else if (!k->text().isEmpty() && k->text().at(0).isPrint()) codigo = k->text().at(0).unicode();
        else return false;
        const int tecleado = codigo;
        texto_.ClsDatosOk(w, codigo);
        if (codigo == 0) return true;
        // The rule has changed the key, as '.' into ','. The event still carries the original, so
        // the new character is inserted here, replacing the selection, and the event is stopped.
        if (codigo != tecleado) {
            if (auto *le = qobject_cast<QLineEdit *>(w)) le->insert(QString(QChar(codigo)));
            return true;
        }
        return false;
    }

private:
    Dll_Texto &texto_;
    std::function<bool(QWidget *)> valida_;
};

// Pastes into one box, turned into typing (Dll_Texto::ClsPega).
class FiltroPegado : public QObject {
public:
    FiltroPegado(Dll_Texto &texto, std::function<bool()> activo, QObject *padre)
        : QObject(padre), texto_(texto), activo_(std::move(activo)) {}

    // Catches the ways text enters a line edit without typing: the paste keys, the middle button,
    // a drop and the context menu. An empty activo means the filter is on; otherwise it is asked
    // at each event, so the rule can be switched while the form is open.
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *le = qobject_cast<QLineEdit *>(objeto);
        if (!le || le->isReadOnly() || (activo_ && !activo_())) return false;
        switch (evento->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent *>(evento)->matches(QKeySequence::Paste)) return false;
            pega(le, QClipboard::Clipboard);
            return true;
        case QEvent::MouseButtonRelease: {
            auto *m = static_cast<QMouseEvent *>(evento);
            // Middle-button paste exists just where the platform has a separate selection
            // clipboard, as X11 does; elsewhere the click is left to the box.
            if (m->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
            le->setCursorPosition(le->cursorPositionAt(m->position().toPoint()));
            pega(le, QClipboard::Selection);
            return true;
        }
        case QEvent::Drop: {
            auto *d = static_cast<QDropEvent *>(evento);
            if (!d->mimeData() || !d->mimeData()->hasText()) return false;
            // ClsPega would delete the selected text; a drop inserts at the mouse position, so the
            // selection is undone first.
            le->deselect();
            le->setCursorPosition(le->cursorPositionAt(d->position().toPoint()));
            texto_.ClsPega(le, d->mimeData()->text());
            d->acceptProposedAction();
            return true;
        }
        case QEvent::ContextMenu: {
            // The box's own menu, its paste through the typing rule.
            auto *c = static_cast<QContextMenuEvent *>(evento);
            // The caller owns the standard menu. exec() returns after the choice is made, so the
            // pointer keeps it alive exactly as long as needed.
            std::unique_ptr<QMenu> menu(le->createStandardContextMenu());
            // The menu's paste is the action wired to the box's own paste.
            for (QAction *a : menu->actions())
                if (QObject::disconnect(a, &QAction::triggered, le, &QLineEdit::paste) ||
                    QObject::disconnect(a, SIGNAL(triggered()), le, SLOT(paste())))
                    QObject::connect(a, &QAction::triggered, le, [this, le] { pega(le, QClipboard::Clipboard); });
            menu->exec(c->globalPos());
            return true;
        }
        default: return false;
        }
    }

private:
    void pega(QLineEdit *le, QClipboard::Mode modo) { texto_.ClsPega(le, QGuiApplication::clipboard()->text(modo)); }

    Dll_Texto &texto_;
    std::function<bool()> activo_;
};

} // namespace

void Dll_Texto::FiltraPegado(QWidget *Textos, std::function<bool()> activo)
{
    // With the box as parent, the filter is deleted together with it.
    if (Textos) Textos->installEventFilter(new FiltroPegado(*this, std::move(activo), Textos));
}

// Call it once per box, since each call adds another pair of filters. Qt runs the last one
// installed first: the key filter sees Ctrl+V, lets it pass because of its modifier, and the paste
// filter then handles it.
void Dll_Texto::Conecta(const ArregloControles &texto, std::function<bool(QWidget *)> valida)
{
    for (QWidget *w : texto) {
        if (!w) continue;
        FiltraPegado(w);
        w->installEventFilter(new FiltroTeclasCampo(*this, valida, w));
    }
}

Dll_Texto &gTexto()
{
    static std::unique_ptr<Dll_Texto> instancia;
    if (!instancia) {
        instancia = std::make_unique<Dll_Texto>();
        // The registered function empties the static pointer; a later call to gTexto would create
        // a new object and register it again.
        Contexto().registraLiberacion(OrdenLiberacion::gTexto, QStringLiteral("gTexto"), [] { instancia.reset(); });
    }
    return *instancia;
}
