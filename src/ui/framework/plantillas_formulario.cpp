/*
 * Builds the keys and the SQL of named templates in TA_CONFIG_FORM, and lists, saves, applies and
 * deletes them for a form. The Plantillas functions only compose texts and statements; the others
 * take the name from the form's combo box and pass it on to the saved-state functions or to the
 * database. Saving and deleting end by refilling the selector. BotonPlantilla and MenuPlantilla
 * refuse a blank name; the functions they call do not check it.
 */
#include "ui/framework/plantillas_formulario.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "ui/framework/estado_formulario.h"

#include <QComboBox>

namespace Plantillas {

QString SufijoPlantilla(const QString &clave, const QString &nombre)
{
    return u'@' + clave + u'@' + nombre;
}

QString EscapaLike(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        // The backslash is escaped too, because the LIKE statement names it as its escape
        // character. "A_1" becomes "A\_1", so the underscore matches only itself.
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[') r += u'\\';
        r += c;
    }
    return r;
}

SentenciaSQL SentenciaLista(const QString &clave)
{
    return {QStringLiteral("SELECT FORMULARIO FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE ? ESCAPE '\\' "
                           "GROUP BY FORMULARIO"),
            {QStringLiteral("%@") + EscapaLike(clave) + QStringLiteral("@%")}};
}

QString NombreDesdeClave(const QString &formulario, const QString &clave)
{
    const QString f = formulario.trimmed();
    const QString marca = u'@' + clave + u'@';
    // For "Frm@VENTAS@Mensual" and the key word "ventas", the mark "@ventas@" is found at 3 and
    // has 8 characters, so the name starts at 11: "Mensual".
    const qsizetype i = f.indexOf(marca, 0, Qt::CaseInsensitive);
    if (i < 0) return {};
    return f.mid(i + marca.size());
}

SentenciaSQL SentenciaBorrado(const QString &nombreFormulario, const QString &clave, const QString &nombre)
{
    // Compared with = and not with LIKE, so the name is bound without EscapaLike.
    return {QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ?"),
            {EstadoFormulario::ClaveFormulario(nombreFormulario, SufijoPlantilla(clave, nombre.trimmed()))}};
}

} // namespace Plantillas

namespace {

// A call that brings no database uses the one of the session context.
DLL_BaseDatos &baseDe(DLL_BaseDatos *base) { return base ? *base : Contexto().gBase(); }

void ponTexto(QComboBox *c, const QString &texto)
{
    if (c->isEditable()) {
        c->setEditText(texto);
    } else {
        // findText ignores case here and gives -1 for a text that is not in the list; index -1
        // leaves nothing selected.
        c->setCurrentIndex(c->findText(texto, Qt::MatchFixedString));
    }
}

QString nombreElegido(QWidget *form)
{
    const QComboBox *c = SelectorPlantilla(form);
    return c ? c->currentText() : QString();
}

const QString kTituloPlantillasFormulario = QStringLiteral("Aviso al Operador");
// The second button is the default one.
constexpr int kSegundoBotonPorDefecto = 256;

} // namespace

QComboBox *SelectorPlantilla(QWidget *form)
{
    return form ? form->findChild<QComboBox *>(Plantillas::kSelector) : nullptr;
}

void ListaPlantillasFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base)
{
    QComboBox *c = SelectorPlantilla(form);
    if (!c) return;
    c->clear();
    const SentenciaSQL s = Plantillas::SentenciaLista(clave);
    Recordset rs;
    QStringList nombres;
    bool leido = false;
    try {
        leido = baseDe(base).AbreRecordset(s.texto, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.parametros);
        for (; leido && !rs.Eof(); rs.MoveNext())
            nombres << Plantillas::NombreDesdeClave(DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString(), clave);
        rs.Close();
    } catch (const std::exception &) {
        leido = false;
    }
    // A read that fails, by exception or by a false result, adds no items and drops the names read
    // so far. "General" becomes an item only when the read worked and found no template.
    if (leido && nombres.isEmpty()) c->addItem(Plantillas::kGeneral);
    else if (leido) c->addItems(nombres);
    ponTexto(c, Plantillas::kGeneral);
}

void GuardaPlantillaFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base)
{
    QComboBox *c = SelectorPlantilla(form);
    if (!c) return;
    // Taken before the refill, which clears the combo box; the last line puts the name back.
    const QString nombre = c->currentText();
    GuardaValoresFormulario(form, Plantillas::SufijoPlantilla(clave, nombre), QString(), false, &baseDe(base));
    ListaPlantillasFormulario(clave, form, base);
    ponTexto(c, nombre);
}

void CargaPlantillaFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base)
{
    if (!SelectorPlantilla(form)) return;
    RecuperaUltimosValoresDB(form, Plantillas::SufijoPlantilla(clave, nombreElegido(form)), QString(), &baseDe(base));
}

void BorraPlantillaFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base)
{
    if (!SelectorPlantilla(form)) return;
    const SentenciaSQL s = Plantillas::SentenciaBorrado(form->objectName(), clave, nombreElegido(form));
    baseDe(base).EjecutaSQL(s.texto, s.parametros);
    ListaPlantillasFormulario(clave, form, base);
}

void BotonPlantilla(const QString &clave, QWidget *form, DLL_BaseDatos *base)
{
    if (!nombreElegido(form).trimmed().isEmpty()) CargaPlantillaFormulario(clave, form, base);
}

void MenuPlantilla(const QString &comando, const QString &clave, QWidget *form, DLL_BaseDatos *base)
{
    const QString nombre = nombreElegido(form).trimmed();
    // The name is required before the command is looked at, so a blank name brings the message
    // whatever the command. With a name, an unknown command does nothing.
    if (nombre.isEmpty()) {
        Cajas().Muestra(QStringLiteral("Debe seleccionar una plantilla"), EstiloCaja::Informacion, kTituloPlantillasFormulario);
        return;
    }
    if (comando.compare(u"Aplicar", Qt::CaseInsensitive) == 0) {
        CargaPlantillaFormulario(clave, form, base);
    } else if (comando.compare(u"Grabar", Qt::CaseInsensitive) == 0) {
        GuardaPlantillaFormulario(clave, form, base);
    } else if (comando.compare(u"Eliminar", Qt::CaseInsensitive) == 0) {
        const int r = Cajas().Muestra(QStringLiteral("Seguro desea borrar la plantilla ") + nombre,
                                      EstiloCaja::SiNo + kSegundoBotonPorDefecto, kTituloPlantillasFormulario);
        if (r == Respuesta::Si) BorraPlantillaFormulario(clave, form, base);
    }
}
