/*
 * Asks for a date with a modal calendar, or hands the question to the function held by
 * PresentadorPideFecha when one is set. The text passed by reference is both the starting date and
 * the answer, and both paths overwrite it.
 */
#include "ui/framework/pide_fecha.h"

#include "ui/framework/estilo_formulario.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

PresentadorFecha &PresentadorPideFecha()
{
    // Returned by reference, so a caller assigns through it to put its own function in or to empty
    // it again.
    static PresentadorFecha presentador;
    return presentador;
}

void PideFecha(QString &fecha, QWidget *padre)
{
    if (const PresentadorFecha &p = PresentadorPideFecha()) {
        fecha = p(fecha);
        return;
    }
    QDialog dialogo(padre);
    dialogo.setObjectName(QStringLiteral("PideFecha"));
    dialogo.setWindowTitle(QStringLiteral("Fecha"));
    auto *calendario = new QCalendarWidget(&dialogo);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setGridVisible(true);
    // Month and day names in Spanish whatever the workstation's language.
    calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QDate dada = QDate::fromString(fecha.trimmed(), QStringLiteral("dd/MM/yyyy"));
    calendario->setSelectedDate(dada.isValid() ? dada : QDate::currentDate());
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // A double click or Enter on a day picks it.
    QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    auto *capa = new QVBoxLayout(&dialogo);
    capa->addWidget(calendario);
    capa->addWidget(botones);
    AplicarEstiloFormulario(&dialogo);
    // A cancel replaces the former text with an empty one, so a caller that may need it must keep
    // a copy.
    fecha = dialogo.exec() == QDialog::Accepted ? calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
