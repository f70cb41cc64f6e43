// The destination file: started unnamed, named only when the run has succeeded. Shared by both
// conversion routines and the command.
#include "core/conversion.h"

namespace vavizi
{

ResultCode OpenDestination(ConversionContext& context, const std::string& destination_path)
{
  ProgramState& state = context.state;
  // The source by another name (a link to it) would be replaced by its own conversion.
  const auto destination_identity = context.files.IdentityOf(destination_path);
  if (destination_identity && state.source)
  {
    const auto source_identity = state.source->Identity();
    if (!source_identity || *source_identity == *destination_identity)
      return ResultCode::CannotOpen;
  }
  Opened<OutputFile> output = context.files.CreateOutput(destination_path);
  if (!output.file)
  {
    state.notes.system_error = output.error;
    return ResultCode::CannotOpen;
  }
  state.destination = std::move(output.file);
  return ResultCode::Done;
}

bool CloseDestination(ProgramState& state, bool keep)
{
  if (!state.destination)
    return true;
  std::unique_ptr<OutputFile> destination = std::move(state.destination);
  if (keep)
    return destination->Commit();
  (void)destination->Close();
  return true;
}

}  // namespace vavizi
