#pragma once
// The engine shared by the two owner-drawn toolbars of the client's forms:
// UtilNet (the standard toolbar: side bar of the main window, command bar of
// the sending and task forms) and TBarRep (the report forms' strip). A host
// fills the bar with items keyed by tag and receives `click` with the chosen
// item's tag in capitals, by mouse or by shortcut key (`KeyAnalisis`).
//
// The bar keeps one store of items (tag, caption, tooltip, icon files, badge,
// attention mark, check state) and paints each item from a view that is
// updated only when the item is painted (`PintarItem`, `UbicarPartesItem`) or
// the whole bar is laid out (`ReubicarItems`), as the suite's controls do.
// Sizes and positions are in twips (twips.h). The rules that need no window
// live in disposicion_barra.h. The code is in barra_base.cpp (creation, items,
// mouse), barra_base_dibujo.cpp (layout, painting, styles and icons) and
// barra_base_propiedades.cpp (properties and saved state).
//
// The toolbars never raise an error to their host: settings end in defaults,
// icon problems in a base icon or in no icon.

#include "ui/toolbars/bolsa_propiedades.h"
#include "ui/toolbars/colores_barra.h"
#include "ui/toolbars/disposicion_barra.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

class QKeyEvent;

// What one item position shows, as last painted.
struct VistaItem {
    // The item box.
    bool cajaVisible = false;
    QRectF caja;
    ColorVB fondo = 0;
    bool borde = false;
    bool habilitado = true;
    int imagen = -1;               // base icon shown by the box (-1: none)
    // The icon surface over the box, with the item's icon file.
    bool iconoVisible = false;
    QString archivoIcono;
    // Marks drawn on the box or icon surface.
    bool casilla = false, casillaMarcada = false;
    bool punto = false;
    ColorVB colorPunto = 0;
    // The caption.
    bool captionVisible = false;
    QRectF caption;
    QString texto;
    bool ajusteLinea = false;
    ColorVB colorTexto = 0;
    double tamFuente = 8;
    bool centrado = true;
    // The count badge.
    bool badgeVisible = false;
    QRectF badge;
    QString textoBadge;
    ColorVB fondoBadge = 0, colorBadge = 0;
    QString toolTip;
};

class BarraBase : public QWidget {
    Q_OBJECT
    // Reached by name by the form styling.
    Q_PROPERTY(int Theme READ Theme WRITE SetTheme)
    Q_PROPERTY(int Estilo READ Estilo WRITE SetEstilo)

public:
    ~BarraBase() override;

    Barra::Perfil perfil() const { return mPerfil; }

    // ---- Colour styles
    // Style 1 to 5 (any other number: 2): palette colours, relayout.
    Q_INVOKABLE void ApplyColorStyle(int nStyle);
    // The editor-like dark look; `tamIconoPx` is accepted and not used.
    void AplicarEstiloVSCode(bool mostrarTitulos = false, int tamIconoPx = 0);

    // ---- Items
    void LoadDefaultItems();
    void LoadDefaultItemsReportes();
    void ClearItems();
    // Icons come from the image folder only: changes nothing, returns false.
    bool SetItemIcon(const QString &tag, const QString &archivo);
    void SetItemBadge(const QString &tag, qint32 cantidad);
    void SetItemVisible(const QString &tag, bool visible);
    bool ItemVisible(const QString &tag) const;
    void SetItemEnabled(const QString &tag, bool enabled);
    bool ItemEnabled(const QString &tag) const;
    void SetActive(const QString &tag);
    // Shortcut keys by the suite's key codes (Esc 27, F2 113 ... F10 121);
    // the form passes its key-down codes. Raises `click` for the matching
    // usable item; Esc falls back from CANCELAR to CERRAR.
    void KeyAnalisis(int keyCode);
    void KeyAnalisis(const QKeyEvent *evento);
    void LoadVSCodeSample();
    void LoadIconsFromFolder(const QString &carpeta);
    void RefreshIcons();

    // ---- Properties
    bool ImpresoraCheckable() const { return mImpresoraCheckable; }
    void SetImpresoraCheckable(bool v);
    bool ImpresoraChecked() const { return mImpresoraChecked; }
    void SetImpresoraChecked(bool v);
    bool CompartirCheckable() const { return mCompartirCheckable; }
    void SetCompartirCheckable(bool v);
    bool CompartirChecked() const { return mCompartirChecked; }
    void SetCompartirChecked(bool v);
    float GroupGap() const { return mGroupGap; }
    void SetGroupGap(float v);
    QString GroupBreakAfterTag() const { return mGroupBreakTag; }
    void SetGroupBreakAfterTag(const QString &v);
    QString GroupBreakTag() const { return mGroupBreakTag; }
    void SetGroupBreakTag(const QString &v);
    bool ShowCaptions() const { return mShowCaptions; }
    void SetShowCaptions(bool v);
    bool MostrarTitulo() const { return mShowCaptions; }
    void SetMostrarTitulo(bool v);
    bool ConTitulo() const { return mShowCaptions; }
    void SetConTitulo(bool v);
    bool Horizontal() const { return mHorizontal; }
    void SetHorizontal(bool v);
    bool ModoHorizontal() const { return mHorizontal; }
    void SetModoHorizontal(bool v);
    bool AutoOrientacion() const { return mAutoOrientacion; }
    void SetAutoOrientacion(bool v);
    // The whole bar: while false, items paint as disabled and ignore the
    // mouse (shortcut keys still work). The widget's own enabled state is
    // not touched.
    bool Enabled() const { return mEnabledBarra; }
    void SetEnabled(bool v);
    float ItemHeight() const { return mItemHeight; }
    void SetItemHeight(float v);
    float ItemGap() const { return mItemGap; }
    void SetItemGap(float v);
    float TopOffset() const { return mTopOffset; }
    void SetTopOffset(float v);
    float TopBotones() const { return mTopOffset; }
    void SetTopBotones(float v);
    float IconSize() const { return mIconSize; }
    void SetIconSize(float v);
    int IconPx() const { return mIconPx; }
    void SetIconPx(int v);
    int TamanoIcono() const { return mIconPx; }
    void SetTamanoIcono(int v);
    QString ImageFolder() const { return mImageFolder; }
    void SetImageFolder(const QString &v);
    bool DebugMode() const { return mDebugMode; }
    void SetDebugMode(bool v);
    QString ContextUserName() const { return mContextUserName; }
    void SetContextUserName(const QString &v);
    QString ContextDbName() const { return mContextDbName; }
    void SetContextDbName(const QString &v);
    bool EstiloVSCode() const { return mEstiloVSCode; }
    void SetEstiloVSCode(bool v);
    int Estilo() const { return mEstilo; }
    void SetEstilo(int v);
    // The value written is not used: the style comes from the settings file.
    int Theme() const { return mEstilo; }
    void SetTheme(int v);
    ColorVB NormalBackColor() const { return mNormalBackColor; }
    void SetNormalBackColor(ColorVB v);
    ColorVB ActiveBackColor() const { return mActiveBackColor; }
    void SetActiveBackColor(ColorVB v);
    ColorVB ActiveBarColor() const { return mActiveBarColor; }
    void SetActiveBarColor(ColorVB v);
    // Caption font from the settings file, icons again, relayout.
    void ActualizarBotones();

    // Every property by name, letter case ignored, including the per-item
    // family (`NuevoEnabled`, `ConsultaVisible`, ...). `Propiedad` gives an
    // invalid value for an unknown name; `FijaPropiedad` returns false for an
    // unknown name or a value of the wrong kind, and then changes nothing.
    QVariant Propiedad(const QString &nombre);
    bool FijaPropiedad(const QString &nombre, const QVariant &valor);
    QStringList NombresPropiedades() const;

    // ---- Saved state (kept by the host form)
    // The values of a new toolbar (the constructor applies them).
    void InitProperties();
    // Restores a saved state. Returns false (with the reason) when a stored
    // value has the wrong kind; the bar is then laid out as far as it got.
    bool ReadProperties(const BolsaPropiedades &bolsa, QString *error = nullptr);
    void WriteProperties(BolsaPropiedades &bolsa) const;

    // ---- What the bar holds and shows
    int ItemCount() const { return mItemCount; }
    QString ItemTag(int posicion) const;
    QString ItemCaption(int posicion) const;
    QString ItemToolTip(int posicion) const;
    int ItemBadge(const QString &tag) const;
    bool ItemHasIcon(int posicion) const;
    QString ItemIconFile(int posicion, int variante = 0) const;   // 0 normal, 1 over, 2 dis
    int IndiceItem(const QString &tag) const { return BuscarIndiceTag(tag); }
    int ActiveIndex() const { return mActive; }
    int HoverIndex() const { return mHover; }
    int Capacidad() const { return mUpper + 1; }
    int PartesCreadas() const { return mLoadedUpper + 1; }
    QString FuenteTitulos() const { return mFuente; }
    const VistaItem &Vista(int posicion) const;
    const Barra::Disposicion &UltimaDisposicion() const { return mDisposicion; }
    ColorVB ColorFondoControl() const { return mFondoControl; }
    // The item under a point of the widget (pixels), or -1.
    int ItemEn(const QPoint &punto) const;
    // The box (or caption button) of a position, in pixels.
    QRect RectanguloItem(int posicion) const;

    QSize sizeHint() const override;

signals:
    // The chosen item's stored tag, in capitals.
    void click(const QString &tag);
    // A checkable item was toggled (its caption and new state), before `click`.
    void CheckClick(const QString &caption, bool checked);
    // A property was assigned (its name).
    void PropertyChanged(const QString &nombre);

protected:
    BarraBase(Barra::Perfil perfil, QWidget *parent);

    // Items of the standard bar only.
    bool AgregaItem(const QString &tag, const QString &caption, const QString &toolTip, bool checkable);
    void SetItemAttention(const QString &tag, bool atencion, ColorVB color = -1);
    bool ItemAttention(const QString &tag) const;
    void SetItemCheckable(const QString &tag, bool checkable);
    bool ItemCheckable(const QString &tag) const;
    void SetItemChecked(const QString &tag, bool checked);
    bool ItemChecked(const QString &tag) const;
    bool SoloTitulo() const { return mSoloTitulo; }
    void SetSoloTitulo(bool v);
    float ButtonGap() const { return mItemGap; }
    void SetButtonGap(float v);
    float SeparacionBotones() const { return mItemGap; }
    void SetSeparacionBotones(float v);
    // The report bar only.
    bool MensajesVisible() const { return mMensajesVisible; }
    void SetMensajesVisible(bool v);
    bool MensajeEnabled() const { return mMensajeEnabled; }
    void SetMensajeEnabled(bool v);

    // Relayout hold: relayouts asked for meanwhile run once on the last resume.
    void SuspenderReubicacion();
    void ReanudarReubicacion();

    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void leaveEvent(QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    struct Item {
        QString tag, caption, toolTip;
        QString tagMayus;   // the tag in capitals, as tags are compared
        QString iconFile, iconOverFile, iconDisFile, drawnIconFile;
        qint32 drawnIconState = -1;
        bool visible = false, enabled = true;
        qint32 badge = 0;
        bool attention = false;
        ColorVB attentionColor = RGB(220, 64, 64);
        bool checkable = false, checked = false;
        bool hasIcon = false;
    };
    struct Parte {
        int imagenCaja = -1;   // the base icon the box shows
        QString tagTexto;      // the caption last given to a standard position
        VistaItem vista;
    };

    // Creation and growth.
    void Inicializa();
    bool AsegurarCapacidad(int upper);
    void AsegurarControles(int upper);
    void LimpiarItem(int i);
    void CapturarIconosBase();
    void AsignarIconoBase(int i, const QString &tag);
    void AgregarItemEstandar(const Barra::ItemFijo &item);
    void AsegurarItemsEstandar();

    int BuscarIndiceTag(const QString &tag) const;
    bool Usable(int i) const;
    bool EsCheckablePorIndice(int i) const;
    bool EstaCheckedPorIndice(int i) const;
    void FijarCheckedPorIndice(int i, bool checked);

    // Mouse.
    void ProcesarClickItem(int i);
    void FijarHover(int i);

    // Layout and painting.
    void ReubicarItems();
    void RepintarItem(int i);
    void PintarItem(int i);
    void UbicarPartesItem(int i);
    void UbicarTituloItem(int i);
    double MedirAnchoTitulo(int i) const;
    bool ItemUsaIcono(int i) const;
    bool ImagenEnCaja(int i) const;
    void OcultaPartes(int i);
    Barra::EntradaColores Colores() const;
    QFont FuenteCaption(const VistaItem &v) const;
    double AnchoTexto(const QFont &f, const QString &texto) const;
    double AltoTexto(const QFont &f) const;
    QString CaptionAjustado(int i, double ancho) const;

    // Styles, fonts and icons.
    int EstiloContexto() const;
    void AplicarFuenteIni();
    void FijaArchivosIcono(int i, const QString &carpeta);
    void CargarIconosPNG(int i);
    void UsarIconoBase(int i);
    QString ArchivoIconoEstado(int i) const;
    QImage ImagenArchivo(const QString &archivo) const;

    // Per-item family.
    QVariant LeerEnabledPorTag(const QString &tag);
    QVariant LeerVisiblePorTag(const QString &tag);
    bool FijarEnabledPorTag(const QString &tag, const QVariant &valor, const QString &propiedad);
    bool FijarVisiblePorTag(const QString &tag, const QVariant &valor, const QString &propiedad);
    void LeerEstadosItems(const BolsaPropiedades &bolsa, QString *error);
    void GuardarEstadosItems(BolsaPropiedades &bolsa) const;

    void Notifica(const QString &nombre) { emit PropertyChanged(nombre); }

    const Barra::Perfil mPerfil;

    std::vector<Item> mItems;      // slots 0 to mUpper
    std::vector<Parte> mPartes;    // positions 0 to mLoadedUpper
    int mItemCount = 0;
    int mUpper = 0;
    int mLoadedUpper = -1;
    int mActive = -1, mHover = -1;
    int mSuspendCount = 0;
    bool mLayoutPending = false;
    bool mBaseIconsCaptured = false;
    double mBaseFontSize = 0;
    bool mBaseCentrado = true;
    QSizeF mCaja0{840, 720};
    QString mFuente = QStringLiteral("Segoe UI");
    Barra::Disposicion mDisposicion;
    ColorVB mFondoControl = 0;
    ColorVB mColorRelleno = 0;
    int mPresionado = -1;

    // Properties.
    bool mEnabledBarra = true;
    bool mShowCaptions = true, mSoloTitulo = false, mHorizontal = false, mAutoOrientacion = true;
    float mItemHeight = 520, mItemGap = 0, mTopOffset = 10, mGroupGap = 0;
    QString mGroupBreakTag;
    float mIconSize = 630;
    int mIconPx = 42;
    int mEstilo = 2;
    ColorVB mNormalBackColor = RGB(42, 42, 42), mActiveBackColor = RGB(59, 59, 59), mActiveBarColor = RGB(204, 204, 204);
    QString mImageFolder;
    bool mDebugMode = false;
    QString mContextUserName, mContextDbName;
    bool mEstiloVSCode = false;
    bool mImpresoraCheckable = true, mImpresoraChecked = false;
    bool mCompartirCheckable = false, mCompartirChecked = false;
    bool mMensajesVisible = false, mMensajeEnabled = false;
};
