#pragma once
// cJSONScript: runs a small script language written in JSON and gives the
// text it produces. A script is an array whose elements are texts (copied to
// the output) and commands: objects whose member names are command words
// ("alert", "input", "switch", "set", "get", "if", "return"); any other word
// writes a placeholder "<%NAME(arguments)%>" for a later step to fill.
//
// Run-time errors (a script element of the wrong kind, a command without its
// argument object, ...) are raised as ErrorEjecucion to the caller of Eval.

#include "core/json.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class cJSONScript {
public:
    // Message boxes go through the context's boxes (Cajas()). The input box
    // is the desktop's unless replaced (tests put their own): it gives the
    // typed text, or nullopt when the operator cancels.
    std::function<std::optional<QString>(const QString &pregunta, const QString &titulo, const QString &defecto)>
        pideTexto;

    cJSONScript();

    QString Eval(const QString &sJSON);
    QString ExecCommand(const ValorJSON &valor);

    // A variable's value ("" when never set).
    QString variable(const QString &nombre) const { return variables_.value(nombre); }

    // Evaluations under way beyond this give the nesting message.
    static constexpr int kAnidamientoMaximo = 40;

private:
    QString ejecutaComandos(const ObjetoJSON &comandos);
    QString ejecutaComando(const QString &palabra, const QString &nombre, const ValorJSON &argumento);

    QHash<QString, QString> variables_;
    int anidamiento_ = 0;
};
