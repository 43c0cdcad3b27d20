/*
 * Fills this workstation's rows of the print table for one receipt or payment order and computes
 * the totals the report prints with them. The outer routine reads the settings, then runs the
 * whole build inside one write transaction and repeats it from the start when the operator answers
 * a failure with Retry or Ignore. Each attempt carries its lists, totals and flags in its own
 * ArmadoRecibo, which the steps share. The build clears old rows, pairs applied vouchers with
 * entry lines, adds the other documents and the header's retentions, then pads and copies the
 * rows. Formulas come last because the earlier steps are still adding to the totals.
 */
#include "printing/receipt_tables/generador_recibos.h"

#include <optional>

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/importe_letras.h"
#include "core/sesion.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "printing/receipt_tables/clasificadores_cuentas.h"
#include "printing/receipt_tables/columna_aplicada.h"
#include "printing/receipt_tables/columna_medios.h"

#include <QSqlError>

namespace {

// The columns a copy repeats, in this order.
const char *const kColumnasCopia =
    "TC, USUARIO, Tipo, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, "
    "COLUMNA6, COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11";

// The other documents applied in the same operation, one row each in the
// means column after the paired rows.
void ListaOtrosAplicantes(ArmadoRecibo &a)
{
    // The type filter looks for the opposite side of the operation. A type that is neither a
    // receipt nor a payment order gets no extra rows and adds nothing to the means total.
    QString tipos;
    if (EsTipoRecibo(a.tc)) tipos = QStringLiteral(" AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
    else if (EsTipoPago(a.tc))
        tipos = QStringLiteral(" AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' "
                               "OR TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
    else return;
    a.fijaPaso(QStringLiteral("ListaOtrosAplicantes"));
    QVector<FilaComprobante> lista;
    a.paso([&] {
        QVariantList valores{a.tc4(), a.idComprobante()};
        QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ?") + tipos;
        // The value list is handed over at the point where the condition's text joins the
        // statement. Placeholders are positional, so anything bound there must fall after the
        // first two values and before the last two.
        sql += a.condicionCuenta(valores);
        // The document's own rows are left out, whatever the width its type
        // code is stored in.
        sql += QStringLiteral(" AND NOT (TC = ? AND IDCOMPROBANTE = ?) ORDER BY IDCOMPROBANTE_PRINT");
        valores << a.tc4() << a.idComprobante();
        lista = a.lee(sql, valores);
    });
    // If the read was passed over, the list is still empty and no row is added.
    for (const FilaComprobante &r : lista) {
        FilaRecibo fila = a.nuevaFila();
        const QString tc = r.texto(QStringLiteral("TC"));
        a.paso([&] { fila.pon(QStringLiteral("COLUMNA4"), tc); });
        a.paso([&] { fila.pon(QStringLiteral("COLUMNA6"), tc + u' ' + r.texto(QStringLiteral("IDCOMPROBANTE"))); });
        a.paso([&] { fila.pon(QStringLiteral("COLUMNA8"), ImporteRecibo(Currency::desdeVariant(r.valor(QStringLiteral("Importe"))))); });
        // These amounts count as means of payment, so they also raise the amount in words and the
        // advance. Neither the applied amount nor the balance changes.
        a.paso([&] {
            a.Totales.ImporteMP += Currency::desdeVariant(r.valor(QStringLiteral("Importe")));
        });
        a.paso([&] { fila.pon(QStringLiteral("COLUMNA10"), QStringLiteral("   1")); });
        a.paso([&] { a.guarda(fila); });
    }
}

// The retentions and discount of the voucher header, for a document whose
// entry lines give none; the SUSS retention whenever they give none.
void TotalesDelEncabezado(ArmadoRecibo &a)
{
    a.fijaPaso(QStringLiteral("TotalesDelEncabezado"));
    // The source tables are searched with tc4(), while the rows of AUX_MV_CPTE are counted, padded
    // and copied under the plain type code.
    const auto encabezado = [&] {
        return a.lee(QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = ? AND IDCOMPROBANTE = ?"),
                     {a.tc4(), a.idComprobante()});
    };
    const auto importe = [](const FilaComprobante &f, const char *columna) {
        return Currency::desdeVariant(f.valor(QLatin1StringView(columna)));
    };
    TotalesRecibo &t = a.Totales;
    // One entry line is enough to skip this block, even if no retention came from it: the header
    // then supplies SUSS alone, below.
    if (t.RetGanancias + t.RetIVA + t.RetIIBB + t.Descuentos == Currency() && a.Asientos.cuenta() == 0) {
        a.paso([&] {
            const QVector<FilaComprobante> filas = encabezado();
            if (filas.isEmpty()) return;
            const FilaComprobante &f = filas.first();
            t.RetGanancias = importe(f, "RetGan_Importe");
            t.RetIVA = importe(f, "RetIVA_importe");
            t.RetIIBB = importe(f, "RETIBR_Importe");
            t.Descuentos = importe(f, "ImpDescuento1");
            t.RetSUSS = importe(f, "retsuss_importe");
        });
    }
    // Runs for documents with entry lines too. With 100 of IVA retention from the lines, no SUSS
    // among them and 50 in the header, RetSUSS becomes 50 and RetIVA stays at 100.
    if (t.RetSUSS == Currency()) {
        a.paso([&] {
            const QVector<FilaComprobante> filas = encabezado();
            if (!filas.isEmpty()) t.RetSUSS = importe(filas.first(), "retsuss_importe");
        });
    }
}

// Blank rows up to a page's lines, when the document has fewer (and some).
void Rellena(ArmadoRecibo &a, qint64 itemsPorPagina)
{
    if (itemsPorPagina == -1) return;
    a.fijaPaso(QStringLiteral("Relleno"));
    // Stays 0 when the count is passed over, and the test below then adds no blank rows.
    qint64 filas = 0;
    // Only this workstation's rows count: another's of the same document
    // are not this page's.
    a.paso([&] {
        const QVector<FilaComprobante> r =
            a.lee(QStringLiteral("SELECT COUNT(*) AS FILAS FROM AUX_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? AND USUARIO = ?"),
                  {a.tc, a.idComprobante(), a.usuario()});
        filas = r.isEmpty() ? 0 : r.first().valor(QStringLiteral("FILAS")).toLongLong();
    });
    // With 7 rows and 10 per page, i runs over 7, 8 and 9 and adds three rows. With 12 rows
    // nothing is added: a second page is not filled up.
    if (filas >= itemsPorPagina || filas == 0) return;
    for (qint64 i = filas; i < itemsPorPagina; ++i) {
        // Blank rows carry Tipo '1' like the first copy, so the copying that follows repeats them
        // and each copy takes up the same number of lines.
        a.paso([&] {
            a.ejecuta(QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) "
                                     "VALUES (?,?,0,?,'  ','1')"),
                      {a.tc, a.idComprobante(), a.usuario()});
        });
    }
}

// Copies 2 to copiasPorPagina of this workstation's rows of copy 1.
void Copia(ArmadoRecibo &a, qint64 copiasPorPagina)
{
    a.fijaPaso(QStringLiteral("Copias"));
    // The source is restricted to Tipo '1'; without that, copy 3 would also take in the rows of
    // copy 2. Seven rows and three copies make 21 rows. The first placeholder stands in the select
    // list, so the copy number is bound first, and the order by ID makes each copy follow the
    // first one's sequence.
    for (qint64 n = 2; n <= copiasPorPagina; ++n) {
        a.paso([&] {
            a.ejecuta(QStringLiteral(" INSERT INTO AUX_MV_CPTE (") + QLatin1StringView(kColumnasCopia)
                          + QStringLiteral(") SELECT TC, USUARIO, ?, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, "
                                           "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, "
                                           "Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11 FROM AUX_MV_CPTE "
                                           "WHERE IDCOMPROBANTE = ? AND TC = ? AND USUARIO = ? AND Tipo = '1' ORDER BY ID"),
                      {QString::number(n), a.idComprobante(), a.tc, a.usuario()});
        });
    }
}

// Runs inside the caller's transaction and neither commits nor rolls back.
void Arma(ArmadoRecibo &a, QStringList &formulas, qint64 copiasPorPagina, qint64 itemsPorPagina)
{
    a.fijaPaso({});
    // Clears the rows of whatever document this workstation printed before, not just this one's,
    // so the report cannot mix two documents.
    a.paso([&] {
        a.ejecuta(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ?"), {a.usuario()});
    });
    a.fijaPaso(QStringLiteral("AbreListaAplicaciones"));
    a.paso([&] { a.Aplicadas = AbreListaAplicaciones(a); });
    a.fijaPaso(QStringLiteral("AbreListaAsientos"));
    a.paso([&] {
        a.Asientos = ListaRecibo(a.lee(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND "
                                                      "NUMERO = ? AND LETRA = ?"),
                                       {a.tc4(), a.sucursal, a.numero, a.letra}));
    });
    a.Totales = {};
    a.TextoConcepto.clear();
    // Leaves before padding and formulas. The deletion above still stands, since the caller
    // commits a build that ends this way.
    if (a.Aplicadas.cuenta() == 0 && a.Asientos.cuenta() == 0) return;

    // The pairing: row k holds the k-th applied voucher beside the k-th
    // entry line the means column takes.
    a.Caso = a.Aplicadas.cuenta() >= a.Asientos.cuenta() ? CasoApareo::Aplicaciones : CasoApareo::Asientos;
    // Goes on until both lists are finished, so the longer one decides the row count. Three
    // vouchers and one cheque line give three rows, the last two with an empty means column. Equal
    // counts fall to CasoApareo::Aplicaciones; two vouchers against three lines give
    // CasoApareo::Asientos.
    while (!a.Aplicadas.fin() || !a.Asientos.fin()) {
        FilaRecibo fila = a.nuevaFila();
        if (!a.Aplicadas.fin()) ArmaColumnaAplicada(a, fila);
        a.fijaPaso(QStringLiteral("Totales"));
        // The three voucher totals are summed from the row's own text, so they agree with the
        // printed figures. They are read before the means column is built, so nothing it writes
        // can enter them.
        a.paso([&] { a.Totales.ImporteCpte += DLL_Utilidades::ConvierteMoneda(fila.texto(QStringLiteral("COLUMNA9"))); });
        a.paso([&] { a.Totales.ImporteAplicado += DLL_Utilidades::ConvierteMoneda(fila.texto(QStringLiteral("COLUMNA3"))); });
        a.paso([&] { a.Totales.ImporteSaldo += DLL_Utilidades::ConvierteMoneda(fila.texto(QStringLiteral("COLUMNA11"))); });
        // This call may move the entry list past several lines before it stops; the advance below
        // then steps off the line it stopped on.
        if (!a.Asientos.fin()) ArmaColumnaMedios(a, fila);
        a.fijaPaso(QStringLiteral("GuardaFila"));
        a.paso([&] { a.guarda(fila); });
        a.Aplicadas.siguiente();
        a.Asientos.siguiente();
    }

    // The order matters: the other documents' rows must exist before the blank ones are counted,
    // and padding must be finished before the rows are copied.
    ListaOtrosAplicantes(a);
    TotalesDelEncabezado(a);
    Rellena(a, itemsPorPagina);
    if (copiasPorPagina > 1) Copia(a, copiasPorPagina);

    a.fijaPaso(QStringLiteral("Formulas"));
    int contador = 0;
    for (const QString &formula : FormulasRecibo(a.tc, a.Totales, a.TextoConcepto)) {
        a.paso([&] {
            ++contador;
            // The first formula resizes the list to 2 and goes to element 1, the twelfth to 13. A
            // longer list passed in is cut, so older formulas beyond these do not survive.
            formulas.resize(contador + 1);
            formulas[contador] = formula;
        });
    }
}

} // namespace

bool EsTipoRecibo(const QString &tc) { return EsTipoUnoDe(tc, {"CB", "CBFP", "CBCT"}); }
bool EsTipoPago(const QString &tc) { return EsTipoUnoDe(tc, {"PG", "OPG", "PGFP"}); }

QString CapitalizaPalabras(const QString &texto)
{
    // Only white space starts a new word: "CIEN mil" becomes "Cien Mil", while a letter after a
    // hyphen or a digit stays small.
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar &c : r) {
        if (c.isSpace()) {
            inicio = true;
            continue;
        }
        if (inicio) c = c.toUpper();
        inicio = false;
    }
    return r;
}

QStringList FormulasRecibo(const QString &tc, const TotalesRecibo &t, const QString &concepto)
{
    const FormatoImporte importe(2, true);
    const auto formula = [](const char *nombre, const QString &valor) {
        return QLatin1StringView(nombre) + QStringLiteral(" = '") + valor + u'\'';
    };
    // What the document pays beyond what it applies.
    const Currency anticipo = t.ImporteMP + t.Descuentos + t.RetGanancias + t.RetIIBB + t.RetIVA + t.RetOtras
                              + t.RetSUSS - t.ImporteAplicado;
    // With means of 900, a retention of 100 and 800 applied, the result is 200. With 1200 applied
    // it is -200: a receipt prints the negative figure as its TOTAL, any other type prints
    // Anticipo as '0'.
    QString ultima;
    if (tc.left(2).compare(u"CB", Qt::CaseInsensitive) == 0)
        ultima = QStringLiteral("TOTAL =  '") + importe(anticipo) + u'\'';
    else if (anticipo > Currency())
        ultima = QStringLiteral("Anticipo =  '") + importe(anticipo) + u'\'';
    else
        ultima = QStringLiteral("Anticipo =  '0'");
    // The report reads the applied amount with a dot as decimal point.
    const QString aplicado = FormatoImporte(2, false)(t.ImporteAplicado).replace(u',', u'.');
    // The caller stores the formulas by position, so their order is part of the result. The amount
    // in words covers the means total alone, without retentions or discount.
    return {
        formula("Prm_ImporteCpte", importe(t.ImporteCpte)),
        formula("Prm_ImporteAplicado", aplicado),
        formula("Prm_ImporteSaldo", importe(t.ImporteSaldo)),
        formula("Prm_ImporteEnLetras",
                CapitalizaPalabras(ImporteEnLetras(TextoDeNumero(t.ImporteMP), 0, QStringLiteral(" Pesos ")))),
        formula("Prm_ImporteMP", importe(t.ImporteMP)),
        formula("Prm_RetGanancias", importe(t.RetGanancias)),
        formula("Prm_RetIVA", importe(t.RetIVA + t.RetOtras)),
        formula("Prm_RetIBrtos", importe(t.RetIIBB)),
        formula("Prm_RetSUSS", importe(t.RetSUSS)),
        formula("Prm_DescuentosOtorgados", importe(t.Descuentos)),
        formula("Prm_Concepto", DLL_Utilidades::LimpiaTexto(concepto)),
        ultima,
    };
}

void GeneraAuxiliarRecibo_PagoCobranza(const EntornoImpresion &entorno, const QString &tc, const QString &sucursal,
                                       const QString &numero, const QString &letra, const QString &cuenta,
                                       QStringList &formulas, qint64 copiasPorPagina, qint64 itemsPorPagina)
{
    // This first object only gathers the settings, outside the transaction; each attempt below
    // gets its own object with these values copied in.
    ArmadoRecibo a(entorno, tc, sucursal, numero, letra, cuenta);
    try {
        a.paso([&] {
            a.IncluirCuitLibrador = Cfg(QStringLiteral("IncluirCuitLibrador")).compare(u"SI", Qt::CaseInsensitive) == 0;
        });
        a.paso([&] {
            a.EsRecibo = EsTipoRecibo(tc);
            QString iva, iibb, ganancias;
            // Of the accounts returned, only the discount one is kept. The lookup depends on
            // EsRecibo, which must therefore be set first.
            CuentaIVADF(iva, iibb, ganancias, a.CuentaDescuento, a.EsRecibo);
        });
    } catch (const SalidaArmadoRecibo &) {
        return;
    }

    // The build is one write transaction; a failure inside it rolls it back
    // before the operator is asked, and the answer builds it again.
    DLL_BaseDatos &base = a.base;
    const QStringList formulasAntes = formulas;
    // Declared outside the loop so that ignored steps add up: if step 7 is ignored and step 12
    // then fails and is ignored too, the third attempt passes over both.
    QSet<int> ignorados;
    for (;;) {
        // Without a transaction nothing is built: the refusal is logged without asking the
        // operator, and the table and formulas remain as they were.
        if (!base.BeginTransEscritura()) {
            AnotaErrorEnLog(ErrorEjecucion(NumeroError::ErrorBaseDatos, base.Errors().descripciones(),
                                           QStringLiteral("DLL_BaseDatos")),
                            kRutinaRecibos, Respuesta::Ignorar);
            base.Errors().Clear();
            return;
        }
        // A new object makes every attempt start with clean lists and totals. The discount account
        // is copied again because the means column can empty it during a build.
        ArmadoRecibo intento(entorno, tc, sucursal, numero, letra, cuenta);
        intento.IncluirCuitLibrador = a.IncluirCuitLibrador;
        intento.EsRecibo = a.EsRecibo;
        intento.CuentaDescuento = a.CuentaDescuento;
        intento.enTransaccion = true;
        intento.pasosIgnorados = ignorados;
        formulas = formulasAntes;
        std::optional<FallaArmadoRecibo> falla;
        try {
            Arma(intento, formulas, copiasPorPagina, itemsPorPagina);
        } catch (const SalidaArmadoRecibo &) {
            // A step ended the build: what it wrote stays.
        } catch (const FallaArmadoRecibo &f) {
            falla = f;
        }
        // A commit that is refused is logged and rolled back without a question or another
        // attempt.
        if (!falla) {
            if (!base.conexion().CommitTrans()) {
                AnotaErrorEnLog(ErrorEjecucion(NumeroError::ErrorBaseDatos, base.conexion().db().lastError().text(),
                                               QStringLiteral("DLL_BaseDatos")),
                                kRutinaRecibos, Respuesta::Ignorar);
                base.conexion().RollbackTrans();
            }
            return;
        }
        // Rolling back first means no write transaction, with its locks, stays open while the
        // error box waits for an answer.
        base.conexion().RollbackTrans();
        formulas = formulasAntes;
        const int respuesta = MuestraError(falla->error, kRutinaRecibos);
        // Retry and Ignore both return to the top of the loop, with no limit on attempts. Any
        // other answer leaves the rows that existed before the build, its opening deletion being
        // undone as well.
        if (respuesta == Respuesta::Ignorar) ignorados.insert(falla->paso);
        else if (respuesta != Respuesta::Reintentar) return;
    }
}

void GeneraAuxiliarRecibo_PagoCobranza(const QString &tc, const QString &sucursal, const QString &numero,
                                       const QString &letra, const QString &cuenta, QStringList &formulas,
                                       qint64 copiasPorPagina, qint64 itemsPorPagina)
{
    GeneraAuxiliarRecibo_PagoCobranza(EntornoImpresionSesion(), tc, sucursal, numero, letra, cuenta, formulas,
                                      copiasPorPagina, itemsPorPagina);
}

PaginaRecibos PaginaRecibosConfigurada()
{
    PaginaRecibos p;
    // A missing setting is harmless to the build: 0 copies makes none, and 0 items adds no blank
    // rows because any row count already reaches it.
    p.copias = DLL_Utilidades::ConvierteEntero(Cfg(QStringLiteral("CobranzasCopiasPorPagina")));
    p.items = DLL_Utilidades::ConvierteEntero(Cfg(QStringLiteral("CobranzasItems")));
    return p;
}

QStringList GeneraAuxiliarReciboEnvio(const EntornoImpresion &entorno, const QString &tc, const QString &idComprobante,
                                      const QString &cuenta)
{
    const PaginaRecibos pagina = PaginaRecibosConfigurada();
    // Element 0 is reserved before the build. A full build returns 13 elements; a document with
    // nothing to print, or an abandoned build, returns just this one.
    QStringList formulas{QString()};
    // The id is cut by fixed positions: "000100012345A" gives branch "0001", number "00012345" and
    // letter "A".
    GeneraAuxiliarRecibo_PagoCobranza(entorno, tc, idComprobante.mid(0, 4), idComprobante.mid(4, 8),
                                      idComprobante.mid(12, 1), EsTipoRecibo(tc) ? QString() : cuenta, formulas,
                                      pagina.copias, pagina.items);
    return formulas;
}
