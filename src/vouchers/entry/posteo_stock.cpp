// Running a batch posting, and the listing of a stored one.

#include "vouchers/entry/posteo_stock.h"

#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/escritura_diferida.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/entry/modulo_stock.h"
#include "vouchers/numbering/numeracion.h"
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QTextStream>

// Counts the rows already stored under the voucher's key. Under enEscritura the locks also cover a
// count of 0: no other posting can insert rows for this voucher between this read and the end of
// the transaction.
int FilasDeStockDelComprobante(DLL_BaseDatos &base, const ClaveStockComprobante &clave, bool enEscritura)
{
    QString sql = QStringLiteral("SELECT COUNT(*) AS FILAS FROM V_PRASKO")
                  + (enEscritura ? QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") : QString())
                  + QStringLiteral(" WHERE TC = ? AND IDCOMPROBANTE = ?");
    QVariantList valores{DLL_Utilidades::FormateaCodigo(clave.TC.trimmed(), 4), clave.SucNroLetra};
    if (clave.compras) {
        // A purchase voucher's rows carry no complement; its supplier's
        // account, when the posting names it.
        sql += QStringLiteral(" AND IDCOMPLEMENTO IS NULL");
        const QString cuenta = clave.cuenta.trimmed();
        if (!cuenta.isEmpty() && cuenta.compare(QStringLiteral("PorDefault"), Qt::CaseInsensitive) != 0
            && cuenta.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) != 0) {
            sql += QStringLiteral(" AND CUENTAPROVEEDOR = ?");
            valores << cuenta;
        }
    } else {
        // FormatoSQL decides whether the complement is a number or NULL. NULL needs its own IS
        // NULL condition, since in SQL a comparison with = NULL matches no row.
        const QString complemento = base.FormatoSQL(clave.IdComplemento, QStringLiteral("@"));
        if (complemento == u"NULL") {
            sql += QStringLiteral(" AND IDCOMPLEMENTO IS NULL");
        } else {
            sql += QStringLiteral(" AND IDCOMPLEMENTO = ?");
            valores << complemento.toLongLong();
        }
    }
    Recordset rs;
    // A failed read must not come back as 0, because 0 means not posted yet and would let the
    // voucher post twice.
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) LanzaErrorBase(base);
    return numeracion::SinFilas(rs) ? 0 : rs.valor(0).toInt();
}

// Splits the id after its fourth character: 000100000042X is shown as 0001-00000042X.
QString MensajeStockYaGrabado(const QString &TC, const QString &SucNroLetra, int filas)
{
    return QStringLiteral("El comprobante %1 %2-%3 ya tiene su stock grabado (%4 %5): no se graba otra vez.")
        .arg(TC.trimmed(), SucNroLetra.left(4), SucNroLetra.mid(4))
        .arg(filas)
        .arg(filas == 1 ? QStringLiteral("fila") : QStringLiteral("filas"));
}

bool EsTextoLibre(const QString &codigo) { return codigo.trimmed().startsWith(u'*'); }

void MarcaLineasProducidas(GrillaLineas &articulos)
{
    for (int r = 1; r < articulos.Rows(); ++r) {
        if (!EsLineaUsada(articulos, r)) continue;
        // A line already marked needs no lookup of its inputs.
        if (articulos.TextMatrix(r, ColArticulo::CantidadInsumo).trimmed() == u"-1") continue;
        QVector<LoteDisponible> insumos;
        if (IdArticuloTieneInsumos(articulos.TextMatrix(r, ColArticulo::Codigo).trimmed(), insumos, true))
            articulos.setTextMatrix(r, ColArticulo::CantidadInsumo, QStringLiteral("-1"));
    }
}

// Replaces each question mark with the next parameter as a literal. Marks between apostrophes are
// text and stay; a doubled apostrophe flips enTexto twice, so the scan remains inside the literal.
// A mark left without a parameter is copied as it is.
QString TextoSentenciaStock(const DLL_BaseDatos &base, const SentenciaSQL &s)
{
    QString r;
    qsizetype k = 0;
    bool enTexto = false;
    for (const QChar c : s.texto) {
        if (c == u'\'') enTexto = !enTexto;
        if (c == u'?' && !enTexto && k < s.parametros.size()) {
            r += base.FormatoSQL(s.parametros[k++], QStringLiteral("'"));
            continue;
        }
        r += c;
    }
    return r;
}

namespace {

// One run of a batch posting inside the write transaction (the detail is
// the preview's, renewed by each attempt). False when it stopped on
// something put to the operator (a box, kept until the rollback).
bool escribeLote(ClsCmnCptes &cmn, DetallePosteo &d, DLL_BaseDatos &base)
{
    // A failed statement raises an error instead of returning false; false is kept for stops that
    // were put to the operator.
    auto corre = [&](const SentenciaSQL &s) {
        if (!base.EjecutaSQL(s.texto, s.parametros)) LanzaErrorBase(base);
    };
    // Comes before any write and takes the locks, so the answer still holds when the rows are
    // inserted further down.
    const int yaGrabadas = FilasDeStockDelComprobante(base, d.clave, true);
    if (yaGrabadas > 0) {
        Cajas().Muestra(MensajeStockYaGrabado(d.clave.TC, d.clave.SucNroLetra, yaGrabadas), EstiloCaja::Exclamacion,
                        QStringLiteral("Aviso al operador"));
        return false;
    }
    // Both grow together in execution order: corridas keeps statements with their values, texto
    // their literal form with a CR before each one.
    QString texto;
    QVector<SentenciaSQL> corridas;
    if (d.recepcion) {
        corre(*d.recepcion);
        corridas << *d.recepcion;
        texto += u'\r' + TextoSentenciaStock(base, *d.recepcion);
    }

    // The automatic lot and the inputs voucher's id, drawn again here.
    if (!d.loteAutomatico.isEmpty()) {
        // The preview's lot may have been taken since, so a new one is drawn inside the
        // transaction. Only rows flagged loteAutomatico receive it; lots that came from the line
        // are left alone. The rows carry the code at 25 characters, while the detail keeps it as
        // drawn.
        const QString lote = cmn.ObtieneLoteAutomatico(true);
        const QString ajustado = DLL_Utilidades::FormateaCodigo(lote, 25);
        for (FilaStock &f : d.filas) {
            if (!f.loteAutomatico) continue;
            for (CampoStock &c : f.campos)
                if (c.nombre.compare(QStringLiteral("NroLote"), Qt::CaseInsensitive) == 0) c.valor = ajustado;
        }
        d.loteAutomatico = lote;
    }
    bool conInsumos = false;
    for (const FilaStock &f : d.filas) conInsumos = conInsumos || f.insumo;
    if (conInsumos) {
        // The inputs voucher gets its id only when there are input rows, so a posting without them
        // uses up no number. The id must be in the rows before the insert loop below builds their
        // statements.
        const QString id = AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X"),
                                                    true);
        // No number could be given: leaving here keeps the rows from being inserted with the
        // preview's id.
        if (id.isEmpty()) return false;
        for (FilaStock &f : d.filas) {
            if (!f.insumo) continue;
            for (CampoStock &c : f.campos)
                if (c.nombre.compare(QStringLiteral("IdComprobante"), Qt::CaseInsensitive) == 0) c.valor = id;
        }
        d.idInsumos = id;
    }
    // Runs after both replacements, so the statements, the kept list and the text all show the
    // final lot and id.
    for (const FilaStock &f : d.filas) {
        const SentenciaSQL s = f.Sentencia();
        corre(s);
        corridas << s;
        texto += u'\r' + f.Texto(base);
    }
    if (conInsumos) {
        // The block holds the next number: one above the number used.
        Numeracion numeracion(base);
        QString tc = QStringLiteral("PE"), letra = d.idInsumos.mid(12, 1), sql;
        // For 0001 00000042 X, the number part 42 gives " 43". The cast to an integer keeps
        // decimals and exponents out of the text.
        const QString siguiente =
            u' ' + QString::number(qlonglong(DLL_Utilidades::ConvierteDoble(d.idInsumos.mid(4, 8))) + 1);
        numeracion.ActualizaUltimoNroComprobante(tc, QStringLiteral("STOCK"), d.idInsumos.left(4), siguiente, letra,
                                                 true, sql, false, false);
        // The call above hands back its statement in sql; a blank one means there is nothing to
        // run, and the CR added below then leaves a blank line that LineasDeLote drops.
        if (!sql.trimmed().isEmpty()) {
            if (!base.EjecutaSQL(sql)) LanzaErrorBase(base);
            corridas << SentenciaSQL{sql, {}};
        }
        texto += u'\r' + sql;
    }
    // The entry goes last, after the stock rows. It is not added to corridas: the detail holds it
    // in asiento, and only its text joins the batch.
    if (d.asiento) {
        if (!cmn.EscribeAsientoStock(*d.asiento)) return false;
        texto += u'\r' + d.asiento->Texto(base);
    } else {
        texto += u'\r';
    }
    d.sentencias = corridas;
    d.textoGrabado = texto;
    return true;
}

// Compares the three numbers a run draws again. A missing entry counts as number 0, so two details
// without one are equal in that respect.
bool numerosDistintos(const DetallePosteo &a, const DetallePosteo &b)
{
    const long na = a.asiento ? a.asiento->NumeroAsiento : 0, nb = b.asiento ? b.asiento->NumeroAsiento : 0;
    return a.idInsumos != b.idInsumos || a.loteAutomatico != b.loteAutomatico || na != nb;
}

} // namespace

// Wraps escribeLote in the write transaction and settles the detail afterwards: what was written
// on success, the preview's on failure.
bool GrabaPosteoEnLote(ClsCmnCptes &cmn, DetallePosteo &detalle)
{
    DLL_BaseDatos &base = Contexto().gBase();
    const DetallePosteo preliminar = detalle;
    const bool grabado = EjecutaEnEscritura(base, QStringLiteral("GrabaPosteoEnLote"), [&] {
        // Every attempt starts from the preview. A rolled-back attempt has already put its own lot
        // and id into the rows, and a retry must not build on them.
        detalle = preliminar;
        return escribeLote(cmn, detalle, base);
    });
    // Nothing was stored, so the numbers drawn in the failed run must not stay in the detail as if
    // they were in use.
    if (!grabado) detalle = preliminar;
    detalle.grabado = grabado;
    // Compared only after a successful run: on failure the detail has just been put back, and
    // there are no new numbers to report.
    detalle.numerosCambiados = grabado && numerosDistintos(preliminar, detalle);
    return grabado;
}

namespace {

QString texto(const Recordset &rs, const char *campo)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(QString::fromLatin1(campo))).toString().trimmed();
}

// NULL shows as "-", which keeps an unset quantity or price apart from a stored 0.
QString numero(const Recordset &rs, const char *campo)
{
    const QVariant v = rs.valor(QString::fromLatin1(campo));
    if (v.isNull()) return QStringLiteral("-");
    return NumeroATexto(Currency::desdeVariant(v));
}

QString oGuion(const QString &t) { return t.isEmpty() ? QStringLiteral("-") : t; }

// Writes one voucher's rows as a block: a heading with type and id, then a line per row in
// sequence order, or "(sin filas)" when there are none. ListadoPosteo calls it once for the
// voucher and again for the inputs.
void filasDe(DLL_BaseDatos &base, const QString &tc, const QString &id, QTextStream &out)
{
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_PRASKO WHERE TC = ? AND IDCOMPROBANTE = ? ORDER BY "
                                           "SECUENCIA"),
                            rs, Cursor::Estatico, Bloqueo::SoloLectura,
                            {DLL_Utilidades::FormateaCodigo(tc.trimmed(), 4), id}))
        LanzaErrorBase(base);
    out << tc.trimmed() << " " << id << "\n";
    if (rs.vacio()) {
        out << "  (sin filas)\n";
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        out << "  " << numero(rs, "SECUENCIA") << "  dep " << oGuion(texto(rs, "IDDEPOSITO"));
        // The arrow appears only for rows with a destination warehouse, so rows without one show
        // just their own.
        if (!rs.valor(QStringLiteral("IDDEPOSITO_DESTINO")).isNull())
            out << " -> " << oGuion(texto(rs, "IDDEPOSITO_DESTINO"));
        out << "  pos " << oGuion(texto(rs, "IdPosicion")) << "  " << texto(rs, "IDARTICULO") << "  lote "
            << oGuion(texto(rs, "NroLote")) << "  serie " << oGuion(texto(rs, "NroSerie")) << "  ud "
            << oGuion(texto(rs, "IDUNIDAD")) << " " << numero(rs, "CANTIDAD") << "  ud2 "
            << oGuion(texto(rs, "IdUnidadBase")) << " " << numero(rs, "CantidadUD") << "  equiv "
            << numero(rs, "EQUIV_UDBASE") << "  precio " << numero(rs, "PRECIOVENTA") << "/"
            << numero(rs, "Importe_S_Iva") << "  costo " << numero(rs, "COSTO") << "  origen "
            << oGuion(texto(rs, "TC_ORIGEN")) << " " << oGuion(texto(rs, "IDCOMPROBANTE_ORIGEN")) << "  bl/kg/m3 "
            << numero(rs, "CANT_BL") << "/" << numero(rs, "CANT_KG") << "/" << numero(rs, "CANT_M3") << "\n";
    }
}

} // namespace

// Reads everything back from the database, so it shows what is stored and not what the grid or the
// detail holds. The entry is looked up by the parts of the id: characters 1 to 4, the next 8 and
// the 13th.
QString ListadoPosteo(DLL_BaseDatos &base, const QString &TC, const QString &SucNroLetra, const QString &idInsumos)
{
    QString salida;
    QTextStream out(&salida);
    filasDe(base, TC, SucNroLetra, out);
    if (!idInsumos.trimmed().isEmpty()) {
        out << "Insumos: ";
        filasDe(base, QStringLiteral("PE"), idInsumos, out);
    }
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT [NUMERO ASIENTO] AS NRO, SECUENCIA, CUENTA, [DEBE-HABER] AS LADO, "
                                           "IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND "
                                           "LETRA = ? ORDER BY [NUMERO ASIENTO], SECUENCIA"),
                            rs, Cursor::Estatico, Bloqueo::SoloLectura,
                            {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4), SucNroLetra.left(4),
                             SucNroLetra.mid(4, 8), SucNroLetra.mid(12, 1)}))
        LanzaErrorBase(base);
    if (!rs.vacio()) {
        out << "Asiento:\n";
        for (; !rs.Eof(); rs.MoveNext())
            out << "  " << numero(rs, "NRO") << "  " << numero(rs, "SECUENCIA") << "  " << texto(rs, "CUENTA") << "  "
                << texto(rs, "LADO") << "  " << numero(rs, "IMPORTE") << "\n";
    }
    // The stream buffers its output; without the flush, salida could be returned without its last
    // lines.
    out.flush();
    return salida;
}

QString LineasDeLote(const QString &sqlTemp)
{
    QString t = sqlTemp;
    // Done before the split, otherwise each CR LF would leave its LF at the start of the following
    // line. CR, A, CR LF, CR, B comes out as the two lines A and B.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QStringList lineas;
    for (const QString &l : t.split(u'\r'))
        if (!l.trimmed().isEmpty()) lineas << l;
    // Closes the last line with a break too, but an empty batch stays an empty string.
    return lineas.join(u'\n') + (lineas.isEmpty() ? QString() : QStringLiteral("\n"));
}

PedidoPosteo PedidoDelComprobante(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento,
                                  const Recordset &cabecera)
{
    PedidoPosteo p;
    p.TC = TC;
    p.SucNroLetra = SucNroLetra;
    p.IdComplemento = IdComplemento.isEmpty() ? QStringLiteral("0") : IdComplemento;
    const bool conCabecera = !numeracion::SinFilas(cabecera);
    // Gives an invalid value both when the header has no row and when it lacks the column, so the
    // lines below need no checks of their own for either case.
    auto campo = [&](const char *nombre) {
        const int i = conCabecera ? cabecera.indiceCampo(QString::fromLatin1(nombre)) : -1;
        return i < 0 ? QVariant() : cabecera.valor(i);
    };
    QDateTime f = asiento::FechaDeValor(campo("FECHA"));
    if (!f.isValid()) f = QDateTime::currentDateTime();
    p.fecha = f.toString(QStringLiteral("dd/MM/yyyy"));
    p.tcOrigen = DLL_Utilidades::ValorNoNulo(campo("TCORIGEN")).toString().trimmed();
    p.cpteOrigen = DLL_Utilidades::ValorNoNulo(campo("COMPROBANTEORIGEN")).toString().trimmed();
    const QString moneda = DLL_Utilidades::ValorNoNulo(campo("MONEDA")).toString().trimmed();
    const Currency cotizacion = Currency::desdeVariant(campo("COTIZACION"));
    // Currency and rate are taken together or not at all: with a blank currency or a rate of 0 or
    // less, both defaults of PedidoPosteo stay, "   1" at rate 1.
    if (!moneda.isEmpty() && cotizacion > Currency{}) {
        p.moneda = DLL_Utilidades::FormateaCodigo(moneda, 4);
        // Currency "   1" is forced to rate 1 whatever the header stores; a header with currency 2
        // at rate 950 keeps 950.
        p.cotizacion = p.moneda == u"   1" ? Currency::desdeEntero(1) : cotizacion;
    }
    return p;
}

bool PosteaPedido(ClsCmnCptes &cmn, GrillaLineas &articulos, const PedidoPosteo &p, DetallePosteo &detalle,
                  QString &texto, const std::function<void(const QString &)> &alLote)
{
    // ActualizaStock works on copies, so the caller's request stays unchanged and can be posted
    // again. In batch mode sql brings back the preview's statements.
    QString deposito = p.deposito, destino = p.destino, motivo = p.motivo, tcOrigen = p.tcOrigen,
            cpteOrigen = p.cpteOrigen, sql, loteFijo;
    bool hayError = false;
    // A production order brings in the articles made of inputs and takes
    // out the rest.
    if (p.TC.trimmed().compare(QStringLiteral("OP"), Qt::CaseInsensitive) == 0) MarcaLineasProducidas(articulos);
    cmn.ActualizaStock(articulos, p.TC, p.SucNroLetra, p.IdComplemento, p.fecha, deposito, destino, motivo, tcOrigen,
                       cpteOrigen, p.transferencia, p.cuenta, p.lote, sql, hayError, QStringLiteral("Null"), loteFijo,
                       QString(), QString(), 0, p.muestraCartel, QString(), 0, p.moneda,
                       p.cotizacion, &detalle);
    if (hayError) return false;
    if (p.lote) {
        texto = LineasDeLote(sql);
        // Receives the preview text before the transaction starts, so the caller has it even when
        // the posting is then refused or fails.
        if (alLote) alLote(texto);
        if (!GrabaPosteoEnLote(cmn, detalle)) return false;
        // What was written, with the numbers drawn as it was.
        texto = LineasDeLote(detalle.textoGrabado);
        return true;
    }
    // Immediate mode has already written by now, so the text is read back from the stored rows,
    // with the inputs voucher included if one was taken.
    texto = ListadoPosteo(Contexto().gBase(), p.TC, p.SucNroLetra, detalle.idInsumos);
    return true;
}
