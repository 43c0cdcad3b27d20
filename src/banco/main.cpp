// teska_banco: the developer workbench (see banco.h).

#include "banco/banco.h"
#include "core/locale_numeros.h"
#include "core/sesion.h"
#include "ui/framework/navegador.h"
#include "ui/framework/servicios_ventanas.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("V_TESKA"));
    CargaTraduccionesQt(app);
    // Numbers as the program writes them; es_AR where the workstation names no locale.
    FijaLocaleNumeros();

    ContextoAplicacion contexto;
    FijaContexto(&contexto);
    QTextStream salida(stdout), errores(stderr);
    const int rc = EjecutaBanco(ArmaBanco(), app.arguments().mid(1), salida, errores);
    FijaContexto(nullptr);
    return rc;
}
