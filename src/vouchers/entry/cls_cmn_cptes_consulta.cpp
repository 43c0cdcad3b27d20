// ClsCmnCptes: the voucher lookup.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "core/errores.h"
#include "vouchers/entry/frm_cons_comprobantes.h"

void ClsCmnCptes::ConsultaComprobante(const QString &TC, QString &respuesta, const QString &Filtro,
                                      QString &IdComplemento, QString &Proveedor) const
{
    for (;;) {
        try {
            // A new picker for every lookup: its variables start empty.
            FrmConsComprobantes picker;
            picker.TC = TC;
            picker.Filtro = Filtro;
            picker.NroComprobante.clear();
            picker.MuestraModal();
            respuesta = picker.NroComprobante;
            // A picker that handed back no complement or supplier leaves
            // them empty, as a new picker has them.
            IdComplemento = picker.IdComplemento;
            Proveedor = picker.Proveedor;
            return;
        } catch (const ErrorEjecucion &e) {
            const int r = MuestraError(e, QStringLiteral("ConsultaComprobante"));
            if (r == Respuesta::Reintentar) continue;
            return;
        }
    }
}

void ClsCmnCptes::ConsultaComprobante(const QString &TC, QString &respuesta) const
{
    QString complemento, proveedor;
    ConsultaComprobante(TC, respuesta, {}, complemento, proveedor);
}
