// Selection in the source file list.
#include "core/file_selection.h"

namespace vavizi
{

void ClearFileInformation(ProgramState& state, FileInformationPanels& panels)
{
  state.file_selected = 0;
  panels.SetText(InfoPanel::Panel6, "");
  panels.SetText(InfoPanel::Panel8, "");
  panels.SetText(InfoPanel::Panel10, "");
  panels.SetText(InfoPanel::Panel12, "");
}

void SelectFile(ProgramState& state, FileInformationPanels& panels, const std::string& path,
                const std::optional<FileRecord>& record)
{
  state.file_selected = 1;
  if (!record)
  {
    // The file the panels describe has gone since: they keep what they show.
    if (path != state.remembered_file_name)
      ClearFileInformation(state, panels);
    return;
  }
  state.remembered_file_name = path;
  panels.SetText(InfoPanel::Panel6, SizeText(record->size));
  if (record->name.find('.') == std::string::npos)
  {
    ClearFileInformation(state, panels);
    return;
  }
  panels.SetText(InfoPanel::Panel12, SectorSizeText(record->name, record->size));
  panels.SetText(InfoPanel::Panel8, DateText(record->date));
  panels.SetText(InfoPanel::Panel10, TimeText(record->time));
}

}  // namespace vavizi
