// The check's answer as text: findings one per line, "file:line: message"
// (or "file: message" when the line is not known), then the facts per
// isotherm and the mass. Lines end with CR LF, like everything korvenal writes.
#pragma once

#include <string>

#include "check/findings.h"

namespace korvenal::check {

std::string reportText(const CheckReport& report);

}  // namespace korvenal::check
