/*
 * Edits the long text of one task row, stores it and prints it as a page. Aceptar writes the box's
 * text to the row; Imprimir collects the page with LeePaginaTextoTarea, lays it out with
 * LineasImpresasTarea and sends the lines to the printer or to a PDF. Printing takes the text from
 * the box, so edits not yet stored are printed too. Both actions find the row by id and Tabla,
 * which must be set before them.
 */
#include "vouchers/entry/frm_desc_adicional.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/impresion_texto.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"
#include "vouchers/entry/reglas_tareas.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

QRect enTwipsFrmDescAdicional(int x, int y, int w, int h)
{
    return {Twips::TwipsAPixeles(x), Twips::TwipsAPixeles(y), Twips::TwipsAPixeles(w), Twips::TwipsAPixeles(h)};
}

const QString kRegla = QString(108, u'_');

// The box's line breaks as the printed text's carriage return and line feed.
QString conRetornos(const QString &t)
{
    QString s = t;
    // Existing pairs are reduced to line feeds first; otherwise a pair already in the text would
    // come out with two carriage returns.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\n', QStringLiteral("\r\n"));
    return s;
}

} // namespace

// The order of the first three lines matters beyond their looks: Imprimir picks the number it
// gives each line by its position in this list.
QStringList LineasImpresasTarea(const PaginaTextoTarea &p)
{
    QStringList l;
    l << QStringLiteral("Orden de Trabajo Nro. ") + p.ordenTrabajo;
    l << QStringLiteral("Responsable.. ") + p.tecnico + QStringLiteral(" - ") + p.nombreTecnico;
    l << QStringLiteral("Tarea........ ") + p.tarea + QStringLiteral(" - ") + p.descripcionTarea;
    l << kRegla << QString();
    // An entry may still hold line feeds, and each piece becomes a printed line of its own. Blank
    // lines survive, since splitting an empty text yields one empty entry.
    for (const QString &linea : LineasTextoTarea(conRetornos(p.texto))) l << linea.split(u'\n');
    l << kRegla;
    return l;
}

FrmDescAdicional::FrmDescAdicional(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDescAdicional"));
    setWindowTitle(QStringLiteral("Edición de Tarea Original"));
    setModal(true);
    resize(Twips::TwipsAPixeles(7950), Twips::TwipsAPixeles(4785));
    txtAdic = new QPlainTextEdit(this);
    txtAdic->setObjectName(QStringLiteral("txtAdic"));
    txtAdic->setGeometry(enTwipsFrmDescAdicional(0, 0, 7920, 4245));
    txtAdic->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setGeometry(enTwipsFrmDescAdicional(1729, 4440, 1260, 255));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setGeometry(enTwipsFrmDescAdicional(3364, 4440, 1260, 255));
    CmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    CmdImprimir->setGeometry(enTwipsFrmDescAdicional(4961, 4440, 1260, 255));
    for (QPushButton *b : {cmdAceptar, cmdCancelar, CmdImprimir}) b->setAutoDefault(false);
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmDescAdicional::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &FrmDescAdicional::Cancelar);
    connect(CmdImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    AsignaIconoFormulario(this);
    bool plano = true;
    AplicarEstiloFormulario(this, plano, -1);
}

void FrmDescAdicional::Aceptar()
{
    DLL_BaseDatos &base = Contexto().gBase();
    try {
        const SentenciaSQL s = SentenciaTextoTarea(Tabla, id, txtAdic->toPlainText());
        // Emptied first, so that the count afterwards speaks of this statement alone.
        base.Errors().Clear();
        base.EjecutaSQL(s.texto, s.parametros);
        if (base.Errors().Count() > 0) {
            // Copied before Clear() empties the list it comes from.
            const QString m = base.Errors().Item(0).Description;
            base.Errors().Clear();
            Cajas().Muestra(m, EstiloCaja::Aceptar, QString());
        }
    } catch (const ErrorEjecucion &e) {
        Cajas().Muestra(e.Descripcion, EstiloCaja::Aceptar, QString());
    }
    hide();
    // The result code is for a caller waiting in exec(); with modality turned off, hiding the
    // window is enough.
    if (isModal()) done(QDialog::Accepted);
}

void FrmDescAdicional::Cancelar()
{
    Cancelado = true;
    hide();
    if (isModal()) done(QDialog::Rejected);
}

std::optional<PaginaTextoTarea> LeePaginaTextoTarea(DLL_BaseDatos &base, const QString &tabla, const QString &id,
                                                    const QString &texto, QString *error)
{
    auto falla = [&](const QString &m) -> std::optional<PaginaTextoTarea> {
        if (error) *error = m;
        return std::nullopt;
    };
    // A table name cannot be bound as a parameter and goes into the SQL as text, so it is taken
    // from the entry found here and not from the argument. The id must be a whole number: "42"
    // with spaces around it gives 42, while "4a" or an empty id ends in the error.
    const std::optional<TablaTextoTarea> t = TablaTextoTareaDe(tabla);
    bool idOk = false;
    const qint64 n = id.trimmed().toLongLong(&idOk);
    if (!t || !idOk) return falla(QStringLiteral("No se puede imprimir: la tarea no es valida."));

    PaginaTextoTarea p;
    {
        // The task's description is the row's own: another work order's row
        // of the same task may describe another job.
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("SELECT idcomprobante, IdTecnico, IdTarea, descripcion FROM %1 WHERE ID = ?")
                                    .arg(t->tabla),
                                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {n})) {
            const QString m = base.Errors().descripciones();
            base.Errors().Clear();
            return falla(QStringLiteral("No se pudo leer la tarea: ") + m);
        }
        if (rs.vacio()) return falla(QStringLiteral("No se encontro la tarea %1 para imprimir.").arg(id));
        // Fields are read by position, so these lines must follow the order of the SELECT list.
        p.ordenTrabajo = DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
        p.tecnico = DLL_Utilidades::ValorNoNulo(rs.valor(1)).toString();
        p.tarea = DLL_Utilidades::ValorNoNulo(rs.valor(2)).toString();
        p.descripcionTarea = DLL_Utilidades::ValorNoNulo(rs.valor(3)).toString();
    }
    // A lookup that fails or finds nothing gives an empty string instead of stopping the page;
    // clearing the errors keeps them from being taken for those of a later statement.
    const auto busca = [&base](const QString &sql, const QString &clave) {
        Recordset rs;
        if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {clave}) || rs.vacio()) {
            base.Errors().Clear();
            return QString();
        }
        return DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
    };
    // Both sides are trimmed, so a code padded with spaces still matches.
    p.nombreTecnico = busca(QStringLiteral("SELECT Nombre FROM v_ta_tecnicos WHERE LTRIM(RTRIM(idtecnico)) = ?"),
                            p.tecnico.trimmed());
    // A description made only of spaces counts as missing.
    if (p.descripcionTarea.trimmed().isEmpty())
        p.descripcionTarea = busca(QStringLiteral("SELECT descripcion FROM V_TA_TAREAS WHERE LTRIM(RTRIM(idtarea)) = ?"),
                                   p.tarea.trimmed());
    p.texto = texto;
    return p;
}

bool FrmDescAdicional::Imprimir()
{
    DLL_BaseDatos &base = Contexto().gBase();
    const auto avisa = [this](const QString &m) {
        Cajas().Muestra(m, EstiloCaja::Aceptar + EstiloCaja::Exclamacion, windowTitle());
        return false;
    };
    QString error;
    const std::optional<PaginaTextoTarea> pagina = LeePaginaTextoTarea(base, Tabla, id, txtAdic->toPlainText(), &error);
    if (!pagina) return avisa(error);
    const PaginaTextoTarea &p = *pagina;

    QVector<LineaImpresa> lineas;
    const QStringList textos = LineasImpresasTarea(p);
    // The number goes by position: 12 for the work order line, 10 for the technician and the task,
    // 9 from the rule onwards.
    for (int i = 0; i < textos.size(); ++i)
        lineas << LineaImpresa{textos[i], i == 0 ? 12 : (i < 3 ? 10 : 9), true};

    // The event pass lets the wait cursor and pending repaints appear before printing blocks the
    // window. Qt stacks override cursors, so this one needs its matching restore, done before a
    // message box is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    const QString pdf = DLL_Sistema::ArchivoNuevoEnCarpeta(DLL_Sistema::CarpetaDocumentos(),
                                                           QStringLiteral("Tarea ") + id.trimmed(),
                                                           QDateTime::currentDateTime(), QStringLiteral(".pdf"),
                                                           QStringLiteral("Tarea"));
    const ResultadoImpresion r =
        ImprimeLineasTexto(lineas, QStringLiteral("Orden de Trabajo Nro. ") + p.ordenTrabajo, pdf, ImprimeEnPdf);
    QApplication::restoreOverrideCursor();
    if (!r.ok) return avisa(QStringLiteral("No se pudo imprimir la tarea: ") + r.error);
    // Becomes empty after a successful print that reports no file.
    UltimoPdf = r.archivo;
    if (!r.archivo.isEmpty())
        Cajas().Muestra(QStringLiteral("No hay impresoras instaladas: la tarea se guardo en %1").arg(r.archivo),
                        EstiloCaja::Aceptar + EstiloCaja::Informacion, windowTitle());
    return true;
}

// A window too small to leave positive room keeps the box's last size in that direction. At the
// opening height of 4785 twips the box gets 3785 and the buttons start at 3985, which leaves 800
// for them, pixel rounding aside.
void FrmDescAdicional::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    const int ancho = width() - Twips::TwipsAPixeles(100);
    const int alto = height() - Twips::TwipsAPixeles(1000);
    if (ancho > 0) txtAdic->resize(ancho, txtAdic->height());
    if (alto > 0) txtAdic->resize(txtAdic->width(), alto);
    const int arriba = txtAdic->height() + Twips::TwipsAPixeles(200);
    for (QPushButton *b : {cmdAceptar, cmdCancelar, CmdImprimir}) b->move(b->x(), arriba);
}
