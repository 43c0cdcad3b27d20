#pragma once
// The contact book as the sending form uses it: the contact shown beside a
// recipient (the address view vt_e_mail), the id of an address, and a
// recipient stored as a contact linked to an account. Every value is bound:
// addresses and names keep their apostrophes.

#include <QString>
#include <QVariant>

#include <optional>

class DLL_BaseDatos;

// The first row of the address view for an address (trimmed): name,
// position, phone (Null as a null value); nullopt when the view does not
// hold it. Database errors reach the caller.
struct ContactoDireccion {
    QVariant nombre, cargo, telefono;
};
std::optional<ContactoDireccion> ContactoDeDireccion(const QString &direccion);

// True when the address view holds the recipient or the address (each
// trimmed; an empty one matches the view's rows without address).
bool DireccionConocida(const QString &destinatario, const QString &email);

// The IdContacto of the first MA_CONTACTOS row whose email is the
// recipient or the address (each trimmed); 0 when there is none.
int ObtenerIdContactoEnvio(const QString &destinatario, const QString &email);

// A contact to store: its values as the form gives them.
struct ContactoEnvio {
    QString nombre, cargo, celular, email;
    int id = 0;            // a known contact's id (its row is updated); with `nuevo` a row is added
    bool nuevo = true;
};
// The contact row: added, or updated by id; one transaction. False with
// the error in base.Errors().
bool GrabaFilaContacto(DLL_BaseDatos &base, const ContactoEnvio &c, QString *lote = nullptr);
// The contact's link to an account (trimmed), added when missing; one
// transaction. False with the error in base.Errors().
bool VinculaContactoCuenta(DLL_BaseDatos &base, int id, const QString &cuenta, QString *lote = nullptr);

// The statements of the two lookups of the form: every address of the
// view, and the contacts of one account (its account bound to the "?").
QString SentenciaConsultaEmails();
QString SentenciaConsultaContactosCuenta();
