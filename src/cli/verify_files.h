// The verify command of vavizi-cli: every FILE read once and judged (image_verification.h), looked
// up in a dat file when one is given, reported as text or as one JSON document.
#pragma once

#include "verify/dat_file.h"
#include "verify/image_verification.h"

#include "cli/cli_arguments.h"
#include "core/file_system.h"

#include <optional>
#include <string>

namespace vavizi::cli
{

// One file's verification, as the reports show it.
struct FileVerification
{
  std::string path;
  verify::Verification verification;
  bool dat_given = false;
  std::optional<verify::DatMatch> match;  // with a dat file: the rom the file is

  // Good, and (with a dat file) found in it.
  [[nodiscard]] bool Passes() const
  {
    return verification.verdict == verify::Verdict::Good && (!dat_given || match);
  }
};

// Verifies every file of `options` in order over `files` and returns the exit status: 0 when every
// one passes, 1 when any does not, 64 for a dat file that cannot be used. Stops at Ctrl-C.
[[nodiscard]] int VerifyFiles(const CliOptions& options, FileSystem& files);

}  // namespace vavizi::cli
