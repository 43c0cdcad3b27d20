#pragma once
// The saved state of a control on its host form: named values, names matched
// without regard to letter case, kept in the order they were first written.
// A value written with an omission value equal to it is left out, so that
// absent names read back as their defaults. The host form keeps the bag with
// its saved state (as a map or as bytes).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class BolsaPropiedades {
public:
    // The stored value, or `defecto` when the name is absent.
    QVariant LeeValor(const QString &nombre, const QVariant &defecto = {}) const;
    bool Contiene(const QString &nombre) const;
    // Stores the value, unless it equals `omision` (numbers compared as
    // numbers, whatever their types): then the name is removed.
    void EscribeValor(const QString &nombre, const QVariant &valor, const std::optional<QVariant> &omision = std::nullopt);
    void Quita(const QString &nombre);
    void Limpia() { valores_.clear(); }

    QStringList Nombres() const;
    int Cantidad() const { return static_cast<int>(valores_.size()); }

    // As a map (names as written) and back.
    QVariantMap AMapa() const;
    static BolsaPropiedades DeMapa(const QVariantMap &mapa);
    // As bytes (a JSON object in writing order) and back; nullopt when the
    // bytes are not such an object.
    QByteArray ABytes() const;
    static std::optional<BolsaPropiedades> DeBytes(const QByteArray &bytes);

    friend bool operator==(const BolsaPropiedades &a, const BolsaPropiedades &b);

private:
    qsizetype Busca(const QString &nombre) const;
    QList<QPair<QString, QVariant>> valores_;
};

// Conversions of stored values as the controls read them; `ok` is false when
// the value does not convert (a text that names no number or truth value).
namespace ConvierteValor {
bool ABooleano(const QVariant &v, bool *ok);
double ANumero(const QVariant &v, bool *ok);
qint16 AEntero16(const QVariant &v, bool *ok);
qint32 AEntero32(const QVariant &v, bool *ok);
QString ATexto(const QVariant &v, bool *ok);
} // namespace ConvierteValor
