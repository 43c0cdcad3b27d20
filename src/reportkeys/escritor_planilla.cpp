#include "reportkeys/escritor_planilla.h"

#include "core/configuracion.h"
#include "core/exportar.h"
#include "core/formato.h"
#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "reportkeys/pagina_planilla.h"
#include "reportkeys/procedimientos_informes.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>

namespace {

Marcado M(const QString &s) { return Marcado(s); }

QStringList Piezas(const QString &lista)
{
    if (lista.isEmpty()) return {};
    return lista.split(u',');
}

bool Igual(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

bool Contiene(const QStringList &lista, const QString &nombre)
{
    for (const QString &p : lista)
        if (Igual(p, nombre)) return true;
    return false;
}

bool EsSuma(const QString &nombre) { return nombre.size() > 4 && nombre.startsWith(u"SUM_", Qt::CaseInsensitive); }

QString Importe(Currency c, int decimales, bool miles)
{
    return FmtMoneda(c.aTexto(4), decimales, miles ? 1 : 0, 0);
}

QString TextoNoNulo(const QVariant &v) { return TextoValor(DLL_Utilidades::ValorNoNulo(v)); }

class Planilla {
public:
    Planilla(DLL_BaseDatos &base, EstadoPlanilla &estado, QString &titulo, bool esFranquicia,
             const EntornoPlanilla &entorno)
        : base_(base), e_(estado), titulo_(titulo), esFranquicia_(esFranquicia), ent_(entorno) {}

    ResultadoPlanilla escribe(const QString &archivo, const SentenciaPlanilla &s);

private:
    // One group of statements under the writer's error trap (see paso()).
    template <class F>
    bool paso(F &&f);
    void captionTable();
    void preparaSumas();
    bool corte();
    void encabezado1();
    bool cierraGrupo(const QString &cuentaGrupo);
    void totalGrupo();
    void filaSaldo(const QString &cuentaGrupo);
    void totalFinal();
    void fila(int filasLeidas);
    void celdasColumnas();
    void celdasSumas();
    void celdasTotalesSumas(const QVector<Currency> &totales);
    void preparaColumnas();
    bool conSaldo() const;
    bool saldoAlCerrar() const;
    SentenciaPlanilla sentenciaSaldo(const QString &cuentaGrupo);
    void iniciaSaldo(const QString &cuentaGrupo);
    Currency saldo(const QString &cuentaGrupo);
    struct ColumnaDetalle;
    bool celdaCruda(const ColumnaDetalle &col, int p, const Recordset::ValorCrudo &crudo, bool numerico, bool derecha);
    MarcadoLatin1 abreCelda(bool derecha) const;
    void preparaFila();
    void escribeValor(int i);
    bool escribeCrudo(const Recordset::ValorCrudo &c);
    void celdaImporte(const ColumnaDetalle &col, MarcadoLatin1 abre, Currency monto);
    QString textoTotal(int p, Currency monto) const;
    void escribeTotal(int p, Currency monto);
    ColumnaDetalle columnaTotal(int p) const;
    void escribeImporte(Currency monto);
    // The values a break key was made of, and their UTF-8 when texts.
    struct ValoresCorte {
        QVariantList valores;
        QList<QByteArray> textos;
    };
    QString clave(const QList<int> &indices, const QStringList &nombres, const QString &anterior,
                  ValoresCorte &valores) const;
    int indice(const QString &columna) const;
    // The value at a position found beforehand; -1 fails as `columna` missing.
    QVariant valorEn(int i, const QString &columna) const { return i < 0 ? valor(columna) : rs_.valor(i); }
    QVariant valor(const QString &columna) const { return rs_.valor(indice(columna)); }
    void progreso(const QString &t) { if (ent_.estado) ent_.estado(t); }
    void eventos() { if (ent_.procesaEventos) ent_.procesaEventos(); }

    DLL_BaseDatos &base_;
    ReportaError reporta_;
    bool abandonada_ = false;   // an answer (or a full disk) ended the page early
    EstadoPlanilla &e_;
    QString &titulo_;
    bool esFranquicia_;
    const EntornoPlanilla &ent_;

    EscritorPagina w_;
    Recordset rs_;
    QStringList columnas_;        // all result columns, trimmed
    QList<int> detalle_;          // positions of the detail columns
    QStringList corte1_, corte2_, listaSuma_, listaLink_;
    // What the detail cells need to know of each detail column, settled
    // once per page rather than once per cell.
    struct ColumnaDetalle {
        int indice = 0;
        bool suma = false;              // in the totals list
        bool utilidad = false;          // "Utilidad": the margin over "Costo"
        bool importeUtilidad = false;
        bool detalleArt = false;        // never shown as a cell
        bool entera = false;            // not of a numeric type: its rows show whole numbers as they are
        // Its type as last asked: one for the whole read once known (a
        // computed column Null so far has none yet, and is asked again).
        int tipo = TipoCampo::Variante;
    };
    QVector<ColumnaDetalle> celdas_;
    QList<int> indCorte1_, indCorte2_, indLink_;
    int indCosto_ = -1, indCuenta_ = -1;
    std::optional<FormatoImporte> formatoImporte_, formatoDos_, formatoUtilidad_;
    std::optional<ImporteEnPagina> importeEnPagina_, utilidadEnPagina_;   // the same two, written straight
    // The cell openings of each row class met, right-aligned and not.
    struct AperturasClase {
        QString clase;
        QByteArray derecha, izquierda;   // as the writer writes them
    };
    std::deque<AperturasClase> aperturas_;   // stable addresses
    const AperturasClase *celdasFila_ = nullptr;
    bool haySumas_ = false;
    bool sumasPreparadas_ = false;
    QString filtroUnidadValor_;
    QString titCorto_;
    // The two plain row classes, one text each for the whole page.
    const QString kClasePar = QStringLiteral("TableRowPar"), kClaseImpar = QStringLiteral("TableRowImpar");
    QString claseFila_ = kClasePar;
    QString linkFila_;
    QString linkNuevo_;   // where the next row's link is made
    // The row's link made straight as the bytes the page takes (its values
    // all ASCII texts, the usual case): then `linkFila_` is left empty.
    bool linkEnBytes_ = false;
    QByteArray linkBytes_, linkBytesNuevo_;
    QList<QByteArray> nombresLink_;
    QList<QByteArray> lineasCaption_;   // the caption cells, as written   // each link field's name as it stands inside the link
    bool linkDeBytes();
    const QString &textoLinkFila();
    QString clave1_, clave2_;
    ValoresCorte valores1_, valores2_;   // the break values the keys were made of
    // The balance of the current group's account, read beside its rows.
    std::unique_ptr<LecturaParalela> saldos_;
    enum class EstadoSaldo { Ninguno, Leyendo, Leido } saldoEstado_ = EstadoSaldo::Ninguno;
    QString saldoCuenta_;
    Currency saldoMonto_;
    QString sqlSaldo_;   // the balance statement's text, made at its first use
    QString cuenta1_;   // the account (first break value) of the group
    QVector<Currency> grupo_, final_;
    Currency sumaPorcGrupo_, sumaPorcFinal_;
    int cantPorcGrupo_ = 0, cantPorcFinal_ = 0;
    // What the row being written adds to the group totals, added when the
    // whole row is written.
    QVector<Currency> aporte_;
    Currency aportePorc_;
    int aporteCant_ = 0;
    int columnaSaldo_ = 0;
    QElapsedTimer relojProgreso_;
};

// The break key of the row: " " + each value's text, trimmed. `valores`
// keeps the values it was made of, so that a row with the same values (the
// usual case) keeps the key without making it again.
QString Planilla::clave(const QList<int> &indices, const QStringList &nombres, const QString &anterior,
                        ValoresCorte &valores) const
{
    // Texts read as the engine holds them, compared with the last key's.
    if (!anterior.isEmpty() && valores.textos.size() == indices.size()) {
        bool iguales = true;
        for (int k = 0; k < indices.size() && iguales; ++k) {
            Recordset::ValorCrudo c;
            iguales = indices.at(k) >= 0 && !valores.textos.at(k).isNull() && rs_.valorCrudo(indices.at(k), c) &&
                      c.clase == Recordset::ValorCrudo::Texto && c.utf8 == QByteArrayView(valores.textos.at(k));
        }
        if (iguales) return anterior;
    }
    QVariantList actuales;
    actuales.reserve(indices.size());
    for (int k = 0; k < indices.size(); ++k) actuales << valorEn(indices.at(k), nombres.at(k));
    if (!anterior.isEmpty() && actuales == valores.valores) return anterior;
    valores.valores = actuales;
    valores.textos.clear();
    QString k;
    for (const QVariant &v : std::as_const(valores.valores)) {
        valores.textos << (v.typeId() == QMetaType::QString && !v.isNull() ? v.toString().toUtf8() : QByteArray());
        k += u' ' + TextoNoNulo(v).trimmed();
    }
    return k;
}

int Planilla::indice(const QString &columna) const
{
    const int i = rs_.indiceCampo(columna.trimmed());
    if (i < 0)
        throw ErrorEjecucion(3265, QStringLiteral("No se encontró el elemento %1 en la colección").arg(columna.trimmed()),
                             QStringLiteral("Generar"));
    return i;
}

// The column positions the rows read by name, the detail cells' flags and
// the amount formats, once the result's columns are known. A missing column
// is kept as -1 and fails where the row reads it, as a lookup by name would.
void Planilla::preparaColumnas()
{
    const auto indices = [this](const QStringList &lista) {
        QList<int> r;
        for (const QString &c : lista) r << rs_.indiceCampo(c.trimmed());
        return r;
    };
    indCorte1_ = indices(corte1_);
    indCorte2_ = indices(corte2_);
    indLink_ = e_.CamposLink.isEmpty() ? QList<int>() : indices(listaLink_);
    indCosto_ = rs_.indiceCampo(QStringLiteral("Costo"));
    indCuenta_ = rs_.indiceCampo(QStringLiteral("Cuenta"));
    celdas_.clear();
    for (int p = 1; p < detalle_.size(); ++p) {
        const QString &n = columnas_.at(detalle_.at(p));
        ColumnaDetalle c;
        c.indice = detalle_.at(p);
        c.suma = Contiene(listaSuma_, n);
        c.utilidad = Igual(n, QStringLiteral("Utilidad"));
        c.importeUtilidad = Igual(n, QStringLiteral("ImporteUtilidad"));
        c.detalleArt = Igual(n, QStringLiteral("DetalleArt"));
        const int tipo = rs_.tipoCampo(c.indice);
        c.entera = tipo != TipoCampo::Doble && tipo != TipoCampo::Moneda && tipo != TipoCampo::Numerico;
        celdas_ << c;
    }
    // A decimals setting that cannot be used is reported per amount, as
    // FmtMoneda does.
    try {
        formatoImporte_.emplace(DecimalesMoneda::DeLaSesion, true);
    } catch (const ErrorEjecucion &) {
        formatoImporte_.reset();
    }
    formatoDos_.emplace(2, false);
    // The margin amount with two decimals, grouped as every other amount.
    formatoUtilidad_.emplace(2, true);
    if (formatoImporte_) importeEnPagina_.emplace(formatoImporte_->decimales(), true);
    else importeEnPagina_.reset();
    utilidadEnPagina_.emplace(formatoUtilidad_->decimales(), true);
}

// A total as its column's rows show their values: a column of whole
// numbers (quantities) totals in whole numbers, any other in the amounts'
// form.
QString Planilla::textoTotal(int p, Currency monto) const
{
    const int i = p - 1;
    if (i >= 0 && i < celdas_.size() && celdas_.at(i).entera && monto.redondeado(0) == monto)
        return QString::number(monto.diezmilesimos() / Currency::kEscala);
    return Importe(monto, DecimalesMoneda::DeLaSesion, true);
}

// Whether detail column p (from 1) shows a total, and whether it is the
// margin: settled once for the page (preparaColumnas), or asked here.
Planilla::ColumnaDetalle Planilla::columnaTotal(int p) const
{
    if (p - 1 < celdas_.size()) return celdas_.at(p - 1);
    ColumnaDetalle c;
    const QString &n = columnas_.at(detalle_.at(p));
    c.suma = Contiene(listaSuma_, n);
    c.utilidad = Igual(n, QStringLiteral("Utilidad"));
    return c;
}

// A total as textoTotal gives it, written straight into the line.
void Planilla::escribeTotal(int p, Currency monto)
{
    const int i = p - 1;
    if (i >= 0 && i < celdas_.size() && celdas_.at(i).entera && monto.redondeado(0) == monto) w_ << textoTotal(p, monto);
    else escribeImporte(monto);
}

// An amount as Importe(monto, DecimalesMoneda::DeLaSesion, true) gives it.
void Planilla::escribeImporte(Currency monto)
{
    if (importeEnPagina_) w_.agregaImporte(*importeEnPagina_, monto);
    else w_ << Importe(monto, DecimalesMoneda::DeLaSesion, true);
}

MarcadoLatin1 Planilla::abreCelda(bool derecha) const
{
    return MarcadoLatin1(derecha ? celdasFila_->derecha : celdasFila_->izquierda);
}

// Markup as the page writer writes it: ISO-8859-1, and a character beyond
// it as a character reference.
QByteArray BytesMarcadoPlanilla(QStringView texto)
{
    QByteArray r;
    for (char32_t c : texto.toUcs4()) {
        if (c <= 0xFF) r.append(char(c));
        else r.append(QByteArray("&#") + QByteArray::number(quint32(c)) + ';');
    }
    return r;
}

// The cell openings of the row's class, made once per class: the plain
// rows only ever take two.
void Planilla::preparaFila()
{
    const auto igual = [this](const QString &clase) { return clase.isSharedWith(claseFila_) || clase == claseFila_; };
    if (celdasFila_ && igual(celdasFila_->clase)) return;
    for (AperturasClase &a : aperturas_)
        if (igual(a.clase)) {
            celdasFila_ = &a;
            return;
        }
    aperturas_.push_back({claseFila_, BytesMarcadoPlanilla(QStringLiteral("<TD CLASS=") + claseFila_ + QStringLiteral(" ALIGN=Right >")),
                          BytesMarcadoPlanilla(QStringLiteral("<TD CLASS=") + claseFila_ + QStringLiteral(" ALIGN=left >"))});
    celdasFila_ = &aperturas_.back();
}

void Planilla::captionTable()
{
    w_.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>"_htmlb);
    w_.Linea("<TR> "_htmlb);
    if (!haySumas_) {
        // The same lines under every group's heading: made once, as the
        // writer escapes a text.
        if (lineasCaption_.size() != detalle_.size()) {
            lineasCaption_.clear();
            for (int p : detalle_) {
                const QString &n = columnas_.at(p);
                const QByteArray nombre = EscapaHtml(n).toLatin1();
                if (Igual(n, QStringLiteral("Det")))
                    lineasCaption_ << "<TD CLASS=TableCaption width = 1% > " + nombre + " </TD>";
                else if (Igual(n, QStringLiteral("DetalleArt")))
                    lineasCaption_ << "<TD CLASS=TableCaption > " + nombre + " </TD>";
                else
                    lineasCaption_ << "<TD CLASS=TableCaption> " + nombre + " </TD>";
            }
        }
        for (const QByteArray &l : std::as_const(lineasCaption_)) w_.Linea(MarcadoLatin1(l));
    } else {
        preparaSumas();
        for (const QString &n : columnas_)
            if (!n.startsWith(u"SUM_", Qt::CaseInsensitive)) {
                w_ << "<TD CLASS=TableSubcaption> "_htmlb << n << " </TD>"_htmlb;
                w_.FinLinea();
            }
        for (const QString &n : columnas_)
            if (n.startsWith(u"SUM_", Qt::CaseInsensitive)) {
                w_ << "<TD CLASS=TableSubcaption> "_htmlb << n.mid(4) << " </TD>"_htmlb;
                w_.FinLinea();
            }
        w_.Linea("<TD CLASS=TableSubcaption> TOTAL </TD>"_htmlb);
    }
    w_.Linea("</TR>\r"_htmlb);
}

void Planilla::preparaSumas()
{
    grupo_ = QVector<Currency>(columnas_.size() + 1);
    if (!sumasPreparadas_) final_ = QVector<Currency>(columnas_.size() + 1);
    sumasPreparadas_ = true;
    listaSuma_.clear();
    for (const QString &n : columnas_)
        if (n.startsWith(u"SUM_", Qt::CaseInsensitive)) listaSuma_ << n;
}

void Planilla::encabezado1()
{
    // The group's heading and captions open its table again on each sheet
    // that goes on with it.
    w_.IniciaContextoHoja();
    w_.Linea("<TABLE CLASS=TableDetalles WIDTH=100%>"_htmlb);
    w_.Linea("<TR>"_htmlb);
    QString stock;
    const bool cuentaCorriente = Igual(titCorto_, QStringLiteral("CCDET")) || Igual(titCorto_, QStringLiteral("CCRES"));
    if (!cuentaCorriente && esFranquicia_) {
        const QString fecha = Cfg(QStringLiteral("FECHASTOCK_PDV_") + TextoNoNulo(valor(QStringLiteral("CodigoTPV"))).trimmed(),
                                  nullptr, QStringLiteral("DATOS"));
        if (!fecha.isEmpty()) stock = QStringLiteral(" (ULTIMA SINCRONIZACION/FECHA STOCK ") + fecha + QStringLiteral(") ");
    }
    w_ << "<TD CLASS=TableCaptionPrincipal><B>"_htmlb << clave1_ + stock << "</B> </TD>"_htmlb;
    w_.FinLinea();
    w_.Linea("</TR>"_htmlb);
    w_.Linea("</TABLE>"_htmlb);
    captionTable();
    w_.FinContextoHoja(u"</TABLE>"_html);
}

// The break step of a row: the keys, the group that ends (its totals and
// balance) and the headings of the group that begins. False when the page
// must end.
bool Planilla::corte()
{
    QString nueva1 = clave1_, cuenta = cuenta1_;
    if (!corte1_.isEmpty() && !paso([&] {
            nueva1 = clave(indCorte1_, corte1_, clave1_, valores1_);
            // The group's account, when a group begins.
            if (nueva1.isSharedWith(clave1_)) return;
            cuenta = TextoNoNulo(valores1_.valores.value(0)).trimmed();
        }))
        return false;
    if (!nueva1.isSharedWith(clave1_) && clave1_.compare(nueva1, Qt::CaseInsensitive) != 0) {
        const QString anterior = clave1_, cuentaAnterior = cuenta1_;
        clave1_ = nueva1;
        cuenta1_ = cuenta;
        if (!anterior.isEmpty()) {
            clave2_.clear();
            if (!cierraGrupo(cuentaAnterior)) return false;
        }
        if (!paso([&] { encabezado1(); })) return false;
        if (!corte1_.isEmpty() && !paso([&] { iniciaSaldo(cuenta1_); })) return false;
    }
    QString nueva2 = clave2_;
    if (!corte2_.isEmpty() && !paso([&] { nueva2 = clave(indCorte2_, corte2_, clave2_, valores2_); })) return false;
    if (!nueva2.isSharedWith(clave2_) && clave2_.compare(nueva2, Qt::CaseInsensitive) != 0) {
        const QString anterior = clave2_;
        clave2_ = nueva2;
        if (!anterior.isEmpty() && !cierraGrupo(cuenta1_)) return false;
        if (!paso([&] {
                w_.Linea("<TR>"_htmlb);
                w_ << "<TD CLASS=TableCaption><B>"_htmlb << clave2_ << "</B> </TD>"_htmlb;
                w_.FinLinea();
                w_.Linea("</TR>"_htmlb);
            }))
            return false;
    }
    return true;
}

// The end of a group: its total row and spacer, then the account's current
// balance where the page shows it, each written whole or not at all.
bool Planilla::cierraGrupo(const QString &cuentaGrupo)
{
    if (!paso([&] { totalGrupo(); })) return false;
    return !conSaldo() || paso([&] { filaSaldo(cuentaGrupo); });
}

void Planilla::totalGrupo()
{
    bool conUtilidad = false;
    w_.Linea("<TR>"_htmlb);
    w_.Linea("<TD CLASS=TableSubcaption>TOTALES GRUPO </TD>"_htmlb);
    if (!haySumas_) {
        for (int p = 1; p < detalle_.size(); ++p) {
            const ColumnaDetalle col = columnaTotal(p);
            if (col.suma) {
                if (col.utilidad) {
                    const double prom = cantPorcGrupo_ ? sumaPorcGrupo_.aDouble() / cantPorcGrupo_ : 0.0;
                    w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb
                       << Importe(Currency::desdeDouble(prom), DecimalesMoneda::DeLaSesion, true) << " % </TD>"_htmlb;
                    conUtilidad = true;
                } else {
                    w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb;
                    escribeTotal(p, grupo_.value(p));
                    w_ << " </TD>"_htmlb;
                }
                columnaSaldo_ = p;
            } else {
                w_ << "<TD CLASS=TableSubcaption ALIGN=right>  </TD>"_htmlb;
            }
            w_.FinLinea();
        }
        w_.Linea("</TR>"_htmlb);
    } else {
        celdasTotalesSumas(grupo_);
    }
    w_.Linea("<TR>"_htmlb);
    for (int i = 0; i < detalle_.size(); ++i) w_.Linea("<TD CLASS=TableSubcaption> </TD>"_htmlb);
    w_.Linea("</TR>"_htmlb);

    // Written: the group's totals go to the final ones.
    if (conUtilidad) {
        sumaPorcFinal_ += sumaPorcGrupo_;
        cantPorcFinal_ += cantPorcGrupo_;
    }
    for (int i = 0; i < grupo_.size() && i < final_.size(); ++i) {
        final_[i] += grupo_.at(i);
        grupo_[i] = {};
    }
    sumaPorcGrupo_ = {};
    cantPorcGrupo_ = 0;
}

// The account's current balance.
void Planilla::filaSaldo(const QString &cuentaGrupo)
{
    w_.Linea("<TD CLASS=TableSubcaption>SALDO ACTUAL </TD>"_htmlb);
    for (int p = 1; p < columnaSaldo_; ++p) w_.Linea("<TD CLASS=TableSubcaption></TD>"_htmlb);
    const Currency monto = saldo(cuentaGrupo);
    w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb;
    escribeImporte(monto);
    w_ << " </TD>"_htmlb;
    w_.FinLinea();
}

// Whether the group totals close with the account's current balance. Only
// a page grouped by account has one: a page without a first-level break
// (the balances of every account, one per row) would otherwise close with
// the "balance" of an empty account code, 0.00, under an account's row.
bool Planilla::conSaldo() const
{
    return !haySumas_ && !corte1_.isEmpty() && !titulo_.left(6).trimmed().startsWith(u"CTACTE", Qt::CaseInsensitive) &&
           ent_.tipoComprobanteVacio && !e_.FechasVisibles;
}

// The statement of an account's current balance, in the page's currency.
SentenciaPlanilla Planilla::sentenciaSaldo(const QString &cuentaGrupo)
{
    // The text is the same for every account of the page: made once.
    if (sqlSaldo_.isEmpty()) {
        static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
        const QString moneda = e_.MonedaPlanilla.trimmed();
        const QString columna = (moneda == u"1" || !digitos.match(moneda).hasMatch())
                                    ? QStringLiteral("Importe")
                                    : QStringLiteral("Importe") + moneda;
        if (!e_.WhereExtra.isEmpty()) {
            sqlSaldo_ = QStringLiteral("select sum(%1) as Importe,cuenta from VT_ASIENTOS_MONEDA where %2 group by cuenta ")
                            .arg(columna, e_.WhereExtra);
        } else {
            sqlSaldo_ = QStringLiteral("select sum(%1) as Importe,cuenta from VT_ASIENTOS_MONEDA where cuenta=?").arg(columna);
            if (!filtroUnidadValor_.isEmpty()) sqlSaldo_ += QStringLiteral(" and (UNEGOCIO= ?)");
            sqlSaldo_ += QStringLiteral(" group by cuenta ");
        }
    }
    SentenciaPlanilla s;
    s.sql = sqlSaldo_;
    if (!e_.WhereExtra.isEmpty()) {
        s.valores = e_.WhereExtraValores;
    } else {
        s.valores << cuentaGrupo;
        if (!filtroUnidadValor_.isEmpty()) s.valores << filtroUnidadValor_;
    }
    return s;
}

// Whether each balance is read as its group closes rather than beside the
// group's rows: a page of every account closes thousands of groups of a few
// rows, and handing each short read to the reading thread (waking it, and
// waiting for it) costs more processor time, and more time, than the read.
// A page of one account reads its one long balance beside its rows.
bool Planilla::saldoAlCerrar() const
{
    return ent_.cuentaVacia;
}

// Starts reading a group's balance when the group begins, so that it is
// read beside the group's rows rather than after them.
void Planilla::iniciaSaldo(const QString &cuentaGrupo)
{
    if (!conSaldo() || saldoAlCerrar()) return;
    if (!saldos_) saldos_ = std::make_unique<LecturaParalela>(base_);
    const SentenciaPlanilla s = sentenciaSaldo(cuentaGrupo);
    saldos_->inicia(s.sql, s.valores);
    saldoCuenta_ = cuentaGrupo;
    saldoEstado_ = EstadoSaldo::Leyendo;
}

// The balance of the group's account: the one started with the group, the
// one read for the same account before (a second-level group closes with
// its account's balance too), or one read now.
Currency Planilla::saldo(const QString &cuentaGrupo)
{
    if (!conSaldo() || (saldoEstado_ == EstadoSaldo::Leido && saldoCuenta_ == cuentaGrupo)) return saldoMonto_;
    QVariantList fila;
    bool ok;
    if (saldoEstado_ == EstadoSaldo::Leyendo && saldoCuenta_ == cuentaGrupo) {
        ok = saldos_->resultado(fila);
    } else {
        // On the same reader (and so of the same moment) as those started.
        if (!saldos_) saldos_ = std::make_unique<LecturaParalela>(base_);
        const SentenciaPlanilla s = sentenciaSaldo(cuentaGrupo);
        ok = saldos_->lee(s.sql, s.valores, fila);
        saldoCuenta_ = cuentaGrupo;
    }
    saldoEstado_ = EstadoSaldo::Ninguno;
    if (!ok) LanzaErrorBase(base_);
    saldoMonto_ = fila.isEmpty() ? Currency() : ImporteDeValor(fila.at(0));
    saldoEstado_ = EstadoSaldo::Leido;
    return saldoMonto_;
}

void Planilla::totalFinal()
{
    w_.Linea("<TR>"_htmlb);
    w_.Linea("<TD CLASS=TableSubcaption>TOTAL FINAL </TD>"_htmlb);
    if (!haySumas_) {
        for (int p = 1; p < detalle_.size(); ++p) {
            const ColumnaDetalle col = columnaTotal(p);
            if (col.suma) {
                if (col.utilidad) {
                    const double prom = cantPorcFinal_ ? sumaPorcFinal_.aDouble() / cantPorcFinal_ : 0.0;
                    w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb
                       << Importe(Currency::desdeDouble(prom), DecimalesMoneda::DeLaSesion, true) << " % </TD>"_htmlb;
                } else {
                    w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb;
                    escribeTotal(p, final_.value(p));
                    w_ << " </TD>"_htmlb;
                }
                columnaSaldo_ = p;
            } else {
                w_ << "<TD CLASS=TableSubcaption ALIGN=right>  </TD>"_htmlb;
            }
            w_.FinLinea();
        }
        w_.Linea("</TR>"_htmlb);
    } else {
        celdasTotalesSumas(final_);
    }
    sumaPorcFinal_ = {};
    cantPorcFinal_ = 0;
}

// The ASCII characters a link keeps as they are (CodificaTextoEnlace).
constexpr std::array<bool, 128> kLlanoEnlacePlanilla = [] {
    std::array<bool, 128> t{};
    for (int u = 0; u < 128; ++u)
        t[size_t(u)] = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                       u == '.' || u == '_' || u == '!' || u == '$' || u == '(' || u == ')' || u == '*' || u == '+' ||
                       u == ',' || u == ';' || u == ':' || u == '@';
    return t;
}();

// The row's link as the bytes the page writes for it (what LinkCampoValor
// gives, each character a byte: none goes beyond ISO-8859-1), made straight
// from the engine's texts when every link value is a text of plain ASCII:
// false, with nothing kept, otherwise.
bool Planilla::linkDeBytes()
{
    if (nombresLink_.size() != listaLink_.size()) {
        nombresLink_.clear();
        for (const QString &n : std::as_const(listaLink_)) {
            QString t;
            AgregaTextoEnlace(t, n);
            nombresLink_ << t.toLatin1();
        }
    }
    // The values first, and the most room their link can take; then the
    // bytes, written in place.
    QVarLengthArray<QByteArrayView, 4> valores;
    qsizetype largo = 1;
    for (int k = 0; k < indLink_.size(); ++k) {
        Recordset::ValorCrudo c;
        if (indLink_.at(k) < 0 || !rs_.valorCrudo(indLink_.at(k), c) || c.clase != Recordset::ValorCrudo::Texto)
            return false;
        valores.append(c.utf8);
        largo += nombresLink_.at(k).size() + 5 * c.utf8.size() + 2;
    }
    QByteArray &b = linkBytesNuevo_;
    b.resize(largo);
    char *o = b.data();
    *o++ = char(MarcaEnlace::Inicio);
    static const char hex[] = "0123456789ABCDEF";
    for (int k = 0; k < valores.size(); ++k) {
        const QByteArray &nombre = nombresLink_.at(k);
        std::memcpy(o, nombre.constData(), size_t(nombre.size()));
        o += nombre.size();
        *o++ = char(MarcaEnlace::Separador);
        for (const char ch : valores.at(k)) {
            const auto u = static_cast<unsigned char>(ch);
            if (u >= 0x80) return false;
            if (kLlanoEnlacePlanilla[u]) {
                *o++ = ch;
            } else if (u == ' ') {
                *o++ = char(MarcaEnlace::Blanco);
            } else if (u == '/') {
                *o++ = char(MarcaEnlace::Barra);
            } else {
                const char ref[5] = {'~', '0', '0', hex[u >> 4], hex[u & 0xF]};
                std::memcpy(o, ref, 5);
                o += 5;
            }
        }
        *o++ = char(MarcaEnlace::Separador);
    }
    b.resize(o - b.constData());
    linkBytes_.swap(b);
    linkEnBytes_ = true;
    return true;
}

// The row's link as a text, however it was made.
const QString &Planilla::textoLinkFila()
{
    if (linkEnBytes_ && linkFila_.isEmpty()) linkFila_ = QString::fromLatin1(linkBytes_);
    return linkFila_;
}

void Planilla::celdasColumnas()
{
    const int c0 = detalle_.value(0, -1);
    if (c0 < 0) return;
    w_ << abreCelda(false);
    const bool conLink = linkEnBytes_ || !linkFila_.isEmpty();
    if (linkEnBytes_) w_ << "<A HREF="_htmlb << MarcadoLatin1(linkBytes_) << "><B>"_htmlb;
    else if (conLink) w_ << "<A HREF="_htmlb << Marcado(linkFila_) << "><B>"_htmlb;
    escribeValor(c0);
    if (conLink) w_ << "</B>"_htmlb;
    w_.FinLinea(" </TD>"_htmlb);

    for (int p = 0; p < celdas_.size(); ++p) {
        ColumnaDetalle &col = celdas_[p];
        // The column's type, one for the whole read.
        if (col.tipo == TipoCampo::Variante) col.tipo = rs_.tipoCampo(col.indice);
        const int tipo = col.tipo;
        const bool numerico = tipo == TipoCampo::Doble || tipo == TipoCampo::Moneda || tipo == TipoCampo::Numerico;
        const bool derecha = AlineadoDerecha(tipo);
        Recordset::ValorCrudo crudo;
        // A date cell of a text the engine holds, written from that text.
        if ((tipo == TipoCampo::FechaHoraBase || tipo == TipoCampo::FechaBase) && !col.suma && !col.utilidad &&
            !col.detalleArt && rs_.valorCrudoSinFecha(col.indice, crudo) && crudo.clase == Recordset::ValorCrudo::Texto) {
            w_ << abreCelda(derecha);
            if (!w_.agregaFechaIso(crudo.utf8)) w_.agregaTextoUtf8(crudo.utf8);
            w_.FinLinea(" </TD>"_htmlb);
            continue;
        }
        if (!col.utilidad && rs_.valorCrudo(col.indice, crudo) && celdaCruda(col, p, crudo, numerico, derecha)) continue;
        const QVariant v = rs_.valor(col.indice);
        const MarcadoLatin1 abre = abreCelda(derecha);
        if (col.utilidad) {
            Currency pct;
            const Currency costo =
                DLL_Utilidades::ConvierteMoneda(TextoNoNulo(valorEn(indCosto_, QStringLiteral("Costo"))));
            const bool conCosto = costo > Currency();
            if (conCosto) pct = ((ImporteDeValor(v) * Currency::desdeEntero(100)) / costo).redondeado(2);
            aportePorc_ += pct;
            ++aporteCant_;
            if (conCosto) w_ << abre << (*formatoDos_)(pct) << " % </TD>"_htmlb;
            else if (numerico) w_ << abre << "0 %</TD>"_htmlb;
            else w_ << abre << "100 %</TD>"_htmlb;
            w_.FinLinea();
        } else if (numerico) {
            celdaImporte(col, abre, ImporteDeValor(v));
        } else if (!col.detalleArt) {
            w_ << abre << v << " </TD>"_htmlb;
            w_.FinLinea();
        }
        // Only the totals list's columns show a total.
        if (col.suma && p + 1 < aporte_.size()) aporte_[p + 1] += ImporteDeValor(v).redondeado(2);
    }
}

// The cell of an amount: the margin amount with two decimals and "$", any
// other with the session's decimals; both with thousands.
void Planilla::celdaImporte(const ColumnaDetalle &col, MarcadoLatin1 abre, Currency monto)
{
    w_ << abre;
    if (col.importeUtilidad) {
        w_.agregaImporte(*utilidadEnPagina_, monto);
        w_.FinLinea(" $ </TD>"_htmlb);
    } else if (importeEnPagina_) {
        w_.agregaImporte(*importeEnPagina_, monto);
        w_.FinLinea(" </TD>"_htmlb);
    } else {
        w_ << Importe(monto, DecimalesMoneda::DeLaSesion, true);
        w_.FinLinea(" </TD>"_htmlb);
    }
}

// A value as the page shows it (TextoValor, escaped); texts and integers
// straight from the engine where it can.
void Planilla::escribeValor(int i)
{
    Recordset::ValorCrudo c;
    if (rs_.valorCrudo(i, c) && escribeCrudo(c)) return;
    w_ << rs_.valor(i);
}

// A text, an integer or a date as TextoValor writes it; false for other values.
bool Planilla::escribeCrudo(const Recordset::ValorCrudo &c)
{
    if (c.clase == Recordset::ValorCrudo::Fecha) {
        // "dd/mm/yyyy", with " hh:mm:ss" when there is a time, as
        // teska::textoFecha writes it, straight into the line.
        int a = 0, m = 0, d = 0;
        if (!c.dia.isValid()) return true;
        c.dia.getDate(&a, &m, &d);
        if (a < 0 || a > 9999) {
            w_ << teska::textoFecha(c.dia, c.hora);
            return true;
        }
        char b[19] = {char('0' + d / 10), char('0' + d % 10), '/', char('0' + m / 10), char('0' + m % 10), '/',
                      char('0' + a / 1000), char('0' + a / 100 % 10), char('0' + a / 10 % 10), char('0' + a % 10)};
        qsizetype n = 10;
        if (c.hora.isValid() && c.hora != QTime(0, 0)) {
            const int h = c.hora.hour(), mi = c.hora.minute(), se = c.hora.second();
            const char resto[9] = {' ', char('0' + h / 10), char('0' + h % 10), ':', char('0' + mi / 10),
                                   char('0' + mi % 10), ':', char('0' + se / 10), char('0' + se % 10)};
            std::copy(resto, resto + 9, b + 10);
            n = 19;
        }
        w_.agregaTextoUtf8(QByteArrayView(b, n));
        return true;
    }
    if (c.clase == Recordset::ValorCrudo::Texto) {
        w_.agregaTextoUtf8(c.utf8);
        return true;
    }
    if (c.clase == Recordset::ValorCrudo::Entero) {
        char digitos[24];
        const auto fin = std::to_chars(digitos, digitos + sizeof digitos, c.entero).ptr;
        w_.agregaTextoUtf8(QByteArrayView(digitos, fin - digitos));
        return true;
    }
    return false;
}

// The cell of a value read without a QVariant (a number, a text or a date
// of the embedded engine), written as the general path below writes it;
// false for what that path must take (Null, binary, a value that is not of
// its column's kind).
bool Planilla::celdaCruda(const ColumnaDetalle &col, int p, const Recordset::ValorCrudo &crudo, bool numerico,
                          bool derecha)
{
    Currency monto;
    switch (crudo.clase) {
    case Recordset::ValorCrudo::Real:
    case Recordset::ValorCrudo::Entero:
        monto = crudo.clase == Recordset::ValorCrudo::Real ? Currency::desdeDouble(crudo.real)
                                                           : Currency::desdeEntero(crudo.entero);
        if (numerico) {
            celdaImporte(col, abreCelda(derecha), monto);
            break;
        }
        if (crudo.clase == Recordset::ValorCrudo::Real) return false;
        [[fallthrough]];
    case Recordset::ValorCrudo::Texto:
    case Recordset::ValorCrudo::Fecha:
        // Integers of a column that is not numeric are written as they are, not as amounts.
        if (numerico) return false;
        if (crudo.clase == Recordset::ValorCrudo::Texto && col.suma)
            monto = DLL_Utilidades::ConvierteMoneda(QString::fromUtf8(crudo.utf8));
        if (!col.detalleArt) {
            w_ << abreCelda(derecha);
            escribeCrudo(crudo);
            w_.FinLinea(" </TD>"_htmlb);
        }
        break;
    default:
        return false;
    }
    if (col.suma && p + 1 < aporte_.size()) aporte_[p + 1] += monto.redondeado(2);
    return true;
}

// The cells of a total row in the sum layout: blanks under the row columns
// (after the first), then each sum column's total and the row total.
void Planilla::celdasTotalesSumas(const QVector<Currency> &totales)
{
    bool primera = true;
    for (const QString &n : columnas_)
        if (!n.startsWith(u"SUM_", Qt::CaseInsensitive)) {
            if (!primera) w_.Linea("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"_htmlb);
            primera = false;
        }
    for (int p = 0; p < columnas_.size(); ++p)
        if (columnas_.at(p).startsWith(u"SUM_", Qt::CaseInsensitive)) {
            w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb << TextoImporte(totales.value(p)) << " </TD>"_htmlb;
            w_.FinLinea();
        }
    w_ << "<TD CLASS=TableSubcaption ALIGN=right>"_htmlb << TextoImporte(totales.last()) << " </TD>"_htmlb;
    w_.FinLinea();
}

void Planilla::celdasSumas()
{
    bool primera = true;
    for (int i = 0; i < columnas_.size(); ++i) {
        if (columnas_.at(i).startsWith(u"SUM_", Qt::CaseInsensitive)) continue;
        if (primera) {
            const QString link = textoLinkFila().isEmpty() ? QString(QChar(MarcaEnlace::Inicio)) : textoLinkFila();
            w_ << M(QStringLiteral("<TD CLASS=") + claseFila_ + QStringLiteral(" ALIGN=left ><A HREF=") + link + u'>')
               << " "_htmlb << rs_.valor(i) << " </TD>"_htmlb;
            primera = false;
        } else {
            w_ << M(QStringLiteral("<TD CLASS=") + claseFila_ + u'>') << " "_htmlb << rs_.valor(i) << " </TD>"_htmlb;
        }
        w_.FinLinea();
    }
    Currency totalFila;
    for (int i = 0; i < columnas_.size(); ++i) {
        if (!columnas_.at(i).startsWith(u"SUM_", Qt::CaseInsensitive)) continue;
        const QVariant v = rs_.valor(i);
        const Currency monto = ImporteDeValor(v);
        w_ << M(QStringLiteral("<TD CLASS=") + claseFila_ + QStringLiteral(" ALIGN=right> "))
           << (v.isNull() ? QString() : TextoImporte(monto)) << " </TD>"_htmlb;
        w_.FinLinea();
        totalFila += monto;
        aporte_[i] += monto;
    }
    w_ << M(QStringLiteral("<TD CLASS=") + claseFila_ + QStringLiteral(" ALIGN=right> ")) << TextoImporte(totalFila)
       << " </TD>"_htmlb;
    w_.FinLinea();
    aporte_.last() += totalFila;
}

// Runs `f`, a group of statements of the page, under the writer's error
// trap. What it wrote is taken back when it fails, so that Retry writes it
// once and Ignore leaves it out (the page goes on with the next group); a
// row's contributions to the totals are added only once it is written.
// False when the page must end: an answer that leaves, or a page that can no
// longer be written (the disk is full: reported once).
template <class F>
bool Planilla::paso(F &&f)
{
    if (abandonada_) return false;
    std::exception_ptr fallo;
    {
        EscritorPagina::PuntoControl punto(w_);
        try {
            f();
            punto.Confirma();
        } catch (...) {
            fallo = std::current_exception();
        }
    }
    if (!fallo) return true;
    // The error goes to the operator by the routine's rule; Retry runs the
    // group again, from a clean page.
    bool primera = true;
    const bool sigue = EjecutaPasos(reporta_, {[&] {
        if (primera) {
            primera = false;
            std::rethrow_exception(fallo);
        }
        if (w_.fallida()) return;
        EscritorPagina::PuntoControl punto(w_);
        f();
        punto.Confirma();
    }});
    if (!sigue || w_.fallida()) abandonada_ = true;
    return !abandonada_;
}

// A data row: its cells, then its contributions to the group totals, then
// the progress.
void Planilla::fila(int filasLeidas)
{
    aporte_.fill(Currency(), grupo_.size());
    aportePorc_ = {};
    aporteCant_ = 0;
    w_.Linea("<TR>"_htmlb);
    if (haySumas_) celdasSumas();
    else celdasColumnas();
    w_.Linea("</TR>\r"_htmlb);
    for (qsizetype i = 0; i < aporte_.size() && i < grupo_.size(); ++i) grupo_[i] += aporte_.at(i);
    sumaPorcGrupo_ += aportePorc_;
    cantPorcGrupo_ += aporteCant_;
    // The status bar is repainted a few times a second at most (a repaint of
    // the window with its pane costs about a tenth of a second without a
    // graphics card): its text is made for the first row and then every
    // 250 ms, not for every row.
    if (!detalle_.isEmpty() && ent_.estado && (!relojProgreso_.isValid() || relojProgreso_.hasExpired(250))) {
        relojProgreso_.start();
        progreso(QStringLiteral("Leyendo, %1 espere... ").arg(filasLeidas) + TextoNoNulo(rs_.valor(detalle_.first())));
    }
}

ResultadoPlanilla Planilla::escribe(const QString &archivo, const SentenciaPlanilla &s)
{
    ResultadoPlanilla r;
    bool abierto = false;
    reporta_ = [this](const ErrorEjecucion &err) {
        return ent_.reporta ? ent_.reporta(err) : MuestraError(err, QStringLiteral("Generar"));
    };
    const auto lanzaBase = [&] { LanzaErrorBase(base_); };

    const bool ok = EjecutaPasos(reporta_, {
        [&] {
            if (ent_.unidadVisible) {
                const QString u = ent_.unidadNegocio.right(50).trimmed();
                if (!u.isEmpty()) filtroUnidadValor_ = DLL_Utilidades::FormateaCodigo(u, 4);
            }
            listaSuma_ = Piezas(e_.CamposSuma);
            titCorto_ = titulo_.left(6).trimmed();
        },
        [&] {
            const QString ruta = ent_.archivoLog.isEmpty()
                                     ? QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("V_TESKA_SQL.log"))
                                     : ent_.archivoLog;
            QFile log(ruta);
            if (log.open(QIODevice::Append)) log.write(LineaLogPlanilla(QDateTime::currentDateTime(), s).toLatin1() + "\r\n");
        },
        [&] {
            if (!AbreConsultaInforme(base_, s.sql, s.valores, rs_)) lanzaBase();
        },
        [&] {
            listaLink_ = Piezas(e_.CamposLink);
            corte1_ = Piezas(e_.CamposCorte1);
            corte2_ = Piezas(e_.CamposCorte2);
            for (int i = 0; i < rs_.FieldCount(); ++i) {
                const QString n = rs_.nombreCampo(i).trimmed();
                columnas_ << n;
                if (!Contiene(corte1_, n) && !Contiene(corte2_, n)) detalle_ << i;
            }
            grupo_ = final_ = QVector<Currency>(detalle_.size());
            preparaColumnas();
        },
        [&] {
            w_.PonHojas(ent_.hojas);
            w_.Abre(archivo);
            abierto = true;
            if (ent_.cuentaVacia) titulo_ += QStringLiteral(" Cliente: Todos");
            else if (!ent_.cuenta.trimmed().isEmpty()) titulo_ += QStringLiteral(" Cliente: ") + ent_.cuenta.trimmed();
            // The page is titled as it heads itself: its print preview and
            // the page's window say what it is.
            w_.Linea(M(CabeceraHTML(FamiliaCabecera::Ventana, titulo_, false)));
            w_ << "<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"_htmlb
               << titulo_ << "</td><TD ALIGN=center ></td></TR></TABLE>&nbsp"_htmlb;
            w_.FinLinea();
            // A pivot's value columns come first: one value column alone (an
            // account with a single unit or seller) is a pivot too.
            for (int i = 0; i < columnas_.size() - 1; ++i)
                if (EsSuma(columnas_.at(i))) haySumas_ = true;
            // A page in groups shows its captions once, under each group's
            // heading: a caption row of its own above the first heading
            // would show them twice.
            const bool porGrupos = Igual(titCorto_, QStringLiteral("CCDET")) || Igual(titCorto_, QStringLiteral("CCRES")) ||
                                   !corte1_.isEmpty();
            if (!porGrupos) captionTable();
            // Every sheet opens with the title and, but for the pages in
            // groups (whose groups bring their own), the captions.
            w_.FinCabeceraHoja();
            if (!porGrupos) {
                w_.IniciaContextoHoja();
                w_.FinContextoHoja(u"</TABLE>"_html);
            }
        },
        [&] {
            if (rs_.Eof() || w_.fallida()) return;
            for (; !rs_.Eof(); rs_.MoveNext()) {
                w_.InicioFila();
                eventos();
                ++r.filasLeidas;
                // The row's class: its account's classification, or the
                // next of the two plain classes.
                QString codigo;
                if (ent_.pintarClasificacion && !paso([&] {
                        QString color;
                        codigo.clear();
                        const QVariant cuenta = valorEn(indCuenta_, QStringLiteral("Cuenta"));
                        ObtenerClasificacion(base_, TextoNoNulo(cuenta).trimmed(), codigo, color);
                    }))
                    return;
                if (!codigo.isEmpty()) claseFila_ = ClaseClasificacion(codigo);
                else claseFila_ = claseFila_.isSharedWith(kClasePar) || claseFila_ == kClasePar ? kClaseImpar : kClasePar;
                preparaFila();
                eventos();
                if (!corte()) return;
                if (e_.CancelarProceso) {
                    r.cancelada = true;
                    return;
                }
                linkFila_.resize(0);   // keeps its room for the next row's
                linkEnBytes_ = false;
                if (!indLink_.isEmpty() && !paso([&] {
                        // LinkCampoValor's text, made in room kept from row
                        // to row and taken whole; a text of plain ASCII is
                        // taken as the engine holds it.
                        if (linkDeBytes()) return;
                        linkNuevo_.resize(0);
                        linkNuevo_ += QChar(MarcaEnlace::Inicio);
                        for (int k = 0; k < indLink_.size(); ++k) {
                            AgregaTextoEnlace(linkNuevo_, listaLink_.at(k));
                            linkNuevo_ += QChar(MarcaEnlace::Separador);
                            Recordset::ValorCrudo c;
                            if (indLink_.at(k) >= 0 && rs_.valorCrudo(indLink_.at(k), c) &&
                                c.clase == Recordset::ValorCrudo::Texto &&
                                std::all_of(c.utf8.begin(), c.utf8.end(), [](char b) { return (b & 0x80) == 0; }))
                                AgregaTextoEnlace(linkNuevo_, QLatin1StringView(c.utf8.data(), c.utf8.size()));
                            else
                                AgregaTextoEnlace(linkNuevo_, TextoNoNulo(valorEn(indLink_.at(k), listaLink_.at(k))));
                            linkNuevo_ += QChar(MarcaEnlace::Separador);
                        }
                        linkFila_.swap(linkNuevo_);
                    }))
                    return;
                if (!paso([&] { fila(r.filasLeidas); })) return;
            }
            if (!cierraGrupo(cuenta1_) || !paso([&] { totalFinal(); })) return;
            paso([&] { w_.Linea("</TABLE>\r"_htmlb); });
        },
    });
    e_.CancelarProceso = false;
    if (abierto) {
        if (abandonada_) w_.Incompleta(QStringLiteral("se interrumpio por un error"));
        w_.Linea("</body></html>\r"_htmlb);
        try {
            w_.Cierra();
        } catch (const ErrorEjecucion &err) {
            // The disk filled up with the last lines: reported once.
            reporta_(err);
        }
    }
    progreso(QStringLiteral("Registros %1").arg(r.filasLeidas));
    r.completa = ok && !r.cancelada && !abandonada_ && !w_.fallida();
    return r;
}

}  // namespace

QString LineaLogPlanilla(const QDateTime &momento, const SentenciaPlanilla &s)
{
    QString linea = momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" | ") + s.sql;
    if (!s.valores.isEmpty()) {
        QStringList v;
        for (const QVariant &x : s.valores) v << TextoValor(x);
        linea += QStringLiteral(" [") + v.join(QStringLiteral(", ")) + u']';
    }
    return TextoEnUnaLinea(linea);
}

ResultadoPlanilla writeHTMLNew(DLL_BaseDatos &base, EstadoPlanilla &estado, const QString &archivo, QString &titulo,
                               const SentenciaPlanilla &sentencia, bool esFranquicia, const EntornoPlanilla &entorno)
{
    Planilla p(base, estado, titulo, esFranquicia, entorno);
    return p.escribe(archivo, sentencia);
}
