#pragma once
// FrmMemo_Aviso, "Recordar": a note with an alarm date and time. As an input
// box of an agenda (DesdeAgenda) it writes nothing and only hides, leaving
// its fields and Aceptar for the opener; otherwise it writes the reminder
// into MV_AGENDA, as a message of the agenda (EsAgenda) or as a note of the
// day, once per agenda, kind and minute. What the last accept did is kept in
// Resultado, so an opener can tell a written reminder from one skipped or
// refused; a refusal is shown to the operator.

#include "events/aviso_agenda.h"
#include "ui/framework/texto_campos.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class FrmMemo_Aviso : public QDialog {
    Q_OBJECT
public:
    explicit FrmMemo_Aviso(QWidget *parent = nullptr);

    bool Aceptar = false;       // closed with "&Aceptar" or F2
    bool EsAgenda = false;      // column mensaje; false: notasdeldia
    bool DesdeAgenda = false;   // an input box: nothing is written, the buttons only hide it
    // The agenda the reminders belong to: the session's user unless the
    // opener names another.
    QString NombreAgenda;
    // What the last "&Aceptar" did; none when it wrote nothing because it is
    // an input box, or was cancelled.
    std::optional<ResultadoAviso> Resultado;
    bool Grabado() const { return Resultado == ResultadoAviso::Escrito; }

    // The server's clock, for the date and time an empty field takes; tests
    // set their own.
    std::function<QDateTime()> Reloj;

    QPlainTextEdit *TxtAvisos = nullptr;
    ArregloControles txtfields;   // 0 the alarm date ("FECHAALARMA"), 1 the time
    QToolButton *ImgConsulta = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *CmdCancelar = nullptr;

    void Form_Load();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void ImgConsulta_Click();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void cierra();
    QDateTime ahora() const;
};
