#pragma once
#include "pages/b.h"
#include "core/a.h"
