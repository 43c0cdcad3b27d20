/*
 * Keeps the state of a form's controls as rows of TA_CONFIG_FORM and puts it back later. Saving
 * walks the widget tree, turns the named controls it recognises into rows of type, name, property,
 * data field and value, and hands one delete plus the inserts to EjecutaTransaccion. Restoring
 * reads the rows in ID order into a MapaEstado, where each control looks up its own values.
 * FilasControl and restauraControl must therefore build the same keys and use the same units,
 * since a key that differs simply finds nothing. A control that fails to restore does not stop the
 * others.
 */
#include "ui/framework/estado_formulario.h"

#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "ui/framework/texto_campos.h"
#include "ui/toolbars/twips.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

#include <cmath>

namespace EstadoFormulario {

// Save and restore both build the key here, so both cut it at the same width. Two suffixes that
// differ only beyond that width share one set of rows.
QString ClaveFormulario(const QString &nombreFormulario, const QString &sufijo)
{
    return (nombreFormulario + sufijo).left(kAnchoFormulario);
}

QString UsuarioPara(const QString &sufijo, const QString &usuarioSistema)
{
    // Rows under a suffix containing '@' are stored and read with an empty user name, so they are
    // shared between operators instead of belonging to one.
    if (sufijo.contains(u'@')) return {};
    return usuarioSistema.left(kAnchoCampo);
}

bool PasaFiltro(const Fila &fila, const QString &nombre)
{
    if (nombre.isEmpty()) return true;
    // The filter can name one control or a whole type, in any letter case. The placement rows
    // carry the form's name in both fields, so that name selects them.
    return nombre.compare(fila.nombre, Qt::CaseInsensitive) == 0 || nombre.compare(fila.tipo, Qt::CaseInsensitive) == 0;
}

SentenciaSQL SentenciaBorrado(const QString &claveFormulario, const QString &usuario, const QString &nombre)
{
    SentenciaSQL s;
    s.texto = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ? AND USUARIO = ?");
    s.parametros = {claveFormulario, usuario};
    if (!nombre.isEmpty()) {
        // The same rows the insert writes back: those of the control or of the type.
        s.texto += QStringLiteral(" AND (NOMBRE = ? OR TIPOOBJETO = ?)");
        s.parametros << nombre << nombre;
    }
    return s;
}

// Each row binds four parameters (form, user, data field, value), while type, name and property go
// into the text through FormatoSQL. The rows are split into groups: with filasPorSentencia at 100,
// 250 rows give statements of 100, 100 and 50, the first with 400 parameters. A limit of 1 or less
// gives one row per statement.
QVector<SentenciaSQL> SentenciasInsercion(const QString &claveFormulario, const QString &usuario,
                                          const QVector<Fila> &filas, const DLL_BaseDatos &base,
                                          int filasPorSentencia)
{
    static const QString cabeza = QStringLiteral(
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ");
    const QString clave = DLL_Utilidades::AlineaIzquierda(claveFormulario, kAnchoFormulario);
    const QString user = DLL_Utilidades::AlineaIzquierda(usuario, kAnchoCampo);
    auto literal = [&base](const QString &t) {
        return base.FormatoSQL(DLL_Utilidades::AlineaIzquierda(t, kAnchoCampo), QStringLiteral("'"));
    };

    QVector<SentenciaSQL> r;
    SentenciaSQL actual;
    int enActual = 0;
    auto cierra = [&] {
        // Keeps the final call after the loop from adding a head without rows, both when there
        // were no rows at all and when the last group had just been closed.
        if (enActual == 0) return;
        actual.texto.prepend(cabeza);
        r.append(actual);
        actual = {};
        enActual = 0;
    };
    for (const Fila &f : filas) {
        if (enActual > 0) actual.texto += u',';
        actual.texto += QStringLiteral("(?,?,") + literal(f.tipo) + u',' + literal(f.nombre) + u',' + literal(f.propiedad)
                        + QStringLiteral(",?,?)");
        actual.parametros << clave << user << DLL_Utilidades::AlineaIzquierda(f.dataField, kAnchoCampo) << f.valor;
        if (++enActual >= filasPorSentencia) cierra();
    }
    cierra();
    return r;
}

SentenciaSQL SentenciaLectura(const QString &claveFormulario, const QString &usuario)
{
    // ORDER BY ID matters because rows with the same key, such as a grid's column widths, are told
    // apart only by their order. Form and user are aligned exactly as in the insert.
    return {QStringLiteral("SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM with(nolock) "
                           "WHERE FORMULARIO = ? AND USUARIO = ? ORDER BY ID"),
            {DLL_Utilidades::AlineaIzquierda(claveFormulario, kAnchoFormulario),
             DLL_Utilidades::AlineaIzquierda(usuario, kAnchoCampo)}};
}

QString ClaveBusqueda(const QString &tipo, const QString &nombre, const QString &dataField, const QString &propiedad)
{
    // Stored text and live control values both pass through here, so outer spaces and letter case
    // do not matter: "TextBox ", "txtNombre", an empty data field and "Text" give
    // TEXTBOX|TXTNOMBRE||TEXT.
    return tipo.trimmed().toUpper() + u'|' + nombre.trimmed().toUpper() + u'|' + dataField.trimmed().toUpper() + u'|'
           + propiedad.trimmed().toUpper();
}

void MapaEstado::agrega(const Fila &fila)
{
    mapa_[ClaveBusqueda(fila.tipo, fila.nombre, fila.dataField, fila.propiedad)].append(fila.valor);
}

const QStringList *MapaEstado::valores(const QString &clave) const
{
    const auto it = mapa_.constFind(clave);
    // The pointer leads into the map itself, so it must not be kept across a later agrega() or
    // beyond the map's life. Null means that no row had the key.
    return it == mapa_.constEnd() ? nullptr : &it.value();
}

std::optional<QString> MapaEstado::primero(const QString &clave) const
{
    const QStringList *v = valores(clave);
    if (!v || v->isEmpty()) return std::nullopt;
    return v->first();
}

// Reads the number at the start and ignores what follows: " -12abc" gives -12. Text with no
// leading number, even empty text, gives 0 rather than an error.
int NumeroInicial(const QString &texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negativo = t[i++] == u'-';
    qint64 n = 0;
    while (i < t.size() && t[i].isDigit() && n < 1000000000) n = n * 10 + t[i++].digitValue();
    return int(negativo ? -n : n);
}

std::optional<bool> LeeBooleano(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    // Past the two words, a number counts as true unless it is zero: "-1" is true and "0" is
    // false. Other text gives no value, so the caller can tell it from False.
    if (const std::optional<float> n = LeeMedida(t)) return *n != 0;
    return std::nullopt;
}

std::optional<float> LeeMedida(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    // The default locale is tried first, then plain notation with a decimal point. Where the comma
    // is the decimal mark "12,5" passes the first try, and where the point groups thousands
    // "1.500" is 1500, not 1.5. Infinities and NaN are refused below.
    float v = QLocale().toFloat(t, &ok);
    if (!ok) v = t.toFloat(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool EsBordeFijo(int estiloBorde) { return estiloBorde == 1 || estiloBorde == 3 || estiloBorde == 4; }

Lugar AjustaLugar(Lugar l, const QSizeF &pantalla)
{
    if (l.izquierda < 0) l.izquierda = 0;
    // A position past the edge goes back to 0 instead of stopping at the edge: on a screen 20000
    // wide, a left of 25000 becomes 0.
    if (l.izquierda > pantalla.width()) l.izquierda = 0;
    if (l.arriba < 0) l.arriba = 0;
    if (l.arriba > pantalla.height()) l.arriba = 0;
    if (l.ancho > pantalla.width()) l.ancho = pantalla.width();
    if (l.ancho < kMinimoLugar) l.ancho = kMinimoLugar;
    if (l.alto < kMinimoLugar) l.alto = kMinimoLugar;
    return l;
}

std::optional<Lugar> LugarRestaurado(const MapaEstado &mapa, const QString &nombreFormulario, Lugar actual,
                                     bool bordeFijo, const QSizeF &pantalla)
{
    // Tells a missing row from a bad one: with no row the current measure stays and the work goes
    // on, while text that is not a number rejects the whole placement. The key uses the form's
    // name as both type and name, as FilasFormulario writes it.
    auto aplica = [&](const char *propiedad, double &destino) {
        const std::optional<QString> v =
            mapa.primero(ClaveBusqueda(nombreFormulario, nombreFormulario, QString(), QString::fromLatin1(propiedad)));
        if (!v) return true;
        const std::optional<float> n = LeeMedida(*v);
        if (!n) return false;
        destino = *n;
        return true;
    };
    if (!aplica("Top", actual.arriba) || !aplica("Left", actual.izquierda)) return std::nullopt;
    // A form with a fixed border keeps its size, so its stored width and height are not read.
    // actual is a copy, so a failure leaves no half-applied placement behind.
    if (!bordeFijo && (!aplica("Width", actual.ancho) || !aplica("Height", actual.alto))) return std::nullopt;
    return AjustaLugar(actual, pantalla);
}

} // namespace EstadoFormulario

using namespace EstadoFormulario;

namespace {

int aTwips(int pixeles) { return int(std::lround(Twips::PixelesATwips(pixeles))); }

// restauraControl raises this to give up on one control; the inner catch in
// RecuperaUltimosValoresDB takes it and goes on with the next.
[[noreturn]] void valorInvalido(const QString &valor)
{
    throw ErrorEjecucion(380, QStringLiteral("Valor de propiedad no válido: ") + valor);
}

bool esInterno(const QWidget *w)
{
    // Spin boxes and editable combo boxes contain a line edit of their own, which must not be
    // saved as a separate text box.
    const QWidget *p = w->parentWidget();
    return p && (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p));
}

QString dataField(const QWidget *w) { return w->property("dataField").toString(); }

// The first text box of a "Txtfields" array is not kept when it holds the
// record's key (code, account or an ID field).
bool esClaveDeArreglo(const QWidget *w)
{
    if (NombreControl(w).compare(u"Txtfields", Qt::CaseInsensitive) != 0 || IndiceControl(w) != 0) return false;
    const QString df = dataField(w);
    return DLL_Utilidades::EstaEnLista(df, {QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
           || DLL_Utilidades::EstaEnLista(df.left(2), {QStringLiteral("ID")});
}

QString textoCaja(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLineEdit *>(w)) return l->text();
    if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->toPlainText();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->toPlainText();
    return {};
}

void ponTextoCaja(QWidget *w, const QString &texto)
{
    if (auto *l = qobject_cast<QLineEdit *>(w)) l->setText(texto);
    else if (auto *t = qobject_cast<QTextEdit *>(w)) t->setPlainText(texto);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) t->setPlainText(texto);
}


// A list view whose entries carry check boxes keeps its columns as they are.
bool conCasillas(const QTreeView *v)
{
    // An explicit checkBoxes property decides by itself. Without it only a QTreeWidget can be
    // judged, by its first entry, so an empty one counts as having no check boxes.
    const QVariant p = v->property("checkBoxes");
    if (p.isValid()) return p.toBool();
    if (auto *t = qobject_cast<const QTreeWidget *>(v))
        return t->topLevelItemCount() > 0 && (t->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
    return false;
}

QString tituloColumna(const QTreeView *v, int columna)
{
    return v->model() ? v->model()->headerData(columna, Qt::Horizontal).toString() : QString();
}

// Walks the tree depth first. A recognised control is taken without looking inside it, and one
// without an object name is dropped. Child windows, widgets marked controlUsuario and other item
// views are skipped whole, so the editors inside them do not turn up as text boxes of this form.
void recorre(QWidget *padre, QVector<QWidget *> &controles)
{
    for (QObject *o : padre->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow()) continue;
        if (!TipoObjeto(w).isEmpty()) {
            if (!w->objectName().isEmpty()) controles.append(w);
            continue;
        }
        if (w->property("controlUsuario").toBool()) continue;
        if (qobject_cast<QAbstractItemView *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            continue;
        recorre(w, controles);
    }
}

// Puts back one control's values from the map; raises ErrorEjecucion when a
// stored value does not fit the control.
void restauraControl(QWidget *w, const MapaEstado &mapa, const QString &soloObjeto)
{
    const QString tipo = TipoObjeto(w), nombre = NombreControl(w);
    // When a single object is asked for, the lookups below find nothing for the other controls,
    // which therefore stay unchanged.
    const bool consultado = soloObjeto.isEmpty() || soloObjeto.compare(nombre, Qt::CaseInsensitive) == 0;
    auto clave = [&](const QString &df, const QString &propiedad) { return ClaveBusqueda(tipo, nombre, df, propiedad); };
    auto busca = [&](const QString &df, const QString &propiedad) -> std::optional<QString> {
        if (!consultado) return std::nullopt;
        return mapa.primero(clave(df, propiedad));
    };
    auto todos = [&](const QString &df, const QString &propiedad) -> const QStringList * {
        return consultado ? mapa.valores(clave(df, propiedad)) : nullptr;
    };
    const std::optional<int> indice = IndiceControl(w);

    if (tipo == kTextBox) {
        if (const auto v = busca(dataField(w), QStringLiteral("Text"))) ponTextoCaja(w, v->trimmed());
    } else if (tipo == kCheckBox) {
        auto *c = static_cast<QCheckBox *>(w);
        // Members of a control array share a name, so the index takes the data field's place in
        // the key, just as FilasControl stores it.
        const QString df = indice ? QString::number(*indice) : dataField(w);
        if (const auto v = busca(df, QStringLiteral("Value"))) {
            const int n = NumeroInicial(*v);
            // The range is that of ValorCasilla. Text without a leading number reads as 0 and
            // clears the box instead of raising the error.
            if (n < 0 || n > 2) valorInvalido(*v);
            PonValorCasilla(c, n);
        }
    } else if (tipo == kOptionButton) {
        auto *b = static_cast<QRadioButton *>(w);
        const QString df = indice ? QString::number(*indice) : nombre;
        if (const auto v = busca(df, QStringLiteral("Value"))) {
            const std::optional<bool> marcado = LeeBooleano(*v);
            if (!marcado) valorInvalido(*v);
            // An exclusive button can only be cleared with its group let go.
            const bool exclusivo = b->autoExclusive();
            if (!*marcado) b->setAutoExclusive(false);
            b->setChecked(*marcado);
            b->setAutoExclusive(exclusivo);
        }
    } else if (tipo == kComboBox) {
        // This combo box is stored like the others but keeps its current choice on a restore.
        if (nombre.compare(kSelectorPlantilla, Qt::CaseInsensitive) == 0) return;
        auto *c = static_cast<QComboBox *>(w);
        if (const auto v = busca(dataField(w), QStringLiteral("ListIndex"))) {
            const int n = NumeroInicial(*v);
            // Stored values of 0 and -1 (nothing selected) leave the current choice alone. With 3
            // entries, 1 and 2 are applied and 3 raises the error.
            if (n > 0) {
                if (n >= c->count()) valorInvalido(*v);
                c->setCurrentIndex(n);
            }
        }
    } else if (tipo == kListView) {
        auto *v = static_cast<QTreeView *>(w);
        if (conCasillas(v)) return;
        // Widths by column caption; columns of the same caption take that
        // caption's widths in stored order. Positions are not applied.
        QHash<QString, int> vistas;
        for (int col = 0; col < v->header()->count(); ++col) {
            const QString titulo = tituloColumna(v, col);
            // k counts how often this caption has come up: with two columns titled Total and
            // stored widths 900 and 1500, the first gets 900 and the second 1500.
            const int k = vistas[titulo.trimmed().toUpper()]++;
            const QStringList *anchos = todos(titulo, QStringLiteral("ColWidth"));
            if (!anchos || k >= anchos->size()) continue;
            const std::optional<float> ancho = LeeMedida(anchos->at(k));
            if (!ancho) valorInvalido(anchos->at(k));
            v->header()->resizeSection(col, Twips::TwipsAPixeles(*ancho));
        }
    } else if (tipo == kGrilla) {
        auto *g = dynamic_cast<GrillaDatosQx *>(w);
        if (const auto v = busca(QString(), QStringLiteral("PageSize"))) g->setPageSize(v->trimmed());
        if (const auto v = busca(QString(), QStringLiteral("CamposSel"))) g->setCamposSel(v->trimmed());
        if (const QStringList *anchos = todos(QString(), QStringLiteral("ColWidth"))) {
            for (int j = 0; j < anchos->size(); ++j) {
                if (j >= g->Cols()) valorInvalido(anchos->at(j));
                const std::optional<float> ancho = LeeMedida(anchos->at(j));
                if (!ancho) valorInvalido(anchos->at(j));
                g->setColWidth(j, int(std::lround(*ancho)));
            }
            // The last column stored is the grid's filler: it stays closed.
            if (!anchos->isEmpty()) g->setColWidth(int(anchos->size()) - 1, 0);
        }
    }
}

QSizeF pantallaTwips(const QWidget *w)
{
    const QScreen *s = w->screen();
    // The default QSizeF counts as empty, and RecuperaUltimosValoresDB then leaves the form where
    // it is.
    if (!s) return {};
    const QSize px = s->geometry().size();
    return {Twips::PixelesATwips(px.width()), Twips::PixelesATwips(px.height())};
}

} // namespace

// The type returned here decides the static_cast made in FilasControl and restauraControl, so each
// constant must stay tied to its Qt class. The grid is tested first so that it cannot be taken for
// one of the classes below. An empty result means the widget is not kept.
QString TipoObjeto(const QWidget *w)
{
    if (!w) return {};
    if (dynamic_cast<const GrillaDatosQx *>(w)) return kGrilla;
    if (qobject_cast<const QCheckBox *>(w)) return kCheckBox;
    if (qobject_cast<const QRadioButton *>(w)) return kOptionButton;
    if (qobject_cast<const QComboBox *>(w)) return kComboBox;
    if (qobject_cast<const QListWidget *>(w)) return kListBox;
    if (qobject_cast<const QTreeView *>(w)) return kListView;
    if ((qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
         || qobject_cast<const QPlainTextEdit *>(w))
        && !esInterno(w))
        return kTextBox;
    return {};
}

QVector<QWidget *> ControlesFormulario(QWidget *formulario)
{
    QVector<QWidget *> r;
    if (formulario) recorre(formulario, r);
    return r;
}

QVector<Fila> FilasControl(QWidget *w, bool opcion)
{
    QVector<Fila> r;
    const QString tipo = TipoObjeto(w);
    if (tipo.isEmpty()) return r;
    const QString nombre = NombreControl(w);
    const std::optional<int> indice = IndiceControl(w);
    auto fila = [&](const QString &df, const QString &propiedad, const QString &valor) {
        r.append({tipo, nombre, propiedad, df, valor});
    };

    if (tipo == kTextBox) {
        if (!esClaveDeArreglo(w)) fila(dataField(w), QStringLiteral("Text"), textoCaja(w));
    } else if (tipo == kCheckBox) {
        fila(indice ? QString::number(*indice) : dataField(w), QStringLiteral("Value"),
             QString::number(ValorCasilla(static_cast<QCheckBox *>(w))));
    } else if (tipo == kOptionButton) {
        fila(indice ? QString::number(*indice) : nombre, QStringLiteral("Value"),
             static_cast<QRadioButton *>(w)->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (tipo == kComboBox) {
        fila(dataField(w), QStringLiteral("ListIndex"), QString::number(static_cast<QComboBox *>(w)->currentIndex()));
    } else if (tipo == kListBox) {
        // opcion matters only for list boxes: with it, each entry gives two rows, its text and
        // then whether it is selected.
        if (!opcion) return r;
        auto *l = static_cast<QListWidget *>(w);
        for (int i = 0; i < l->count(); ++i) {
            fila(dataField(w), QStringLiteral("List"), l->item(i)->text());
            fila(dataField(w), QStringLiteral("Selected"),
                 l->item(i)->isSelected() ? QStringLiteral("True") : QStringLiteral("False"));
        }
    } else if (tipo == kListView) {
        auto *v = static_cast<QTreeView *>(w);
        const QHeaderView *h = v->header();
        // Widths are written in logical column order, the same order in which restauraControl
        // hands them out to columns that share a caption.
        for (int col = 0; col < h->count(); ++col)
            fila(tituloColumna(v, col), QStringLiteral("ColWidth"), QString::number(aTwips(h->sectionSize(col))));
        for (int col = 0; col < h->count(); ++col)
            fila(tituloColumna(v, col), QStringLiteral("ColPosition"), QString::number(h->visualIndex(col) + 1));
    } else if (tipo == kGrilla) {
        auto *g = dynamic_cast<GrillaDatosQx *>(w);
        fila(QString(), QStringLiteral("PageSize"), g->PageSize());
        fila(QString(), QStringLiteral("CamposSel"), g->CamposSel());
        const int columnas = g->Cols();
        // The last column is written as 0 whatever its real width, in step with restauraControl,
        // which closes the last stored column.
        for (int j = 0; j < columnas; ++j)
            fila(QString(), QStringLiteral("ColWidth"),
                 j == columnas - 1 ? QStringLiteral("0") : QString::number(g->ColWidth(j)));
    }
    return r;
}

QVector<Fila> FilasFormulario(QWidget *formulario, bool conLugar, bool opcion)
{
    QVector<Fila> r;
    if (!formulario) return r;
    for (QWidget *w : ControlesFormulario(formulario)) r += FilasControl(w, opcion);
    if (conLugar) {
        const QString n = formulario->objectName();
        const Lugar l = LugarFormulario(formulario);
        const std::pair<const char *, double> medidas[] = {
            {"Top", l.arriba}, {"Left", l.izquierda}, {"Width", l.ancho}, {"Height", l.alto}};
        for (const auto &[propiedad, valor] : medidas)
            r.append({n, n, QString::fromLatin1(propiedad), QString(), QString::number(std::lround(valor))});
    }
    return r;
}

Lugar LugarFormulario(const QWidget *f)
{
    // Lugar begins with the top, so y comes before x. In Qt a window's x and y include its frame
    // while width and height do not, which matches the move() and resize() used on the restore.
    return {double(aTwips(f->y())), double(aTwips(f->x())), double(aTwips(f->width())), double(aTwips(f->height()))};
}

bool BordeFijo(const QWidget *f)
{
    const QVariant estilo = f->property("BorderStyle");
    if (estilo.isValid()) return EsBordeFijo(estilo.toInt());
    // Without the property, equal minimum and maximum sizes mean that the form cannot be resized,
    // so it counts as fixed.
    return f->minimumSize() == f->maximumSize();
}

bool GuardaValoresFormulario(QWidget *form, const QString &sufijo, const QString &nombre, bool opcion,
                             DLL_BaseDatos *base)
{
    if (!form) return false;
    DLL_BaseDatos &db = base ? *base : Contexto().gBase();
    const QString clave = ClaveFormulario(form->objectName(), sufijo);
    const QString usuario = UsuarioPara(sufijo, Contexto().sesion.gUsuarioSistema);
    QVector<Fila> filas;
    // Placement is saved only with an empty suffix, the same condition under which
    // RecuperaUltimosValoresDB puts it back.
    for (const Fila &f : FilasFormulario(form, sufijo.isEmpty(), opcion))
        if (PasaFiltro(f, nombre)) filas.append(f);
    // The delete has to come first, or it would remove the rows just inserted. When the filter
    // lets no row through, the delete is sent alone.
    QVector<SentenciaSQL> sentencias{SentenciaBorrado(clave, usuario, nombre)};
    sentencias += SentenciasInsercion(clave, usuario, filas, db);
    return EjecutaTransaccion(db, sentencias);
}

void RecuperaColorDB(QWidget *, const QString &) {}

// OnlyObjectName limits the controls but not the form's own placement, which is still restored
// when the suffix is empty. If the read cannot be opened, the controls and the placement stay as
// they are.
void RecuperaUltimosValoresDB(QWidget *Form, const QString &OtrosParametros, const QString &OnlyObjectName,
                              DLL_BaseDatos *base)
{
    if (!Form) return;
    try {
        RecuperaColorDB(Form, OtrosParametros);
        DLL_BaseDatos &db = base ? *base : Contexto().gBase();
        const QString nombreForm = Form->objectName();
        const SentenciaSQL lectura = SentenciaLectura(ClaveFormulario(nombreForm, OtrosParametros),
                                                      UsuarioPara(OtrosParametros, Contexto().sesion.gUsuarioSistema));
        Recordset rs;
        if (!db.AbreRecordset(lectura.texto, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, lectura.parametros))
            return;
        MapaEstado mapa;
        while (!rs.Eof()) {
            auto texto = [&rs](int i) { return DLL_Utilidades::ValorNoNulo(rs.valor(i)).toString(); };
            // The query returns the data field before the property, but Fila holds the property
            // first, hence index 3 ahead of 2.
            mapa.agrega({texto(0), texto(1), texto(3), texto(2), texto(4)});
            rs.MoveNext();
        }
        rs.Close();

        for (QWidget *w : ControlesFormulario(Form)) {
            try {
                restauraControl(w, mapa, OnlyObjectName);
            } catch (const std::exception &) {
                // This control keeps what it had; the next one goes on.
            }
        }

        const QSizeF pantalla = pantallaTwips(Form);
        if (OtrosParametros.isEmpty() && !pantalla.isEmpty()) {
            const std::optional<Lugar> l =
                LugarRestaurado(mapa, nombreForm, LugarFormulario(Form), BordeFijo(Form), pantalla);
            if (l) {
                Form->move(Twips::TwipsAPixeles(l->izquierda), Twips::TwipsAPixeles(l->arriba));
                Form->resize(Twips::TwipsAPixeles(l->ancho), Twips::TwipsAPixeles(l->alto));
            }
        }
    } catch (const std::exception &) {
        // A failure outside the controls ends the restore quietly.
    }
}

int ValorCasilla(const QCheckBox *casilla)
{
    if (!casilla) return 0;
    switch (casilla->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void PonValorCasilla(QCheckBox *casilla, int valor)
{
    // Reverses ValorCasilla. A value other than 1 or 2 clears the box without an error, so a
    // caller that cares must check the range first, as restauraControl does.
    if (casilla) casilla->setCheckState(valor == 1 ? Qt::Checked : valor == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
