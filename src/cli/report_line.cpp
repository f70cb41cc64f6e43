// The report line.
#include "cli/report_line.h"

#include <algorithm>

namespace vavizi::cli
{

std::string ReportLine(std::string_view label, const std::string& value)
{
  constexpr std::size_t VALUE_COLUMN = 17;
  std::string line = "  " + std::string(label);
  // Pads but never cuts: "  kind:" (7 columns) gains 10 spaces, while a label of 15 bytes or more
  // gets no space before its value.
  line.resize(std::max(line.size(), VALUE_COLUMN), ' ');
  return line + value + "\n";
}

}  // namespace vavizi::cli
