/*
 * Drives the login form against a small user table: which users it lists, which passwords it
 * accepts and what it leaves in its own fields and in the session. A ContextoPrueba built from SQL
 * has to exist before the form, which fills its list on construction. The tests then set the
 * selection and the password and call the click methods directly, without running the dialog, and
 * read the outcome from OK, Cancelar, result() and the recorded message boxes.
 */
#include "core/contexto_prueba.h"
#include "platform/utilidades.h"
#include "ui/framework/frm_loginv.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

QString esquemaUsuarios()
{
    // Builds one INSERT. An apostrophe in the name is doubled for SQL (o'neil becomes o''neil),
    // the password is stored encoded, and a null caja becomes an unquoted NULL.
    auto fila = [](const char *nombre, const char *sistema, int grupo, const QString &clave, const char *caja) {
        return QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, ESGRUPO, IdCaja) VALUES ('%1', '%2', '%3', %4, %5);")
            .arg(QString::fromUtf8(nombre).replace(u'\'', QStringLiteral("''")), QString::fromUtf8(sistema),
                 DLL_Utilidades::CodificaClave(clave), QString::number(grupo),
                 caja ? QStringLiteral("'%1'").arg(QString::fromUtf8(caja)) : QStringLiteral("NULL"));
    };
    return QStringLiteral("CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50) COLLATE SERVIDOR PRIMARY KEY, SISTEMA VARCHAR(20) "
                          "COLLATE SERVIDOR, Password VARCHAR(100) COLLATE SERVIDOR, ESGRUPO BIT, IdCaja VARCHAR(4) COLLATE SERVIDOR);") +
           fila("beto ", "HB725LT", 0, QStringLiteral("clave "), "12") + fila("ana", "HB725LT", 0, QStringLiteral("secreto"), "3") +
           fila("o'neil", "HB725LT", 0, QStringLiteral("x"), nullptr) + fila("ADMINS", "HB725LT", 1, QStringLiteral("g"), "1") +
           fila("carla", "OTRO", 0, QStringLiteral("c"), "1");
}

} // namespace

TEST(FrmLoginV, ListaSoloPersonasDelSistemaPrincipal)
{
    ContextoPrueba p(esquemaUsuarios());
    Frm_LoginV f;
    QStringList lista;
    for (int i = 0; i < f.LstUsuarios->count(); ++i) lista << f.LstUsuarios->item(i)->text();
    // The two rows left out are ADMINS, which is a group, and carla, who belongs to another
    // system. The names come sorted, although beto is inserted first, and keep their trailing
    // space.
    EXPECT_EQ(s(lista.join(u',')), "ana,beto ,o'neil");
    EXPECT_EQ(f.LstUsuarios->currentRow(), 0);
    EXPECT_EQ(s(f.windowTitle()), "Introduzca contraseña");
}

TEST(FrmLoginV, ClavesTecleadas)
{
    struct Caso { const char *usuario; const char *tecleada; bool sinClave; bool ok; const char *clave; const char *caja; };
    // Passwords match whatever their letter case, but spaces count: "secreto " fails for ana. The
    // last column is the session's caja, right-aligned to four places, so "3" becomes three spaces
    // and a 3, and NULL becomes four spaces.
    const Caso casos[] = {
        {"ana", "SeCrEtO", false, true, "SeCrEtO", "   3"},
        {"ana", "secreto ", false, false, "", ""},     // compared as typed
        {"beto ", "clave ", false, true, "clave", "  12"},   // kept trimmed
        {"beto ", "clave", false, false, "", ""},
        {"o'neil", "X", false, true, "X", "    "},
        {"ana", "cualquiera", true, true, "", "   3"},   // no stored password handed back
    };
    for (const Caso &c : casos) {
        // A new database and session for each case, so a user accepted earlier cannot make a later
        // refusal look wrong.
        ContextoPrueba p(esquemaUsuarios());
        p.cajas.porDefecto = Respuesta::Aceptar;
        Frm_LoginV f;
        f.NoPideContra = c.sinClave;
        f.LstUsuarios->setCurrentItem(f.LstUsuarios->findItems(QString::fromUtf8(c.usuario), Qt::MatchExactly).value(0));
        f.txtContrasenia->setText(QString::fromUtf8(c.tecleada));
        f.CmdAceptar_Click();
        EXPECT_EQ(f.OK, c.ok) << c.usuario << "/" << c.tecleada;
        EXPECT_FALSE(f.Cancelar);
        if (c.ok) {
            EXPECT_EQ(f.result(), QDialog::Accepted);
            EXPECT_EQ(s(f.Usuario), QString::fromUtf8(c.usuario).trimmed().toStdString());
            EXPECT_EQ(s(f.Clave), c.clave);
            EXPECT_EQ(s(p.ctx.sesion.gUsuarioSistema), s(f.Usuario));
            EXPECT_EQ(s(p.ctx.sesion.gCaja), c.caja);
            EXPECT_TRUE(p.cajas.llamadas.isEmpty());
        } else {
            ASSERT_EQ(p.cajas.llamadas.size(), 1);
            EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "Clave Incorrecta");
            EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "Atención");
            EXPECT_EQ(s(p.ctx.sesion.gUsuarioSistema), "");
            EXPECT_EQ(s(f.Clave), "");
        }
    }
}

TEST(FrmLoginV, SinUsuarioUsuarioBorradoYCancelar)
{
    ContextoPrueba p(esquemaUsuarios());
    p.cajas.porDefecto = Respuesta::Aceptar;
    Frm_LoginV f;
    // Row -1 clears the selection the form makes on its first user.
    f.LstUsuarios->setCurrentRow(-1);
    f.CmdAceptar_Click();
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "No ha seleccionado un Usuario");
    EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "Contraseñas");

    f.LstUsuarios->setCurrentRow(0);
    // The user is deleted after being listed, so the password must be looked up again on
    // accepting. A user no longer there gets the same message as a wrong password.
    p.db.ejecuta(QStringLiteral("DELETE FROM TA_USUARIOS WHERE NOMBRE = 'ana'"));
    f.txtContrasenia->setText(QStringLiteral("secreto"));
    f.CmdAceptar_Click();
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_EQ(s(p.cajas.llamadas[1].mensaje), "Clave Incorrecta");

    f.CmdCancelar_Click();
    EXPECT_TRUE(f.Cancelar);
    EXPECT_FALSE(f.OK);
    EXPECT_EQ(f.result(), QDialog::Rejected);

    // A database without the table: the form still loads, empty.
    ContextoPrueba vacia(QStringLiteral("CREATE TABLE X (A INTEGER)"));
    Frm_LoginV g;
    EXPECT_EQ(g.LstUsuarios->count(), 0);
}
