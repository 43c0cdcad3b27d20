#pragma once
// The read-only connections of the embedded file that the database
// component keeps for reads that run aside (rows read ahead, queries read
// beside the caller). Internal to the component.

#include "platform/basedatos.h"
#include "platform/basedatos_lectura_sqlite.h"
#include "platform/basedatos_sqlite.h"

#include <memory>
#include <vector>

// A read-only connection of the parallel reads, with its kept statements.
struct DLL_BaseDatos::ConexionAparte {
    sqlite3 *db = nullptr;
    std::shared_ptr<CacheSentencias> sentencias;
    QString archivo;
    // The row blocks of the reads read ahead on it, kept for the next read:
    // memory the system had to hand over anew for every page costs more
    // than the page's first rows.
    std::vector<std::unique_ptr<BloqueFilas>> bloques;
    ~ConexionAparte()
    {
        if (sentencias) sentencias->vacia();
        if (db) sqlite3_close_v2(db);
    }
};
