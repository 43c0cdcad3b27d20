// Workbench entries: stock module and stock posting.

#include "banco/banco.h"
#include "banco/entradas.h"

void RegistraEntradasStock(Banco &banco)
{
    (void)banco;
}
