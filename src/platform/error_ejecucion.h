#pragma once
// A run-time error raised by a component to its caller's error trap: the
// error number, its description and the component or routine it came from.

#include <QString>
#include <stdexcept>

struct ErrorEjecucion : std::runtime_error {
    ErrorEjecucion(int numero, const QString &descripcion, const QString &origen = {})
        : std::runtime_error(descripcion.toStdString()), Numero(numero), Descripcion(descripcion),
          Origen(origen) {}
    int Numero;
    QString Descripcion;
    QString Origen;
};

// Error numbers of the platform that the callers test.
namespace NumeroError {
inline constexpr int LlamadaInvalida = 5;       // invalid procedure call or argument
inline constexpr int TiposNoCoinciden = 13;     // type mismatch
inline constexpr int ArchivoNoEncontrado = 53;
inline constexpr int ObjetoNoDisponible = 91;
inline constexpr int ErrorBaseDatos = -2147217900;  // the provider's generic failure
}
