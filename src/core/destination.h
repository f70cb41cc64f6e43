// The destination of one conversion: the new file a routine writes, owned from its creation to its
// end by one object. The file stands under no name (or a hidden temporary one) until Commit gives
// it the destination's name; destroyed before that, it is discarded. So a failed, stopped or
// killed run never leaves a partial image under the destination's name, and an existing
// destination survives every failure until its replacement is complete.
#pragma once

#include "core/file_system.h"
#include "core/result_code.h"

#include <memory>
#include <string>

namespace vavizi
{

class Destination
{
public:
  // The destination at `path`, to be created through `files`; nothing is created yet.
  Destination(FileSystem& files, std::string path);
  // Discards the file unless Commit gave it its name.
  ~Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // Creates the new file that is to become the destination, refusing `source` itself (reached
  // through a link). CannotOpen when refused or when the system cannot make the file, with the
  // system's reason in `reason` when it gave one. Nothing at the destination's name changes.
  [[nodiscard]] ResultCode Create(File& source, SystemError& reason);

  // The file being written: only after Create returned Done, and before Commit.
  [[nodiscard]] File& Output() { return *m_output; }

  // Gives the finished file the destination's name (OutputFile::Commit). False when that failed or
  // no file was created: the destination is then as it was.
  [[nodiscard]] bool Commit();

private:
  FileSystem& m_files;
  std::string m_path;
  std::unique_ptr<OutputFile> m_output;
};

}  // namespace vavizi
