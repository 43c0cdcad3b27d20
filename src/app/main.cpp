// V_TESKA: the sales-analysis and customer-relationship client.

#include "core/acceso_usuario.h"
#include "core/arranque.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/servicios_ventanas.h"
#include "ui/search/consulta.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("V_TESKA"));
    QApplication::setApplicationVersion(QStringLiteral(TESKA_VERSION));

    // The launch text is the whole command line; "--comprobar" only connects,
    // logs in and reports, for scripts, without any window.
    QStringList args = app.arguments().mid(1);
    const bool comprobar = args.removeAll(QStringLiteral("--comprobar")) > 0;
    const QString lanzamiento = args.join(u' ');

    ContextoAplicacion contexto;
    FijaContexto(&contexto);
    CajaMensajesGuionada sinVentanas({}, Respuesta::Aceptar);
    if (comprobar) contexto.cajaMensajes = &sinVentanas;
    ServiciosArranque servicios = comprobar ? ServiciosArranque{} : ServiciosDeVentanas();
    servicios.configuraConsulta = ConfiguraConsulta;

    QString cadenaOracle;
    try {
        VerificaConexion(servicios, false, lanzamiento, cadenaOracle, 3);
    } catch (const FinPrograma &fin) {
        for (const CajaMensajesGuionada::Llamada &m : sinVentanas.llamadas)
            std::fprintf(stderr, "V_TESKA: %s\n", qPrintable(m.mensaje));
        std::fprintf(stderr, "V_TESKA: %s\n", qPrintable(fin.descripcion));
        FijaContexto(nullptr);
        return fin.codigo();
    }

    DLL_BaseDatos &base = contexto.gBase();
    const EstadoSesion &s = contexto.sesion;
    if (comprobar) {
        std::printf("Base: %s   Usuario: %s   Caja: %s   Puesto: %s   Sesion: %lld\n", qPrintable(base.BaseDeDatos),
                    qPrintable(s.gUsuarioSistema), qPrintable(s.gCaja), qPrintable(s.gIdentidadPuesto),
                    static_cast<long long>(s.gIdControlAcceso));
        CierraSesion();
        FijaContexto(nullptr);
        return 0;
    }

    // Until the main window is in place, a plain window holds the session.
    QMainWindow ventana;
    ventana.setObjectName(QStringLiteral("FrmV_TESKA"));
    ventana.setWindowTitle(QStringLiteral("V_TESKA - %1").arg(base.BaseDeDatos));
    auto *texto = new QLabel(QStringLiteral("Sesion iniciada en %1").arg(base.BaseDeDatos), &ventana);
    texto->setAlignment(Qt::AlignCenter);
    ventana.setCentralWidget(texto);
    ventana.resize(900, 600);
    CreaPanelesSesion(ventana.statusBar());
    AplicarEstiloFormulario(&ventana);
    ventana.show();
    MuestraDatosSesion(ventana.statusBar(), QString());
    const int rc = app.exec();
    CierraSesion();
    FijaContexto(nullptr);
    return rc;
}
