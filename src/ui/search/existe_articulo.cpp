/*
 * Resolves the text of an article code to one row of V_DESKORA. ExisteArticulo builds a list of
 * steps that share its parameters and locals by reference: quantity and lot prefixes are split
 * off, exact matches tried, a scale label is cut into code and value, and then identifiers,
 * barcodes and supplier codes are queried until one gives a row. The last steps hand back the
 * description, check the business unit and correct the scale quantity. Each step may rewrite
 * Codigo for the next, so their order matters.
 */
#include "ui/search/existe_articulo.h"

#include "core/errores.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "ui/search/consulta_like.h"

namespace {

bool igualExisteArticulo(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The programs that take a "*" or an "A" inside a code as part of it.
bool tomaCodigoEntero(const EntornoArticulo &e)
{
    return igualExisteArticulo(e.programa, QStringLiteral("v_deskora")) || igualExisteArticulo(e.programa, QStringLiteral("v_deskora2"));
}

// Apostrophes are doubled after the code has been formatted, so that the added characters do not
// count towards the 25.
QString codigo25(const QString &c) { return EscapaComillas(DLL_Utilidades::FormateaCodigo(c, 25)); }

double numero(const QString &digitos) { return DLL_Utilidades::ConvierteMoneda(digitos).aDouble(); }

// The scale masks: where the article code and the value stand, from the
// start position s (1-based), what the value is and what the sign does.
enum class Destino { Ninguno, Importe, Cantidad };
// Factor divides by the factor passed in, which ExisteArticulo derives from gDecimalesBalanza; Mil
// divides by a fixed 1000.
enum class Divisor { Factor, Mil };
enum class Signo {
    CantidadEImporte,   // Cantidad = sign, Importe times sign
    PorCantidad,        // Cantidad times sign
    CantidadEsSigno,    // Cantidad = sign
    Ninguno,
};
// One mask and the places it reads. Offsets count from the start position, so offset 0 is the
// character at s itself. A length of 0 goes with Destino::Ninguno, where no value is read. With
// solo12o13 the code is cut only when it has 12 or 13 characters.
struct Mascara {
    const char *texto;
    int largoCodigo, desdeCodigo;   // offsets from s
    int largoValor, desdeValor;
    Destino destino;
    Divisor divisor;
    Signo signo;
    bool solo12o13;
};
// Masks are compared whole, ignoring case, so a mask that is not listed here reads nothing. The
// letters in the text are not interpreted: the positions come from the numbers beside it, and both
// must be changed together.
const Mascara kMascaras[] = {
    {"2CCCCCTTTTTT0", 5, 0, 6, 5, Destino::Importe, Divisor::Factor, Signo::CantidadEImporte, true},
    {"0CCCCCPPPPPP", 5, 0, 6, 5, Destino::Cantidad, Divisor::Mil, Signo::PorCantidad, false},
    {"0CCCCCTTTTT", 5, 1, 5, 6, Destino::Importe, Divisor::Factor, Signo::CantidadEImporte, true},
    {"CCCCCTTTTTT", 5, 0, 6, 5, Destino::Importe, Divisor::Factor, Signo::CantidadEImporte, true},
    {"CCCC0TTTTTT", 4, 0, 0, 0, Destino::Ninguno, Divisor::Factor, Signo::CantidadEsSigno, false},
    {"CCCCCCTTTTT", 6, 0, 5, 6, Destino::Importe, Divisor::Factor, Signo::CantidadEsSigno, false},
    {"CCCCC0PPPPP", 5, 0, 0, 0, Destino::Ninguno, Divisor::Factor, Signo::Ninguno, false},
    {"CCCCC0QQQQQ", 5, 0, 0, 0, Destino::Ninguno, Divisor::Factor, Signo::Ninguno, false},
    {"CCCCCCPPPPP", 6, 0, 5, 6, Destino::Cantidad, Divisor::Mil, Signo::PorCantidad, false},
    {"CCCCCTTTTT", 5, 1, 5, 6, Destino::Importe, Divisor::Factor, Signo::CantidadEsSigno, false},
    {"CCCCTTTTT", 4, 2, 5, 6, Destino::Importe, Divisor::Factor, Signo::CantidadEsSigno, false},
    {"CCCCCCQQQQQ", 6, 0, 5, 6, Destino::Cantidad, Divisor::Factor, Signo::PorCantidad, false},
    {"00CCCCPPPPP", 4, 2, 5, 6, Destino::Cantidad, Divisor::Mil, Signo::PorCantidad, false},
    {"00CCCCQQQQQ", 4, 2, 5, 6, Destino::Cantidad, Divisor::Factor, Signo::PorCantidad, false},
    {"0CCCCCPPPPP", 5, 1, 5, 6, Destino::Cantidad, Divisor::Mil, Signo::PorCantidad, false},
    {"0CCCCCQQQQQ", 5, 1, 5, 6, Destino::Cantidad, Divisor::Factor, Signo::PorCantidad, false},
    {"7CCCPPPPPP", 3, 1, 5, 6, Destino::Cantidad, Divisor::Mil, Signo::PorCantidad, false},
    {"CCCCCPPPPPP", 5, 1, 5, 6, Destino::Cantidad, Divisor::Mil, Signo::PorCantidad, false},
};

} // namespace

EntornoArticulo EntornoArticuloSesion()
{
    EntornoArticulo e;
    const EstadoSesion &s = Contexto().sesion;
    const ValoresMasUsados &m = MasUsadas();
    e.programa = s.gNombrePrograma;
    // The padding of the default does no harm in the unit check, which trims both sides before
    // comparing.
    e.gUNegocio = s.gUNegocio.isEmpty() ? QStringLiteral("   1") : s.gUNegocio;
    e.gRazonSocialPorUneg = m.gRazonSocialPorUneg;
    e.gUnidadKG = m.gUnidadKG;
    e.gAsignaLoteIng = m.gAsignaLoteIng;
    e.gAsignaLoteIngOP = m.gAsignaLoteIngOP;
    return e;
}

// Accepts one leading sign, then ASCII digits with dots and commas in any position, and needs at
// least one digit. "-12,5" passes; "", "-" and "1A" do not. It tests the characters only, so
// "1.2.3" passes too.
bool EsNumerico(const QString &texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    bool digito = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128) digito = true;
        else if (t[i] != u'.' && t[i] != u',') return false;
    }
    return digito;
}

// "2" gives 100. Empty text, text that is not a number and values outside 0 to 4 give 1, so the
// result can be used as a divisor.
int FactorDecimal(const QString &decimales)
{
    static const int factores[] = {1, 10, 100, 1000, 10000};
    bool ok = false;
    const int d = decimales.trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 4 ? factores[d] : 1;
}

void AplicaPrefijosArticulo(QString &Codigo, bool &ExactoPrimero, double &Cantidad, QString &Lote,
                            bool &candidatoBalanza, const EntornoArticulo &entorno)
{
    // Cleared for the caller too, as the parameter is a reference. The steps of ExisteArticulo
    // read it only after this has run.
    if (Codigo.size() <= 3) ExactoPrimero = false;
    // Quantity prefix: "3*code".
    const qsizetype estrella = Codigo.indexOf(u'*');
    if (estrella >= 0 && Codigo.size() >= 3 && !tomaCodigoEntero(entorno)) {
        Cantidad = numero(Codigo.left(estrella));
        // "3*1234" leaves quantity 3 and code 1234. A prefix worth 0 leaves the code whole. Once a
        // quantity is given, the rest is not read as a scale label, which would set a quantity of
        // its own.
        if (Cantidad != 0) {
            Codigo = Codigo.mid(estrella + 1).trimmed();
            candidatoBalanza = false;
        }
    }
    // Batch part: "15A1234" (lot 15, code 1234) or "A1234".
    if (entorno.gAsignaLoteIng || entorno.gAsignaLoteIngOP) {
        const qsizetype a = Codigo.indexOf(u'A', 0, Qt::CaseInsensitive);
        if (Codigo.size() >= 3 && a >= 0) {
            // Only the first A splits the code, and both parts must be numeric. As the quantity
            // has already been removed, "3*15A1234" ends as quantity 3, lot 15, code 1234.
            const QString antes = Codigo.left(a), despues = Codigo.mid(a + 1);
            if (EsNumerico(antes)) {
                if (EsNumerico(despues) && !tomaCodigoEntero(entorno)) {
                    Lote = antes.trimmed();
                    Codigo = despues.trimmed();
                }
            } else if (a == 0 && EsNumerico(despues) && !tomaCodigoEntero(entorno)) {
                // With nothing before the A, a lot left over from the caller is cleared.
                Lote.clear();
                Codigo = despues.trimmed();
            }
        }
    }
}

// Recognises a scale label by length and first digits, finds its sign and start position, and cuts
// it by the mask into article code and value. When the text is no such label, candidatoBalanza
// becomes false and Codigo, Cantidad and Importe stay as they were.
LecturaBalanza LeeCodigoBalanza(QString &Codigo, bool &candidatoBalanza, double &Cantidad, Currency &Importe,
                                const QString &mascara, int factor)
{
    LecturaBalanza l;
    if (!candidatoBalanza) return l;
    const QString c = Codigo;
    // A minus is refused only from the second character on, because a leading one marks a negative
    // label.
    if ((c.size() > 12 && c.startsWith(QStringLiteral("77"))) || c.contains(u'.') || c.contains(u'/') ||
        c.contains(u'$') || c.contains(u'*') || c.indexOf(u'-', 1) >= 1) {
        candidatoBalanza = false;
        return l;
    }
    const QString t = c.trimmed();
    const bool num = EsNumerico(c);
    // Forms of 13 or 14 characters must be numeric and start with 2, 0 or 7, or with -2 or -0. A
    // trimmed text of 12 characters is accepted whatever it holds.
    const bool patron = (c.size() == 13 && c.startsWith(u'2') && num) ||
                        (c.size() == 14 && c.startsWith(QStringLiteral("-2")) && num) ||
                        (t.size() == 12 && t.startsWith(u'0') && num) ||
                        (t.size() == 13 && t.startsWith(QStringLiteral("-0")) && num) ||
                        (t.size() == 13 && t.startsWith(u'0') && num) ||
                        (t.size() == 13 && t.startsWith(u'7') && num) || t.size() == 12;
    if (!patron) {
        candidatoBalanza = false;
        return l;
    }
    l.esBalanza = true;
    l.inicio = 2;
    // A minus and 12 digits: the sign moves into l.signo and reading starts at 1. Since 12
    // characters remain, the two checks that follow no longer apply.
    if (Codigo.trimmed().size() == 13 && Codigo.trimmed().startsWith(u'-')) {
        Codigo = Codigo.trimmed().mid(1);
        l.inicio = 1;
        l.signo = -1;
    }
    if (Codigo.trimmed().size() == 13 && Codigo.trimmed().startsWith(u'0')) {
        l.inicio = 2;
        l.signo = 1;
    }
    // A minus and 13 digits: reading starts at 2, past the leading digit, as in the unsigned
    // label.
    if (Codigo.trimmed().size() == 14 && Codigo.trimmed().startsWith(u'-')) {
        Codigo = Codigo.trimmed().mid(1);
        l.inicio = 2;
        l.signo = -1;
    }
    if (Codigo.size() == 12) l.inicio = 1;

    // With an empty or unknown mask the text still counts as a scale label and has lost its minus,
    // but no quantity or amount is read from it.
    if (mascara.isEmpty()) return l;
    const Mascara *m = nullptr;
    for (const Mascara &x : kMascaras)
        if (igualExisteArticulo(mascara, QLatin1StringView(x.texto))) { m = &x; break; }
    if (!m) return l;

    const int s = l.inicio;
    const bool largoValido = Codigo.size() == 12 || Codigo.size() == 13;
    const bool lee = !m->solo12o13 || largoValido;
    // Example with mask 0CCCCCPPPPP and 2012345015007: s is 2, the code is the 5 characters from
    // index 2, "12345", and the value the 5 from index 7, "01500", which divided by 1000 gives
    // 1.5.
    if (lee) {
        int largo = m->largoValor, desde = m->desdeValor;
        // In the 13-character form this mask skips one character between code and value and takes
        // 5 digits; in the 12-character form it takes the 6 that follow the code directly.
        if (QLatin1StringView(m->texto) == QLatin1StringView("CCCCCTTTTTT") && Codigo.size() == 13) {
            largo = 5;
            desde = 6;
        }
        if (m->destino != Destino::Ninguno) {
            // The value has to be read before Codigo is cut below, as both come from the same
            // text.
            const Currency v = DLL_Utilidades::ConvierteMoneda(Codigo.mid(s - 1 + desde, largo));
            const int64_t divisor = m->divisor == Divisor::Mil ? 1000 : factor;
            if (m->destino == Destino::Importe) Importe = v / Currency::desdeEntero(divisor);
            else Cantidad = v.aDouble() / double(divisor);
        }
        Codigo = Codigo.mid(s - 1 + m->desdeCodigo, m->largoCodigo);
    }
    // Runs even when the cut above was skipped. For a negative label, an amount mask sets Cantidad
    // to -1, and with CantidadEImporte the amount turns negative as well; a weight of 1.5 becomes
    // -1.5.
    switch (m->signo) {
    case Signo::CantidadEImporte:
        Cantidad = l.signo;
        Importe = Importe * int64_t(l.signo);
        break;
    case Signo::PorCantidad: Cantidad *= l.signo; break;
    case Signo::CantidadEsSigno: Cantidad = l.signo; break;
    case Signo::Ninguno: break;
    }
    return l;
}

// Adjusts a scale quantity when the article's base unit is not the kilogram unit of the settings.
// The P masks divided by 1000, so multiplying undoes it: digits 01500 were read as 1.5 and become
// 1500 units. With 0CCCCCQQQQQ the quantity read is replaced by one unit with the label's sign.
void CorrigeUnidadBalanza(double &Cantidad, const QString &UdBase, const QString &unidadKG, const QString &mascara,
                          int signo)
{
    if (igualExisteArticulo(UdBase.trimmed(), unidadKG.trimmed())) return;
    if (igualExisteArticulo(mascara, QStringLiteral("0CCCCCPPPPPP")) || igualExisteArticulo(mascara, QStringLiteral("0CCCCCPPPPP")))
        Cantidad *= 1000;
    else if (igualExisteArticulo(mascara, QStringLiteral("0CCCCCQQQQQ")))
        Cantidad = signo;
}

// Every form also selects IDUNIDAD as UDBASE, which ExisteArticulo reads from each row it finds.
// The DUN and alternative barcodes carry their own unit, returned as IDUNIDAD, with the base unit
// in its place when that is null.
QString SentenciaIntentoArticulo(IntentoArticulo intento, const QString &Codigo)
{
    auto alternativo = [](int n) {
        // The number fills both places: 2 gives UMCB2 and CODIGOBARRA2.
        return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB%1,IDUNIDAD) AS IDUNIDAD FROM V_DESKORA WHERE "
                              "CODIGOBARRA%1 = '")
            .arg(n);
    };
    QString inicio;
    switch (intento) {
    case IntentoArticulo::ExactoIdentificador:
        inicio = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_DESKORA WHERE idarticulo =  '");
        break;
    case IntentoArticulo::ExactoBarra:
        inicio = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_DESKORA WHERE codigobarra =  '");
        break;
    case IntentoArticulo::Identificador:
        inicio = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE IDARTICULO = '");
        break;
    case IntentoArticulo::Barra:
        inicio = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE codigobarra =  '");
        break;
    case IntentoArticulo::Dun:
        inicio = QStringLiteral(
            "SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_DESKORA WHERE CODIGOBARRADUN = '");
        break;
    case IntentoArticulo::Alternativo1: inicio = alternativo(1); break;
    case IntentoArticulo::Alternativo2: inicio = alternativo(2); break;
    case IntentoArticulo::Alternativo3: inicio = alternativo(3); break;
    case IntentoArticulo::Alternativo4: inicio = alternativo(4); break;
    }
    return inicio + codigo25(Codigo) + u'\'';
}

// Both orders must hold seven entries, because ExisteArticulo asks for positions 0 to 6. After
// exact attempts the identifier goes last; it is still worth trying, since the scale reading may
// have shortened the code in between.
QList<IntentoArticulo> OrdenIntentosArticulo(bool ExactoPrimero)
{
    using I = IntentoArticulo;
    if (ExactoPrimero)
        return {I::Barra, I::Dun, I::Alternativo1, I::Alternativo2, I::Alternativo3, I::Alternativo4, I::Identificador};
    return {I::Identificador, I::Barra, I::Dun, I::Alternativo1, I::Alternativo2, I::Alternativo3, I::Alternativo4};
}

// Finds our article identifier by the supplier's code within one price list. The row is not from
// V_DESKORA, so a second query by identifier has to follow; the UdBase alias lets the same opening
// routine read it.
QString SentenciaProveedorLista(const QString &Codigo, const QString &ListaPrecios)
{
    return QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MELQUIN WHERE "
                          "IDARTICULOPROVEEDOR = '") +
           codigo25(Codigo) + QStringLiteral("' and IDLISTA = '") +
           EscapaComillas(DLL_Utilidades::FormateaCodigo(ListaPrecios.trimmed(), 4)) +
           QStringLiteral("' AND TIPOLISTA = 'C'");
}

QString SentenciaArticuloPorId(const QString &IdArticulo)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE idarticulo = '") + codigo25(IdArticulo) +
           u'\'';
}

// The code is compared either formatted to 25 or, with anchoFijo false, just trimmed.
QString SentenciaCodigoProveedor(const QString &Codigo, const QString &CuentaProveedor, bool anchoFijo)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_DESKORA WHERE CodigoArtProveedor = '") +
           (anchoFijo ? codigo25(Codigo) : EscapaComillas(Codigo.trimmed())) + QStringLiteral("' and CuentaProveedor = '") +
           EscapaComillas(CuentaProveedor.trimmed()) + u'\'';
}

bool ExisteArticulo(QString &Codigo, std::unique_ptr<Recordset> &Rs, bool SoloLectura, bool &ExactoPrimero,
                    QString &Descripcion, const QString &CuentaProveedor, QString &UdBase, const QString &ListaPrecios,
                    double &Cantidad, Currency &Importe, QString &Lote, const QString &TipoComprobante,
                    int &ModoUnidadNegocio)
{
    return ExisteArticulo(Codigo, Rs, SoloLectura, ExactoPrimero, Descripcion, CuentaProveedor, UdBase, ListaPrecios,
                          Cantidad, Importe, Lote, TipoComprobante, ModoUnidadNegocio, EntornoArticuloSesion());
}

bool ExisteArticulo(QString &Codigo, std::unique_ptr<Recordset> &Rs, bool SoloLectura, bool &ExactoPrimero,
                    QString &Descripcion, const QString &CuentaProveedor, QString &UdBase, const QString &ListaPrecios,
                    double &Cantidad, Currency &Importe, QString &Lote, const QString &TipoComprobante,
                    int &ModoUnidadNegocio, const EntornoArticulo &entorno)
{
    if (Codigo.trimmed().isEmpty()) return false;
    const int factor = FactorDecimal(entorno.gDecimalesBalanza);
    // Stays true only while the code may be a scale label. A quantity prefix, an exact match or a
    // failed pattern clears it, and the last step corrects the unit only if it is still true.
    bool candidato = true;
    bool encontrado = false;
    UdBase.clear();
    // The caller owns the recordset and may pass one in to be reused; after a match it stands on
    // the article's row.
    if (!Rs) Rs = std::make_unique<Recordset>();
    Recordset &rs = *Rs;
    DLL_BaseDatos &base = Contexto().gBase();
    LecturaBalanza balanza;

    // One attempt: opens the working recordset; true when it yields a row.
    auto abre = [&](const QString &sql) {
        const int cursor = SoloLectura ? Cursor::SoloAdelante : Cursor::Dinamico;
        const int bloqueo = SoloLectura ? Bloqueo::SoloLectura : Bloqueo::Optimista;
        if (!base.AbreRecordset(sql, rs, cursor, bloqueo)) LanzaErrorBase(base);
        // At the beginning-of-file mark right after opening, the recordset has no rows. UdBase
        // then keeps its earlier value.
        if (rs.BOF()) return false;
        UdBase = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("UdBase"))).toString();
        return true;
    };
    // Codigo becomes the stored identifier, so what was typed is gone for the later steps.
    auto hallado = [&] {
        encontrado = true;
        Codigo = rs.valor(QStringLiteral("IdArticulo")).toString();
    };

    std::vector<Paso> pasos;
    pasos.push_back([&] { AplicaPrefijosArticulo(Codigo, ExactoPrimero, Cantidad, Lote, candidato, entorno); });
    // Exact attempts first, when asked for.
    for (IntentoArticulo i : {IntentoArticulo::ExactoIdentificador, IntentoArticulo::ExactoBarra})
        pasos.push_back([&, i] {
            // Tested inside the step and not while the list is built, because the prefix step may
            // clear ExactoPrimero for short codes. The loop variable is captured by value, as it
            // no longer exists when the step runs.
            if (!ExactoPrimero || encontrado) return;
            if (abre(SentenciaIntentoArticulo(i, Codigo))) {
                hallado();
                // The whole text is a known code, so its digits must not be read as weight or
                // price.
                candidato = false;
            }
        });
    pasos.push_back([&] {
        if (!encontrado) balanza = LeeCodigoBalanza(Codigo, candidato, Cantidad, Importe, entorno.gMascaraBalanza, factor);
    });
    for (int k = 0; k < 7; ++k)
        pasos.push_back([&, k] {
            if (encontrado) return;
            if (abre(SentenciaIntentoArticulo(OrdenIntentosArticulo(ExactoPrimero).at(k), Codigo))) hallado();
        });
    // The supplier's own code.
    bool porProveedor = false;
    pasos.push_back([&] {
        porProveedor = !encontrado && !CuentaProveedor.trimmed().isEmpty();
        if (!porProveedor) return;
        bool directo = true;
        if (!ListaPrecios.trimmed().isEmpty()) {
            if (abre(SentenciaProveedorLista(Codigo, ListaPrecios))) {
                Codigo = rs.valor(QStringLiteral("IDARTICULO")).toString();
                // A price-list match has already turned Codigo into our identifier, so the query
                // by supplier code must not run with it.
                directo = false;
                if (abre(SentenciaArticuloPorId(Codigo))) hallado();
            }
        }
        if (directo && abre(SentenciaCodigoProveedor(Codigo, CuentaProveedor))) hallado();
    });
    // Second try for supplier codes with a dot, this time without the 25-character format.
    pasos.push_back([&] {
        if (porProveedor && !encontrado && Codigo.contains(u'.') &&
            abre(SentenciaCodigoProveedor(Codigo, CuentaProveedor, false)))
            hallado();
    });
    // Hand-back and the business-unit check.
    pasos.push_back([&] {
        // Without a row, Descripcion keeps what the caller passed.
        if (rs.estaAbierto() && !rs.BOF() && !rs.Eof())
            Descripcion = rs.valor(QStringLiteral("Descripcion")).toString();
    });
    pasos.push_back([&] {
        static const QStringList ventas = {QStringLiteral("V_BRUNDEL"), QStringLiteral("FS_V_BRUNDEL"),
                                           QStringLiteral("FS_V_BRUNDELH"), QStringLiteral("V_MORNELIS")};
        bool esVentas = false;
        for (const QString &v : ventas) esVentas = esVentas || igualExisteArticulo(entorno.programa, v);
        if (!esVentas || !entorno.gRazonSocialPorUneg || !encontrado) return;
        // These three document types accept articles of any business unit.
        for (const char *tc : {"FP", "NCFP", "NP"})
            if (igualExisteArticulo(TipoComprobante.trimmed(), QLatin1StringView(tc))) return;
        const QVariant tipo = rs.valor(QStringLiteral("idTipo"));
        // An article with no type belongs to no unit in particular and passes.
        if (tipo.isNull() || igualExisteArticulo(tipo.toString().trimmed(), entorno.gUNegocio.trimmed())) return;
        // Mode 0 tells the operator and reports the article as not found, although Codigo,
        // Descripcion and the recordset keep its data. Mode 1 shows nothing and becomes 2, which
        // tells the caller about the mismatch while the article still counts as found.
        if (ModoUnidadNegocio == 0) {
            Cajas().Muestra(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                            EstiloCaja::Aceptar, entorno.programa);
            encontrado = false;
        } else if (ModoUnidadNegocio == 1) {
            ModoUnidadNegocio = 2;
        }
    });
    // Has to follow the searches, because UdBase is known only once a row has been read.
    pasos.push_back([&] {
        if (candidato) CorrigeUnidadBalanza(Cantidad, UdBase, entorno.gUnidadKG, entorno.gMascaraBalanza, balanza.signo);
    });

    // A false result from the run means not found, even if an earlier step had matched a row.
    if (!EjecutaPasos(QStringLiteral("ExisteArticulo"), pasos)) return false;
    return encontrado;
}
