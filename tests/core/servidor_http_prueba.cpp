/*
 * Listens on a loopback port chosen by the system, and one thread serves one connection at a time:
 * it reads a request, stores it under the mutex, sends the scripted reply and closes. The
 * constructor binds before starting the thread, so the port is known and connections queue as soon
 * as the object exists. The destructor raises the stop flag, joins the thread and only then closes
 * the listening socket, which the thread polls until it ends.
 */
#include "servidor_http_prueba.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ServidorHttpPrueba::ServidorHttpPrueba(QList<QPair<int, QByteArray>> respuestas) : respuestas_(std::move(respuestas))
{
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    a.sin_port = 0;
    ::bind(socket_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(socket_, 8);
    socklen_t largo = sizeof a;
    ::getsockname(socket_, reinterpret_cast<sockaddr *>(&a), &largo);
    puerto_ = ntohs(a.sin_port);
    hilo_ = std::thread([this] { atiende(); });
}

ServidorHttpPrueba::~ServidorHttpPrueba()
{
    parar_ = true;
    hilo_.join();
    ::close(socket_);
}

QList<ServidorHttpPrueba::Pedido> ServidorHttpPrueba::pedidos() const
{
    std::lock_guard<std::mutex> l(m_);
    return pedidos_;
}

void ServidorHttpPrueba::atiende()
{
    int n = 0;
    while (!parar_) {
        pollfd p{socket_, POLLIN, 0};
        // Waiting in 50 ms slices keeps the loop coming back to the stop flag; a bare accept would
        // hold up the destructor's join.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int c = ::accept(socket_, nullptr, nullptr);
        if (c < 0) continue;
        QByteArray datos;
        char buf[4096];
        qsizetype fin = -1;
        qsizetype esperado = -1;
        while (true) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 2000) <= 0) break;
            const ssize_t r = ::read(c, buf, sizeof buf);
            if (r <= 0) break;
            datos.append(buf, r);
            if (fin < 0 && (fin = datos.indexOf("\r\n\r\n")) >= 0) {
                const QByteArray cab = datos.left(fin).toLower();
                const qsizetype i = cab.indexOf("content-length:");
                // 15 is the length of "content-length:". When it is the last header there is no
                // further line break, the computed length turns negative and mid takes the rest.
                const qsizetype largo = i < 0 ? 0 : cab.mid(i + 15, cab.indexOf("\r\n", i) - i - 15).trimmed().toLongLong();
                esperado = fin + 4 + largo;
            }
            if (esperado >= 0 && datos.size() >= esperado) break;
        }
        Pedido pedido;
        pedido.linea = datos.left(datos.indexOf("\r\n"));
        pedido.cabeceras = datos.mid(pedido.linea.size() + 2, fin - pedido.linea.size() - 2);
        pedido.cuerpo = fin >= 0 ? datos.mid(fin + 4) : QByteArray();
        {
            std::lock_guard<std::mutex> l(m_);
            pedidos_ << pedido;
        }
        // With two replies, requests 0, 1 and 2 get entries 0, 1 and 1. An empty list would give
        // index -1, so at least one reply is required.
        const auto &[estado, cuerpo] = respuestas_.at(qMin(n++, int(respuestas_.size()) - 1));
        const QByteArray respuesta = "HTTP/1.1 " + QByteArray::number(estado) + " X\r\nContent-Type: text/plain\r\n"
                                     "Content-Length: " + QByteArray::number(cuerpo.size()) +
                                     "\r\nConnection: close\r\n\r\n" + cuerpo;
        ::write(c, respuesta.constData(), size_t(respuesta.size()));
        ::close(c);
    }
}
