/*
 * Turns a JSON script into text by walking its tree and running the commands found there. Eval
 * reads the text and handles the outermost array; ExecCommand evaluates one value; objects go
 * through ejecutaComandos to ejecutaComando, which calls ExecCommand again for members of its
 * argument, so commands can nest up to a limit. Variables belong to the instance and Eval does not
 * clear them, so a later script sees what an earlier one set. Boxes and variables take effect as
 * the walk reaches them.
 */
#include "core/json_script.h"

#include "core/caja_texto.h"
#include "core/errores.h"
#include "core/string_builder.h"
#include "platform/error_ejecucion.h"


namespace {

[[noreturn]] void noCoincidenTipos(const QString &donde)
{
    throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"), donde);
}

[[noreturn]] void seRequiereObjeto(const QString &donde)
{
    throw ErrorEjecucion(424, QStringLiteral("Se requiere un objeto"), donde);
}

// A raw value turned into text, as the platform converts it.
QString textoCrudo(const ValorJSON &v, const QString &donde)
{
    // Runs no commands, unlike ExecCommand: an object or array ends in the type error and null in
    // error 94. A member that is not there arrives as empty and gives "".
    switch (v.tipo()) {
    case ValorJSON::Tipo::Vacio: return {};
    case ValorJSON::Tipo::Texto: return v.aTexto();
    case ValorJSON::Tipo::Numero: return v.aNumero().textoRegional();
    case ValorJSON::Tipo::Booleano: return v.aBooleano() ? QStringLiteral("true") : QStringLiteral("false");
    case ValorJSON::Tipo::Nulo: throw ErrorEjecucion(94, QStringLiteral("Uso no válido de Null"), donde);
    case ValorJSON::Tipo::Objeto:
    case ValorJSON::Tipo::Arreglo: break;
    }
    noCoincidenTipos(donde);
}

std::shared_ptr<ObjetoJSON> argumentoObjeto(const ValorJSON &v, const QString &palabra)
{
    if (!v.esObjeto()) seRequiereObjeto(palabra);
    return v.aObjeto();
}

} // namespace

cJSONScript::cJSONScript()
{
    // pideTexto takes the prompt first and the box takes the title first, so the two are swapped
    // here.
    pideTexto = [](const QString &pregunta, const QString &titulo, const QString &defecto) {
        return PideTextoOperador(titulo, pregunta, defecto);
    };
}

QString cJSONScript::Eval(const QString &sJSON)
{
    QString errores;
    const ValorJSON guion = ParsearJSON(sJSON, &errores);
    // A single error line keeps the whole script from running, even when the reader recovered a
    // tree, so no command has taken effect by then.
    if (!errores.isEmpty() || guion.esVacio()) {
        Cajas().Muestra(errores, EstiloCaja::Aceptar + EstiloCaja::Exclamacion, QStringLiteral("Parser Error"));
        return {};
    }
    if (guion.esObjeto()) {
        // A script is an array; an object with members cannot be walked by position.
        if (guion.aObjeto()->Count() > 0) noCoincidenTipos(QStringLiteral("Eval"));
        return {};
    }
    // Not null here: the reader gives an object, an array or an empty value, and the other two
    // have already left.
    const auto elementos = guion.aArreglo();
    const int cuantos = elementos->Count();
    cStringBuilder salida;
    for (int i = 1; i <= cuantos; ++i) {
        const ValorJSON e = elementos->Item(i);
        // The outermost array is stricter than inner ones: a number or Boolean raises error 424
        // here, while ExecCommand writes it out.
        if (e.esNulo()) salida.Append(QStringLiteral("null"));
        else if (e.esTexto()) salida.Append(e.aTexto());
        else if (e.esObjeto() || e.esArreglo()) salida.Append(ExecCommand(e));
        else seRequiereObjeto(QStringLiteral("Eval"));
    }
    return salida.toString();
}

QString cJSONScript::ExecCommand(const ValorJSON &valor)
{
    // Tested before counting: a call that finds 40 under way still runs, one that finds 41 gives
    // this message as its text.
    if (anidamiento_ > kAnidamientoMaximo) return QStringLiteral("ERROR: Nesting level exceeded.");
    // The destructor lowers the count on an exception too, so a failed script does not use up
    // nesting for the next Eval.
    struct Cuenta {
        int &n;
        explicit Cuenta(int &c) : n(c) { ++n; }
        ~Cuenta() { --n; }
    } cuenta(anidamiento_);

    switch (valor.tipo()) {
    case ValorJSON::Tipo::Nulo: return QStringLiteral("null");
    case ValorJSON::Tipo::Texto: return valor.aTexto();
    case ValorJSON::Tipo::Booleano: return valor.aBooleano() ? QStringLiteral("true") : QStringLiteral("false");
    // Always a point in the output: under a comma setting 1.5 arrives as "1,5" and leaves as
    // "1.5".
    case ValorJSON::Tipo::Numero: return valor.aNumero().textoRegional().replace(u',', u'.');
    case ValorJSON::Tipo::Vacio: return {};
    case ValorJSON::Tipo::Arreglo: {
        cStringBuilder sb;
        // The list outlives the temporary pointer because valor keeps its own share of the array.
        for (const ValorJSON &e : valor.aArreglo()->elementos()) sb.Append(ExecCommand(e));
        return sb.toString();
    }
    case ValorJSON::Tipo::Objeto: return ejecutaComandos(*valor.aObjeto());
    }
    return {};
}

QString cJSONScript::ejecutaComandos(const ObjetoJSON &comandos)
{
    cStringBuilder sb;
    // Members run in the order written, so a "get" sees what a "set" before it stored. When one
    // raises an error, the effects of those before it remain.
    for (const auto &[nombre, argumento] : comandos.miembros()) {
        switch (argumento.tipo()) {
        case ValorJSON::Tipo::Texto:
        case ValorJSON::Tipo::Objeto:
        case ValorJSON::Tipo::Arreglo: break;
        default: seRequiereObjeto(nombre);   // a number, Boolean, null or nothing
        }
        // Names are unique by exact spelling, so one object can hold both "set" and "Set";
        // lower-cased, both run the same command.
        sb.Append(ejecutaComando(nombre.toLower(), nombre, argumento));
    }
    return sb.toString();
}

QString cJSONScript::ejecutaComando(const QString &palabra, const QString &nombre, const ValorJSON &argumento)
{
    if (palabra == u"alert") {
        const auto a = argumentoObjeto(argumento, palabra);
        const QString mensaje = ExecCommand(a->Item(QStringLiteral("message")));
        const QString titulo = ExecCommand(a->Item(QStringLiteral("title")));
        Cajas().Muestra(mensaje, EstiloCaja::Aceptar + EstiloCaja::Informacion, titulo);
        return {};
    }
    if (palabra == u"input") {
        const auto a = argumentoObjeto(argumento, palabra);
        // All three texts are evaluated before the box opens, so commands inside them act first.
        const QString pregunta = ExecCommand(a->Item(QStringLiteral("prompt")));
        const QString titulo = ExecCommand(a->Item(QStringLiteral("title")));
        const QString defecto = ExecCommand(a->Item(QStringLiteral("default")));
        // Cancelling gives "", the same as accepting an empty box.
        return pideTexto(pregunta, titulo, defecto).value_or(QString());
    }
    if (palabra == u"switch") {
        const auto a = argumentoObjeto(argumento, palabra);
        // Evaluated before any case is compared, so commands inside the default run even when an
        // item matches.
        const QString defecto = ExecCommand(a->Item(QStringLiteral("default")));
        const QString caso = ExecCommand(a->Item(QStringLiteral("case"))).toLower();
        const ValorJSON items = a->Item(QStringLiteral("items"));
        if (!items.esArreglo()) seRequiereObjeto(palabra);
        for (const ValorJSON &item : items.aArreglo()->elementos()) {
            const auto o = argumentoObjeto(item, palabra);
            // The first match wins and ignores case; only its "return" is evaluated, and later
            // items are not looked at.
            if (textoCrudo(o->Item(QStringLiteral("case")), palabra).toLower() == caso)
                return ExecCommand(o->Item(QStringLiteral("return")));
        }
        return defecto;
    }
    if (palabra == u"set") {
        const auto a = argumentoObjeto(argumento, palabra);
        const QString variable = textoCrudo(a->Item(QStringLiteral("name")), palabra);
        // The value is evaluated before it is stored, so it can read the variable's old content.
        variables_.insert(variable, ExecCommand(a->Item(QStringLiteral("value"))));
        return {};
    }
    if (palabra == u"get") {
        const auto a = argumentoObjeto(argumento, palabra);
        const QString variable = textoCrudo(a->Item(QStringLiteral("name")), palabra);
        const QString valor = ExecCommand(ValorJSON::texto(variables_.value(variable)));
        // A variable holding "" counts as unset; the default is evaluated only then.
        return valor.isEmpty() ? ExecCommand(a->Item(QStringLiteral("default"))) : valor;
    }
    if (palabra == u"if") {
        const auto a = argumentoObjeto(argumento, palabra);
        const QString v1 = ExecCommand(a->Item(QStringLiteral("value1")));
        const QString v2 = ExecCommand(a->Item(QStringLiteral("value2")));
        const QString tipo = textoCrudo(a->Item(QStringLiteral("type")), palabra).toLower();
        // Values compare as texts, not numbers: "10" is below "9" because "1" comes before "9".
        // "eq" does not use this and ignores case.
        const int orden = v1.compare(v2, Qt::CaseSensitive);   // by code, character by character
        bool cumple = false;
        if (tipo == u"eq") cumple = v1.compare(v2, Qt::CaseInsensitive) == 0;
        else if (tipo == u"gt") cumple = orden > 0;
        else if (tipo == u"lt") cumple = orden < 0;
        else if (tipo == u"gte") cumple = orden >= 0;
        else if (tipo == u"lte") cumple = orden <= 0;
        // Only the chosen branch is evaluated. An unknown type leaves cumple false and takes the
        // "false" one.
        return ExecCommand(a->Item(cumple ? QStringLiteral("true") : QStringLiteral("false")));
    }
    if (palabra == u"return") {
        // Gives its text without ending the script; members after it still run.
        if (!argumento.esTexto()) noCoincidenTipos(palabra);
        return argumento.aTexto();
    }

    // Any other word is a placeholder for a later step.
    QString argumentos;
    // Member values are joined without their names: "Total" with {"a":"x","b":2} gives
    // <%TOTAL(x,2)%>. An array leaves the parentheses empty.
    if (argumento.esTexto()) {
        argumentos = argumento.aTexto();
    } else if (argumento.esObjeto()) {
        QStringList partes;
        for (const auto &miembro : argumento.aObjeto()->miembros()) partes << textoCrudo(miembro.second, nombre);
        argumentos = partes.join(u',');
    }
    return QStringLiteral("<%") + nombre.toUpper() + u'(' + argumentos + QStringLiteral(")%>");
}
