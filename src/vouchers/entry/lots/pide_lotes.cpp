// The lot, serial and position requests of a voucher line.

#include "vouchers/entry/lots/pide_lotes.h"

#include "vouchers/entry/lots/frm_carga_lotes_series.h"
#include "vouchers/entry/lots/frm_lote_posicion.h"
#include "vouchers/entry/lots/listas_lotes.h"

#include "core/configuracion.h"
#include "platform/utilidades.h"

namespace {

// The presenter, when one is set, stands in for exec() and must likewise return only when the
// operator is done: the callers read the model's results straight afterwards, and the dialog is a
// local of theirs.
void muestra(FrmCargaLotesySeries &f)
{
    if (FrmCargaLotesySeries::presentador()) FrmCargaLotesySeries::presentador()(f);
    else f.exec();
}

} // namespace

void PideSerieLote(const QString &Articulo, double Cantidad, const QString &SerieAnt, const QString &LoteAnt,
                   QString &SerieNvo, QString &LoteNvo, bool Serie, bool Lote, bool Talle)
{
    // The comparison is exact, so a negative quantity goes on to the dialog. Both outputs are
    // emptied here, whereas PideSerieLote_Salidas leaves its lists untouched for 0.
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    FrmCargaLotesySeries f;
    ModeloSerieLote &m = f.m();
    m.Cantidad = Cantidad;
    m.EsSerie = Serie;
    m.EsLote = Lote;
    m.EsTalle = Talle;
    m.Articulo = Articulo;
    m.SeriesAnteriores = SerieAnt;
    m.LotesAnteriores = LoteAnt;
    // When the load refuses the quantity the dialog is not shown, yet the results are still copied
    // from the model below. The label is set after loading because CargaDatos writes its own.
    if (f.CargaDatos()) {
        f.setEtiqueta(Articulo);
        muestra(f);
    }
    SerieNvo = m.Series.trimmed();
    LoteNvo = m.Lotes.trimmed();
}

void PideSerieLote_Salidas(const GrillaLineas &Grilla, const QString &Articulo, const QString &Descripcion,
                           double &Cantidad, const QString &SeriesLoteAnt, const QString &CantidadANT,
                           QString &SeriesLoteNvo, QString &CantidadesNvo, bool Lote, bool Serie, bool Talle,
                           QString &Deposito, bool MostrarForm)
{
    if (Deposito.isEmpty()) Deposito = Cfg(QStringLiteral("DepositoDefault"));
    if (Cantidad == 0) return;
    FrmCargaLotesySeries f;
    ModeloSerieLote &m = f.m();
    m.Cantidad = Cantidad;
    m.Articulo = Articulo;
    m.EsConsultaDeSerieLote = true;
    m.EsLote = Lote;
    m.EsSerie = Serie;
    m.EsTalle = Talle;
    // The model works on a copy fitted to four characters; the caller's Deposito keeps the code as
    // given or as read from the setting.
    m.Deposito = DLL_Utilidades::FormateaCodigo(Deposito.trimmed(), 4);
    // In consultation mode Lotes carries the row keys and Series their quantities, on the way in
    // and on the way out, whichever of Lote, Serie or Talle is set.
    m.Lotes = SeriesLoteAnt;
    m.Series = CantidadANT;
    CuentaLotesEnGrilla(Grilla, Articulo, m.LotesExistentes, m.SeriesExistentes);
    // The result can be ignored: false is reserved for an entry-mode quantity with too many rows.
    f.CargaDatos();
    f.setEtiqueta(Articulo + QStringLiteral(" - ") + Descripcion);
    m.MostrarForm = MostrarForm;
    if (MostrarForm) muestra(f);
    else f.CmdAceptar_Click();
    SeriesLoteNvo = m.Lotes;
    CantidadesNvo = m.Series;
    Cantidad = m.Cantidad;
}

void PidePosicionLote(const QString &Articulo, const QString &IdUnidad, double Cantidad, const QString &Deposito,
                      const QString &PosicionAnt, const QString &LoteAnt, QString &PosicionNVO, QString &LoteNvo,
                      bool Posicion, bool Lote)
{
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    FrmLoteyPosicion f;
    ModeloPosicionLote &m = f.m();
    m.Cantidad1 = Cantidad;
    // Only emptiness is tested, so a list made of blanks also selects consultation.
    m.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
    m.EsPosicion = Posicion;
    m.EsLote = Lote;
    m.IUNIDAD = IdUnidad;
    m.Articulo = Articulo;
    m.Deposito = Deposito;
    m.PosicionesAnteriores = PosicionAnt;
    m.LotesAnteriores = LoteAnt;
    f.CargaDatos();
    f.setEtiqueta(Articulo);
    if (FrmLoteyPosicion::presentador()) FrmLoteyPosicion::presentador()(f);
    else f.exec();
    PosicionNVO = m.Posiciones.trimmed();
    LoteNvo = m.Lotes.trimmed();
}
