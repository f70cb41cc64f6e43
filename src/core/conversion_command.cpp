// The conversion command: from the selected file to a finished destination, with every outcome
// shown as the message, returned to the front, and every file it opened closed once.
#include "core/conversion.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/text_format.h"

namespace vavizi
{

namespace
{

// Marks a command as running for its whole length, however it ends.
class RunningGuard
{
public:
  explicit RunningGuard(ProgramState& state) : m_state(state) { m_state.command_running = true; }
  ~RunningGuard() { m_state.command_running = false; }
  RunningGuard(const RunningGuard&) = delete;
  RunningGuard& operator=(const RunningGuard&) = delete;

private:
  ProgramState& m_state;
};

// The source, closed once however the command ends.
class SourceFile
{
public:
  explicit SourceFile(std::unique_ptr<File> file) : m_file(std::move(file)) {}
  ~SourceFile() { (void)m_file->Close(); }
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  [[nodiscard]] File& operator*() { return *m_file; }

private:
  std::unique_ptr<File> m_file;
};

class Command
{
public:
  explicit Command(ConversionContext& context) : m_context(context), m_front(context.front) {}

  ConversionOutcome Run(const ConversionRequest& request)
  {
    ProgramState& state = m_context.state;
    state.confirmed = 0;
    state.notes = {};
    if (!request.source_path)
      return End(ResultCode::NothingSelected, {}, true);

    Show(text::CONVERTING, true);
    m_front.ShowPercent(0, text::PERCENT_START);
    m_front.ShowTitle(text::TITLE_START);

    const std::string& source_path = *request.source_path;
    const std::string_view name = FileNameOf(source_path);
    const auto extension = ExtensionOf(name);
    if (!extension)
      return End(ResultCode::NoExtension, {});
    const auto plan = PlanForExtension(*extension);
    if (!plan)
      return End(ResultCode::WrongExtension, *extension);

    const ResultCode result = ConvertSource(request, name, *plan);
    const std::string& value =
        result == ResultCode::SourceCannotOpen ? source_path : m_outcome.destination_path;
    return End(result, value, result == ResultCode::Done);
  }

private:
  // From opening the source to the routine's end; the source is closed when this returns, before
  // the outcome is shown.
  ResultCode ConvertSource(const ConversionRequest& request, std::string_view name,
                           const ConversionPlan& plan)
  {
    ProgramState& state = m_context.state;
    Opened<File> opened = m_context.files.OpenRead(*request.source_path);
    if (!opened.file)
    {
      state.notes.system_error = opened.error;
      return ResultCode::SourceCannotOpen;
    }
    SourceFile source(std::move(opened.file));

    m_outcome.direction = plan.to_iso ? Direction::KebToIso : Direction::ImageToKeb;
    m_outcome.destination_path =
        JoinPath(request.destination_folder, std::string(BaseNameOf(name)) + plan.new_extension);
    const std::string& destination_path = m_outcome.destination_path;
    Show(FillPlaceholder(text::CONVERTING_TO, destination_path), true);

    if (m_context.files.Exists(destination_path))
    {
      if (!m_front.Ask(Question::Overwrite))
        return ResultCode::Aborted;
      state.confirmed = 1;
    }
    return RunRoutine(m_context, m_outcome.direction, *source, destination_path);
  }

  void Show(const std::string& message, bool at_once)
  {
    m_outcome.message = message;
    m_front.ShowMessage(message, at_once);
  }

  // Ends the command with the code's message and the title back to the program's name.
  ConversionOutcome End(ResultCode result, std::string_view value, bool at_once = false)
  {
    m_outcome.result = result;
    m_outcome.notes = m_context.state.notes;
    Show(ResultMessage(m_outcome.direction, result, value), at_once);
    m_front.ShowTitle(text::APP_TITLE);
    return std::move(m_outcome);
  }

  ConversionContext& m_context;
  ConversionFront& m_front;
  ConversionOutcome m_outcome;
};

}  // namespace

ResultCode RunRoutine(ConversionContext& context, Direction direction, File& source,
                      const std::string& destination_path)
{
  Destination destination(context.files, destination_path);
  const ResultCode result = direction == Direction::KebToIso
                                ? ConvertKebToIso(context, source, destination)
                                : ConvertImageToKeb(context, source, destination);
  // A finished image takes its name now; one that cannot did not get all its data.
  if (result == ResultCode::Done && !destination.Commit())
    return ResultCode::WriteError;
  return result;
}

ConversionOutcome ConversionCommand(ConversionContext& context, const ConversionRequest& request)
{
  // The file list's double-click reaches this command during a run too: the files and the work
  // buffer exist once, so a second command must not begin.
  if (context.state.command_running)
  {
    ConversionOutcome outcome;
    outcome.result = ResultCode::AlreadyRunning;
    return outcome;
  }
  RunningGuard running(context.state);
  return Command(context).Run(request);
}

}  // namespace vavizi
