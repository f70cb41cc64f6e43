// Files on the real file system: descriptors read and written in whole runs of sectors, copies
// the kernel makes where the bytes go unchanged, and outputs that appear under their destination's
// name only when complete.
#pragma once

#include "core/file_system.h"

#include <initializer_list>

namespace vavizi
{

class PosixFileSystem final : public FileSystem
{
public:
  // With `unnamed_outputs` false, outputs always take the hidden temporary name that stands in
  // where a file system has no unnamed files.
  explicit PosixFileSystem(bool unnamed_outputs = true) : m_unnamed_outputs(unnamed_outputs) {}

  Opened<File> OpenRead(const std::string& path) override;
  // A new unnamed file (O_TMPFILE) in the destination's folder, or where the file system cannot
  // make one, a hidden temporary file there (".vavizi-PID-N.tmp").
  Opened<OutputFile> CreateOutput(const std::string& destination_path) override;
  bool Exists(const std::string& path) override;
  std::optional<FileIdentity> IdentityOf(const std::string& path) override;

private:
  bool m_unnamed_outputs;
};

// Removes the hidden temporary files of outputs this process has started and not finished. Safe
// to call from a signal handler.
void RemovePendingOutputs();

// On each of `signal_numbers`, removes the pending outputs and then ends the process by that
// signal, as if it had not been caught.
void RemovePendingOutputsOnSignals(std::initializer_list<int> signal_numbers);

}  // namespace vavizi
