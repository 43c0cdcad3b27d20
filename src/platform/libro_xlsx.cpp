#include "platform/libro_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

int ColorPaleta(int indice)
{
    static const int paleta[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return indice >= 1 && indice <= 56 ? paleta[indice - 1] : -1;
}

namespace {

lxw_color_t color(int rgb) { return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb); }

} // namespace

struct LibroXlsx::Datos {
    std::unique_ptr<QTemporaryFile> parcial;
    QByteArray ruta, carpetaTemporal;
    lxw_workbook *libro = nullptr;
    lxw_worksheet *hoja = nullptr;
    std::vector<std::pair<EstiloCelda, lxw_format *>> estilos;
    int ultimaFila = -1;
    QMap<int, double> anchos;
    QMap<int, QString> formatosColumna;
    QHash<int, qsizetype> largos;   // the longest content of each column
    bool ajusta = false;
    bool apaisado = false;

    lxw_format *formato(const EstiloCelda &e)
    {
        for (const auto &[estilo, f] : estilos)
            if (estilo == e) return f;
        lxw_format *f = workbook_add_format(libro);
        if (!e.formatoNumero.isEmpty()) format_set_num_format(f, e.formatoNumero.toUtf8().constData());
        if (e.negrita) format_set_bold(f);
        if (e.colorLetra >= 0) format_set_font_color(f, color(e.colorLetra));
        if (e.relleno >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_fg_color(f, color(e.relleno));
        }
        if (e.bordes) format_set_border(f, LXW_BORDER_THIN);
        if (e.tamanoLetra > 0) format_set_font_size(f, e.tamanoLetra);
        estilos.emplace_back(e, f);
        return f;
    }
};

LibroXlsx::LibroXlsx() = default;

LibroXlsx::~LibroXlsx()
{
    Descarta();
}

bool LibroXlsx::Abre(const QString &archivo, int hojas, QString *error)
{
    Descarta();
    auto falla = [&](const QString &motivo) {
        if (error) *error = motivo;
        d.reset();
        return false;
    };
    archivo_ = archivo;
    d = std::make_unique<Datos>();
    const QFileInfo destino(archivo);
    d->parcial = std::make_unique<QTemporaryFile>(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() +
                                                  QStringLiteral(".XXXXXX"));
    if (!d->parcial->open()) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, d->parcial->errorString()));
    d->parcial->close();
    d->ruta = QFile::encodeName(d->parcial->fileName());
    d->carpetaTemporal = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = d->carpetaTemporal.data();
    d->libro = workbook_new_opt(d->ruta.constData(), &opciones);
    if (!d->libro) return falla(QStringLiteral("No se pudo crear la planilla %1").arg(archivo));
    for (int i = 0; i < qMax(1, hojas); ++i) {
        lxw_worksheet *h = workbook_add_worksheet(d->libro, nullptr);
        if (!d->hoja) d->hoja = h;
    }
    return true;
}

bool LibroXlsx::abierto() const
{
    return d && d->libro;
}

bool LibroXlsx::celda(int fila, int columna)
{
    if (!abierto() || fila < 0 || fila >= kMaxFilas || columna < 0 || columna >= kMaxColumnas) return false;
    if (fila < d->ultimaFila) return false;
    d->ultimaFila = fila;
    return true;
}

void LibroXlsx::mide(int columna, qsizetype largo)
{
    qsizetype &l = d->largos[columna];
    l = qMax(l, largo);
}

bool LibroXlsx::Texto(int fila, int columna, const QString &texto, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    // A cell holds at most 32767 characters.
    const QString t = texto.left(32767);
    mide(columna, t.size());
    return worksheet_write_string(d->hoja, lxw_row_t(fila), lxw_col_t(columna), t.toUtf8().constData(),
                                  d->formato(estilo)) == LXW_NO_ERROR;
}

bool LibroXlsx::Numero(int fila, int columna, double valor, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    mide(columna, QString::number(valor, 'f', 2).size() + 2);
    return worksheet_write_number(d->hoja, lxw_row_t(fila), lxw_col_t(columna), valor, d->formato(estilo)) ==
           LXW_NO_ERROR;
}

bool LibroXlsx::FechaHora(int fila, int columna, const QDateTime &valor, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    mide(columna, qMax<qsizetype>(estilo.formatoNumero.size(), 10));
    lxw_datetime x{valor.date().year(), valor.date().month(), valor.date().day(), valor.time().hour(),
                   valor.time().minute(), valor.time().second() + valor.time().msec() / 1000.0};
    return worksheet_write_datetime(d->hoja, lxw_row_t(fila), lxw_col_t(columna), &x, d->formato(estilo)) ==
           LXW_NO_ERROR;
}

bool LibroXlsx::Formula(int fila, int columna, const QString &formula, double valor, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    mide(columna, QString::number(valor, 'f', 2).size() + 2);
    return worksheet_write_formula_num(d->hoja, lxw_row_t(fila), lxw_col_t(columna), formula.toUtf8().constData(),
                                       d->formato(estilo), valor) == LXW_NO_ERROR;
}

bool LibroXlsx::Vacia(int fila, int columna, const EstiloCelda &estilo)
{
    if (!celda(fila, columna)) return false;
    return worksheet_write_blank(d->hoja, lxw_row_t(fila), lxw_col_t(columna), d->formato(estilo)) == LXW_NO_ERROR;
}

void LibroXlsx::AnchoColumna(int columna, double ancho)
{
    if (abierto() && columna >= 0 && columna < kMaxColumnas && ancho >= 0) d->anchos[columna] = qMin(ancho, 255.0);
}

void LibroXlsx::FormatoColumna(int columna, const QString &formatoNumero)
{
    if (abierto() && columna >= 0 && columna < kMaxColumnas) d->formatosColumna[columna] = formatoNumero;
}

void LibroXlsx::AjustaColumnas()
{
    if (abierto()) d->ajusta = true;
}

void LibroXlsx::Apaisado()
{
    if (abierto()) d->apaisado = true;
}

bool LibroXlsx::Cierra(QString *error)
{
    auto falla = [&](const QString &motivo) {
        if (error) *error = motivo;
        Descarta();
        return false;
    };
    if (!abierto()) return falla(QStringLiteral("La planilla %1 no esta abierta").arg(archivo_));
    // Widths and column formats are the sheet's column list, written with it.
    QMap<int, double> anchos = d->anchos;
    if (d->ajusta)
        for (auto it = d->largos.cbegin(); it != d->largos.cend(); ++it)
            anchos[it.key()] = qMin(255.0, qMax(4.0, double(it.value()) + 2));
    QList<int> columnas = anchos.keys();
    for (int c : d->formatosColumna.keys())
        if (!columnas.contains(c)) columnas << c;
    for (int c : columnas) {
        lxw_format *f = nullptr;
        if (d->formatosColumna.contains(c)) {
            EstiloCelda e;
            e.formatoNumero = d->formatosColumna.value(c);
            f = d->formato(e);
        }
        worksheet_set_column(d->hoja, lxw_col_t(c), lxw_col_t(c), anchos.value(c, LXW_DEF_COL_WIDTH), f);
    }
    if (d->apaisado) worksheet_set_landscape(d->hoja);
    const lxw_error e = workbook_close(d->libro);
    d->libro = nullptr;
    if (e != LXW_NO_ERROR)
        return falla(QStringLiteral("No se pudo escribir la planilla %1: %2").arg(archivo_, QString::fromUtf8(lxw_strerror(e))));
    const QFileInfo destino(archivo_);
    if (std::rename(d->ruta.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        return falla(QStringLiteral("No se pudo reemplazar %1").arg(archivo_));
    d->parcial->setAutoRemove(false);   // it now is the target
    d.reset();
    return true;
}

void LibroXlsx::Descarta()
{
    if (!d) return;
    if (d->libro) {
        // Closing writes the partial file, which the temporary file then removes.
        workbook_close(d->libro);
        d->libro = nullptr;
    }
    d.reset();
}
