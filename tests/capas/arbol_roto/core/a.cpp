// A lower folder reaching an upper one: the check must refuse it.
#include "core/a.h"
#include "pages/b.h"
