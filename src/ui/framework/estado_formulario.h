#pragma once
// Saved form state: what the operator last entered in a form (texts, ticks,
// choices, column widths) and, for a plain form key, where the form stood on
// the screen, kept in TA_CONFIG_FORM, one row per saved property, per form
// key and application user. Report templates are the same rows under a
// template key and the empty user (plantillas_formulario.h).
//
// The rules (rows, statements, lookup keys, the place's limits) are plain
// functions in EstadoFormulario; GuardaValoresFormulario and
// RecuperaUltimosValoresDB walk a form's widgets and apply them.
//
// Widgets map onto the stored type names by class:
//   QLineEdit, QTextEdit, QPlainTextEdit  "TextBox"     ("Text")
//   QCheckBox                             "CheckBox"    ("Value": 0, 1 checked, 2 grey)
//   QRadioButton                          "OptionButton" ("Value": True / False)
//   QComboBox                             "ComboBox"    ("ListIndex")
//   QListWidget                           "ListBox"     ("List", "Selected")
//   QTreeView (and QTreeWidget)           "ListView"    ("ColWidth", "ColPosition")
//   a widget implementing GrillaDatosQx   "QXDBGRID"    ("PageSize", "CamposSel", "ColWidth")
// Control arrays follow the text-field helper: "<name>_<index>" or an
// "index" property; the data field is the "dataField" property. Widgets
// without a name, windows inside the form and the insides of a control of
// its own (property "controlUsuario") are not visited. Sizes are in twips.

#include "core/consultas.h"

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class DLL_BaseDatos;
class QCheckBox;
class QWidget;

namespace EstadoFormulario {

// The stored type names, compared without regard to case.
inline const QString kTextBox = QStringLiteral("TextBox");
inline const QString kCheckBox = QStringLiteral("CheckBox");
inline const QString kOptionButton = QStringLiteral("OptionButton");
inline const QString kComboBox = QStringLiteral("ComboBox");
inline const QString kListBox = QStringLiteral("ListBox");
inline const QString kListView = QStringLiteral("ListView");
inline const QString kGrilla = QStringLiteral("QXDBGRID");

// The template selector, never restored.
inline const QString kSelectorPlantilla = QStringLiteral("CboPlantilla");

inline constexpr int kFilasPorInsercion = 500;
inline constexpr int kAnchoFormulario = 100;
inline constexpr int kAnchoCampo = 50;
// The smallest width and height a restored form keeps, in twips.
inline constexpr double kMinimoLugar = 3500;

// One saved property.
struct Fila {
    QString tipo;        // TIPOOBJETO
    QString nombre;      // NOMBRE
    QString propiedad;   // PROPIEDAD
    QString dataField;   // DATAFIELD
    QString valor;       // VALOR
    bool operator==(const Fila &) const = default;
};

// The form key as stored: the form's name and the suffix, cut to 100 characters.
QString ClaveFormulario(const QString &nombreFormulario, const QString &sufijo);
// The user of the rows: empty when the suffix holds "@" (templates).
QString UsuarioPara(const QString &sufijo, const QString &usuarioSistema);
// Whether a gathered row is written when only `nombre`'s rows are replaced:
// always with an empty `nombre`, else when it names the row's control or type.
bool PasaFiltro(const Fila &fila, const QString &nombre);

// The delete that a save starts with; the form key and user are bound. With
// `nombre`, only the rows of that control (or type) go.
SentenciaSQL SentenciaBorrado(const QString &claveFormulario, const QString &usuario, const QString &nombre = {});
// The multi-row inserts, at most `filasPorSentencia` rows each, in the rows'
// order. The form key, user, data field and value are bound; the type,
// control and property names (the program's own) are literals.
QVector<SentenciaSQL> SentenciasInsercion(const QString &claveFormulario, const QString &usuario,
                                          const QVector<Fila> &filas, const DLL_BaseDatos &base,
                                          int filasPorSentencia = kFilasPorInsercion);
// The read of a form key's rows, in the order they were written.
SentenciaSQL SentenciaLectura(const QString &claveFormulario, const QString &usuario);

// The key a stored row is looked up by: the four texts trimmed, in capitals,
// joined with "|".
QString ClaveBusqueda(const QString &tipo, const QString &nombre, const QString &dataField,
                      const QString &propiedad);

// The stored values of a restore, by lookup key, in stored order.
class MapaEstado {
public:
    void agrega(const Fila &fila);
    // Null when the key has no stored row.
    const QStringList *valores(const QString &clave) const;
    std::optional<QString> primero(const QString &clave) const;
    bool vacio() const { return mapa_.isEmpty(); }

private:
    QHash<QString, QStringList> mapa_;
};

// The number at the start of a text ("12 abc" 12, "abc" 0), as tick states
// and list positions are read.
int NumeroInicial(const QString &texto);
// "True"/"False" (any case) or a number (0 false); nullopt otherwise.
std::optional<bool> LeeBooleano(const QString &texto);
// A measure written in the workstation's number format (or with a "."):
// nullopt when it is not a number.
std::optional<float> LeeMedida(const QString &texto);

// A form's place and size in twips.
struct Lugar {
    double arriba = 0, izquierda = 0, ancho = 0, alto = 0;
    bool operator==(const Lugar &) const = default;
};

// Border styles whose size is not restored: fixed single (1), fixed dialog
// (3), fixed tool window (4).
bool EsBordeFijo(int estiloBorde);

// The limits of a restored place on a screen of that size (twips): a left
// or top off the screen becomes 0, the width at most the screen's, width and
// height at least 3500.
Lugar AjustaLugar(Lugar lugar, const QSizeF &pantalla);

// The stored place of the form applied to `actual` ("Top", "Left", and
// "Width", "Height" unless the border is fixed), then the limits. nullopt
// when a stored measure cannot be read.
std::optional<Lugar> LugarRestaurado(const MapaEstado &mapa, const QString &nombreFormulario, Lugar actual,
                                     bool bordeFijo, const QSizeF &pantalla);

} // namespace EstadoFormulario

// The suite's data grid, as the saved state sees it: a page size and the
// selected fields as texts, and the column widths (twips) of its inner grid.
// A widget that implements it is saved as "QXDBGRID".
class GrillaDatosQx {
public:
    virtual ~GrillaDatosQx() = default;
    virtual QString PageSize() const = 0;
    virtual void setPageSize(const QString &valor) = 0;
    virtual QString CamposSel() const = 0;
    virtual void setCamposSel(const QString &valor) = 0;
    virtual int Cols() const = 0;
    virtual int ColWidth(int columna) const = 0;
    virtual void setColWidth(int columna, int ancho) = 0;
};

// The stored type name of a widget; "" for widgets that are not saved.
QString TipoObjeto(const QWidget *w);
// The form's controls in visiting order.
QVector<QWidget *> ControlesFormulario(QWidget *formulario);
// The rows of one control (list boxes only with `opcion`).
QVector<EstadoFormulario::Fila> FilasControl(QWidget *control, bool opcion);
// Every row of the form, in writing order; the form's own place last when
// `conLugar`.
QVector<EstadoFormulario::Fila> FilasFormulario(QWidget *formulario, bool conLugar, bool opcion);
// The form's place and size in twips, and whether its border is fixed (the
// "BorderStyle" property, or a fixed size).
EstadoFormulario::Lugar LugarFormulario(const QWidget *formulario);
bool BordeFijo(const QWidget *formulario);

// Writes the state of `form` under its name and `sufijo` for the current
// user (the empty user when `sufijo` holds "@"; the place only with an empty
// `sufijo`). With `nombre`, only that control's (or type's) rows are
// replaced; with `opcion`, list boxes are written too. The delete and the
// inserts run as one transaction: a failure leaves the previous state whole.
// Shows nothing; returns false when nothing was written. `base` defaults to
// the session's database.
bool GuardaValoresFormulario(QWidget *form, const QString &sufijo, const QString &nombre = {}, bool opcion = false,
                             DLL_BaseDatos *base = nullptr);

// Puts back the state stored under the form's name and `OtrosParametros`
// (only the controls named OnlyObjectName, when given); the place only with
// an empty `OtrosParametros`. Reads once; a control whose value cannot be
// applied is passed over. Shows nothing, raises nothing.
void RecuperaUltimosValoresDB(QWidget *Form, const QString &OtrosParametros, const QString &OnlyObjectName = {},
                              DLL_BaseDatos *base = nullptr);

// A check box's value as the suite's forms hold and test it: 0 clear, 1
// ticked, 2 grey. Every form reads and writes its boxes through these two,
// never through Qt's own numbering (where a ticked box is 2).
int ValorCasilla(const QCheckBox *casilla);
void PonValorCasilla(QCheckBox *casilla, int valor);

// A hook called before a restore reads its rows; it does nothing.
void RecuperaColorDB(QWidget *Form, const QString &OtrosParametros);
