#pragma once
// What the event form reads to check and fill its fields, on the session's
// database: the check of one field when the operator confirms it, the
// customer's alerts, the next event number, the assignees and the statuses.
// The form shows what these return; every value reaches the database bound.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// What a field's check sees of the rest of the form.
struct EntornoValidacion {
    QString cuenta;                 // the text of the field "Cuenta"
    QString codigoMant;             // the text of the field "CodigoMant"
    bool obligatorioMantenimiento = false;
};

// The verdict on one field and what the form changes with it.
struct ResultadoCampo {
    bool acepta = true;
    QString mensaje;                        // shown when rejected
    std::optional<QString> etiqueta;        // the field's description label ("..." = none)
    std::optional<QString> texto;           // the field's new text
    std::optional<QString> caption;         // the form's caption
    std::optional<QString> codigoMant;      // the text for the field "CodigoMant"
    std::optional<QString> alertasDe;       // the account whose alerts to show
};

inline const QString kSinDescripcion = QStringLiteral("...");
inline const QString kCaptionNovedades = QStringLiteral("Novedades");

// The check of field `campo` (its data-field name, any case) holding
// `texto`: "Fecha", "Cuenta", "IdTarea", "CodigoEstado" and "CodigoMant" are
// checked; any other field is accepted as it is. Database errors reach the
// caller.
ResultadoCampo ValidaCampoNovedad(const QString &campo, const QString &texto, const EntornoValidacion &entorno);

// The active alerts of an account, each on a line of its own under
// "El cliente tiene alertas : "; empty when it has none.
QString AlertasCliente(const QString &cuenta);

// The next event number of a business unit: the highest plus one, 1 for a
// unit without events. A proposal: the save allocates the number it stores.
int UltimoEvento(const QString &unegocio);

// The users an event can be assigned to (not the user groups), by name.
QStringList UsuariosAsignables();

// An event status of the status grid.
struct EstadoNovedad {
    QString codigo;         // as stored, four characters wide
    QString descripcion;
    QColor color;           // the row's background
    QString tipo;           // "F": final
};
QVector<EstadoNovedad> EstadosNovedad();
// The grid row of a status: the code in its four-character form, " - " and
// the description.
QString TextoFilaEstado(const EstadoNovedad &estado);
// A grid row split at its first " - ": the trimmed code and the trimmed
// description; a row without " - " gives itself as code and no description.
QPair<QString, QString> PartesFilaEstado(const QString &fila);
// The type of a status ("" when there is no such status).
QString TipoEstado(const QString &codigo);
