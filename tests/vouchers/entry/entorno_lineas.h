#pragma once
// A small database of its own for the line-grid tests: voucher types of the
// three systems, printed-lines limits, families and article types, stock
// rows; settings fixed for the test through the session; grids measured one
// unit per letter X (120 twips per unit).

#include "core/contexto_prueba.h"
#include "core/mas_usadas.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"

#include <gtest/gtest.h>

namespace lineas_prueba {

inline const QString kEsquema = Esquema::Configuracion + QStringLiteral(
    "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE SERVIDOR, TALONARIO INTEGER, SISTEMA VARCHAR(20) COLLATE SERVIDOR,"
    " ES VARCHAR(1) COLLATE SERVIDOR, Signo INTEGER, DebeHaber VARCHAR(1) COLLATE SERVIDOR);"
    "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('FC  ', 1, 'Ventas'), ('NP  ', 1, ' ventas '),"
    " ('OP  ', 1, 'Ventas'), ('OT  ', 1, 'Ventas'), ('PR  ', 1, 'Ventas'), ('AJP ', 1, 'STOCK'),"
    " ('DVPE', 1, 'Stock'), ('FCC ', 1, 'Compras');"
    "CREATE TABLE TA_CONFIG_IMP_CPTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, TC VARCHAR(4) COLLATE SERVIDOR,"
    " LETRA VARCHAR(1) COLLATE SERVIDOR, USUARIO VARCHAR(255) COLLATE SERVIDOR, CantLineas INTEGER);"
    "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, CantLineas) VALUES ('FC', 'A', NULL, 20), ('FC', 'B', NULL, 0),"
    " ('RM', 'R', NULL, 3), ('RM', 'R', 'OTRO', 10);"
    "CREATE TABLE V_TA_RUBROS (IDRUBRO VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY, DESCRIPCION VARCHAR(50) COLLATE SERVIDOR);"
    "INSERT INTO V_TA_RUBROS VALUES ('  10', 'Bebidas'), ('  20', 'Limpieza');"
    "CREATE TABLE V_TA_TIPOARTICULO (IDTIPO VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY,"
    " Tipo VARCHAR(4) COLLATE SERVIDOR GENERATED ALWAYS AS (IDTIPO) VIRTUAL, DESCRIPCION VARCHAR(50) COLLATE SERVIDOR);"
    "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('MA  ', 'Marca A'), ('MB  ', 'Marca B');");

// One unit per letter: "nX" measures n.
inline double UnoPorLetra(const QString &texto) { return double(texto.size()); }
inline constexpr double kUnidadesPorTwip = 1.0 / 120;

class EntornoLineas : public ::testing::Test {
protected:
    // A setting for this test only.
    void fija(const QString &clave, const QString &valor) { p.ctx.sesion.gDatosFijados.insert(clave.toUpper(), valor); }

    // A grid with these lines (row 1 on), each a list of (column, text).
    static void llena(GrillaMemoria &g, const QList<QList<QPair<int, QString>>> &lineas)
    {
        g.setRows(int(lineas.size()) + 1);
        for (int f = 0; f < lineas.size(); ++f)
            for (const auto &[c, t] : lineas[f]) g.setTextMatrix(f + 1, c, t);
    }

    ContextoPrueba p{kEsquema};
};

} // namespace lineas_prueba
