// Workbench entries: voucher picker and work-order tasks.

#include "banco/banco.h"
#include "banco/entradas.h"

void RegistraEntradasTareas(Banco &banco)
{
    (void)banco;
}
