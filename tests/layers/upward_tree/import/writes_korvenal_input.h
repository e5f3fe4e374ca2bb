#pragma once
// A companion that writes only what korvenal reads reaching into the driver.
#include "driver/run_driver.h"
