// verify's report for a program: one JSON document, an array with one object per file, written by
// nlohmann-json.
#pragma once

#include "cli/verify_files.h"

#include <string>
#include <vector>

namespace vavizi::cli
{

// The document for `files`, in their order, ending in a newline.
[[nodiscard]] std::string VerificationJson(const std::vector<FileVerification>& files);

}  // namespace vavizi::cli
