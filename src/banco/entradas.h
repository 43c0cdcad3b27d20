#pragma once
// The workbench's entries, one registration per area.

class Banco;

void RegistraEntradasEnvio(Banco &banco);       // sending and file transfer
void RegistraEntradasImpresion(Banco &banco);   // voucher printing and print tables
void RegistraEntradasContable(Banco &banco);    // accounting-entry checks
void RegistraEntradasLineas(Banco &banco);      // voucher line grids
void RegistraEntradasStock(Banco &banco);       // stock module and stock posting
void RegistraEntradasLotes(Banco &banco);       // lots, serials and positions
void RegistraEntradasTareas(Banco &banco);      // voucher picker and work-order tasks
void RegistraEntradasEstados(Banco &banco);     // statements and sales/purchase reports
