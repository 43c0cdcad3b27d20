/*
 * Makes a throttled event pump whose clock and waiting time sit in shared pointers, so copies of
 * the callable share one rhythm.
 */
#include "mainwindow/eventos_espaciados.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

std::function<void()> EventosEspaciados()
{
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    auto espacio = std::make_shared<int>(250);
    return [reloj, espacio] {
        if (reloj->elapsed() < *espacio) return;
        QCoreApplication::processEvents();
        reloj->restart();
        *espacio = 25;
    };
}
