#pragma once
// A companion that reads only what korvenal writes reaching into the driver.
#include "driver/run_driver.h"
