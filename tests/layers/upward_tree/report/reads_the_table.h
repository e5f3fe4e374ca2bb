#pragma once
// A companion reaching into another companion beside it.
#include "import/isotherm.h"
