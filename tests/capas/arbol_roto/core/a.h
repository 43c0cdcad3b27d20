#pragma once
#include "platform/d.h"
