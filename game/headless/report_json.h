#pragma once
/// The headless report as one JSON document (the `--json` output). Keys and their order are
/// part of the format (docs/match-report.md); numbers in seconds are rounded to the
/// millisecond so that the text does not depend on float printing.

#include <string>

namespace Korvath {

struct RunReport;

/// The whole report, indented by two spaces, ending with a newline.
std::string ReportJson(const RunReport& report);

}  // namespace Korvath
