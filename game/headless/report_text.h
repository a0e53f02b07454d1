#pragma once
/// The headless report for people: one line per match, the summary and the timing (what
/// `--headless` prints without `--json`).

#include <string>

namespace Korvath {

struct RunReport;

std::string ReportText(const RunReport& report);

}  // namespace Korvath
