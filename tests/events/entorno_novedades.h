#pragma once
// The event form on a copy of the demo database, offscreen, logged in as
// ADMIN (business unit "   1"): message boxes, lookups and the calendar are
// scripted, and the form's clock is the test's.

#include "core/demo_prueba.h"
#include "events/frm_novedades.h"
#include "ui/framework/pide_fecha.h"
#include "ui/search/consulta.h"
#include "ui/search/modelo_consulta.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

class EntornoNovedades : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
        DLL_Consulta &c = gConsulta();
        c.Habilitada = true;
        c.presentador = [this](ModeloConsulta &filas, const QString &campo) {
            consultas << QStringLiteral("%1|%2").arg(gConsulta().UltimaSentencia, campo);
            ultimasFilas.clear();
            const int columna = filas.columna(campo);
            for (int i = 0; i < filas.rowCount(); ++i) ultimasFilas << filas.texto(i, columna);
            return eleccion(filas, campo);
        };
        PresentadorPideFecha() = [this](const QString &inicial) {
            fechasPedidas << inicial;
            return fechaElegida;
        };
    }
    void TearDown() override
    {
        formulario.reset();
        PresentadorPideFecha() = {};
        FrmNovedades::presentador() = {};
        EntornoDemo::TearDown();
    }

    // A form started as the main window opens it, with the clock at `ahora`.
    FrmNovedades &abre(const QString &id = QStringLiteral("0"), std::function<void(FrmNovedades &)> antes = {})
    {
        formulario = std::make_unique<FrmNovedades>();
        formulario->Reloj = [this] { return ahora; };
        formulario->id = id;
        if (antes) antes(*formulario);
        formulario->Form_Load();
        return *formulario;
    }
    QWidget *campo(const QString &dataField) { return formulario->Campo(dataField); }
    QString texto(const QString &dataField) { return formulario->Texto(dataField); }
    void pon(const QString &dataField, const QString &t) { formulario->PonTexto(dataField, t); }
    // A key pressed in a widget, as the operator presses it.
    static void tecla(QWidget *w, int key, const QString &texto = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(w, &press);
    }
    // A field gets the focus.
    void enfoca(const QString &dataField)
    {
        QFocusEvent foco(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(campo(dataField), &foco);
    }
    QStringList mensajes() const
    {
        QStringList r;
        for (const auto &l : cajas.llamadas) r << l.mensaje;
        return r;
    }
    int siguienteNumero(const QString &unegocio = QStringLiteral("   1"))
    {
        return valor(QStringLiteral("SELECT MAX(Numero) FROM MV_AGENDANOVEDADES WHERE Unegocio = ?"), {unegocio}).toInt() + 1;
    }

    QDateTime ahora{QDate(2025, 6, 30), QTime(14, 5, 9)};
    std::unique_ptr<FrmNovedades> formulario;
    // The lookups: the statements shown and the rows of the last one; the
    // row chosen (-1: the operator closes the list).
    QStringList consultas;
    QStringList ultimasFilas;
    std::function<int(ModeloConsulta &, const QString &)> eleccion = [](ModeloConsulta &, const QString &) { return -1; };
    QStringList fechasPedidas;
    QString fechaElegida;
};
