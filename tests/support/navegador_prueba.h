#pragma once
// A browser pane for tests: it records the pages it is asked to show and the
// commands it gets, and can follow a link of the page it shows.

#include "ui/framework/navegador.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class NavegadorPrueba : public PanelNavegador {
public:
    NavegadorPrueba() : caja(new QWidget) {}
    QWidget *widget() override { return caja; }
    void Navega(const QUrl &url) override { urls << url; }
    QUrl urlActual() const override { return urls.isEmpty() ? QUrl() : urls.last(); }
    void Atras() override { pedidos << QStringLiteral("atras"); }
    void Adelante() override { pedidos << QStringLiteral("adelante"); }
    void Imprimir() override { pedidos << QStringLiteral("imprimir"); }
    void VistaPreliminar() override { pedidos << QStringLiteral("vista"); }
    void ConfigurarPagina() override { pedidos << QStringLiteral("pagina"); }
    void BuscarTexto() override { pedidos << QStringLiteral("buscar"); }
    // A link of the page shown, followed.
    void sigue(const QString &enlace)
    {
        emit comando(QUrl::fromLocalFile(QFileInfo(urlActual().toLocalFile()).absolutePath() + u'/' + enlace));
    }

    QWidget *caja;   // owned by the window it is placed in
    QList<QUrl> urls;
    QStringList pedidos;
};
