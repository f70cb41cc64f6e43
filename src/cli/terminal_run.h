// What a command runs its conversions and verifications against at the terminal: the terminal
// front, the system's clock and CP932, and a state of its own. Progress is not held to the clock's
// second, as nothing on a terminal is painted.
#pragma once

#include "cli/terminal_front.h"
#include "core/program_state.h"
#include "platform/system_clock.h"
#include "platform/system_cp932.h"

namespace vavizi::cli
{

struct TerminalRun
{
  TerminalRun(FileSystem& files, const TerminalSettings& settings)
      : front(settings), context{state, front, files, clock, cp932}
  {
    state.align_to_clock_second = false;
  }

  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  ProgramState state;
  TerminalFront front;
  SystemClock clock;
  const SystemCp932 cp932;
  ConversionContext context;
};

}  // namespace vavizi::cli
