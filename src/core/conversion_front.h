// What a conversion needs of whoever runs it: the main window, the terminal of vavizi-cli, or a
// test. Each call means one thing a person sees or does, so that each front implements what it
// means; the words shown are made by the core and passed in.
#pragma once

#include "core/question.h"

#include <optional>
#include <string>

namespace vavizi
{

class ConversionFront
{
public:
  virtual ~ConversionFront() = default;

  // The command's prompt or outcome (UTF-8); `at_once` makes it visible before the command goes on.
  virtual void ShowMessage(const std::string& text, bool at_once) = 0;
  // The text that names the program outside its window: "VAVIZI", or the progress of a run.
  virtual void ShowTitle(const std::string& title) = 0;
  // The run's percentage as a text ("( 42%)") and as a bar position from 0 to 100, shown at once.
  virtual void ShowPercent(int percent, const std::string& text) = 0;
  // The estimated time still to go ("01:23"); empty when there is none to show.
  virtual void ShowRemaining(const std::string& text) = 0;

  // A run begins: what could start a second conversion or close the program is locked, the busy
  // sign and the abort control are shown.
  virtual void RunStarted() = 0;
  // The run has ended, however: everything RunStarted changed is back.
  virtual void RunEnded() = 0;
  // True once the user has asked to stop the run; read between two sectors.
  [[nodiscard]] virtual bool AbortRequested() = 0;
  // Lets the user act during a run: handles what is pending and returns at once.
  virtual void ProcessEvents() = 0;

  // A yes/no question; true for Yes.
  [[nodiscard]] virtual bool Ask(Question question) = 0;
  // The description to store in a KEB header (UTF-8), asked before each conversion to a KEB
  // image; empty when the user cancelled the conversion instead.
  [[nodiscard]] virtual std::optional<std::string> AskDescription() = 0;
};

}  // namespace vavizi
