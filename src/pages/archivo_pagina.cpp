/*
 * Reserves file names for report pages and keeps the run's register of pages, the sheets that
 * belong to them and the windows showing them. `Registra` and `RegistraHojas` add files, `Muestra`
 * records what a window displays, and `Borra` deletes the files that no window shows. All of them
 * share one static register, which has no locking. The first registration made while the
 * application object exists also arranges a final `Borra` at exit.
 */
#include "pages/archivo_pagina.h"

#include "platform/utilidades.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <vector>

QString ReservaArchivoPagina(const QString &carpeta, const QString &nombre)
{
    const QString base = DLL_Utilidades::CarpetaConBarra(carpeta);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    const QString raiz = punto < 0 ? nombre : nombre.left(punto);
    const QString extension = punto < 0 ? QString() : nombre.mid(punto);
    // With "informe.htm" taken, the next tries are informe_2.htm and informe_3.htm; a name without
    // a dot gets the number at its end.
    for (int n = 1; n < 100000; ++n) {
        const QString ruta = base + (n == 1 ? nombre : raiz + u'_' + QString::number(n) + extension);
        QFile f(ruta);
        // NewOnly makes the test and the creation one step, so two callers cannot get the same
        // name. The empty file stays on disk as the reservation.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return ruta;
        if (!f.exists()) return {};   // the folder cannot be written
    }
    return {};
}

namespace {

struct RegistroArchivoPagina {
    QStringList paginas;
    QSet<QString> registradas;   // the same, to look one up at once

    // The weak pointer lets a window be destroyed without telling the register; its entry then
    // counts as not shown.
    struct Muestra {
        QPointer<QObject> ventana;
        QString ruta;
    };
    // Holds at most one entry per window, since `Muestra` removes the old one first.
    std::vector<Muestra> mostradas;
    QHash<QString, QStringList> hojas;    // by page
    QHash<QString, QString> paginaDeHoja;
    bool alSalir = false;
};

// The run's pages: the main thread's, like the windows that show them.
RegistroArchivoPagina &registro()
{
    static RegistroArchivoPagina r;
    return r;
}

bool Mostrada(const RegistroArchivoPagina &r, const QString &ruta)
{
    // A sheet is shown while its page is, and a page while one of its sheets is.
    const QString pagina = r.paginaDeHoja.value(ruta, ruta);
    for (const RegistroArchivoPagina::Muestra &m : r.mostradas) {
        if (!m.ventana || r.paginaDeHoja.value(m.ruta, m.ruta) != pagina) continue;
        const auto *w = qobject_cast<const QWidget *>(m.ventana.data());
        // A hidden widget does not hold its page, while an object that is no widget holds it for
        // as long as it lives.
        if (!w || w->isVisible()) return true;
    }
    return false;
}

}  // namespace

void PaginasCorrida::Registra(const QString &ruta)
{
    RegistroArchivoPagina &r = registro();
    if (ruta.isEmpty() || r.registradas.contains(ruta)) return;
    r.paginas << ruta;
    r.registradas.insert(ruta);
    // `alSalir` keeps the connection to a single one. Without an application object it stays
    // false, and a later new path tries again.
    if (!r.alSalir && QCoreApplication::instance()) {
        r.alSalir = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { Borra(); });
    }
}

void PaginasCorrida::Muestra(QObject *ventana, const QString &ruta)
{
    RegistroArchivoPagina &r = registro();
    // The window's former page is released even when `ruta` is empty, so an empty path means that
    // it shows nothing.
    std::erase_if(r.mostradas, [&](const RegistroArchivoPagina::Muestra &m) { return !m.ventana || m.ventana == ventana; });
    if (ventana && !ruta.isEmpty()) r.mostradas.push_back({ventana, ruta});
}

int PaginasCorrida::Borra()
{
    RegistroArchivoPagina &r = registro();
    std::erase_if(r.mostradas, [](const RegistroArchivoPagina::Muestra &m) { return !m.ventana; });
    int borradas = 0;
    QStringList quedan;
    for (const QString &ruta : std::as_const(r.paginas)) {
        if (Mostrada(r, ruta)) {
            quedan << ruta;
            continue;
        }
        // A file that was already gone leaves the register without being counted; one that resists
        // deletion is kept.
        if (QFile::remove(ruta)) ++borradas;
        else if (QFileInfo::exists(ruta)) quedan << ruta;   // in use elsewhere: tried again at the end
    }
    // The maps are pruned only after the loop, because `Mostrada` needs the sheet links for the
    // paths still to be examined.
    r.paginas = quedan;
    r.registradas = QSet<QString>(quedan.cbegin(), quedan.cend());
    // What is gone is no longer a page's sheet.
    for (auto it = r.paginaDeHoja.begin(); it != r.paginaDeHoja.end();)
        it = quedan.contains(it.key()) ? std::next(it) : r.paginaDeHoja.erase(it);
    for (auto it = r.hojas.begin(); it != r.hojas.end();)
        it = quedan.contains(it.key()) ? std::next(it) : r.hojas.erase(it);
    return borradas;
}

void PaginasCorrida::RegistraHojas(const QString &pagina, const QStringList &hojas)
{
    RegistroArchivoPagina &r = registro();
    // A page being written tells its sheets again as each one is complete:
    // only those after the ones it told before are new.
    const QStringList antes = r.hojas.value(pagina);
    qsizetype comunes = 0;
    while (comunes < antes.size() && comunes < hojas.size() && antes.at(comunes) == hojas.at(comunes)) ++comunes;
    // The list changed before its end: from a, b, c to a, d, the sheets b and c lose their link to
    // the page. They stay registered, so `Borra` can still delete their files.
    if (comunes < antes.size()) {
        const QSet<QString> siguen(hojas.cbegin(), hojas.cend());
        for (qsizetype i = comunes; i < antes.size(); ++i)
            if (!siguen.contains(antes.at(i))) r.paginaDeHoja.remove(antes.at(i));
    }
    // Only the sheets get registered here. A page that was not registered itself loses this list
    // at the next `Borra`.
    r.hojas.insert(pagina, hojas);
    for (qsizetype i = comunes; i < hojas.size(); ++i) {
        r.paginaDeHoja.insert(hojas.at(i), pagina);
        Registra(hojas.at(i));
    }
}

QStringList PaginasCorrida::Hojas(const QString &pagina)
{
    return registro().hojas.value(pagina);
}

QString PaginasCorrida::PaginaDeHoja(const QString &ruta)
{
    // A path that is not a known sheet comes back unchanged, so callers may pass a page as well.
    return registro().paginaDeHoja.value(ruta, ruta);
}

QStringList PaginasCorrida::Registradas()
{
    return registro().paginas;
}
