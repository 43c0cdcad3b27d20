#pragma once
// The developer workbench `teska_banco`: one entry per library window or
// routine that no command of the program opens, run on the demo database
// (or the one "--base" names) through the program's own start-up. Not
// installed and not a user feature.
//
//   teska_banco [--base ARCHIVO] [--dato CLAVE=VALOR]... [--programa NOMBRE]
//               [--usuario USUARIO] [ENTRADA [ARGUMENTOS...]]
//
// With no entry it lists the entries.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

class QWidget;

struct OpcionesBanco {
    QString base;                          // --base: the database file; empty: the demo database
    QList<QPair<QString, QString>> datos;  // --dato CLAVE=VALOR: settings for this run only
    QString programa;                      // --programa: the program name the rules read; empty: V_TESKA
    QString usuario = QStringLiteral("ADMIN");   // --usuario: who logs in
    QString entrada;                       // the entry's name; empty: the list
    QStringList argumentos;                // what follows the entry's name
};

// Reads the workbench's command line (without the program's own name).
// The options go before the entry's name; what follows it is the entry's.
// False with a message on a malformed line.
bool LeeOpcionesBanco(const QStringList &args, OpcionesBanco &op, QString &error);

// What an entry gets: its arguments and where to print.
struct LlamadaBanco {
    const OpcionesBanco &opciones;
    const QStringList &argumentos;
    QTextStream &salida;
    QTextStream &errores;
};

struct EntradaBanco {
    QString nombre;        // "tablas-comprobante"
    QString uso;           // its arguments: "<TC> <sucursal> <numero> <letra> <carpeta> [--tarea <id>]"
    QString descripcion;   // one line, in Spanish
    // Returns the workbench's exit code. An entry with a window shows it and
    // returns MuestraHastaCerrar(ventana).
    std::function<int(LlamadaBanco &)> ejecuta;
    bool sinSesion = false;   // runs without opening the database
};

class Banco {
public:
    void Agrega(EntradaBanco entrada);
    const EntradaBanco *Busca(const QString &nombre) const;
    const std::vector<EntradaBanco> &Entradas() const { return entradas_; }
    // One line per entry, in the order they were added: name, usage, description.
    QString Lista() const;

private:
    std::vector<EntradaBanco> entradas_;
};

// Every entry of the workbench.
Banco ArmaBanco();

// The demo database the workbench uses without "--base": "datos/DEMO.db"
// beside the program, built by the demo builder when it is missing.
QString BaseDemoBanco();

// The launch text of the session the workbench opens.
QString LanzamientoBanco(const OpcionesBanco &op, const QString &archivoBase);

// Applies "--dato" and "--programa" to the current session.
void AplicaOpcionesSesion(const OpcionesBanco &op);

// Prints the entry's usage as an error and returns the exit code for it (2).
int UsoIncorrecto(LlamadaBanco &llamada, const EntradaBanco &entrada);

// Shows a window (deleted when it closes) and runs the event loop until it
// is closed. Returns 0.
int MuestraHastaCerrar(QWidget *ventana);

// Runs a whole workbench command line on a Qt application that exists:
// opens the session (unless the entry needs none), runs the entry, closes
// the session. Returns the exit code.
int EjecutaBanco(const Banco &banco, const QStringList &args, QTextStream &salida, QTextStream &errores);
