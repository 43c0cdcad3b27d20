#pragma once
// The automatic e-mail of a stored voucher (FrmEnviar::VerificaeMail): the
// sending rule of its type, its documents (documentos_mail.h), the form's
// fields from the rule or the account, and then a send without the
// operator or the form shown modally for the operator to send.
//
// What needs no window lives here: the rule's statement and row, the
// subjects, the recipients and the fields of both modes.

#include <QString>

#include <functional>
#include <optional>

class DLL_BaseDatos;

// A sending rule of V_MA_EMAIL.
struct ReglaMail {
    bool hay = false;
    std::optional<bool> sinConfirmacion;   // Null: none
    QString de, para, asunto, mensaje;     // Null: empty
};
// The active rules whose "codigoactivador" holds the type as written (the
// type is bound and read as plain text, never as a pattern).
QString SentenciaReglaMail();
// The first active rule for the type; a failed read raises ErrorEjecucion.
ReglaMail LeeReglaMail(DLL_BaseDatos &base, const QString &TC);

// "<TC> <id> <account name>".
QString AsuntoForzado(const QString &TC, const QString &id, const QString &nombreCuenta);
// "<rule subject>(<TC> <id>) <account name>".
QString AsuntoRegla(const QString &asuntoRegla, const QString &TC, const QString &id, const QString &nombreCuenta);

// The sender, recipients, subject and message of the form.
struct CamposMail {
    QString de, para, asunto, mensaje;
};

// What the fields are filled from.
struct FuenteCamposMail {
    QString TC, id, Cuenta, nombreCuenta;
    QString eMailFijo;                    // fixed recipients, in place of the account's
    QString emailDe;                      // the "email_de" setting
    std::function<QString()> mailsCuenta; // the account's addresses for the type
};

// Forced mode: a blank sender gets "email_de"; with an account, a blank
// "Para" gets the fixed list, else the account's addresses; a blank subject
// gets AsuntoForzado; the message stays.
CamposMail CamposForzados(const CamposMail &actuales, const FuenteCamposMail &f);
// Rule mode: the rule's sender; the fixed list, else the account's
// addresses, and the rule's "Para" when that is blank; the rule's subject
// with the voucher; the rule's message.
CamposMail CamposRegla(const ReglaMail &regla, const FuenteCamposMail &f);

// True when a budget's message carries the budget link ("PR" and "SI", any case).
bool LlevaLinkPresupuesto(const QString &TC, const QString &generaLink);

// The account's name (ma_cuentas.descripcion) and its WhatsApp number
// (vt_clientes.fax); empty when there is none.
QString NombreCuentaMail(DLL_BaseDatos &base, const QString &Cuenta);
QString WhatsappCuentaMail(DLL_BaseDatos &base, const QString &Cuenta);

// The message that stops a send whose documents were not written.
QString MensajeDocumentosNoEscritos(const QStringList &archivos);
