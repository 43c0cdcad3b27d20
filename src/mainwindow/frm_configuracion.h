#pragma once
// The saved analysis layouts: which fields of the sales analysis are shown
// and in which order, the row and column groupings, the chart type and a
// filter, kept under a name as rows of the settings table (group "DATOS"):
// "CRMCfg_" + name (VALORAUX: the field list "TC|IDCOMPROBANTE|FECHA|..."),
// "CRMWHERE_", "CRMGRAFICO_", "CRMFILA_" and "CRMTOTALIZAR_" + name.
//
// A layout's filter is kept as text and shown back; nothing here runs it.
// Names reach the statements as bound values.
//
// FrmConfiguracion is the main window's frame that composes, lists, loads
// and deletes them.

#include <QFrame>
#include <QString>
#include <QStringList>

#include <optional>

class DLL_BaseDatos;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The fields every layout starts with, in this order, that cannot move.
inline const QStringList kCamposFijos{QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("FECHA")};

struct ConfiguracionAnalisis {
    QStringList campos;   // the chosen fields in display order
    QString filtro;       // the condition text, as typed
    QString grafico, fila, totalizar;
};

// The chosen-field list as stored: each entry trimmed and followed by "|".
QString TextoListaCampos(const QStringList &campos);
// And back: one leading "|" dropped, blank entries skipped, entries untrimmed.
QStringList LeeListaCampos(const QString &aux);

// Stores the layout (nothing for a blank name). False when a row could not be written.
bool GuardaConfiguracion(const QString &nombre, const ConfiguracionAnalisis &c);
// The layout of that name; none when its field list is missing, empty or "|".
// A setting it lacks reads as one blank.
std::optional<ConfiguracionAnalisis> LeeConfiguracion(const QString &nombre);
// Deletes its "CRMCfg_" and "CRMWHERE_" rows. False, with the database's
// text, when a statement failed.
bool BorraConfiguracion(DLL_BaseDatos &base, const QString &nombre, QString *error = nullptr);
// The names of the stored layouts (in capitals, as the keys keep them), in key order.
QStringList ConfiguracionesGuardadas(DLL_BaseDatos &base);
// The names of the "CFGCREM_NOMBRE_" rows.
QStringList NombresConfiguracionCrm(DLL_BaseDatos &base);

class FrmConfiguracion : public QFrame {
    Q_OBJECT
public:
    // `cmbConfig`: the parameter panel's hidden layout-name list.
    FrmConfiguracion(QComboBox *cmbConfig, QWidget *parent = nullptr);

    QListWidget *lstTodos = nullptr;         // every field, ticked when chosen
    QListWidget *lstSeleccionado = nullptr;  // the chosen fields in order
    QPushButton *cmdAgregar = nullptr, *cmdQuitar = nullptr, *cmdSubir = nullptr, *cmdBajar = nullptr;
    QPushButton *CmdTodos = nullptr, *CmdNada = nullptr;
    QComboBox *CmbAgrupar = nullptr, *CmbAgrupar2 = nullptr, *CmbTipoGrafico = nullptr;
    QPlainTextEdit *TxtFiltro = nullptr;
    QListWidget *LstConfig = nullptr;
    QLineEdit *TxtConfig = nullptr;
    QPushButton *CmdGuardaBorrador = nullptr, *CmdVaciar = nullptr;
    QComboBox *CmbConfig = nullptr;

    // The base the commands read and write; none: the session's.
    DLL_BaseDatos *base = nullptr;

    void CargarCombos();
    void cmdAgregar_Click();
    void cmdQuitar_Click();
    void CmdTodos_Click();
    void cmdNada_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();
    void CmdGuardaBorrador_Click();
    void CmdVaciar_Click();
    void LstConfig_Click();
    void LeerCampos();
    void Limpiar();

private:
    DLL_BaseDatos &baseDatos() const;
    void refrescaNombres();
};
