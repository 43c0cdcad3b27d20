#pragma once
// Report templates: named sets of a report form's parameter values, shared
// by every user of the database. A template is the form's saved state
// (estado_formulario.h) under the key "<form>@<key word>@<name>" and the
// empty user. The form's template selector is the combo box named
// "CboPlantilla"; "General" in it means that no template is chosen.

#include "core/consultas.h"

#include <QString>
#include <QStringList>

class DLL_BaseDatos;
class QComboBox;
class QWidget;

namespace Plantillas {

inline const QString kGeneral = QStringLiteral("General");
inline const QString kSelector = QStringLiteral("CboPlantilla");

// The suffix a template is saved under: "@", the key word, "@", the name.
QString SufijoPlantilla(const QString &clave, const QString &nombre);
// The text with the LIKE wildcards ("%", "_", "[") and the escape character
// "\" escaped by "\".
QString EscapaLike(const QString &texto);
// The listing of the key word's templates: one row per stored form key that
// holds "@<key word>@" anywhere (any case), the key word bound.
SentenciaSQL SentenciaLista(const QString &clave);
// The name a stored form key gives: everything after the first "@<key
// word>@" (any case) of the trimmed key; "" when it does not hold it.
QString NombreDesdeClave(const QString &formulario, const QString &clave);
// The delete of every row of a template, whatever its user.
SentenciaSQL SentenciaBorrado(const QString &nombreFormulario, const QString &clave, const QString &nombre);

} // namespace Plantillas

// The form's template selector; null when it has none.
QComboBox *SelectorPlantilla(QWidget *form);

// Refills the selector with the key word's templates and shows "General"
// (the only item when there is no template).
void ListaPlantillasFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base = nullptr);
// Saves the form's values as the template the selector names, replacing one
// of that name; the selector is refilled and keeps the name.
void GuardaPlantillaFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base = nullptr);
// Applies the template the selector names (not the form's place, not the selector).
void CargaPlantillaFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base = nullptr);
// Deletes the template the selector names (trimmed) and refills the selector.
void BorraPlantillaFormulario(const QString &clave, QWidget *form, DLL_BaseDatos *base = nullptr);

// The template toolbar of a report form. The button applies the named
// template when the selector's text, trimmed, is not empty; the menu's
// "Aplicar", "Grabar" and "Eliminar" ask for a name first ("Debe seleccionar
// una plantilla") and "Eliminar" asks for confirmation.
void BotonPlantilla(const QString &clave, QWidget *form, DLL_BaseDatos *base = nullptr);
void MenuPlantilla(const QString &comando, const QString &clave, QWidget *form, DLL_BaseDatos *base = nullptr);
