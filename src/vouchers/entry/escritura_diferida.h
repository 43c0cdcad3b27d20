#pragma once
// A write that spans several rows (a stock posting, a stock entry) runs in
// one write transaction, and no message box is shown while it is open: on
// the embedded engine an open write transaction stops every other
// workstation, even from opening the database, for as long as the box
// waits for its answer.
//
// While the transaction runs, every box its steps ask for (their error
// traps included) is kept and answered at once as an abandon (Abort,
// Cancel, No or OK), so that the step gives up. The transaction is then
// rolled back, whatever the step says, and the kept boxes are shown: an
// error box with "Reintentar" and "Cancelar" (Cancel the default), any
// other box with OK. "Reintentar" runs the whole step again in a new
// transaction; the step must therefore start from its own inputs each time.

#include "core/errores.h"

#include <QList>
#include <QString>

#include <functional>

class DLL_BaseDatos;

// The boxes asked for inside a write transaction.
class CajasEnEscritura : public CajaMensajes {
public:
    struct Pedida {
        QString mensaje;
        int estilo = 0;
        QString titulo;
    };
    // Keeps the box and answers as an abandon.
    int Muestra(const QString &mensaje, int estilo, const QString &titulo) override;
    // The answer that gives up for a style: Abort, Cancel, No or OK.
    static int RespuestaDeAbandono(int estilo);

    QList<Pedida> pedidas;
};

// Puts CajasEnEscritura in the context's boxes for its life.
class DifiereCajas {
public:
    DifiereCajas();
    ~DifiereCajas();
    DifiereCajas(const DifiereCajas &) = delete;
    DifiereCajas &operator=(const DifiereCajas &) = delete;
    CajasEnEscritura &cajas() { return cajas_; }

private:
    CajasEnEscritura cajas_;
    CajaMensajes *anterior_;
};

// Shows the boxes kept during a transaction that was rolled back, in order,
// up to the first error box; true when that one was answered "Reintentar".
bool MuestraCajasDiferidas(const QList<CajasEnEscritura::Pedida> &pedidas);

// Runs `cuerpo` inside a write transaction of `base` (BeginTransEscritura):
// committed when it returns true and asked for no box; rolled back
// otherwise, and then the boxes it asked for are shown. An ErrorEjecucion
// raised by it is put to the operator after the rollback as MuestraError
// puts it, under `rutina`. A transaction that cannot be opened or
// committed is told (after the rollback) with "Reintentar" and "Cancelar".
// "Reintentar" runs `cuerpo` again in a new transaction. True when the
// transaction was committed.
bool EjecutaEnEscritura(DLL_BaseDatos &base, const QString &rutina, const std::function<bool()> &cuerpo);
