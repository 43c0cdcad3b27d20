#pragma once
// A folder the layer table does not know.
#include "core/a.h"
