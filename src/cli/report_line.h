// One line of info's and verify's reports: a label, padded to a column, and its value.
#pragma once

#include <string>
#include <string_view>

namespace vavizi::cli
{

// "  LABEL" padded to 17 columns, then `value` and a newline.
[[nodiscard]] std::string ReportLine(std::string_view label, const std::string& value);

}  // namespace vavizi::cli
