// verify's report for a person: a block of labelled lines per file, in the form info uses.
#pragma once

#include "cli/verify_files.h"

#include <string>

namespace vavizi::cli
{

// The failed sectors listed in the text; the others are counted.
inline constexpr std::size_t LISTED_SECTOR_ERRORS = 20;

[[nodiscard]] std::string VerificationText(const FileVerification& file);

}  // namespace vavizi::cli
