/*
 * Assembles what start-up needs from the program's windows: a wait banner passed as a plain
 * pointer, a connection dialog held by a shared_ptr, and Qt's Spanish texts, each catalogue in a
 * translator of its own.
 */
#include "ui/framework/servicios_ventanas.h"

#include "core/frm_acceso.h"
#include "ui/framework/cartel_display.h"
#include "ui/framework/estilo_formulario.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The dialog is created on first use and kept (hidden) between retries.
class DialogoAccesoVentana : public DialogoAcceso {
public:
    bool Muestra(DatosAcceso &datos) override
    {
        if (!dialogo_)
            dialogo_ = std::make_unique<frmAcceso>([](QWidget *w) { AplicarEstiloFormulario(w); });
        return dialogo_->Muestra(datos);
    }

private:
    std::unique_ptr<frmAcceso> dialogo_;
};

} // namespace

ServiciosArranque ServiciosDeVentanas()
{
    ServiciosArranque s;
    s.cartel = &gDisplay();
    s.dialogo = std::make_shared<DialogoAccesoVentana>();
    return s;
}

void CargaTraduccionesQt(QCoreApplication &app)
{
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogo : {"qt_es", "qtwebengine_es"}) {
        // The application owns the translator, which has to outlive this call to go on serving
        // texts; a catalogue that does not load is deleted and skipped.
        auto *t = new QTranslator(&app);
        if (t->load(QString::fromLatin1(catalogo), carpeta)) app.installTranslator(t);
        else delete t;
    }
}
