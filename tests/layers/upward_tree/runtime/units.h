#pragma once
#include "records/failure_catalogue.h"
#include "driver/run_driver.h"
