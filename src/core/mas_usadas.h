#pragma once
// The most-used settings: read from TA_CONFIGURACION (and the user's row of
// TA_USUARIOS) once per start-up call and kept as session values, so that the
// rest of the program need not read the table each time.

#include <QString>

// The session values of the most-used settings that the session state does
// not hold itself (amount decimals, period, business unit, field colours and
// the date fallback live in EstadoSesion).
struct ValoresMasUsados {
    bool gMostrarStockenConsultas = false;
    QString gTituloClientes;
    QString gTituloProveedores;
    bool gExigeClaveConsultaLike = false;
    bool gUsaFacturaProforma = false;
    bool gUsaCCosto = false;
    bool gUsaStkStockUdkg = false;
    QString gUnidadM3;
    QString gUnidadBL;
    QString gUnidadKG;
    bool gRazonSocialPorUneg = false;
    qint64 gCFondo = 0xFFFFFF;   // packed colour values (core/color_win.h)
    qint64 gCLetra = 0;
    bool gMaderera = false;
    QString gMadTiras;
    bool gAsignaLoteIng = false;
    bool gAsignaLoteIngOP = false;
};

// The values of the current context (Contexto()), dropped when it releases
// its components.
ValoresMasUsados &MasUsadas();

// Reading rules of the settings.
namespace LecturaCfg {
bool SwitchSi(const QString &v);          // "SI" in any case, not trimmed
bool SwitchSiRecortado(const QString &v); // the same, trimmed
bool SwitchNoNo(const QString &v);        // off when blank or "NO", on otherwise
int Entero(const QString &v);             // the number at the start, 0 when none
qint64 Color(const QString &v);           // a colour number
}

// True for the suite's sales programs, which take "CantidadDecimalesVentas".
bool EsProgramaDeVentas(const QString &programa);

// Loads the settings into the session. RutaAplicacion is not used. Never
// fails: a setting whose read fails keeps its previous value.
void CfgMasUsadas(const QString &RutaAplicacion = {});
