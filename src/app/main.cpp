// V_TESKA: the sales-analysis and customer-relationship client.

#include "core/arranque.h"
#include "core/sesion.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include <cstdio>

namespace {

bool puedeMostrarVentanas()
{
    const QString p = QGuiApplication::platformName();
    return p != u"offscreen" && p != u"minimal";
}

int termina(const QString &mensaje)
{
    std::fprintf(stderr, "V_TESKA: %s\n", qPrintable(mensaje));
    if (puedeMostrarVentanas())
        QMessageBox::critical(nullptr, QStringLiteral("Atencion!"), mensaje);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("V_TESKA"));

    // The launch text is the whole command line; "--comprobar" only connects
    // and reports, for scripts.
    QStringList args = app.arguments().mid(1);
    const bool comprobar = args.removeAll(QStringLiteral("--comprobar")) > 0;
    const QString lanzamiento = args.join(u' ');

    ContextoAplicacion contexto;
    FijaContexto(&contexto);
    const ResultadoArranque r = AbreSesionDesdeLanzamiento(contexto, lanzamiento);
    if (!r.ok) return termina(r.mensaje);

    DLL_BaseDatos &base = contexto.gBase();
    const QString resumen = QStringLiteral("Base: %1   Usuario: %2   Caja: %3   Puesto: %4")
                                .arg(base.BaseDeDatos, contexto.sesion.gUsuarioSistema, contexto.sesion.gCaja,
                                     contexto.sesion.gIdentidadPuesto);
    if (comprobar) {
        std::printf("%s\n", qPrintable(resumen));
        return 0;
    }

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("V_TESKA - %1").arg(base.BaseDeDatos));
    auto *texto = new QLabel(QStringLiteral("Conectado a %1").arg(base.CadenaConexion()), &ventana);
    texto->setAlignment(Qt::AlignCenter);
    ventana.setCentralWidget(texto);
    ventana.statusBar()->showMessage(resumen);
    ventana.resize(900, 600);
    ventana.show();
    const int rc = app.exec();
    FijaContexto(nullptr);
    return rc;
}
