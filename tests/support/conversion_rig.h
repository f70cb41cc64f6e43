// A program state wired to the fakes, with helpers to run the command on one source.
#pragma once

#include "core/conversion.h"
#include "core/path_rules.h"
#include "support/fake_clock.h"
#include "support/fake_file_system.h"
#include "support/fake_front.h"

namespace vavizi::testing
{

// A path the tests write with "/", as this system writes it: what the command builds from a folder
// carries the system's separator ("\" on Windows).
inline std::string OnThisSystem(std::string_view path)
{
  return NativeSeparators(path);
}

struct ConversionRig
{
  ConversionRig() { state.destination_free_space = 1'000'000'000; }

  // Runs the command on `path` (which the test has added) with `/out` as destination.
  ConversionOutcome RunCommand(const std::string& path)
  {
    return ConversionCommand(context, {path, OnThisSystem("/out")});
  }

  // Opens `path` as the source and runs one routine directly, then ends its files as the command
  // does: a finished destination takes its name, any other is discarded.
  ResultCode RunKebToIso(const std::string& path, const std::string& destination)
  {
    state.source = files.OpenRead(path).file;
    return CloseAll(ConvertKebToIso(context, destination));
  }

  ResultCode RunImageToKeb(const std::string& path, const std::string& destination)
  {
    state.source = files.OpenRead(path).file;
    return CloseAll(ConvertImageToKeb(context, destination));
  }

  ResultCode CloseAll(ResultCode code)
  {
    if (!CloseDestination(state, code == ResultCode::Done))
      code = ResultCode::WriteError;
    if (state.source)
      (void)state.source->Close();
    state.source.reset();
    return code;
  }

  ProgramState state;
  FakeFront front;
  FakeFileSystem files;
  FakeClock clock;
  ConversionContext context{state, front, files, clock};
};

}  // namespace vavizi::testing
