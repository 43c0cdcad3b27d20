// A workstation for the numbering tests: takes voucher numbers of a type and
// entry numbers of a register on the database it is given, one of each per
// round, and prints them ("00000007 123" per line). Arguments: the database
// file, the voucher type, the rounds and the register type. It says "listo"
// once connected and starts when a line arrives on its input, so that two of
// them start together.

#include "core/errores.h"
#include "core/sesion.h"
#include "vouchers/numbering/asientos.h"
#include "vouchers/numbering/numeracion.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) return 2;
    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas;
    ctx.cajaMensajes = &cajas;
    FijaContexto(&ctx);
    DLL_BaseDatos &base = ctx.gBase();
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = args[1];
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    if (!base.Conectado()) return 3;

    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT MAX(FECHA) FROM MV_ASIENTOS"), rs) || rs.vacio()) return 4;
    const QString ultima = rs.valor(0).toString();
    rs.Close();
    const int periodo = ultima.left(4).toInt(), mes = ultima.mid(5, 2).toInt();

    std::printf("listo\n");
    std::fflush(stdout);
    char linea[16];
    if (!std::fgets(linea, sizeof linea, stdin)) return 5;

    Numeracion numeracion(base);
    const int rondas = args[3].toInt();
    for (int k = 0; k < rondas; ++k) {
        QString sucursal, numero, letra;
        bool modifica = false;
        if (!numeracion.TomaNroComprobante(args[2], QStringLiteral("Contable"), sucursal, numero, letra, modifica))
            break;
        const long asiento = TomaNroAsiento(base, mes, periodo, args[4], [&](long n) {
            return base.EjecutaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Tipo_Reg, "
                                                  "Mes_Operativo, [NUMERO ASIENTO], PERIODO) VALUES ('AS', '0001', "
                                                  "'00000999', 'X', ?, ?, ?, ?)"),
                                   {args[4], mes, qlonglong(n), periodo});
        });
        if (asiento <= 0) break;
        std::printf("%s %ld\n", qPrintable(numero), asiento);
        std::fflush(stdout);
    }
    for (const auto &c : cajas.llamadas) std::fprintf(stderr, "%s\n", qPrintable(c.mensaje));
    FijaContexto(nullptr);
    return cajas.llamadas.isEmpty() ? 0 : 1;
}
