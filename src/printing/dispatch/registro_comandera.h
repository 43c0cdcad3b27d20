#pragma once
// One entry of the kitchen-printer settings file "Comanderas.cfg": a record
// of 910 bytes of fixed-width text, one byte per character (Latin-1), in 17
// fields. The suite's configuration program writes the file; the program
// only reads it. Header only: the demo builder writes a file with it.
//
// The fields keep their padding (blanks, or NUL characters in a field never
// written); DLL_Utilidades::QuitaNulos gives a field's text. A switch field
// holds "S" (either case) for yes. The ticket's own names of the fields are
// given as accessors below the record's.

#include <QByteArray>
#include <QString>

#include <array>

struct RegistroComandera {
    static constexpr int kLargo = 910;

    QString Puesto;          // computer name, "|", user name (254)
    QString Nombre;          // the kitchen printer's name (150); a blank name is never chosen
    QString Puerto;          // "COM" and the port number (5)
    QString Campo4;          // (2) not read
    QString ConTitulo;       // switch: title line, double width, centred (1)
    QString TextoTitulo;     // title; blank: the company's name (150)
    QString ConDireccion;    // switch: address line, centred (1)
    QString TextoDireccion;  // address; blank: the company's address (150)
    QString ConComprobante;  // switch: voucher type and id, aligned right (1)
    QString ConCliente;      // switch: the customer's name (1)
    QString ConPie;          // switch: footer line, on full tickets (1)
    QString TextoPie;        // footer (150)
    QString Campo13;         // (1) not read
    QString Campo14;         // (20) not read
    QString Campo15;         // (20) not read
    QString PrecioAparte;    // switch: each item's quantity and price on a line of its own (1)
    QString FinRegistro;     // (2) not read

    // The ticket's names of the same fields.
    const QString &ImprimeTitulo() const { return ConTitulo; }
    const QString &Titulo() const { return TextoTitulo; }
    const QString &ImprimeDireccion() const { return ConDireccion; }
    const QString &Direccion() const { return TextoDireccion; }
    const QString &ImprimeComprobante() const { return ConComprobante; }
    const QString &ImprimeCliente() const { return ConCliente; }
    const QString &ImprimePie() const { return ConPie; }
    const QString &Pie() const { return TextoPie; }
    const QString &DetalleEnDosLineas() const { return PrecioAparte; }

    // The fields in file order with their widths (bytes).
    static constexpr std::array<int, 17> kAnchos = {254, 150, 5, 2, 1, 150, 1, 150, 1, 1, 1, 150, 1, 20, 20, 1, 2};

    // The fields in file order, to read or to write.
    template <typename R>
    static auto CamposDe(R &r)
    {
        return std::array{&r.Puesto,       &r.Nombre,         &r.Puerto,         &r.Campo4,     &r.ConTitulo,
                          &r.TextoTitulo,  &r.ConDireccion,   &r.TextoDireccion, &r.ConComprobante,
                          &r.ConCliente,   &r.ConPie,         &r.TextoPie,       &r.Campo13,    &r.Campo14,
                          &r.Campo15,      &r.PrecioAparte,   &r.FinRegistro};
    }

    // A record read from the file's 910 bytes (fewer bytes leave the last
    // fields short or empty).
    static RegistroComandera DesdeBytes(const QByteArray &bytes)
    {
        RegistroComandera r;
        int desde = 0;
        const auto campos = CamposDe(r);
        for (size_t i = 0; i < campos.size(); ++i) {
            *campos[i] = QString::fromLatin1(bytes.mid(desde, kAnchos[i]));
            desde += kAnchos[i];
        }
        return r;
    }

    // The record's 910 bytes: each field cut to its width and padded with
    // blanks, or with NUL characters when it is a Null text (never written).
    QByteArray Bytes() const
    {
        QByteArray b;
        b.reserve(kLargo);
        const auto campos = CamposDe(*this);
        for (size_t i = 0; i < campos.size(); ++i) {
            const QString &c = *campos[i];
            QByteArray campo = c.toLatin1().left(kAnchos[i]);
            campo.append(QByteArray(kAnchos[i] - campo.size(), c.isNull() ? '\0' : ' '));
            b += campo;
        }
        return b;
    }
};

static_assert([] {
    int suma = 0;
    for (int ancho : RegistroComandera::kAnchos) suma += ancho;
    return suma;
}() == RegistroComandera::kLargo);
