// The main window's parameter fields: focus colours, typing filter, Enter
// and the arrows with validation, the code search that pops up under a
// field while the operator types, and the F5 lookups.

#include "mainwindow/frm_v_teska.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "mainwindow/listas_principal.h"
#include "mainwindow/panel_parametros.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/search/consulta.h"
#include "ui/search/consulta_like.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

bool igual(const QString &a, const char *b) { return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0; }

bool dentroDe(const QWidget *w, const QWidget *contenedor)
{
    for (; w; w = w->parentWidget())
        if (w == contenedor) return true;
    return false;
}

const QString kTituloAviso = QStringLiteral("Aviso al operador...");

// The events of one parameter field, handed to the window's handlers.
class FiltroCampoParametro : public QObject {
public:
    FiltroCampoParametro(FrmV_TESKA &ventana, int indice, QObject *padre)
        : QObject(padre), ventana_(ventana), indice_(indice) {}

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (ventana_.Cerrando()) return false;
        switch (evento->type()) {
        case QEvent::FocusIn: ventana_.txtfields_GotFocus(indice_); return false;
        case QEvent::FocusOut: ventana_.txtfields_LostFocus(indice_); return false;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(evento);
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            return ventana_.txtfields_KeyDown(indice_, k->key());
        }
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(evento);
            // Ctrl+A, Ctrl+C... are no typing, whichever key is released
            // first: they open no search, and the selection stays.
            if (!TeclaEscritaSoltada(static_cast<QWidget *>(objeto), *k)) return false;
            ventana_.txtfields_KeyUp(indice_, k->key(), k->modifiers() & Qt::KeypadModifier);
            return false;
        }
        default: return false;
        }
    }

private:
    FrmV_TESKA &ventana_;
    int indice_;
};

} // namespace

void FrmV_TESKA::conectaCampos()
{
    BusquedaCodigo1 = new BusquedaCodigo(this);
    BusquedaCodigo1->hide();
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, this, &FrmV_TESKA::BusquedaCodigo1_CodigoSeleccionado);
    connect(BusquedaCodigo1, &BusquedaCodigo::PerdioFoco, this, &FrmV_TESKA::BusquedaCodigo1_LostFocus);
    for (int i = 0; i < txtfields.size(); ++i) {
        QWidget *w = txtfields.at(i);
        if (!w) continue;
        // The typing filter and the keys that move (after the field's test).
        gTexto().Conecta({w}, [this](QWidget *campo) {
            CampoValida(campo);
            return !ValidacionFallida;
        });
        // Installed last, it runs first: focus, key down, key up.
        w->installEventFilter(new FiltroCampoParametro(*this, i, w));
        SigueTeclasEscritas(w);
    }
    // The account's name follows its code whatever changes the code.
    if (auto *cuenta = qobject_cast<QLineEdit *>(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields, false))))
        connect(cuenta, &QLineEdit::textChanged, this, &FrmV_TESKA::NombreSigueCuenta);
}

void FrmV_TESKA::desconectaCampos()
{
    if (BusquedaCodigo1) BusquedaCodigo1->disconnect(this);
    for (QWidget *w : std::as_const(txtfields)) {
        if (!w) continue;
        w->disconnect(this);
        const QObjectList hijos = w->children();
        for (QObject *hijo : hijos)
            if (auto *filtro = dynamic_cast<FiltroCampoParametro *>(hijo)) delete filtro;
    }
}

void FrmV_TESKA::NombreSigueCuenta()
{
    const QString codigo = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields))).trimmed();
    if (codigo == cuentaRazonSocial_ && !codigo.isEmpty()) return;
    CuentaPanel cuenta;
    if (!codigo.isEmpty()) {
        try {
            cuenta = LeeCuentaPanel(Contexto().gBase(), codigo);
        } catch (const ErrorEjecucion &) {
            // Said when the field is left (DatosCliente); here the name only goes.
        }
    }
    if (!cuenta.encontrada) {
        lblRazonSocial->clear();
        lblRazonSocial->setToolTip(QString());
        cuentaRazonSocial_.clear();
        return;
    }
    pClientes = cuenta.esCliente;
    ArbolDelLado();
    pQueCLiente = codigo;
    lblRazonSocial->setText(cuenta.razonSocial);
    lblRazonSocial->setToolTip(cuenta.razonSocial);
    cuentaRazonSocial_ = codigo;
}

// ---- focus --------------------------------------------------------------------------------

void FrmV_TESKA::txtfields_GotFocus(int Index)
{
    QWidget *w = txtfields.value(Index);
    if (!w) return;
    const EstadoSesion &s = Contexto().sesion;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, s.gCFondo);
    p.setColor(QPalette::Text, s.gCLetra);
    w->setPalette(p);
    IndiceCampoActual = Index;
    CampoActual = w;
    gTexto().ClsEnfoque(w, true);
}

void FrmV_TESKA::txtfields_LostFocus(int Index)
{
    QWidget *w = txtfields.value(Index);
    if (!w) return;
    // A field loses the focus as the window closes: that is no leaving of
    // the field, and its check (a box about the account) would hold the
    // close up.
    if (finalizando_ || cerrando_) return;
    // Opening the code search is no leaving of the field: what was typed so
    // far is not tested nor looked up.
    if (BusquedaCodigo1 && dentroDe(QApplication::focusWidget(), BusquedaCodigo1)) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    w->setPalette(p);
    if (igual(w->property("dataField").toString(), "CODIGO")) DatosCliente();
}

// ---- keys --------------------------------------------------------------------------------

bool FrmV_TESKA::txtfields_KeyDown(int Index, int KeyCode)
{
    Q_UNUSED(KeyCode)
    QWidget *w = txtfields.value(Index);
    if (!w) return false;
    if (BusquedaCodigo1) BusquedaCodigo1->CodigoAnt = TextoControl(w);
    // Enter, Up and Down are the helper's: the test, then the move.
    return false;
}

void FrmV_TESKA::txtfields_KeyUp(int Index, int KeyCode, bool tecladoNumerico)
{
    auto *w = qobject_cast<QLineEdit *>(txtfields.value(Index));
    if (!w || !BusquedaCodigo1 || !w->isEnabled()) return;
    // F5 is the window's lookup and F9 its run: their release opens nothing more.
    if (KeyCode == Qt::Key_F5 || KeyCode == Qt::Key_F9) return;
    BusquedaCodigo1->gConnString = Contexto().gBase().CadenaConexion();
    BusquedaCodigo1->Buscar = w->text();
    MostrarBusquedaCodigo(*BusquedaCodigo1, w, KeyCode, tecladoNumerico);
}

void FrmV_TESKA::BusquedaCodigo1_CodigoSeleccionado()
{
    QWidget *w = txtfields.value(IndiceCampoActual);
    if (w) {
        PonTextoControl(w, BusquedaCodigo1->codigo.trimmed());
        w->setFocus();
    }
    BusquedaCodigo1->hide();
    if (!w) return;
    // As if Enter had been pressed in the field.
    CampoValida(w);
    if (!ValidacionFallida) gTexto().ClsKeyDown(Qt::Key_Return);
}

void FrmV_TESKA::BusquedaCodigo1_LostFocus()
{
    BusquedaCodigo1->hide();
    // The focus went from the box to another control: its field is left
    // too (colours, the account's name), unless the focus went back to it.
    QWidget *campo = BusquedaCodigo1->Campo();
    const int indice = int(txtfields.indexOf(campo));
    if (campo && indice >= 0 && QApplication::focusWidget() != campo) txtfields_LostFocus(indice);
}

void FrmV_TESKA::F5_Pulsada()
{
    if (BusquedaCodigo1 && BusquedaCodigo1->isVisible())
        PonTextoControl(txtfields.value(IndiceCampoActual), BusquedaCodigo1->TextoIngresado);
    ConsultarCampo();
}

// ---- the test of a field -------------------------------------------------------------------

void FrmV_TESKA::CampoValida(QWidget *texto)
{
    ValidacionFallida = false;
    if (!texto) return;
    const QString valor = TextoControl(texto).trimmed();
    const QString dataField = texto->property("dataField").toString();
    QString mensaje;
    try {
        if (igual(dataField, "SUC_ORIGEN")) {
            PonTextoControl(texto, RellenaConCeros(valor, 4));
        } else if (igual(dataField, "NUMERO_ORIGEN")) {
            PonTextoControl(texto, RellenaConCeros(valor, 8));
        } else if (igual(dataField, "CODIGO") && !valor.isEmpty()) {
            QString cuenta = valor;
            Recordset rs;
            bool porOpcional = false;
            if (!ExisteCuenta(cuenta, rs, true, porOpcional)) {
                mensaje = QStringLiteral("La cuenta ingresada es inexistente.");
                ValidacionFallida = true;
            } else if (!vendedorUsuario_.trimmed().isEmpty()) {
                Recordset cliente;
                DLL_BaseDatos &base = Contexto().gBase();
                if (base.ExisteRegistro(QStringLiteral("VT_CLIENTES"), cuenta, QStringLiteral("CODIGO"), cliente, 8)) {
                    const QString vendedor =
                        DLL_Utilidades::ValorNoNulo(cliente.valor(QStringLiteral("IdVendedor"))).toString();
                    if (vendedor.trimmed().compare(vendedorUsuario_.trimmed(), Qt::CaseInsensitive) != 0) {
                        mensaje = QStringLiteral("Atencion, La CUENTA ") + TextoControl(texto) +
                                  QStringLiteral(" pertenece a otro vendedor\r\rVerifique los datos y vuelva a intentarlo!!!");
                        ValidacionFallida = true;
                    }
                }
            }
            if (!ValidacionFallida) PonTextoControl(texto, cuenta);
        }
    } catch (const ErrorEjecucion &) {
        // The test ends with what it prepared; the field is not refused.
        ValidacionFallida = false;
    }
    if (!mensaje.isEmpty()) Cajas().Muestra(mensaje, EstiloCaja::Aceptar + EstiloCaja::Informacion, kTituloAviso);
}

// ---- lookups -----------------------------------------------------------------------------------

void FrmV_TESKA::ConsultarCampo()
{
    QWidget *w = txtfields.value(IndiceCampoActual);
    if (!w) return;
    if (BusquedaCodigo1 && BusquedaCodigo1->isVisible()) {
        PonTextoControl(w, BusquedaCodigo1->TextoIngresado);
        BusquedaCodigo1->hide();
    }
    const QString tag = w->property("tag").toString().trimmed();
    if (tag.isEmpty()) return;
    // The chosen value into the field, tested, and the focus moves on.
    const auto entra = [this, w](const QString &valor) {
        PonTextoControl(w, valor.trimmed());
        w->setFocus();
        CampoValida(w);
        if (!ValidacionFallida) gTexto().ClsKeyDown(Qt::Key_Return);
    };
    DLL_Consulta &consulta = gConsulta();
    try {
        if (igual(tag, "VT_CLIENTES")) {
            const QString vendedor = vendedorUsuario_.trimmed();
            const QString condicion =
                vendedor.isEmpty() ? QString() : QStringLiteral(" IDVENDEDOR = '") + EscapaComillas(vendedorUsuario_) + u'\'';
            QString valor;
            if (igual(Cfg(QStringLiteral("UsaConsultaLIKE"), kGrupoDatos).trimmed(), "SI")) {
                SubConsultaLike(QStringLiteral("VT_Clientes"), TextoControl(w), valor, 0, 0, condicion);
            } else {
                consulta.CampoDevuelto = QStringLiteral("CODIGO");
                consulta.MuestraConsulta(QStringLiteral("VT_CLIENTES"), &consulta.CamposDevueltos, {}, {}, condicion);
            }
            if (!consulta.ValorDevuelto.isEmpty()) entra(consulta.ValorDevuelto);
        } else if (igual(tag, "vt_ta_cpte")) {
            ConsultaSelectiva(QStringLiteral("TC_ORIGEN"), QStringLiteral("Codigo"),
                              QStringLiteral("SELECT CODIGO, DESCRIPCION FROM VT_TA_CPTE WHERE SISTEMA='VENTAS'"));
        } else if (igual(tag, "V_TA_VENDEDORES")) {
            ConsultaSelectiva(QStringLiteral("Idvendedor"), QStringLiteral("IdVendedor"),
                              QStringLiteral("SELECT IdVendedor,Nombre FROM V_TA_VENDEDORES with(nolock)"));
        } else if (igual(tag, "V_TA_TECNICOS")) {
            consulta.CampoDevuelto = QStringLiteral("idtecnico");
            consulta.MuestraConsulta(QStringLiteral("SELECT IDTecnico,Nombre FROM V_TA_TECNICOS"), nullptr);
            const QString valor = consulta.ValorDevuelto;
            lblTecnico->setText(
                Contexto()
                    .gBase()
                    .ObtieneValorCampo(QStringLiteral("V_TA_TECNICOS"), valor, QStringLiteral("Nombre"),
                                       QStringLiteral("IDTECNICO"), 8)
                    .toString());
            entra(valor);
        } else if (igual(tag, "v_ma_articulos")) {
            QString valor = TextoControl(w).trimmed();
            SubConsultaLike(QStringLiteral("V_DESKORA"), TextoControl(w), valor);
            entra(valor);
        }
    } catch (const ErrorEjecucion &e) {
        MuestraError(e, QStringLiteral("ConsultarCampo"));
    }
}

void FrmV_TESKA::ConsultaSelectiva(const QString &DataFld, const QString &CampoDevuelto, const QString &sql)
{
    DLL_Consulta &consulta = gConsulta();
    consulta.SeleccionMultiple = true;
    consulta.OpcionSeleccion = false;
    consulta.CampoDevuelto = CampoDevuelto;
    // The mode ends with this lookup: the single-choice lookups of this and
    // other windows (the LIKE searches among them) do not inherit it.
    const auto restituye = qScopeGuard([&consulta] { consulta.SeleccionMultiple = false; });
    try {
        consulta.MuestraConsulta(sql, &consulta.CamposDevueltos);
    } catch (const ErrorEjecucion &e) {
        MuestraError(e, QStringLiteral("ConsultaSelectiva"));
        return;
    }
    QStringList codigos;
    for (const QString &v : consulta.ValoresDevueltos) codigos << v.trimmed();
    if (codigos.isEmpty()) return;
    PonTextoControl(txtfields.value(gTexto().ClsID(DataFld, txtfields)), codigos.join(u','));
}
