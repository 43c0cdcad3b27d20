#pragma once
// A small HTTP server on 127.0.0.1 for the tests, on a thread of its own (the
// requests under test block their caller). It answers each request with the
// next (status, body) of its list, the last one repeating, and keeps what
// it received.

#include <QByteArray>
#include <QList>
#include <QPair>

#include <atomic>
#include <mutex>
#include <thread>

class ServidorHttpPrueba {
public:
    struct Pedido {
        QByteArray linea;     // "POST /path HTTP/1.1"
        QByteArray cabeceras;
        QByteArray cuerpo;
    };

    explicit ServidorHttpPrueba(QList<QPair<int, QByteArray>> respuestas);
    ~ServidorHttpPrueba();

    quint16 puerto() const { return puerto_; }
    QList<Pedido> pedidos() const;

private:
    void atiende();

    QList<QPair<int, QByteArray>> respuestas_;
    int socket_ = -1;
    quint16 puerto_ = 0;
    std::atomic<bool> parar_{false};
    mutable std::mutex m_;
    QList<Pedido> pedidos_;
    std::thread hilo_;
};
