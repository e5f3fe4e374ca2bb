#pragma once
#include "records/failure_catalogue.h"
#include "runtime/units.h"
