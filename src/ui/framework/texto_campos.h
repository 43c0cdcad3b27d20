#pragma once
// The text-field helper: forms keep their input fields in control arrays
// (widgets named "<name>_<index>", or carrying an "index" property), address
// an element by its data-field name (dynamic property "dataField"), mark its
// kind in its tag (dynamic property "tag": "FECHA", "FMTHORA", "FMTPATENTE",
// or a number when it has no maximum length), and move through the fields
// with Enter and the arrow keys.
//
// The typing masks are plain functions over a box's state (MascaraTexto);
// Dll_Texto applies them to widgets.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QVector>

#include <functional>
#include <optional>

class DLL_BaseDatos;
class QLineEdit;
class QWidget;
class Recordset;

// A control array: element i is the widget of index i, null where the array
// has no element of that index.
using ArregloControles = QVector<QWidget *>;

// The array named `nombre` among the widgets of `formulario`.
ArregloControles ArregloDe(QWidget *formulario, const QString &nombre);
// The index of a control-array element; nullopt for a control of no array.
std::optional<int> IndiceControl(const QWidget *w);
// A control's name without its "_<index>".
QString NombreControl(const QWidget *w);

// The text of a widget, whatever its kind (line and text edits, labels, combo
// boxes, buttons), and writing it.
QString TextoControl(const QWidget *w);
void PonTextoControl(QWidget *w, const QString &texto);

// The maximum length as the suite counts it: 0 means no limit.
int LongitudMaxima(const QWidget *w);
void FijaLongitudMaxima(QWidget *w, int longitud);

namespace MascaraTexto {

// What the masks see of a text box. `cursor` is the caret (characters before
// it); replacing the text puts the caret at 0, as in the suite's text boxes.
// A selection (`largoSeleccion` characters from `inicioSeleccion`) is what a
// key typed replaces: a date or time mask blanks it and types from its start.
struct Caja {
    QString texto;
    int cursor = 0;
    int longitudMaxima = 0;   // 0: no limit
    QString tag;
    int inicioSeleccion = 0;
    int largoSeleccion = 0;

    void ponTexto(const QString &t) { texto = t; cursor = 0; largoSeleccion = 0; }
    // The caret stays within the text, as the boxes keep it.
    void ponCursor(int p) { cursor = qBound(0, p, int(texto.size())); }
    void selecciona(int inicio, int largo)
    {
        inicioSeleccion = qBound(0, inicio, int(texto.size()));
        largoSeleccion = qBound(0, largo, int(texto.size()) - inicioSeleccion);
    }
};

// Applies the box's typing rule to the key typed (a character code: 8
// backspace, 13 Enter). `tecla` becomes 0 when the box must insert nothing,
// or the character the box is to insert in its place.
void DatosOk(Caja &caja, int &tecla, QChar simboloDecimal);

// One key typed into the box: the typing rule, then what the box itself does
// with the key left (insert at the caret while there is room, backspace).
void Teclea(Caja &caja, int tecla, QChar simboloDecimal);

// A pasted (or dropped) text: each of its characters typed in turn, through
// the same rule as a key; controls (line ends, tabs) are dropped.
void Pega(Caja &caja, QStringView texto, QChar simboloDecimal);

// Whether the platform's date parser takes the text as a date ("dd/mm/yyyy",
// "d/m/yy" ...), and as a time ("hh:mm", "hh:mm:ss").
bool EsFecha(const QString &texto);
bool EsHora(const QString &texto);

} // namespace MascaraTexto

class Dll_Texto {
public:
    // Copies the current record into the elements by their data fields.
    void ClsAsignarDatos(const ArregloControles &texto, Recordset &LRCS);
    // Numbers the tab order of the elements Desde to Hasta from PrimerTab.
    void ClsTabindex(const ArregloControles &texto, std::optional<int> Desde = std::nullopt,
                     std::optional<int> Hasta = std::nullopt, int PrimerTab = 0);
    // Maximum lengths (and the "FECHA" tag of date columns) from the table's
    // columns in the database catalogue.
    void ClsLimitaTextos(const ArregloControles &texto, const QString &NombreTabla, DLL_BaseDatos &base);
    // Empties a form's fields (or only the controls named SoloObjeto).
    void ClsInicializa(QWidget *Formular, int Desde = 0, const QString &NombreLabel = QStringLiteral(".."),
                       const QString &SoloObjeto = {});
    // True for the keys that move between fields: Enter, Up and Down (Qt key codes).
    bool ClsValidar(int KeyCode) const;
    // Enter and Down move the focus to the next field, Up to the previous one;
    // the move happens when the event loop runs, not inside the call.
    void ClsKeyDown(int KeyCode);
    // The typing rule of the box for the character typed; see MascaraTexto.
    void ClsDatosOk(QWidget *Textos, int &KeyAscii);
    // The decimal symbol of the regional settings.
    QChar SimboloDec() const;
    // The index of the element whose data field is NombreField (any case);
    // 0 when none, after a message unless MostrarError is false.
    int ClsID(const QString &NombreField, const ArregloControles &texto, bool MostrarError = true);
    // With Sel, selects the box's trimmed text from the start.
    void ClsEnfoque(QWidget *Textos, bool Sel = false);

    // Wires the keys of an array's elements as the forms do: the moving keys
    // (after `valida`, when given, accepts the field) and the typing rules,
    // pastes included (FiltraPegado).
    void Conecta(const ArregloControles &texto, std::function<bool(QWidget *)> valida = {});
    // Text put into the box at its caret (its selection first removed) as if
    // typed, through ClsDatosOk character by character.
    void ClsPega(QWidget *Textos, const QString &texto);
    // Every paste into a line box goes through ClsPega: Ctrl+V and
    // Shift+Insert, the context menu's paste, the middle button and a drop.
    // With `activo`, only while it answers true (a box whose typing rule
    // comes and goes).
    void FiltraPegado(QWidget *Textos, std::function<bool()> activo = {});
};

// The shared helper of the program, created on first use.
Dll_Texto &gTexto();

// The types the catalogue reports for a table's columns: the lengths and
// kinds that ClsLimitaTextos applies.
struct ColumnaCatalogo {
    QString nombre;
    enum Clase { Otra, Fecha, Caracter, TextoLargo } clase = Otra;
    int tamano = 0;   // declared size of character columns; -1 for "max"
};
QVector<ColumnaCatalogo> ColumnasCatalogo(DLL_BaseDatos &base, const QString &tabla, bool *existe = nullptr);
// The class of a declared column type ("varchar(30)", "DATETIME", "ntext" ...).
ColumnaCatalogo::Clase ClaseTipoColumna(const QString &tipo);
