// V_TESKA: the sales-analysis and customer-relationship client.

#include "core/acceso_usuario.h"
#include "core/arranque.h"
#include "core/errores.h"
#include "core/locale_numeros.h"
#include "core/instancia.h"
#include "core/sesion.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/frm_v_teska.h"
#include "ui/framework/navegador.h"
#include "ui/framework/servicios_ventanas.h"
#include "ui/search/consulta.h"
#include "ui/vista_previa/presentador_reportes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QtMessageHandler gManejadorAnteriorArranque = nullptr;

// The notices of the libraries that every start writes and that say nothing
// to the operator: the browser engine's finding that it draws without a
// graphics card (it was told to). Every other message goes on as before.
void CallaAvisosArranque(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    if (tipo == QtWarningMsg && mensaje.trimmed() == u"No suitable graphics backend found") return;
    if (gManejadorAnteriorArranque) gManejadorAnteriorArranque(tipo, contexto, mensaje);
}

// A start writes nothing to the terminal unless asked (V_TESKA_DEPURA set
// to anything): no notice of the missing per-user runtime folder (the
// folder Qt would take instead is given, in the main program and in the
// browser's own processes, which inherit it), no dump of the browser
// engine's settings, no notice of its drawing in software.
void ArranqueSilencioso()
{
    if (!qEnvironmentVariableIsEmpty("V_TESKA_DEPURA")) return;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const passwd *pw = getpwuid(geteuid());
        const QByteArray usuario = pw && pw->pw_name ? QByteArray(pw->pw_name) : QByteArray::number(geteuid());
        QByteArray temporal = qgetenv("TMPDIR");
        if (temporal.isEmpty()) temporal = "/tmp";
        const QByteArray carpeta = temporal + "/runtime-" + usuario;
        struct stat st {};
        // Only a folder of this user's, closed to the others, as Qt itself demands.
        if ((mkdir(carpeta.constData(), 0700) == 0 || errno == EEXIST) && lstat(carpeta.constData(), &st) == 0 &&
            S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700)
            qputenv("XDG_RUNTIME_DIR", carpeta);
    }
    // A rule of QT_LOGGING_RULES, when set, still wins over this one.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    gManejadorAnteriorArranque = qInstallMessageHandler(CallaAvisosArranque);
}

} // namespace

int main(int argc, char **argv)
{
    // The launch text is the whole command line; "--comprobar" only connects,
    // logs in and reports, for scripts, without any window: it needs no
    // display, so it runs on a plain core application.
    bool comprobar = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--comprobar") == 0) comprobar = true;
    std::unique_ptr<QCoreApplication> app;
    if (comprobar) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        ArranqueSilencioso();
        PreparaNavegadorWeb();
        app = std::make_unique<QApplication>(argc, argv);
        CargaTraduccionesQt(*app);
    }
    // Numbers as the workstation writes them; es_AR where it names no locale.
    FijaLocaleNumeros();
    QCoreApplication::setApplicationName(QStringLiteral("V_TESKA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESKA_VERSION));

    QStringList args = app->arguments().mid(1);
    args.removeAll(QStringLiteral("--comprobar"));
    const QString lanzamiento = args.join(u' ');

    ContextoAplicacion contexto;
    FijaContexto(&contexto);
    CajaMensajesGuionada sinVentanas({}, Respuesta::Aceptar);
    if (comprobar) contexto.cajaMensajes = &sinVentanas;
    ServiciosArranque servicios = comprobar ? ServiciosArranque{} : ServiciosDeVentanas();
    servicios.configuraConsulta = ConfiguraConsulta;
    // The start page loads while the session opens.
    if (!comprobar) servicios.entrePasos = DejaAvanzarNavegador;

    // The browser engine starts while the session opens.
    std::unique_ptr<PanelNavegador> navegador;
    if (!comprobar) navegador = NavegadorAnticipado();

    QString cadenaOracle;
    try {
        VerificaConexion(servicios, false, lanzamiento, cadenaOracle, 3);
    } catch (const FinPrograma &fin) {
        if (navegador) delete navegador->widget();
        for (const CajaMensajesGuionada::Llamada &m : sinVentanas.llamadas)
            std::fprintf(stderr, "V_TESKA: %s\n", qPrintable(m.mensaje));
        std::fprintf(stderr, "V_TESKA: %s\n", qPrintable(fin.descripcion));
        FijaContexto(nullptr);
        return fin.codigo();
    }

    DLL_BaseDatos &base = contexto.gBase();
    const EstadoSesion &s = contexto.sesion;
    if (comprobar) {
        // A check passes only with its session recorded.
        if (s.gIdControlAcceso == 0) {
            for (const CajaMensajesGuionada::Llamada &m : sinVentanas.llamadas)
                std::fprintf(stderr, "V_TESKA: %s\n", qPrintable(m.mensaje.trimmed()));
            std::fprintf(stderr, "V_TESKA: No se pudo registrar la sesión en la base de datos.\n");
            FijaContexto(nullptr);
            return FinPrograma::ErrorInesperado;
        }
        std::printf("Base: %s   Usuario: %s   Caja: %s   Puesto: %s   Sesion: %lld\n", qPrintable(base.BaseDeDatos),
                    qPrintable(s.gUsuarioSistema), qPrintable(s.gCaja), qPrintable(s.gIdentidadPuesto),
                    static_cast<long long>(s.gIdControlAcceso));
        CierraSesion();
        FijaContexto(nullptr);
        return 0;
    }

    // Reports to the screen and the printer go to the preview window and the print dialog.
    InstalaPresentadorVentanas();
    // This copy's mark, which the statements form looks at (another copy
    // already running keeps its own).
    MarcaInstancia();

    // Loaded hidden and shown once, with all its controls, right after its
    // load step: where it was last closed, else maximised. The start page
    // loads meanwhile: the browser's pending work runs between the steps.
    DejaAvanzarNavegador();
    FrmV_TESKA ventana(std::move(navegador));
    DejaAvanzarNavegador();
    MuestraAlCargar(ventana);
    ventana.Form_Load();
    const int rc = app->exec();
    // Closing the window ends the session; this covers a run ended otherwise.
    ventana.FinalizarAplicacion();
    FijaContexto(nullptr);
    return rc;
}
