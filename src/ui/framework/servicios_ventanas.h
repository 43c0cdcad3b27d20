#pragma once
// The start-up services with the program's own windows: the shared wait
// banner and the connection dialog, styled as every form is.

#include "core/arranque.h"

ServiciosArranque ServiciosDeVentanas();
