// What a selection in the source file list does to the file information and the file-selected flag,
// and the clearing of that information which other handlers share.
#pragma once

#include "core/file_info.h"
#include "core/program_state.h"

#include <optional>
#include <string>

namespace vavizi
{

// The four value panels of the file information.
enum class InfoPanel
{
  Panel6,   // size
  Panel8,   // date
  Panel10,  // time
  Panel12,  // sector size
};

class FileInformationPanels
{
public:
  virtual ~FileInformationPanels() = default;
  // Shows `text` (UTF-8) unchanged on the panel.
  virtual void SetText(InfoPanel panel, const std::string& text) = 0;
};

// Sets the file-selected flag to 0 and empties the size, date, time and sector-size panels.
void ClearFileInformation(ProgramState& state, FileInformationPanels& panels);

// The selection of `path`, with `record` the look-up of that path (empty when no file was found).
void SelectFile(ProgramState& state, FileInformationPanels& panels, const std::string& path,
                const std::optional<FileRecord>& record);

}  // namespace vavizi
