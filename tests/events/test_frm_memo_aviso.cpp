// The reminder note dialog on the demo database: the reminder row, once per
// agenda, kind and minute; a blank date; the input-box use; the fields that
// fill from the server's clock; the keys; and a refused write reported as
// such.

#include "entorno_novedades.h"

#include "events/frm_memo_aviso.h"
#include "platform/fechas.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class DialogoAviso : public EntornoNovedades {
protected:
    std::unique_ptr<FrmMemo_Aviso> dialogo(bool esAgenda, bool desdeAgenda = false)
    {
        auto d = std::make_unique<FrmMemo_Aviso>();
        d->EsAgenda = esAgenda;
        d->DesdeAgenda = desdeAgenda;
        d->Reloj = [this] { return ahora; };
        d->Form_Load();
        return d;
    }
    static void completa(FrmMemo_Aviso &d, const QString &nota, const QString &fecha, const QString &hora)
    {
        d.TxtAvisos->setPlainText(nota);
        PonTextoControl(d.txtfields[0], fecha);
        PonTextoControl(d.txtfields[1], hora);
    }
    int avisos(const QString &condicion = QStringLiteral("1 = 1"))
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM MV_AGENDA WHERE ") + condicion).toInt();
    }
};

} // namespace

TEST_F(DialogoAviso, EscribeUnAvisoPorAgendaTipoYMinuto)
{
    auto d = dialogo(true);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(d->Aceptar);
    const int antes = avisos();
    completa(*d, QStringLiteral("  Llamar a D'Angelo  "), QStringLiteral("05/07/25"), QStringLiteral("09:45"));
    d->CmdAceptar->click();
    EXPECT_TRUE(d->Aceptar);
    EXPECT_TRUE(d->Grabado());
    ASSERT_EQ(avisos(), antes + 1);
    Recordset rs;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT TOP 1 * FROM MV_AGENDA ORDER BY ID DESC"), rs));
    EXPECT_EQ(rs.valor(QStringLiteral("mensaje")).toString(), QStringLiteral("Llamar a D'Angelo"));
    EXPECT_TRUE(rs.valor(QStringLiteral("notasdeldia")).isNull());
    EXPECT_EQ(teska::fechaIso(rs.valor(QStringLiteral("fecha")).toDateTime()), QStringLiteral("2025-07-05 09:45:00"));
    EXPECT_EQ(teska::fechaIso(rs.valor(QStringLiteral("FechaAlarma")).toDateTime()), QStringLiteral("2025-07-05 09:45:00"));
    EXPECT_TRUE(rs.valor(QStringLiteral("FechaAviso")).isNull());
    EXPECT_EQ(rs.valor(QStringLiteral("NombreAgenda")).toString(), QStringLiteral("ADMIN"));
    rs.Close();

    // The same kind, agenda and minute again: nothing, silently, reported as not written.
    auto otro = dialogo(true);
    completa(*otro, QStringLiteral("Otra nota"), QStringLiteral("05/07/2025"), QStringLiteral("09:45"));
    otro->CmdAceptar_Click();
    EXPECT_TRUE(otro->Aceptar);
    EXPECT_EQ(otro->Resultado, ResultadoAviso::YaExistia);
    EXPECT_FALSE(otro->Grabado());
    EXPECT_EQ(avisos(), antes + 1);
    // The other kind is written; another agenda too.
    auto nota = dialogo(false);
    completa(*nota, QStringLiteral("Nota del dia"), QStringLiteral("05/07/2025"), QStringLiteral("09:45"));
    nota->CmdAceptar_Click();
    EXPECT_TRUE(nota->Grabado());
    auto ajena = dialogo(true);
    ajena->NombreAgenda = QStringLiteral("VENDEDOR1");
    completa(*ajena, QStringLiteral("Ajena"), QStringLiteral("05/07/2025"), QStringLiteral("09:45"));
    ajena->CmdAceptar_Click();
    EXPECT_TRUE(ajena->Grabado());
    EXPECT_EQ(avisos(), antes + 3);
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // A row of that minute whose text of the kind is NULL does not count.
    ctx.gBase().EjecutaSQL(QStringLiteral("INSERT INTO MV_AGENDA (mensaje, notasdeldia, fecha, FechaAlarma, NombreAgenda) "
                                          "VALUES (NULL, 'x', '2025-07-06 00:00:00', '2025-07-06 00:00:00', 'ADMIN')"));
    auto inicioDelDia = dialogo(true);
    completa(*inicioDelDia, QStringLiteral("Sin hora"), QStringLiteral("06/07/2025"), QString());
    inicioDelDia->CmdAceptar_Click();
    EXPECT_TRUE(inicioDelDia->Grabado());
    EXPECT_EQ(avisos(QStringLiteral("mensaje = 'Sin hora' AND FechaAlarma = '2025-07-06 00:00:00'")), 1);
}

TEST_F(DialogoAviso, FechaEnBlancoEntradaDeAgendaYCancelar)
{
    const int antes = avisos();
    auto d = dialogo(true);
    completa(*d, QStringLiteral("Sin fecha"), QStringLiteral("  "), QStringLiteral("10:00"));
    d->CmdAceptar_Click();
    EXPECT_TRUE(d->Aceptar);
    EXPECT_EQ(d->Resultado, ResultadoAviso::SinFecha);
    EXPECT_EQ(avisos(), antes);

    // As an input box: nothing written, the dialog only hides and keeps its values.
    auto entrada = dialogo(true, true);
    entrada->show();
    completa(*entrada, QStringLiteral("Para el que abre"), QStringLiteral("05/07/2025"), QStringLiteral("11:00"));
    entrada->CmdAceptar_Click();
    EXPECT_TRUE(entrada->Aceptar);
    EXPECT_FALSE(entrada->isVisible());
    EXPECT_FALSE(entrada->Resultado.has_value());
    EXPECT_EQ(entrada->TxtAvisos->toPlainText(), QStringLiteral("Para el que abre"));
    EXPECT_EQ(avisos(), antes);

    // Esc cancels once; F2 accepts.
    auto teclas = dialogo(true);
    teclas->show();
    int cierres = 0;
    QObject::connect(teclas.get(), &QDialog::finished, [&] { ++cierres; });
    completa(*teclas, QStringLiteral("No"), QStringLiteral("05/07/2025"), QStringLiteral("12:00"));
    tecla(teclas->txtfields[1], Qt::Key_Escape);
    EXPECT_FALSE(teclas->Aceptar);
    EXPECT_EQ(cierres, 1);
    EXPECT_EQ(avisos(), antes);
    auto f2 = dialogo(true);
    completa(*f2, QStringLiteral("Con F2"), QStringLiteral("05/07/2025"), QStringLiteral("12:00"));
    tecla(f2->TxtAvisos, Qt::Key_F2);
    EXPECT_TRUE(f2->Grabado());
    EXPECT_EQ(avisos(), antes + 1);
}

TEST_F(DialogoAviso, CamposDelRelojDelServidorYCalendario)
{
    auto d = dialogo(true);
    for (QWidget *w : {d->txtfields[0], d->txtfields[1]}) {
        QFocusEvent foco(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(w, &foco);
    }
    EXPECT_EQ(TextoControl(d->txtfields[0]), QStringLiteral("30/06/25"));
    EXPECT_EQ(TextoControl(d->txtfields[1]), QStringLiteral("14:05"));
    // The typing rules of the Tags.
    PonTextoControl(d->txtfields[1], QString());
    static_cast<QLineEdit *>(d->txtfields[1])->setCursorPosition(0);
    for (const QString &c : {QStringLiteral("0"), QStringLiteral("8"), QStringLiteral("x"), QStringLiteral("3"),
                             QStringLiteral("0")})
        tecla(d->txtfields[1], c.at(0).unicode() >= 'a' ? Qt::Key_X : Qt::Key_0 + c.toInt(), c);
    EXPECT_EQ(TextoControl(d->txtfields[1]), QStringLiteral("08:30"));
    // The date picker's answer replaces the date, an empty one included.
    fechaElegida = QStringLiteral("10/07/2025");
    d->ImgConsulta->click();
    EXPECT_EQ(TextoControl(d->txtfields[0]), QStringLiteral("10/07/2025"));
    EXPECT_EQ(fechasPedidas.last(), QStringLiteral("30/06/25"));
    fechaElegida.clear();
    d->ImgConsulta_Click();
    EXPECT_TRUE(TextoControl(d->txtfields[0]).isEmpty());
    // The note holds at most 255 characters.
    d->TxtAvisos->setPlainText(QString(300, u'n'));
    EXPECT_EQ(d->TxtAvisos->toPlainText().size(), 255);
    // Cut after whole characters: never half of one made of two halves.
    d->TxtAvisos->setPlainText(QString(254, u'n') + QStringLiteral("\U0001F600 y sigue"));
    EXPECT_EQ(d->TxtAvisos->toPlainText(), QString(254, u'n'));
}

TEST_F(DialogoAviso, UnaEscrituraRechazadaSeInformaYNoComoHecha)
{
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("DROP TABLE MV_AGENDA")));
    auto d = dialogo(true);
    completa(*d, QStringLiteral("No se puede"), QStringLiteral("05/07/2025"), QStringLiteral("09:00"));
    d->CmdAceptar_Click();
    EXPECT_TRUE(d->Aceptar);   // the dialog closed with Aceptar, as the suite's openers expect
    EXPECT_EQ(d->Resultado, ResultadoAviso::Fallo);
    EXPECT_FALSE(d->Grabado());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("MV_AGENDA"), Qt::CaseInsensitive));

    // A date that cannot be read: told, nothing written.
    cajas.llamadas.clear();
    auto mala = dialogo(true);
    completa(*mala, QStringLiteral("Mal"), QStringLiteral("31/02/2025"), QStringLiteral("09:00"));
    mala->CmdAceptar_Click();
    EXPECT_EQ(mala->Resultado, ResultadoAviso::FechaInvalida);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La fecha u hora del aviso no es valida: no se grabo el aviso.")});
}
