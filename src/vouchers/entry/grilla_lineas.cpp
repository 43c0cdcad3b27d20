/*
 * Holds a voucher's line grid, status bar and tabs in plain memory, so other code can work on them
 * without widgets. A write to a grid cell follows one path: the bounds check, the change in the
 * tables of texts or colours, then avisa, which tells the one registered listener or, while
 * redrawing is off, only remembers that something changed. A bad index therefore raises error 381
 * before anything is altered. Panels count from 1 and raise the same error; tabs count from 0, and
 * asking whether one is visible gives no answer instead of an error.
 */
#include "vouchers/entry/grilla_lineas.h"

#include "platform/error_ejecucion.h"

#include <QtGlobal>

namespace {

[[noreturn]] void fueraDeRango(const QString &que, int valor)
{
    throw ErrorEjecucion(kErrorFueraDeRango, QStringLiteral("Subindice fuera del intervalo (%1 %2)").arg(que).arg(valor));
}

} // namespace

// ---- GrillaMemoria ------------------------------------------------------------

GrillaMemoria::GrillaMemoria(int filas, int columnas, double unidadesPorTwip) : unidadesPorTwip_(unidadesPorTwip)
{
    setCols(columnas);
    setRows(filas);
    // The current cell starts on the first line.
    fila_ = filas > 1 ? 1 : 0;
}

// Valid rows run from 0 to filas_ - 1: with 2 rows, 0 and 1 pass and 2 raises the error. A grid of
// 0 rows has no valid row, not even its current one.
void GrillaMemoria::compruebaFila(int fila) const
{
    if (fila < 0 || fila >= filas_) fueraDeRango(QStringLiteral("fila"), fila);
}

void GrillaMemoria::compruebaColumna(int columna) const
{
    if (columna < 0 || columna >= columnas_) fueraDeRango(QStringLiteral("columna"), columna);
}

void GrillaMemoria::avisa(Cambio c, int fila, int columna)
{
    // With no listener nothing is marked as pending. With redrawing off, any number of changes
    // leaves just the one flag, and their kinds and cells are dropped.
    if (!aviso_) return;
    if (!redibujar_) {
        pendiente_ = true;
        return;
    }
    aviso_(c, fila, columna);
}

void GrillaMemoria::setRows(int filas)
{
    if (filas < 0) fueraDeRango(QStringLiteral("filas"), filas);
    const int antes = filas_;
    filas_ = filas;
    // Rows that go take their text colours with them.
    for (auto it = colorTexto_.begin(); it != colorTexto_.end();)
        it = it.key().first >= filas ? colorTexto_.erase(it) : std::next(it);
    textos_.resize(filas);
    colores_.resize(filas);
    // Runs only when the grid grows: from 2 to 4 rows, rows 2 and 3 get columnas_ empty texts and
    // no colour.
    for (int f = antes; f < filas; ++f) {
        textos_[f] = QStringList();
        textos_[f].resize(columnas_);
        colores_[f] = QVector<qint64>(columnas_, ColorGrilla::Ninguno);
    }
    // The inner qMax keeps the upper bound at 0 for an empty grid. With the current row at 5,
    // setRows(3) moves it to 2.
    fila_ = qBound(0, fila_, qMax(0, filas - 1));
    avisa(Cambio::Estructura);
}

void GrillaMemoria::setCols(int columnas)
{
    if (columnas < 0) fueraDeRango(QStringLiteral("columnas"), columnas);
    const int antes = columnas_;
    columnas_ = columnas;
    for (int f = 0; f < filas_; ++f) {
        textos_[f].resize(columnas);
        colores_[f].resize(columnas);
        // A resize alone would leave new cells at colour 0, which is black, not "no colour".
        for (int c = antes; c < columnas; ++c) colores_[f][c] = ColorGrilla::Ninguno;
    }
    anchos_.resize(columnas);
    alineaciones_.resize(columnas);
    // Same reason as for the colours: a width left at 0 is a hidden column in VistaGrilla, while
    // -1 asks for the default.
    for (int c = antes; c < columnas; ++c) {
        anchos_[c] = -1;
        alineaciones_[c] = AlineacionColumna::General;
    }
    columna_ = qBound(0, columna_, qMax(0, columnas - 1));
    avisa(Cambio::Estructura);
}

void GrillaMemoria::setRow(int fila)
{
    // Row 0, the captions, is accepted as the current row. The notice goes out even when the row
    // stays the same.
    compruebaFila(fila);
    fila_ = fila;
    avisa(Cambio::Actual, fila_, columna_);
}

void GrillaMemoria::setCol(int columna)
{
    compruebaColumna(columna);
    columna_ = columna;
    avisa(Cambio::Actual, fila_, columna_);
}

QString GrillaMemoria::TextMatrix(int fila, int columna) const
{
    compruebaFila(fila);
    compruebaColumna(columna);
    return textos_[fila][columna];
}

void GrillaMemoria::setTextMatrix(int fila, int columna, const QString &texto)
{
    compruebaFila(fila);
    compruebaColumna(columna);
    textos_[fila][columna] = texto;
    avisa(Cambio::Celda, fila, columna);
}

double GrillaMemoria::ColWidth(int columna) const
{
    compruebaColumna(columna);
    return anchos_[columna];
}

void GrillaMemoria::setColWidth(int columna, double ancho)
{
    compruebaColumna(columna);
    anchos_[columna] = ancho;
    avisa(Cambio::Formato, -1, columna);
}

int GrillaMemoria::ColAlignment(int columna) const
{
    compruebaColumna(columna);
    return alineaciones_[columna];
}

void GrillaMemoria::setColAlignment(int columna, int alineacion)
{
    compruebaColumna(columna);
    alineaciones_[columna] = alineacion;
    avisa(Cambio::Formato, -1, columna);
}

qint64 GrillaMemoria::CellBackColor() const
{
    return ColorCelda(fila_, columna_);
}

void GrillaMemoria::setCellBackColor(qint64 color)
{
    // The stored position still needs the check: a grid with no rows keeps 0 as its current row.
    compruebaFila(fila_);
    compruebaColumna(columna_);
    colores_[fila_][columna_] = color;
    avisa(Cambio::Celda, fila_, columna_);
}

void GrillaMemoria::setCellForeColor(qint64 color)
{
    compruebaFila(fila_);
    compruebaColumna(columna_);
    // Kept only for cells that were given a colour; ColorTexto answers Ninguno for the others.
    colorTexto_.insert({fila_, columna_}, color);
    avisa(Cambio::Celda, fila_, columna_);
}

qint64 GrillaMemoria::ColorCelda(int fila, int columna) const
{
    compruebaFila(fila);
    compruebaColumna(columna);
    return colores_[fila][columna];
}

void GrillaMemoria::setFontSize(double puntos)
{
    puntos_ = puntos;
    avisa(Cambio::Formato);
}

void GrillaMemoria::Clear()
{
    // Starts at row 0, so the captions are emptied too and have to be written again. The current
    // cell does not move.
    for (int f = 0; f < filas_; ++f)
        for (int c = 0; c < columnas_; ++c) {
            textos_[f][c].clear();
            colores_[f][c] = ColorGrilla::Ninguno;
        }
    colorTexto_.clear();
    avisa(Cambio::Todo);
}

void GrillaMemoria::setRedraw(bool redibujar)
{
    redibujar_ = redibujar;
    if (redibujar && pendiente_) {
        pendiente_ = false;
        avisa(Cambio::Todo);
    }
}

// ---- BarraEstadoMemoria -----------------------------------------------------

BarraEstadoMemoria::BarraEstadoMemoria(const QStringList &claves) : claves_(claves)
{
    // Keeps textos_ as long as claves_, so the single check in compruebaPanel covers both lists.
    for (qsizetype i = 0; i < claves.size(); ++i) textos_ << QString();
}

void BarraEstadoMemoria::compruebaPanel(int numero) const
{
    if (numero < 1 || numero > claves_.size())
        throw ErrorEjecucion(kErrorFueraDeRango, QStringLiteral("Indice fuera de los limites (panel %1)").arg(numero));
}

QString BarraEstadoMemoria::ClavePanel(int numero) const
{
    compruebaPanel(numero);
    return claves_[numero - 1];
}

QString BarraEstadoMemoria::TextoPanel(int numero) const
{
    compruebaPanel(numero);
    return textos_[numero - 1];
}

void BarraEstadoMemoria::setTextoPanel(int numero, const QString &texto)
{
    compruebaPanel(numero);
    textos_[numero - 1] = texto;
}

// ---- PestanasMemoria --------------------------------------------------------

std::optional<bool> PestanasMemoria::PestanaVisible(int indice) const
{
    if (indice < 0 || indice >= int(pestanas_.size())) return std::nullopt;
    // A tab that exists can also give no answer, when its own visible holds no value.
    return pestanas_[size_t(indice)].visible;
}

QString PestanasMemoria::TituloPestana(int indice) const
{
    if (indice < 0 || indice >= int(pestanas_.size()))
        throw ErrorEjecucion(kErrorFueraDeRango, QStringLiteral("Indice fuera de los limites (pestana %1)").arg(indice));
    return pestanas_[size_t(indice)].titulo;
}
