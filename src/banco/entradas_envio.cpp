// Workbench entries: sending and file transfer.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "sending/cls_ftp.h"
#include "sending/frm_ftp.h"
#include "sending/notificacion.h"
#include "sending/transferencia_ftp.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

QString nombreLado(LadoBarra lado)
{
    switch (lado) {
    case LadoBarra::Abajo: return QStringLiteral("abajo");
    case LadoBarra::Derecha: return QStringLiteral("a la derecha");
    case LadoBarra::Izquierda: return QStringLiteral("a la izquierda");
    case LadoBarra::Arriba: return QStringLiteral("arriba");
    case LadoBarra::Ninguno: break;
    }
    return QStringLiteral("ninguno");
}

// Lets a person see the window for a moment (not a test: nothing checks the time).
void espera(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

const QString kTransferir = QStringLiteral("transferir-ftp");
const QString kUsoTransferir = QStringLiteral("<archivo del descriptor> [<carpeta de la lista>]");

int transfiere(LlamadaBanco &ll)
{
    if (ll.argumentos.isEmpty() || ll.argumentos.size() > 2)
        return UsoIncorrecto(ll, EntradaBanco{kTransferir, kUsoTransferir, {}, {}});
    QString descriptor, error;
    if (!LeeDescriptorDeArchivo(ll.argumentos[0], descriptor, error)) {
        ll.errores << error << "\n";
        ll.errores.flush();
        return 2;
    }
    QString carpetaLista = ll.argumentos.value(1);
    bool falla = true;
    TransferirFTP(descriptor, falla, carpetaLista);
    // A blank descriptor opened the FTP window: the run lasts while it is open.
    if (frmMainFTP *ventana = frmMainFTP::Instancia()) MuestraHastaCerrar(ventana);
    ll.salida << "Falla: " << (falla ? "SI" : "NO") << "\n";
    ll.salida.flush();
    return falla ? 1 : 0;
}

int notificacionDeEjemplo(LlamadaBanco &ll)
{
    QScreen *pantalla = QGuiApplication::primaryScreen();
    const std::optional<RectBarra> barra =
        pantalla ? BarraDePantalla(pantalla->geometry(), pantalla->availableGeometry()) : std::nullopt;
    const UbicacionBarra u = barra ? LadoDeBarra(*barra) : SinBarra();
    ll.salida << "Panel: " << (barra ? nombreLado(u.lado) : QStringLiteral("no encontrado")) << "\n";

    FrmNotificacionRecepcioon &f = FrmNotificacionRecepcioon::Instancia();
    f.setWindowTitle(QStringLiteral("||FTP Subiendo||"));
    FrmNotificacionRecepcioon::Pon(f.LblTitulo, QStringLiteral("Subiendo 1 de 1"));
    FrmNotificacionRecepcioon::Pon(f.LblInfo, QStringLiteral("Subiendo ejemplo.pdf"));
    UbicarNotificacion(&f, 0, 220, 5, 6375, 2190);
    const QRect lugar = f.frameGeometry();
    ll.salida << "Notificacion en " << lugar.x() << "," << lugar.y() << " (" << lugar.width() << " x "
              << lugar.height() << ")\n";
    ll.salida.flush();
    constexpr qint64 tamano = 3 * 1024 * 1024;
    for (int i = 1; i <= 20; ++i) {
        const qint64 hecho = tamano * i / 20;
        f.Progreso(tamano, hecho);
        FrmNotificacionRecepcioon::Pon(f.LblProgreso, MuestraMB(hecho, tamano));
        espera(100);
    }
    const int pasos = UbicarNotificacion(&f, 1, 220, 5, 6375, 2190);
    ll.salida << "Notificacion retirada en " << pasos << " pasos\n";
    ll.salida.flush();
    return 0;
}

} // namespace

void RegistraEntradasEnvio(Banco &banco)
{
    banco.Agrega({QStringLiteral("ftp"), QString(),
                  QStringLiteral("Cliente FTP interactivo: recuerda el servidor y el usuario, nunca la contraseña"),
                  [](LlamadaBanco &) { return MuestraHastaCerrar(new frmMainFTP); }});
    banco.Agrega({kTransferir, kUsoTransferir,
                  QStringLiteral("Transferencia FTP por lotes con el descriptor guardado en un archivo que solo su "
                                 "dueño puede leer; imprime el indicador de falla"),
                  transfiere});
    banco.Agrega({QStringLiteral("notificacion"), QString(),
                  QStringLiteral("Muestra la notificacion de transferencias junto al panel del escritorio y la retira"),
                  [](LlamadaBanco &ll) { return notificacionDeEjemplo(ll); }});
}
