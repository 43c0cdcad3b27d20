#pragma once
// The detail viewer windows: one business document as a page, in a window
// with a tool bar (find, print preview, print, page setup, mail, close) above
// a browser pane. The family shares this shell; each member names its
// captions, its page file, its style sheet, its page writer and how it reads
// the links of its page (despacho_visor.h).
//
// - FrmConsCpteVtasDetalle, the voucher viewer: one shared window, which the
//   main window's voucher links show (MuestraDetalleComprobante).
// - FrmControlDiferenciasCBTEDetalle, the older voucher viewer: a new window
//   for each voucher link of a viewer's page.
// - FrmControlDiferenciasCBTECTABLE, the accounting-entry viewer: one
//   shared window, which every entry link shows.
// - FrmControlDiferenciasRECIBODetalle, the receipt viewer, and
//   FrmControlDiferenciasTCSTOCK, the stock-movement viewer: a new window
//   for each link.
// - FrmControlDiferenciasPopUp, the account pages' viewer: shows a page its
//   caller wrote, looks up the accounts of its account links and opens the
//   shared windows of the others.
// The windows open one another through AperturasVisores().
//
// Every window writes its own page file in the user's work folder (a later
// window never rewrites what an earlier one shows) and removes it when it
// closes; the account pages' viewer shows its caller's file and leaves it.
// Links are commands: they never navigate.

#include "ui/framework/navegador.h"
#include "vouchers/viewer/cls_vede_rozo_htm.h"
#include "vouchers/viewer/despacho_visor.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QToolBar;
class clsConsCptesVtas;

// The differences between the members of the family (sizes in twips).
struct MiembroVisor {
    VisorDetalle visor = VisorDetalle::Comprobante;
    QString nombre;               // the window's object name
    QString captionInicial;       // before the first Mostrar
    QString prefijoCaption;       // Mostrar's caption: this, the type, a blank, branch, number and letter
    QString archivoPagina;        // the page file's name (made unique per window)
    bool hojaDetalle = false;     // Style_VedeROZO.css in the detail pages' folder; else Style.css
    bool mail = false;            // the "MAIL" button sends the page
    bool paginaDelLlamador = false;   // shows the page its caller wrote, named `archivoPagina`
    QSizeF ventana;
    QRectF barra, panel;
};

class FrmVisorDetalle : public QWidget {
    Q_OBJECT
public:
    ~FrmVisorDetalle() override;

    const MiembroVisor &miembro() const { return miembro_; }
    // The user's work folder and this window's page file, set by Mostrar.
    QString CarpetaTrabajo;
    QString ArchivoPagina;

    QToolBar *Toolbar1 = nullptr;
    PanelNavegador &wbExplorer() { return *navegador_; }

    // A tool-bar button by its key (letter case ignored).
    void Toolbar1_ButtonClick(const QString &clave);
    // A followed link of the page.
    void wbExplorer_BeforeNavigate2(const QUrl &url);

    // Where the windows get their browser pane; tests put a pane of their own.
    using FabricaPanel = std::function<std::unique_ptr<PanelNavegador>(QWidget *padre)>;
    static FabricaPanel &fabricaPanel();

protected:
    FrmVisorDetalle(MiembroVisor miembro, QWidget *parent);

    // What every Mostrar does, each step passed over when it fails: the work
    // folder and this window's page file, the caption (the prefix and
    // `clave`), the style sheet, the page (written by `escribe` into the
    // path it gets), and the page shown in the pane. Without a writer the
    // page is the caller's, and the caption stays.
    void muestra(const QString &clave, const std::function<void(const QString &ruta)> &escribe);
    void Navegar(const QString &ruta);

    // The window of a kind that the links share, created on first use.
    template <class T>
    static QPointer<T> &ranura()
    {
        static QPointer<T> ventana;
        return ventana;
    }
    template <class T>
    static T &compartida()
    {
        QPointer<T> &v = ranura<T>();
        if (!v) v = new T;
        return *v;
    }

    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void creaControles();
    void acomoda();
    void accion(const AccionEnlaceVisor &a);
    // An account of the page's account link: true when the chart holds it.
    bool existeCuenta(const QString &cuenta);

    MiembroVisor miembro_;
    std::unique_ptr<PanelNavegador> navegador_;
    std::unique_ptr<clsConsCptesVtas> hojaClientes_;
    std::unique_ptr<clsVedeRozo_HTM> hojaDetalle_;
};

// The voucher viewer of the main window's links: one shared window.
class FrmConsCpteVtasDetalle : public FrmVisorDetalle {
    Q_OBJECT
public:
    explicit FrmConsCpteVtasDetalle(QWidget *parent = nullptr);
    ~FrmConsCpteVtasDetalle() override;

    // The shared window, created on first use; the current one, null when
    // there is none.
    static FrmConsCpteVtasDetalle &Instancia() { return compartida<FrmConsCpteVtasDetalle>(); }
    static FrmConsCpteVtasDetalle *InstanciaActual() { return ranura<FrmConsCpteVtasDetalle>().data(); }

    // Writes the voucher's page and shows it in the pane (the window itself
    // is shown by the caller). With EsSPNL, the purchase request whose
    // number is the branch, number and letter instead.
    void Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero, const QString &iLetra,
                 bool EsVenta);
    bool EsSPNL = false;
};

// The older voucher viewer: a new window for each link that opens it.
class FrmControlDiferenciasCBTEDetalle : public FrmVisorDetalle {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasCBTEDetalle(QWidget *parent = nullptr);

    void Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero, const QString &iLetra,
                 bool EsVenta, const QString &Cuenta = {});

    // The window the account pages' links share.
    static FrmControlDiferenciasCBTEDetalle &Instancia() { return compartida<FrmControlDiferenciasCBTEDetalle>(); }
    static FrmControlDiferenciasCBTEDetalle *InstanciaActual() { return ranura<FrmControlDiferenciasCBTEDetalle>().data(); }
};

// The accounting-entry viewer: one shared window.
class FrmControlDiferenciasCBTECTABLE : public FrmVisorDetalle {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasCBTECTABLE(QWidget *parent = nullptr);

    static FrmControlDiferenciasCBTECTABLE &Instancia() { return compartida<FrmControlDiferenciasCBTECTABLE>(); }
    static FrmControlDiferenciasCBTECTABLE *InstanciaActual() { return ranura<FrmControlDiferenciasCBTECTABLE>().data(); }

    // The voucher's entry; with an account, only the entry of its line.
    void Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero, const QString &iLetra,
                 const QString &iCuenta = {});
};

// The receipt viewer: a new window for each link that opens it (the account
// pages' links share one).
class FrmControlDiferenciasRECIBODetalle : public FrmVisorDetalle {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasRECIBODetalle(QWidget *parent = nullptr);

    static FrmControlDiferenciasRECIBODetalle &Instancia() { return compartida<FrmControlDiferenciasRECIBODetalle>(); }
    static FrmControlDiferenciasRECIBODetalle *InstanciaActual() { return ranura<FrmControlDiferenciasRECIBODetalle>().data(); }

    void Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero, const QString &iLetra,
                 bool EsVenta);
};

// The stock-movement viewer: a new window for each link that opens it.
class FrmControlDiferenciasTCSTOCK : public FrmVisorDetalle {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasTCSTOCK(QWidget *parent = nullptr);

    void Mostrar(const QString &iTc, const QString &iSucursal, const QString &iNumero, const QString &iLetra,
                 bool EsVenta);
};

// What the caller of the account pages' viewer passes with its page, kept
// as it came.
struct ParametrosCuenta {
    QString nombreArchivo;
    QVariant Titulo;
    QString Cuenta;
    QVariant EsHoja;
    QString FhInicio, FhTope;
    qint16 eTipoListado = 0;
    QStringList eUnidadesNegocio, eCentrosCostos;
    bool eNormal = false;
    QVariant eCantidadNiveles;
};

// The account pages' viewer ("Detalle de cuenta"): shows the page its caller
// wrote as PaginaCuenta() before Mostrar.
class FrmControlDiferenciasPopUp : public FrmVisorDetalle {
    Q_OBJECT
public:
    explicit FrmControlDiferenciasPopUp(QWidget *parent = nullptr);

    static FrmControlDiferenciasPopUp &Instancia() { return compartida<FrmControlDiferenciasPopUp>(); }
    static FrmControlDiferenciasPopUp *InstanciaActual() { return ranura<FrmControlDiferenciasPopUp>().data(); }
    // Where the caller writes the page: beside the detail pages' style sheet.
    static QString PaginaCuenta();

    void Mostrar(const ParametrosCuenta &parametros);
    const ParametrosCuenta &parametros() const { return parametros_; }

private:
    ParametrosCuenta parametros_;
};

// How the viewers open one another, send a page (the sending form) and
// start the article program. Each can be replaced (by a later viewer, a
// test); a window left empty tells the operator that it is not available yet.
struct AperturasVisor {
    std::function<void(const ArgumentosVisor &, bool modal)> comprobanteAnterior;
    std::function<void(const ArgumentosVisor &)> recibo;
    std::function<void(const ArgumentosVisor &)> stock;
    std::function<void(const ArgumentosVisor &)> asiento;
    std::function<void(const QString &codigo)> articulo;
    // The account pages' viewer opens the shared windows of these two.
    std::function<void(const ArgumentosVisor &)> comprobanteAnteriorCompartido;
    std::function<void(const ArgumentosVisor &)> reciboCompartido;
    // The sending form, with the account (none) and the page file.
    std::function<void(const QString &Cuenta, const QString &Arch)> EnviarMail_Especial;
};
AperturasVisor &AperturasVisores();

// The main window's voucher link: the shared voucher viewer shows the voucher
// and comes to the front.
void MuestraDetalleComprobante(const QString &iTc, const QString &iSucursal, const QString &iNumero,
                               const QString &iLetra, bool EsVenta);
