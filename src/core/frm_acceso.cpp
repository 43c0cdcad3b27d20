/*
 * Shows the access dialog, where the operator types or picks a database connection, registers new
 * ones and creates a desktop shortcut. Muestra fills the boxes, runs the dialog and copies the
 * typed data back only when it was accepted. Choosing a row of the list goes through
 * AsignarDatosBase and DatosBase, which pass the server and database found through
 * servidorBuscado_ and baseBuscada_ into the boxes. Changes to the server text reach
 * sigueAlServidor, which keeps platform and port in step with it. Conectar saves what was typed
 * before it registers anything, because registering reloads the list and with it the boxes.
 */
#include "core/frm_acceso.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/proceso.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace {
// The embedded database's entry of the platform list: it has no port.
const QString kPlataformaEmbebida = QStringLiteral("SQLite (base local)");
// Must stay the position of kPlataformaEmbebida in the list that fills CboPlataformaDB, since
// sigueAlServidor selects and recognises the embedded database by this index.
constexpr int kIndiceEmbebida = 2;
} // namespace

namespace {

QLabel *titulo(QWidget *padre, const QString &texto, const QRect &lugar, const QColor &fondo)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(lugar);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    // A label does not paint its Window colour by itself; without this the white text would stand
    // on the dialog's own background.
    l->setAutoFillBackground(true);
    return l;
}

QLineEdit *caja(QWidget *padre, const char *nombre, const QString &leyenda, const QString &ayuda, int y)
{
    auto *etiqueta = new QLabel(leyenda, padre);
    etiqueta->setGeometry(12, y, 90, 22);
    auto *c = new QLineEdit(padre);
    c->setObjectName(QLatin1StringView(nombre));
    c->setGeometry(105, y, 177, 22);
    c->setToolTip(ayuda);
    etiqueta->setBuddy(c);
    return c;
}

QString leeIni(const QString &clave, const QString &defecto)
{
    return Contexto().gIni().LeeIni(QStringLiteral("hb725lt.ini"), QStringLiteral("Conexion"), clave, defecto);
}

} // namespace

// The order of construction matters. The widgets exist before the signals are connected, because
// the handlers write to several boxes at once. llenarlist runs after the connections, so selecting
// its first row already fills the boxes, and estilo comes last to find the finished dialog.
frmAcceso::frmAcceso(std::function<void(QWidget *)> estilo, const QString &carpetaBases,
                     const QString &carpetaEscritorio, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), bases_(carpetaBases),
      escritorio_(carpetaEscritorio)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);
    setFixedSize(579, 313);

    Label1[2] = titulo(this, QStringLiteral("Control de Acceso"), QRect(0, 0, 579, 22), Qt::black);
    Label7 = new QLabel(QStringLiteral("ORVA NET"), this);
    Label7->setGeometry(12, 26, 270, 42);
    QFont marca(QStringLiteral("Tahoma"), 24, QFont::Bold);
    Label7->setFont(marca);
    QPalette gris = Label7->palette();
    gris.setColor(QPalette::WindowText, QColor(64, 64, 64));
    Label7->setPalette(gris);

    const QString sitio = leeIni(QStringLiteral("SitioWeb"), QStringLiteral("https://www.orvanet.com.ar"));
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(297, 36, 270, 22);
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The address comes from a setting, so it is escaped before it goes into the attribute and the
    // visible text; a quote in it would otherwise end the href.
    Label8->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff;\">%1</a>").arg(sitio.toHtmlEscaped()));
    Label8->setCursor(Qt::PointingHandCursor);
    connect(Label8, &QLabel::linkActivated, this, [](const QString &enlace) { EjecutaComandoAcceso(enlace, true); });

    Label1[0] = titulo(this, QStringLiteral("AUTENTICACION"), QRect(12, 72, 270, 20), Qt::blue);
    Label1[1] = titulo(this, QStringLiteral("Conexiones registradas"), QRect(297, 72, 270, 20), Qt::blue);

    TxtUserId = caja(this, "TxtUserId", QStringLiteral("Usuario"), QStringLiteral("Ingrese el nombre de usuario"), 98);
    TxtUserId->setText(QStringLiteral(" "));
    TxtUserPassword = caja(this, "TxtUserPassword", QStringLiteral("Contraseña"), QStringLiteral("Ingrese la contraseña"), 124);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtDbName = caja(this, "TxtDbName", QStringLiteral("Base de datos"),
                     QStringLiteral("ingrese el nombre de la base de datos"), 150);
    TxtServidor = caja(this, "TxtServidor", QStringLiteral("Servidor"),
                       QStringLiteral("ingrese el nombre del servidor e instancia"), 176);
    // The hints of the boxes show while they are empty and are never taken as values.
    TxtUserId->setPlaceholderText(QStringLiteral("Ingrese el usuario"));
    TxtDbName->setPlaceholderText(QStringLiteral("ingrese el nombre de la base de datos"));
    TxtServidor->setPlaceholderText(QStringLiteral("ingrese el nombre del servidor e instancia"));

    auto *plataforma = new QLabel(QStringLiteral("Plataforma"), this);
    plataforma->setGeometry(12, 202, 90, 22);
    CboPlataformaDB = new QComboBox(this);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->setGeometry(105, 202, 177, 22);
    // The order is part of the data: DatosAcceso carries the platform as an index into this list,
    // so a new entry belongs at the end.
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE"), kPlataformaEmbebida});
    auto *puerto = new QLabel(QStringLiteral("Puerto"), this);
    puerto->setGeometry(12, 228, 90, 22);
    TxtPuerto = new QLineEdit(QStringLiteral("1433"), this);
    TxtPuerto->setObjectName(QStringLiteral("TxtPuerto"));
    TxtPuerto->setGeometry(105, 228, 177, 22);
    TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));

    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setGeometry(297, 96, 270, 130);
    lstBases->setFont(QFont(QStringLiteral("Segoe UI"), 9));

    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    CmdRegistrar->setObjectName(QStringLiteral("CmdRegistrar"));
    CmdRegistrar->setGeometry(297, 232, 130, 26);
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    CmdLineaComando->setObjectName(QStringLiteral("CmdLineaComando"));
    CmdLineaComando->setGeometry(437, 232, 130, 26);
    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setGeometry(12, 266, 555, 2);
    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcAceptar->setGeometry(352, 276, 100, 28);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    bcCancelar->setGeometry(462, 276, 100, 28);
    bcCancelar->setProperty("cancel", true);
    // Enter moves between the boxes; no button takes it.
    for (QPushButton *b : {bcAceptar, bcCancelar, CmdRegistrar, CmdLineaComando}) {
        // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter in a box
        // would then press one of them besides moving the focus.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Follows each change of the text, typed or set by code, so the platform reacts while the
    // operator is still writing.
    connect(TxtServidor, &QLineEdit::textChanged, this, &frmAcceso::sigueAlServidor);
    connect(TxtUserId, &QLineEdit::returnPressed, TxtUserPassword, qOverload<>(&QWidget::setFocus));
    connect(TxtUserPassword, &QLineEdit::returnPressed, TxtDbName, qOverload<>(&QWidget::setFocus));
    connect(TxtDbName, &QLineEdit::returnPressed, TxtServidor, qOverload<>(&QWidget::setFocus));
    connect(TxtServidor, &QLineEdit::returnPressed, bcAceptar, qOverload<>(&QWidget::setFocus));
    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Conectar);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::Cancelar);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::Registrar);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CrearAccesoDirecto);
    // The row is -1 when the list has no current row; the boxes then keep what they hold.
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) { if (fila >= 0) AsignarDatosBase(); });
    // A click on the row that is already current does not change the row, so this connection is
    // what restores the boxes after the operator has edited them.
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    // The boxes are filled first because Conectar reads them, not the list.
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
        AsignarDatosBase();
        Conectar();
    });

    // Load: centred on the screen, the list, the style.
    if (QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect g = pantalla->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    llenarlist();
    // estilo may be an empty function, and calling one would throw.
    if (estilo) estilo(this);
}

// datos is both the proposal shown and the result; after a cancel it is left as it came. Its
// values replace those the constructor took from the first registered connection.
bool frmAcceso::Muestra(DatosAcceso &datos)
{
    TxtDbName->setText(datos.baseDeDatos);
    TxtServidor->setText(datos.servidor);
    TxtUserId->setText(datos.usuario);
    TxtUserPassword->clear();
    // An index outside the list is pulled to its nearest end: -1 selects SQL Server and 7 the
    // embedded database.
    CboPlataformaDB->setCurrentIndex(qBound(0, datos.plataforma, CboPlataformaDB->count() - 1));
    // Called directly because setText emits nothing when the text stays the same. It must follow
    // the choice of platform, since the server name has the last word: "SQLITE" forces the
    // embedded entry, and any other name moves the combo off it.
    sigueAlServidor();
    // Cleared before each run, so closing the dialog with Escape counts as a cancel and an earlier
    // acceptance does not linger.
    Aceptar = false;
    exec();
    // Takes the copy made by Conectar and not the boxes, which a first registration may have
    // refilled in the meantime.
    if (Aceptar) datos = tecleados_;
    return Aceptar;
}

void frmAcceso::llenarlist()
{
    EjecutaPasos(QStringLiteral("FormLoad"), {
        [&] {
            lstBases->clear();
            // Without a registry the list stays empty and the boxes are not touched.
            if (!bases_.existe()) SaleDeRutina();
            lstBases->addItems(bases_.Nombres());
            // Making the first row current fires currentRowChanged, which overwrites the boxes
            // with that connection and clears user and password. Whoever calls llenarlist must
            // have finished reading them.
            if (lstBases->count() > 0) lstBases->setCurrentRow(0);
        },
    });
}

// Leaves its result in servidorBuscado_ and baseBuscada_. An unknown name or an absent registry
// leaves both as they were, so a caller that wants to know whether the name exists must empty
// servidorBuscado_ first, as Registrar does.
void frmAcceso::DatosBase(const QString &Nombre)
{
    EjecutaPasos(QStringLiteral("DatosBase"), {
        [&] {
            if (!bases_.existe()) return;
            if (const std::optional<ConexionRegistrada> c = bases_.DatosBase(Nombre)) {
                servidorBuscado_ = c->servidor;
                baseBuscada_ = c->baseDeDatos;
            }
        },
    }, AlReintentar::Sale);
}

void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem *item = lstBases->currentItem();
    DatosBase(item ? item->text().trimmed() : QString());
    // A registered server may carry its port behind a colon. The two parts are separated here so
    // that each reaches its own box, the server in upper case.
    if (servidorBuscado_.contains(u':')) {
        const auto [servidor, puerto] = SeparaPuerto(servidorBuscado_);
        puerto_ = puerto;
        servidorBuscado_ = servidor.trimmed().toUpper();
    }
    TxtServidor->setText(servidorBuscado_);
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(baseBuscada_);
    // Comes after the server text, whose change signal may already have rewritten the port box.
    TxtPuerto->setText(puerto_);
    // Needed again although the server's change signal may have run it: the line above has just
    // put a port back, and for the embedded database the box must end up empty.
    sigueAlServidor();
}

void frmAcceso::sigueAlServidor()
{
    // The server name alone marks the embedded database: "sqlite" in any case and with blanks
    // around it counts.
    const bool embebida = TxtServidor->text().trimmed().compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0;
    if (embebida) {
        CboPlataformaDB->setCurrentIndex(kIndiceEmbebida);
        TxtPuerto->clear();
    } else if (CboPlataformaDB->currentIndex() == kIndiceEmbebida) {
        // Goes back to SQL Server only when the embedded entry was selected, so a choice of ORACLE
        // survives edits of the server name. The port returns from puerto_, or as 1433 when there
        // is none.
        CboPlataformaDB->setCurrentIndex(0);
        TxtPuerto->setText(puerto_.isEmpty() ? QStringLiteral("1433") : puerto_);
    }
    // While the server says SQLITE both controls are locked, so they cannot contradict it.
    CboPlataformaDB->setEnabled(!embebida);
    TxtPuerto->setEnabled(!embebida);
}

bool frmAcceso::ExisteBaseDeDatos(const QString &Servidor, const QString &Dbname, const QString &Usuario,
                                  const QString &Password)
{
    // A connection of its own: the session's stays as it is.
    DLL_BaseDatos prueba;
    // Only the provider is taken from the session's connection; server, database and login are the
    // ones under test.
    prueba.Proveedor = Contexto().gBase().ObtieneProveedor();
    prueba.Servidor = Servidor;
    prueba.BaseDeDatos = Dbname;
    prueba.Usuario = Usuario;
    prueba.Password = Password;
    bool blanco = false;
    prueba.OpenServerADODB(blanco, 3, QString(), false, false);
    // Read before closing, because afterwards the connection could no longer tell whether it had
    // opened.
    const bool ok = prueba.Conectado();
    prueba.conexion().Close();
    return ok;
}

void frmAcceso::Registrar()
{
    const QString nombre = NombreConexion(TxtDbName->text(), TxtServidor->text());
    // DatosBase does not touch this field when the name is unknown, so a server left from an
    // earlier selection would make a new connection look registered.
    servidorBuscado_.clear();
    DatosBase(nombre);
    if (!servidorBuscado_.trimmed().isEmpty()) {
        Cajas().Muestra(QStringLiteral("La conexion que intenta registrar ya existe "), EstiloCaja::Informacion,
                        QStringLiteral("Atencion"));
        return;
    }
    // The port is read as an amount and brought back to a whole number: "1433" is 14330000
    // ten-thousandths, divided by the scale. A result of 0, as from an empty box, becomes 1433.
    const qint64 puerto = divideRedondeoBancario(DLL_Utilidades::ConvierteMoneda(TxtPuerto->text()).diezmilesimos(),
                                                 Currency::kEscala);
    puerto_ = QString::number(puerto == 0 ? 1433 : puerto);
    // The boxes themselves are trimmed, so the operator sees the values that are tried.
    for (QLineEdit *c : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) c->setText(c->text().trimmed());
    const QString servidor = TxtServidor->text();
    const QString base = TxtDbName->text();

    // The suite's database login first, then the login typed in the boxes.
    const QString login = leeIni(QStringLiteral("LoginServidor"), base.toUpper());
    const QString clave = leeIni(QStringLiteral("ClaveServidor"), base.toUpper());
    // Stays the session's database when the first login works and becomes the typed one when the
    // second was needed. It is used only for the ODBC program's argument.
    QString baseOdbc = Contexto().gBase().BaseDeDatos;
    // The first attempt uses the database name in upper case, the second exactly as typed. When
    // both fail, nothing is registered and the list is not reloaded.
    if (!ExisteBaseDeDatos(servidor, base.toUpper(), login, clave)) {
        if (!ExisteBaseDeDatos(servidor, base, TxtUserId->text(), TxtUserPassword->text())) {
            Cajas().Muestra(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + servidor +
                                QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                            EstiloCaja::Informacion, QStringLiteral("AVISO AL OPERADOR"));
            return;
        }
        baseOdbc = base;
    }
    try {
        bases_.RegistrarBaseEnArchivo(nombre, base, base, base, servidor);
    } catch (const ErrorEjecucion &e) {
        // These error numbers pass without a message. Any other ErrorEjecucion is shown, and in
        // both cases the routine goes on to the ODBC program and the list.
        static const int pasables[] = {3704, -2147023840, 1056, 440, 20480};
        if (std::find(std::begin(pasables), std::end(pasables), e.Numero) == std::end(pasables)) {
            // A positive number gets a blank where a negative one has its sign: 5 is shown as "
            // 5".
            const QString numero = e.Numero < 0 ? QString::number(e.Numero) : u' ' + QString::number(e.Numero);
            Cajas().Muestra(QStringLiteral("SQL Server start failed.  ") + u'\n' + QStringLiteral("SQL-DMO error:  ") +
                                numero + u' ' + e.Descripcion,
                            EstiloCaja::Aceptar, Contexto().sesion.gNombrePrograma);
        }
    }
    // The suite's ODBC set-up program, when it is installed beside this one,
    // learns the connection; nothing waits for it.
    const QString odbc = ResuelveEjecutable(DLL_Sistema::CarpetaPrograma(), QStringLiteral("ODBC.exe"));
    if (QFileInfo(odbc).isFile())
        IniciaPrograma(odbc, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=") + baseOdbc + u';'});
    // Shows the new entry, but also selects the first row and so replaces what the operator had
    // typed.
    llenarlist();
}

void frmAcceso::RegistrarBases()
{
    // Registration is automatic only while no registry exists; later connections are added with
    // the Registrar button.
    if (!bases_.existe()) Registrar();
}

void frmAcceso::Conectar()
{
    // What was typed, before a first registration reloads the list and its boxes.
    tecleados_ = {TxtDbName->text(), TxtServidor->text(), TxtUserId->text(), TxtUserPassword->text(),
                  CboPlataformaDB->currentIndex()};
    Aceptar = true;
    RegistrarBases();
    // Ends the exec() in Muestra. It is reached whether Registrar registered the connection or
    // returned early with a message.
    accept();
}

void frmAcceso::Cancelar()
{
    Aceptar = false;
    reject();
}

QString frmAcceso::rutaAccesoDirecto() const
{
    // A folder given to the constructor takes the place of the user's desktop.
    const QString escritorio = escritorio_.isEmpty()
                                   ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                   : escritorio_;
    QString nombre = QGuiApplication::applicationDisplayName().trimmed();
    // Without a display name the executable's name is used, so the file does not end up as a bare
    // ".desktop".
    if (nombre.isEmpty()) nombre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // A slash in the name would be read as a folder in the path.
    nombre.remove(u'/');
    return QDir(escritorio).filePath(nombre + QStringLiteral(".desktop"));
}

void frmAcceso::CrearAccesoDirecto()
{
    auto error = [](const QString &descripcion) {
        Cajas().Muestra(QStringLiteral("Se ha producido un error: ") + descripcion, EstiloCaja::Critico,
                        QStringLiteral("Error"));
    };
    const QString ruta = rutaAccesoDirecto();
    const QString programa = QCoreApplication::applicationFilePath();
    // An existing shortcut is left as it is, even if the boxes now hold another connection; it has
    // to be deleted before a new one can be made.
    if (QFileInfo::exists(ruta)) {
        Cajas().Muestra(QStringLiteral("El acceso directo ya existe."), EstiloCaja::Informacion,
                        QStringLiteral("Acceso Directo"));
        return;
    }
    // The launch text is built from server, database and user; the password is not passed to it.
    const QString lanzamiento = LanzamientoAccesoDirecto(TxtServidor->text(), TxtDbName->text(), TxtUserId->text());
    // The icon is looked for beside the program, and the entry gets an empty icon path when the
    // file is not there.
    const QString icono = QDir(QFileInfo(programa).absolutePath()).filePath(QStringLiteral("tolvane.ico"));
    const QString entrada = EntradaEscritorio(QFileInfo(ruta).completeBaseName(), programa, {lanzamiento},
                                              QFileInfo::exists(icono) ? icono : QString());
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure halfway
    // leaves no truncated shortcut. The conditions run in order: nothing is written if opening
    // fails, and nothing is committed if writing fails.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(entrada.toUtf8()) < 0 || !archivo.commit()) {
        error(archivo.errorString());
        return;   // a shortcut that was not written is not reported as created
    }
    // Desktop environments commonly require execute permission before they start a .desktop file.
    // The bits are added to the existing permissions, so read and write access stay as they were.
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    Cajas().Muestra(QStringLiteral("Acceso directo creado correctamente en el escritorio."), EstiloCaja::Informacion,
                    QStringLiteral("Acceso Directo"));
}
