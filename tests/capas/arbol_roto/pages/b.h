#pragma once
// Two feature folders that include each other: a circle.
#include "events/c.h"
