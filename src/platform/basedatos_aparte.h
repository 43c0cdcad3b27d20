#pragma once
// The read-only connections of the embedded file that the database
// component keeps for reads that run aside (rows read ahead, queries read
// beside the caller). Internal to the component.

#include "platform/basedatos.h"
#include "platform/basedatos_lectura_sqlite.h"
#include "platform/basedatos_sqlite.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// A thread kept for the reads of one connection: it runs the work it is
// given, one at a time, and waits for more. A page reads its rows ahead
// (and a page of one account its balance) beside the writer on kept
// threads, rather than on a thread started (and its stack mapped) for each
// read.
class TrabajadorAparte {
public:
    TrabajadorAparte() : hilo_([this] { bucle(); }) {}
    ~TrabajadorAparte()
    {
        {
            std::lock_guard<std::mutex> cierre(m_);
            fin_ = true;
        }
        cambio_.notify_all();
        hilo_.join();
    }
    TrabajadorAparte(const TrabajadorAparte &) = delete;
    TrabajadorAparte &operator=(const TrabajadorAparte &) = delete;

    // Runs `trabajo` on the thread, once the work before it is over.
    void Encarga(std::function<void()> trabajo)
    {
        std::unique_lock<std::mutex> cierre(m_);
        cambio_.wait(cierre, [this] { return !ocupado_; });
        trabajo_ = std::move(trabajo);
        ocupado_ = true;
        // Told once the lock is free: the thread woken does not then wait
        // for it again (a page gives a thread thousands of short reads).
        cierre.unlock();
        cambio_.notify_all();
    }
    // Waits for the work given to be over.
    void Espera()
    {
        std::unique_lock<std::mutex> cierre(m_);
        cambio_.wait(cierre, [this] { return !ocupado_; });
    }
    bool ocupado()
    {
        std::lock_guard<std::mutex> cierre(m_);
        return ocupado_;
    }

private:
    void bucle()
    {
        std::unique_lock<std::mutex> cierre(m_);
        for (;;) {
            cambio_.wait(cierre, [this] { return fin_ || trabajo_; });
            if (!trabajo_) return;
            std::function<void()> t = std::move(trabajo_);
            trabajo_ = nullptr;
            cierre.unlock();
            t();
            cierre.lock();
            ocupado_ = false;
            cierre.unlock();
            cambio_.notify_all();
            cierre.lock();
        }
    }
    std::mutex m_;
    std::condition_variable cambio_;
    std::function<void()> trabajo_;
    bool ocupado_ = false, fin_ = false;
    std::thread hilo_;   // last: it starts once the rest is ready
};

// A read-only connection of the parallel reads, with its kept statements
// and the thread that reads on it.
struct DLL_BaseDatos::ConexionAparte {
    sqlite3 *db = nullptr;
    std::shared_ptr<CacheSentencias> sentencias;
    QString archivo;
    std::unique_ptr<TrabajadorAparte> trabajador;   // made at its first read aside
    TrabajadorAparte &hilo()
    {
        if (!trabajador) trabajador = std::make_unique<TrabajadorAparte>();
        return *trabajador;
    }
    // The row blocks of the reads read ahead on it, kept for the next read:
    // memory the system had to hand over anew for every page costs more
    // than the page's first rows.
    std::vector<std::unique_ptr<BloqueFilas>> bloques;
    // The statement read on it last. A read takes the kept connection that
    // read its statement last: the pages of the file that statement reads
    // are mapped in that connection already (each connection maps the file
    // for itself), and its statement is ready. A page reads its rows on one
    // connection and its balances on another; were they to trade places
    // from one page to the next, each page would fault in again the file's
    // pages the other read (thousands of faults for the largest page).
    QByteArray ultimaLectura;
    // Puts the kept connection that read `texto` last where the next one
    // is taken (the end).
    static void prefiere(std::vector<std::unique_ptr<ConexionAparte>> &guardadas, const QByteArray &texto)
    {
        for (size_t i = guardadas.size(); i-- > 0;)
            if (guardadas[i] && guardadas[i]->ultimaLectura == texto) {
                std::swap(guardadas[i], guardadas.back());
                return;
            }
    }
    ~ConexionAparte()
    {
        trabajador.reset();   // its work is over: the thread ends before the connection closes
        if (sentencias) sentencias->vacia();
        if (db) sqlite3_close_v2(db);
    }
};
