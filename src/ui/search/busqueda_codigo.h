#pragma once
// BusquedaCodigo: the search box that a form pops up under one of its text
// fields. While the operator types it lists up to 100 rows of the field's
// lookup table (the table map, mapa_busqueda.h) whose description or code
// holds the typed text; the operator picks a row or confirms the typed text,
// and the control hands the code back through CodigoSeleccionado. Date
// fields get a month calendar instead of the list; simple code tables offer
// the "+" button that adds the typed text as a new row (alta_directa.h).
//
// The control reads through a connection of its own: a second connection of
// the data layer to the session's database, opened on first use.

#include "platform/error_ejecucion.h"
#include "ui/search/mapa_busqueda.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class DLL_BaseDatos;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

class BusquedaCodigo : public QFrame {
    Q_OBJECT
public:
    explicit BusquedaCodigo(QWidget *parent = nullptr);
    ~BusquedaCodigo() override;

    // ---- what hosts set and read
    // The connection text of the session's database (DLL_BaseDatos::
    // CadenaConexion, which holds no password). Empty: the control stays
    // without a connection and lists nothing.
    QString gConnString;
    // The database whose connection the control's own one repeats; none:
    // the session's.
    DLL_BaseDatos *basePrincipal = nullptr;
    // The search of the field: the row source, description and code columns
    // and the extra condition, as the table map left them.
    PreparacionBusqueda busqueda;
    QString &Tabla = busqueda.Tabla;
    int SelStartInicial = 0;
    QString Buscar;
    QString TextoIngresado;
    QString codigo;
    QString CodigoNoConfirmado;
    QString CodigoAnt;
    QString idLista;
    QString Cuenta;
    QString Usuario;
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;

    // ---- operations
    // Prepares the search of a field's tag; false when it has none.
    bool BusquedaDisponible(const QString &TB);
    // Lists the rows for Buscar (or, with the calendar shown, moves it).
    void Busqueda();
    // Sets codigo (the box's text, or the chosen row's code) and raises
    // CodigoSeleccionado.
    void ObtieneCodigo(bool DesdeTxt = false);
    // Opens the control's own connection and reads the two switches. A
    // failing step goes to TratamientoErrores: Retry repeats it, Ignore goes
    // on with the next, Abort leaves (the connection may stay closed).
    void AbrirConexion();
    // The control's own error box: "Ha ocurrido el Siguiente Error (n) ..."
    // titled with the error's source, " - " and the routine when given, and
    // " Aviso al operador!!! "; Abort, Retry and Ignore with the stop icon
    // unless other buttons are given. Returns the button pressed; an error
    // numbered 0 shows nothing and returns 0.
    int TratamientoErrores(const ErrorEjecucion &CodErr, std::optional<int> Botones = std::nullopt,
                           const QString &Rutina = {});
    // One setting through the procedure sp1_getCfg: " " when there is none.
    // A failure goes to TratamientoErrores ("sp_Cfg"): Ignore goes on (as
    // with no setting), Abort and Retry leave with an empty result.
    QString sp_Cfg(const QString &Campo, QString *ValorAux = nullptr);
    // Whether the current table offers the "+" button to Usuario.
    bool AltaDisponible();
    // The "+" button: the typed text as a new row of the current table.
    void imgMas_Click();
    bool ConexionAbierta() const { return conexionAbierta_; }
    DLL_BaseDatos *conexion() { return cnn_.get(); }

    // ---- the field the box belongs to
    // The host field that opened the box: the box starts from that field's
    // text (nothing of an earlier field stays in it) and closes with it,
    // when the field is hidden or disabled.
    void AbiertaPara(QLineEdit *campo);
    QLineEdit *Campo() const { return campo_; }

    // ---- the month calendar
    void CargarCalendario();
    void CargarMesAnio();
    void ArmarAlmanaque(const QString &Mes, const QString &anio);
    void Seleccionar(int DIA, bool Asignar = false);
    bool CalendarioVisible() const;
    // A click, a double click and Enter on day button k.
    void OptDia_Click(int k);
    void OptDia_DblClick(int k);

    // ---- parts
    QLineEdit *TxtBusqueda = nullptr;
    QListWidget *LstBusqueda = nullptr;
    QToolButton *IMGOK = nullptr;
    QToolButton *imgMas = nullptr;
    QToolButton *ImgX = nullptr;
    QFrame *Calendar = nullptr;
    QComboBox *CmbMes = nullptr;
    QComboBox *CmbAnio = nullptr;
    QVector<QLabel *> LblDesc;
    QVector<QToolButton *> OptDia;

signals:
    // A code was chosen (empty: the search was cancelled).
    void CodigoSeleccionado();
    // The focus went to another control of the same window.
    void PerdioFoco();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void TxtBusqueda_Change();
    void enterEnCaja();
    // Tab: the highlighted row's code, as Enter in the list; with no row
    // highlighted, as Enter in the search box.
    void tabulador();
    void LstBusqueda_Click();
    void IMGOK_Click();
    void ImgX_Click();
    void disponer();
    bool esFecha() const;
    int indiceDia(const QString &caption) const;
    QString vendedorDeUsuario(const QString &usuario);

    std::unique_ptr<DLL_BaseDatos> cnn_;
    QPointer<QLineEdit> campo_;
    bool conexionAbierta_ = false;
    bool SaltarBusqueda = false;
    int AnchoCodigo = 4;
    bool CalendarioListo = false;
    bool disponiendo_ = false;
    QButtonGroup *grupoDias_ = nullptr;
};

// ---- how a host calls the control up (Rt_BusquedaCodigo) ---------------------

class QKeyEvent;

// Whether a released key opens or follows the search: F5, space, digits,
// letters, the numeric keypad, F1 to F11, Delete and Backspace.
bool TeclaDeBusqueda(int tecla, bool tecladoNumerico);

// The keys a host's field has seen pressed as typing, for its key-release
// handler. SigueTeclasEscritas goes after the field's other event filters,
// so that it sees each key before them (a typing mask that takes a key
// passes it to no one else). TeclaEscritaSoltada, in the handler of a key
// release, is true when the key's press reached this field with no Ctrl,
// Alt or Meta held: the only releases that may open or follow the search.
// Ctrl+A released Ctrl first, a key pressed in another control and released
// in this one, and a held key's repeats are no typing of this field.
void SigueTeclasEscritas(QWidget *campo);
bool TeclaEscritaSoltada(const QWidget *campo, const QKeyEvent &evento);

// Called on every key released in a host's field: prepares the control for
// the field's tag ("tag" property), places it over the field and shows it,
// or makes the list follow the typing; `modo` is the placement mode ("0").
// Tags that have no search leave the control alone. The field's tag is the
// same afterwards.
void MostrarBusquedaCodigo(BusquedaCodigo &control, QLineEdit *texto, int tecla, bool tecladoNumerico = false,
                           const QString &modo = QStringLiteral("0"));

// The control's size over a field of that size, in pixels: as wide as the
// field when it is wider than the standard width, else the standard or the
// date width; ten times the field's height.
QSize TamanoBusqueda(const QSize &campo, const QString &tag);

// Where a list row of the box shows its two parts within the row's
// rectangle: the code right-aligned in a column as wide as the widest code
// of the list needs (`anchoCodigo`), the description in what is left on its
// left, so that the code is always in view.
struct ZonasFilaBusqueda {
    QRect descripcion, codigo;
};
ZonasFilaBusqueda ZonasDeFila(const QRect &fila, int anchoCodigo, int margen = 4);
