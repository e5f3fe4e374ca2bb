#pragma once
#include "driver/run_driver.h"
#include "records/failure_catalogue.h"
