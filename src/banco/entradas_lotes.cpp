// Workbench entries: lots, serials and positions.

#include "banco/banco.h"
#include "banco/entradas.h"

void RegistraEntradasLotes(Banco &banco)
{
    (void)banco;
}
