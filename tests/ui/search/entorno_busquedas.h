#pragma once
// The demo database started as the program starts (launch text, login, the
// lookup dialog set up and the definitions file written in the program
// folder), with the lookup dialog's choice scripted.

#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "core/mas_usadas.h"
#include "ui/search/consulta.h"

#include <functional>

class EntornoBusquedas : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        servicios.configuraConsulta = ConfiguraConsulta;
        const auto fin = arranca(kLanzamientoDemo);
        ASSERT_FALSE(fin.has_value()) << fin->descripcion.toStdString();
        gConsulta().presentador = [this](ModeloConsulta &filas, const QString &campo) {
            ++mostradas;
            columnas = filas.columnas();
            campoDevuelto = campo;
            nombres.clear();
            for (int f = 0; f < filas.rowCount(); ++f) nombres << filas.texto(f, 0).trimmed();
            return elige ? elige(filas) : -1;
        };
    }

    // Settings of the lookup, written as an operator would.
    void ajuste(const QString &clave, const QString &valor)
    {
        ASSERT_TRUE(GrabaDfg(clave, valor));
        CfgMasUsadas();
    }

    // Chooses the first row whose column holds the text.
    static std::function<int(ModeloConsulta &)> primeraCon(const QString &columna, const QString &texto)
    {
        return [columna, texto](ModeloConsulta &filas) {
            const int c = filas.columna(columna);
            for (int f = 0; f < filas.rowCount(); ++f)
                if (filas.texto(f, c).contains(texto, Qt::CaseInsensitive)) return f;
            return -1;
        };
    }

    QString sentencia() const { return gConsulta().UltimaSentencia; }
    QString valorTexto(const QString &sql, const QVariantList &parametros = {})
    {
        return valor(sql, parametros).toString();
    }

    std::function<int(ModeloConsulta &)> elige;
    int mostradas = 0;
    QStringList columnas;       // of the last showing
    QStringList nombres;        // its first column, trimmed
    QString campoDevuelto;
};
