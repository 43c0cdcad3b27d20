#pragma once
// The article pages of an account: the articles it took in a period with
// their total quantity (clsConsCptesVtas::writeHTML4, each article a link to
// its sale lines), and the sale lines of one article (the sold-articles
// window's page, EscribePaginaArticulosVendidos). Bounds are bound values;
// an empty one sets no condition.

#include "pages/paginas_clientes.h"

#include <QString>

class DLL_BaseDatos;

// The articles consumed: per article and account the summed quantity, from
// the customers' consumption view (sales count positive) or the suppliers'
// purchase view; ordered by article.
SentenciaSQL SentenciaArticulosConsumidos(const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                          const QString &Cuenta_Desde, const QString &Cuenta_Hasta, bool clientes);

// The sale lines of the customers' consumption view: date, article,
// description, quantity, unit price, line total and account; ordered by
// date, article and account.
SentenciaSQL SentenciaArticulosVendidos(const QString &Cuenta_Desde, const QString &Cuenta_Hasta,
                                        const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                        const QString &IdArticulo);

// The sold-articles window's page into strNombreArchivo (its head links
// Style_VedeROZO.css); Subtitulo is not shown.
ResultadoPagina EscribePaginaArticulosVendidos(DLL_BaseDatos &base, const QString &strNombreArchivo,
                                               const QString &Titulo, const QString &Cuenta_Desde,
                                               const QString &Cuenta_Hasta, const QString &Fecha_Desde,
                                               const QString &Fecha_Hasta, const QString &IdArticulo,
                                               const EntornoPagina &entorno = {});
