#pragma once
// The list of the credit-note (NCPE) entries not yet reconciled, newest
// first: date, origin voucher, account, name, amount, entry, state, and four
// links per row (the origin voucher, the entry, a change of state, a
// modification). The rows can be narrowed by dates, an account range, a
// name, the origin voucher and a list of states; every value of the filter
// reaches the database bound (the states as checked numbers).

#include "vouchers/viewer/pagina_detalle.h"

#include <QStringList>

struct FiltroNotasCredito {
    QString Titulo;
    QString Subtitulo;                      // not shown
    QString Fecha_Desde, Fecha_Hasta;       // "dd/mm/yyyy" (or the server's ISO form); "" no bound
    QString Cuenta_Desde, Cuenta_Hasta;     // "" no bound; an upper bound alone sets none
    QString NombreLike;                     // "*" and "%" are wildcards
    QString Tc_Origen, Suc_Origen, Numero_Origen, Letra_Origen;   // "" no condition
    QStringList Estados;                    // none: every state
};

class PaginaNotasCredito : public PaginaDetalle {
public:
    PaginaNotasCredito(DLL_BaseDatos &base, FiltroNotasCredito filtro);

    // The list's statement; a date that cannot be read raises error 13.
    Sentencia SentenciaLista() const;

protected:
    std::vector<Seccion> secciones() override;

private:
    void encabezado();
    void filas();

    FiltroNotasCredito filtro_;
};
