#include "pages/archivo_pagina.h"

#include "platform/utilidades.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <vector>

QString ReservaArchivoPagina(const QString &carpeta, const QString &nombre)
{
    const QString base = DLL_Utilidades::CarpetaConBarra(carpeta);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    const QString raiz = punto < 0 ? nombre : nombre.left(punto);
    const QString extension = punto < 0 ? QString() : nombre.mid(punto);
    for (int n = 1; n < 100000; ++n) {
        const QString ruta = base + (n == 1 ? nombre : raiz + u'_' + QString::number(n) + extension);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return ruta;
        if (!f.exists()) return {};   // the folder cannot be written
    }
    return {};
}

namespace {

struct Registro {
    QStringList paginas;
    struct Muestra {
        QPointer<QObject> ventana;
        QString ruta;
    };
    std::vector<Muestra> mostradas;
    bool alSalir = false;
};

// The run's pages: the main thread's, like the windows that show them.
Registro &registro()
{
    static Registro r;
    return r;
}

bool Mostrada(const Registro &r, const QString &ruta)
{
    for (const Registro::Muestra &m : r.mostradas) {
        if (m.ruta != ruta || !m.ventana) continue;
        const auto *w = qobject_cast<const QWidget *>(m.ventana.data());
        if (!w || w->isVisible()) return true;
    }
    return false;
}

}  // namespace

void PaginasCorrida::Registra(const QString &ruta)
{
    Registro &r = registro();
    if (ruta.isEmpty() || r.paginas.contains(ruta)) return;
    r.paginas << ruta;
    if (!r.alSalir && QCoreApplication::instance()) {
        r.alSalir = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { Borra(); });
    }
}

void PaginasCorrida::Muestra(QObject *ventana, const QString &ruta)
{
    Registro &r = registro();
    std::erase_if(r.mostradas, [&](const Registro::Muestra &m) { return !m.ventana || m.ventana == ventana; });
    if (ventana && !ruta.isEmpty()) r.mostradas.push_back({ventana, ruta});
}

int PaginasCorrida::Borra()
{
    Registro &r = registro();
    std::erase_if(r.mostradas, [](const Registro::Muestra &m) { return !m.ventana; });
    int borradas = 0;
    QStringList quedan;
    for (const QString &ruta : std::as_const(r.paginas)) {
        if (Mostrada(r, ruta)) {
            quedan << ruta;
            continue;
        }
        if (QFile::remove(ruta)) ++borradas;
        else if (QFileInfo::exists(ruta)) quedan << ruta;   // in use elsewhere: tried again at the end
    }
    r.paginas = quedan;
    return borradas;
}

QStringList PaginasCorrida::Registradas()
{
    return registro().paginas;
}
