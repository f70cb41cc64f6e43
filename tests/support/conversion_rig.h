// A program state wired to the fakes, with helpers to run the command on one source.
#pragma once

#include "core/conversion.h"
#include "core/path_rules.h"
#include "platform/system_cp932.h"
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

  // Opens `path` as the source and runs one routine on it as the command does (RunRoutine), the
  // destination at `destination`; closes the source.
  ResultCode RunKebToIso(const std::string& path, const std::string& destination)
  {
    return RunOneRoutine(Direction::KebToIso, path, destination);
  }

  ResultCode RunImageToKeb(const std::string& path, const std::string& destination)
  {
    return RunOneRoutine(Direction::ImageToKeb, path, destination);
  }

  ResultCode RunOneRoutine(Direction direction, const std::string& path,
                           const std::string& destination)
  {
    const std::unique_ptr<File> source = files.OpenRead(path).file;
    const ResultCode code = RunRoutine(context, direction, *source, destination);
    (void)source->Close();
    return code;
  }

  ProgramState state;
  FakeFront front;
  FakeFileSystem files;
  FakeClock clock;
  SystemCp932 cp932;
  ConversionContext context{state, front, files, clock, cp932};
};

}  // namespace vavizi::testing
