#pragma once
// The session: who is logged in, on which database and cash box, under which
// workstation identity, and the shared component instances, owned by one
// context and released in a fixed order at close-down.

#include "core/campo_valor.h"
#include "platform/archivo_ini.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QColor>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CajaMensajes;

// "COMPUTER|USER" in capitals, cut to its first 50 characters.
QString ArmaIdentidadPuesto(const QString &equipo, const QString &usuario);
// The workstation identity as the system gives it: this computer's name,
// "|" and the user's name, in their own case and not cut. The rows of the
// voucher print table carry this form, the session's rows gIdentidadPuesto;
// the collation of the work tables' USUARIO makes the two compare equal
// when the names fit in 50 characters.
QString IdentidadPuestoSistema();

struct EstadoSesion {
    QString gParametroAdicional;
    QString gMenu;
    QString gUsuarioSistema;
    QString gPasswordSistema;    // in clear, held only in memory; "* *" = the stored one
    bool gAdministrador = false;
    QString gCaja = QStringLiteral("1");
    QString gIdentidadPuesto;
    QString gDSN;
    int gTimeOut = 45;
    qint64 gIdControlAcceso = 0;
    // The entries of the tasks a form of this run recorded on its own (the
    // statements form): their exit is written with the session's.
    QList<qint64> gIdsTareas;
    QString gTablaConfiguracion;
    QColor gCFondo = Qt::white;
    QColor gCLetra = Qt::black;
    QString gCantidadDecimales;
    int gPeriodo = 0;
    QString gUNegocio;
    bool gUtilizarFechaDia = false;

    // The program's executable name as the suite knows it (audit rows, the
    // settings cache, the error rows of failed batches, message titles).
    QString gNombrePrograma = QStringLiteral("V_TESKA");

    // The sending form's choice at the last send or exit (1 "ENVIO
    // AUTOMATICO" ticked, 0 not ticked, 2 left with Esc or its exit), and the
    // recipients picked in its lookup (from element 1 on).
    int gEleccionEnvio = 0;
    QStringList gDestinatariosSeleccionados{QString()};

    // Settings cache: "TABLE|GROUP|KEY" -> (value, auxiliary value). No
    // dictionary until it is first created; loaded once the whole table is in.
    std::optional<QHash<QString, QPair<QString, QString>>> gCacheCfg;
    bool gCacheCfgCargada = false;

    // Settings fixed for this run only, over what the settings table holds:
    // key in capitals -> value (the developer workbench's "--dato").
    QHash<QString, QString> gDatosFijados;

    // The one field list of the statement being built, the session's own
    // statement list, and the voucher totaliser's (key, running total) pairs.
    QVector<CampoValor> gListaCampos;
    QStringList gScriptSQL;
    QVector<CampoValor> gTotalesPorClave;

    // The settings table's name; a blank name reads as "TA_CONFIGURACION".
    QString tablaConfiguracion() const;
};

// Places in the close-down order. From AlFinal on, an instance outlives the
// session's close-down and goes only with the context.
namespace OrdenLiberacion {
inline constexpr int gIni = 10, gUtil = 20, gDisplay = 30, gTexto = 40, gBase = 50, gSistema = 60,
                     Grilla = 70, gImpresion = 80, AlFinal = 1000;
}

// Owns the shared instances. Each is created on first use; they are released
// in a fixed order, and an instance used after its release is created anew.
class ContextoAplicacion {
public:
    ContextoAplicacion();
    ~ContextoAplicacion();

    EstadoSesion sesion;

    // Who answers the program's message boxes: null is the real message box;
    // tests put a scripted one here. Not owned.
    CajaMensajes *cajaMensajes = nullptr;

    DLL_BaseDatos &gBase();
    DLL_BaseDatos &gBaseEstadisticas();
    DLL_Utilidades &gUtil();
    DLL_Sistema &gSistema();
    DLL_ArchivoIni &gIni();
    // The report-output component; its report folder is the program folder.
    DLL_Print &gImpresion();

    bool baseCreada() const { return base_ != nullptr; }

    // Components of higher layers (the wait banner, the text-field helper,
    // printing, the lookup dialog) register how they are released, with
    // their place in the close-down order (OrdenLiberacion).
    void registraLiberacion(int orden, const QString &nombre, std::function<void()> libera);

    // The close-down: releases, in the fixed order, every instance the
    // session's end lets go of (gIni, gUtil, gDisplay, gTexto, gBase,
    // gSistema, the grid view, gImpresion); the statistics database, the
    // lookup dialog and what else is kept to the end stay. Returns the names
    // in the order they were released.
    QStringList LiberaAlCierre();
    // Releases everything, the kept instances last.
    QStringList Libera();

private:
    std::unique_ptr<DLL_BaseDatos> base_, estadisticas_;
    std::unique_ptr<DLL_Utilidades> util_;
    std::unique_ptr<DLL_Sistema> sistema_;
    std::unique_ptr<DLL_ArchivoIni> ini_;
    std::unique_ptr<DLL_Print> impresion_;
    struct Liberacion { int orden; QString nombre; std::function<void()> libera; bool propia = false; };
    std::vector<Liberacion> externas_;
    QStringList libera(int hastaOrden);
};

// The program's one context. Set by main(); tests make their own.
ContextoAplicacion &Contexto();
void FijaContexto(ContextoAplicacion *c);
