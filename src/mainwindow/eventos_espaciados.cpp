#include "mainwindow/eventos_espaciados.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

std::function<void()> EventosEspaciados()
{
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    return [reloj] {
        if (reloj->elapsed() < 25) return;
        QCoreApplication::processEvents();
        reloj->restart();
    };
}
