/*
 * Runs one named entry of a test bench from the command line, with a session open on a database if
 * the entry needs one. EjecutaBanco drives it: it reads the options, looks the entry up in the
 * Banco and, unless the entry is marked sinSesion, finds or builds the database, logs in, applies
 * the session options, runs the entry and closes the session. Entries get their arguments and both
 * output streams in a LlamadaBanco, and the code they return becomes the result of the run.
 */
#include "banco/banco.h"

#include "banco/entradas.h"
#include "core/acceso_usuario.h"
#include "core/arranque.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "demodb.h"
#include "ui/framework/servicios_ventanas.h"
#include "ui/search/consulta.h"
#include "ui/vista_previa/presentador_reportes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

bool esOpcion(const QString &a) { return a.startsWith(QStringLiteral("--")); }

} // namespace

// Bench options count only before the entry name; the first argument without "--" is the entry and
// the rest is left to it unread. So "--usuario ANA stock --dato X=1" gives the entry "stock" with
// the arguments "--dato" and "X=1". Returning true with op.entrada empty means that no entry was
// named.
bool LeeOpcionesBanco(const QStringList &args, OpcionesBanco &op, QString &error)
{
    op = OpcionesBanco{};
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (!esOpcion(a)) {
            op.entrada = a;
            op.argumentos = args.mid(i + 1);
            return true;
        }
        // An empty value is refused like a missing one. i is captured by reference, so taking the
        // value also makes the loop skip it.
        auto valor = [&](QString &destino) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                error = QStringLiteral("Falta el valor de %1.").arg(a);
                return false;
            }
            destino = args[++i];
            return true;
        };
        if (a == QLatin1String("--base")) {
            if (!valor(op.base)) return false;
        } else if (a == QLatin1String("--programa")) {
            if (!valor(op.programa)) return false;
        } else if (a == QLatin1String("--usuario")) {
            if (!valor(op.usuario)) return false;
        } else if (a == QLatin1String("--dato")) {
            QString par;
            if (!valor(par)) return false;
            const qsizetype igual = par.indexOf(u'=');
            // Refuses text without "=" (-1), with "=" first (0) or with a blank key. Only the
            // first "=" splits: "A=B=C" gives key A and value "B=C", and "A=" gives an empty
            // value.
            if (igual <= 0 || par.left(igual).trimmed().isEmpty()) {
                error = QStringLiteral("--dato espera CLAVE=VALOR: %1").arg(par);
                return false;
            }
            op.datos.append({par.left(igual).trimmed(), par.mid(igual + 1)});
        } else {
            error = QStringLiteral("Opción desconocida: %1").arg(a);
            return false;
        }
    }
    return true;
}

void Banco::Agrega(EntradaBanco entrada) { entradas_.push_back(std::move(entrada)); }

// Matches the exact name, case included; of two entries with the same name the first added wins.
// The result points at the bench's own element, so it must not outlive the bench.
const EntradaBanco *Banco::Busca(const QString &nombre) const
{
    const auto it = std::find_if(entradas_.begin(), entradas_.end(),
                                 [&](const EntradaBanco &e) { return e.nombre == nombre; });
    return it == entradas_.end() ? nullptr : &*it;
}

QString Banco::Lista() const
{
    QString texto = QStringLiteral("Entradas del banco de pruebas:\n");
    for (const EntradaBanco &e : entradas_) {
        const QString llamada = e.uso.isEmpty() ? e.nombre : e.nombre + u' ' + e.uso;
        texto += QStringLiteral("  %1\n      %2\n").arg(llamada, e.descripcion);
    }
    if (entradas_.empty()) texto += QStringLiteral("  (ninguna)\n");
    return texto;
}

Banco ArmaBanco()
{
    Banco banco;
    RegistraEntradasEnvio(banco);
    RegistraEntradasImpresion(banco);
    RegistraEntradasContable(banco);
    RegistraEntradasLineas(banco);
    RegistraEntradasStock(banco);
    RegistraEntradasLotes(banco);
    RegistraEntradasTareas(banco);
    RegistraEntradasEstados(banco);
    return banco;
}

QString BaseDemoBanco()
{
    // Relative to the program's folder, not the working directory; the application object must
    // already exist.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("datos/DEMO.db"));
}

// The path is made absolute, so the text does not depend on the working directory. Both values go
// into a single arg() call, so a "%2" inside the path is not taken for a placeholder.
QString LanzamientoBanco(const OpcionesBanco &op, const QString &archivoBase)
{
    // The password is not in the text: the start-up takes it from the
    // environment, or asks for it in the connection dialog.
    return QStringLiteral("@Server=SQLITE; @DbName=%1; @UsuarioLogeado=%2; @Caja=1;")
        .arg(QDir::cleanPath(QFileInfo(archivoBase).absoluteFilePath()), op.usuario);
}

void AplicaOpcionesSesion(const OpcionesBanco &op)
{
    EstadoSesion &s = Contexto().sesion;
    // A blank --programa leaves the session's program name as it was.
    if (!op.programa.trimmed().isEmpty()) s.gNombrePrograma = op.programa.trimmed();
    // Keys are stored in upper case, so "cliente=5" is found under CLIENTE; values are kept as
    // typed.
    for (const auto &[clave, valor] : op.datos) s.gDatosFijados.insert(clave.trimmed().toUpper(), valor);
}

int UsoIncorrecto(LlamadaBanco &llamada, const EntradaBanco &entrada)
{
    llamada.errores << "Uso: teska_banco " << entrada.nombre << (entrada.uso.isEmpty() ? "" : " ") << entrada.uso
                    << "\n";
    llamada.errores.flush();
    return 2;
}

// Blocks until the window is destroyed, not merely hidden. Closing it deletes it, so it must be
// created with new and not be used by the caller afterwards.
int MuestraHastaCerrar(QWidget *ventana)
{
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> vigilada(ventana);
    QEventLoop bucle;
    QObject::connect(ventana, &QObject::destroyed, &bucle, &QEventLoop::quit);
    ventana->show();
    // If the window was already destroyed during show(), its quit() came before the loop started
    // and exec() would never return; the QPointer is null then and the wait is skipped.
    if (vigilada) bucle.exec();
    return 0;
}

int EjecutaBanco(const Banco &banco, const QStringList &args, QTextStream &salida, QTextStream &errores)
{
    OpcionesBanco op;
    QString error;
    if (!LeeOpcionesBanco(args, op, error)) {
        errores << error << "\n" << banco.Lista();
        errores.flush();
        return 2;
    }
    // Options without an entry, such as a lone "--base x.db", print the list and count as success.
    if (op.entrada.isEmpty()) {
        salida << banco.Lista();
        salida.flush();
        return 0;
    }
    const EntradaBanco *entrada = banco.Busca(op.entrada);
    if (!entrada) {
        errores << "No existe la entrada \"" << op.entrada << "\".\n" << banco.Lista();
        errores.flush();
        return 2;
    }
    LlamadaBanco llamada{op, op.argumentos, salida, errores};
    // These entries run before any database is looked for, so a --base that does not exist does
    // not stop them.
    if (entrada->sinSesion) {
        const int rc = entrada->ejecuta(llamada);
        salida.flush();
        errores.flush();
        return rc;
    }

    QString archivo = op.base;
    if (archivo.isEmpty()) {
        archivo = BaseDemoBanco();
        // The demo database is built only when it is missing; later runs reuse it with whatever
        // earlier ones left in it. A database given with --base is never created, it must exist.
        if (!QFileInfo::exists(archivo)) {
            salida << "Creando la base de demostración " << archivo << " ...\n";
            salida.flush();
            QDir().mkpath(QFileInfo(archivo).absolutePath());
            if (!ConstruyeBaseDemo(archivo, OpcionesDemo{}, &error)) {
                errores << "No se pudo crear la base de demostración: " << error << "\n";
                errores.flush();
                return 5;
            }
        }
    } else if (!QFileInfo(archivo).isFile()) {
        errores << "No existe la base " << archivo << "\n";
        errores.flush();
        return 2;
    }

    // The kind of application object the caller created decides whether the start-up may use
    // windows; under a plain QCoreApplication the services stay empty.
    const bool conVentanas = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    ServiciosArranque servicios = conVentanas ? ServiciosDeVentanas() : ServiciosArranque{};
    servicios.configuraConsulta = ConfiguraConsulta;
    QString cadenaOracle;
    try {
        VerificaConexion(servicios, false, LanzamientoBanco(op, archivo), cadenaOracle, 3);
    } catch (const FinPrograma &fin) {
        // A start-up that ends the program arrives here as an exception, and its code is returned
        // without running the entry.
        errores << "teska_banco: " << fin.descripcion << "\n";
        errores.flush();
        return fin.codigo();
    }
    if (conVentanas) InstalaPresentadorVentanas();
    AplicaOpcionesSesion(op);
    // The code is kept so that the output is flushed and the session closed before returning it.
    const int rc = entrada->ejecuta(llamada);
    salida.flush();
    errores.flush();
    CierraSesion();
    return rc;
}
