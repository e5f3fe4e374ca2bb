/*
 * Gives the driver's end-of-file code as an inline function.
 */
#pragma once
#include "runtime/units.h"
inline int endOfFile() { return 6501; }
