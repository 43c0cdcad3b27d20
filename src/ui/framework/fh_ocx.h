#pragma once
// The date-range control: a list of named periods and two date boxes, from
// and to. Choosing a period fills both dates; typed dates follow the FECHA
// mask of the text-field helper, and Enter checks them. F5 in a box opens the
// calendar. The host reads the
// range from Fh_Desde and Fh_Hasta and presets it with CargarPeriodo.
//
// The rules live in rango_fechas.h; this widget wires them.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class Dll_Texto;
class QComboBox;
class QLabel;
class QLineEdit;

class FhOcx : public QWidget {
    Q_OBJECT
public:
    explicit FhOcx(QWidget *parent = nullptr);
    ~FhOcx() override;

    // The range and the period last chosen. Writing them does not change the
    // boxes (MostrarFechas and CargarPeriodo do).
    QString Fh_Desde;
    QString Fh_Hasta;
    QString PeriodoSeleccionado;

    QWidget *PicFondo = nullptr;
    QComboBox *CmbComboFH = nullptr;
    QLineEdit *txtFechas[2] = {nullptr, nullptr};
    QLabel *Label2 = nullptr;

    // "Today" of the periods: the workstation's date unless a test sets it.
    std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

    // Sets the list's text; a name that is not in the list raises
    // ErrorEjecucion (383) to the caller. The period's dates are not applied.
    void ComboText(const QString &Periodo);
    // Copies Fh_Desde into box 0 and Fh_Hasta into box 1.
    void MostrarFechas();
    // "1" (Sunday) to "7" (Saturday); "" when fecha is not a date.
    QString fDiaSem(const QVariant &fecha) const;
    int fUltimoDiaDelMes(const QString &Mes, const QString &Anio) const;
    // A non-empty Periodo becomes the list's text (as ComboText); valid
    // dates go into the boxes, invalid ones leave them as they are. Fh_Desde
    // and Fh_Hasta follow the boxes later (focus out, Enter).
    void CargarPeriodo(const QString &Periodo, const QString &FechaD, const QString &FechaH);
    // 0 becomes the button-face colour (in the caller's variable too); the
    // background takes the colour.
    void DefineColorFondo(qint64 &Color);

    // What the operator does with the list: choosing a period by its position.
    void EligePeriodo(int indice);
    // What a date box does when it loses the focus: both boxes' texts become
    // Fh_Desde and Fh_Hasta (`Index` does not matter). A host calls it before
    // it reads the range, so that dates typed and not yet confirmed count.
    void txtFechas_LostFocus(int Index);
    // What a host calls before a run: both boxes' texts become Fh_Desde and
    // Fh_Hasta when each is empty or a date. A box holding anything else is
    // refused with the operator's message and keeps the focus: false, and
    // the run does not go on.
    bool TomaFechas();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void changeEvent(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    Dll_Texto &texto();
    // Places the parts side by side for the fonts in effect.
    void ubica();
    void copiaCajas();
    // Enter in box `caja`: true when accepted.
    bool confirma(int caja);

    std::unique_ptr<Dll_Texto> texto_;
};
