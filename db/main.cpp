// teska_demodb <file.db> [--lineas N] [--hasta yyyy-mm-dd] [--semilla N] [--avisos]
// Builds the demo database (and QX_ESTADISTICAS.db beside it).

#include "demodb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

int uso(QTextStream &err)
{
    err << "usage: teska_demodb <file.db> [--lineas N] [--hasta yyyy-mm-dd] [--semilla N] [--avisos]\n";
    return 2;
}

} // namespace

// Returns 0 once the database is built, 1 when the build fails and 2 on a bad command line.
// Options and path may come in either order, and nothing is built until the whole line has been
// accepted.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    QString ruta;
    OpcionesDemo op;
    bool mostrarAvisos = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again: with "--lineas 500 demo.db" it takes "500" and the loop goes on at
        // demo.db. Gives false when the option comes last.
        auto valor = [&](QString &v) {
            if (i + 1 >= args.size())
                return false;
            v = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << "usage: teska_demodb <file.db> [--lineas N] [--hasta yyyy-mm-dd] [--semilla N] [--avisos]\n"
                   "Builds the demo database and QX_ESTADISTICAS.db beside it: --lineas the voucher lines to\n"
                   "generate, --hasta the last day of the data (today by default), --semilla the random seed,\n"
                   "--avisos prints the builder's warnings.\n";
            return 0;
        } else if (a == QLatin1String("--lineas")) {
            bool ok = false;
            // The comma stores the number and then tests ok, so text that does not convert is
            // refused, and so are zero and negative counts.
            if (!valor(v) || (op.lineas = v.toLongLong(&ok), !ok) || op.lineas <= 0)
                return uso(err);
        } else if (a == QLatin1String("--hasta")) {
            if (!valor(v))
                return uso(err);
            // An impossible day such as 2023-02-30 gives an invalid date, refused just below.
            op.hasta = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!op.hasta.isValid())
                return uso(err);
        } else if (a == QLatin1String("--semilla")) {
            bool ok = false;
            // Unlike the line count, a seed of zero is accepted.
            if (!valor(v) || (op.semilla = v.toULongLong(&ok), !ok))
                return uso(err);
        } else if (a == QLatin1String("--avisos")) {
            mostrarAvisos = true;
        } else if (a.startsWith(QLatin1String("--")) || !ruta.isEmpty()) {
            // Reached by an unknown option or by a second path.
            return uso(err);
        } else {
            ruta = a;
        }
    }
    if (ruta.isEmpty())
        return uso(err);

    QElapsedTimer reloj;
    reloj.start();
    QString error;
    QStringList avisos;
    if (!ConstruyeBaseDemo(ruta, op, &error, &avisos)) {
        err << "teska_demodb: " << error << Qt::endl;
        return 1;
    }
    // Warnings go to stderr, which leaves stdout to the closing line.
    if (mostrarAvisos)
        for (const QString &a : avisos)
            err << "aviso: " << a << Qt::endl;
    out << "Demo database written to " << ruta << " in " << reloj.elapsed() << " ms" << Qt::endl;
    return 0;
}
