// The info command of vavizi-cli.
#include "cli/file_report.h"

#include "core/cp932.h"
#include "core/file_info.h"
#include "core/keb_reader.h"
#include "core/path_rules.h"
#include "core/posix_file_system.h"
#include "core/program_state.h"
#include "core/result_code.h"
#include "core/sector_layout.h"
#include "platform/file_lookup.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vavizi::cli
{
namespace
{

void Line(const char* label, const std::string& value)
{
  std::printf("  %-15s%s\n", label, value.c_str());
}

[[nodiscard]] std::string LayoutText(const LayoutProbe& probe)
{
  if (probe.code == ResultCode::ReadError)
  {
    return "the file could not be read";
  }
  if (probe.code != ResultCode::Done)
  {
    return "none (no \"CD001\" at sector 16 of any layout)";
  }
  const SectorLayout& layout = probe.layout;
  std::string text = "layout " + std::to_string(layout.number) + ": " +
                     std::to_string(layout.sector_size) + "-byte sectors";
  if (layout.user_data_offset != 0)
  {
    text += ", user data at byte " + std::to_string(layout.user_data_offset);
  }
  switch (layout.number)
  {
    case 2:
      return text + " (Mode 2 without sync and header)";
    case 3:
      return text + " (raw Mode 1)";
    case 4:
      return text + " (raw Mode 2 Form 1)";
    default:
      return text;
  }
}

[[nodiscard]] std::string Hex(unsigned value)
{
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "0x%02X", value);
  return buffer.data();
}

void ReportKebHeader(const KebHeaderRead& read, bool keb_name)
{
  const std::span<const std::uint8_t> bytes = read.Bytes();
  if (read.code == ResultCode::NotExpectedKind || read.code == ResultCode::ReadError)
  {
    if (keb_name)
      Line("KEB header:", ResultMessage(Direction::KebToIso, read.code, ""));
    return;
  }

  const std::uint8_t kind = bytes[keb::KIND_OFFSET];
  std::string kind_text = std::to_string(kind);
  if (kind == keb::KIND_PLAIN)
  {
    kind_text += " (plain image)";
  }
  else if (kind == keb::KIND_RAW)
  {
    kind_text += " (raw image)";
  }
  else
  {
    kind_text += " (unknown)";
  }
  Line("KEB kind:", kind_text);

  const std::uint8_t flag = bytes[keb::SYSTEM_AREA_OFFSET];
  Line("system area:", Hex(flag) + (flag == keb::SYSTEM_AREA_FLAG ? " (restored as 16 zero sectors)"
                                                                  : " (not restored)"));
  Line("image size:", SizeText(keb::LoadU32(bytes, keb::IMAGE_SIZE_OFFSET)));

  const auto field = bytes.subspan(keb::DESCRIPTION_OFFSET, keb::DESCRIPTION_FIELD_SIZE);
  std::string description(field.begin(), field.end());
  description.resize(description.find('\0') == std::string::npos ? description.size()
                                                                 : description.find('\0'));
  Line("description:", Cp932ToUtf8(description));

  if (kind == keb::KIND_RAW && bytes.size() >= keb::DATA_OFFSET_OFFSET + 4)
  {
    Line("sectors:", std::to_string(keb::LoadU32(bytes, keb::SECTOR_COUNT_OFFSET)));
    Line("compression:", std::to_string(bytes[keb::COMPRESSION_OFFSET]));
    Line("data offset:", std::to_string(keb::DataOffset(bytes)));
  }
  else if (read.code == ResultCode::Done)
  {
    Line("data offset:", std::to_string(read.reading.data_offset));
  }
  Line("converts back:", read.code == ResultCode::Done
                             ? std::string("yes")
                             : "no: " + ResultMessage(Direction::KebToIso, read.code, ""));
}

// Reports one file; false when it could not be found or read.
[[nodiscard]] bool ReportFile(PosixFileSystem& files, const std::string& path)
{
  int error = 0;
  const std::optional<FileRecord> record = LookUpFile(path, &error);
  if (!record)
  {
    std::fprintf(stderr, "vavizi-cli: %s: %s\n", path.c_str(),
                 error != 0 ? std::strerror(error) : "not a regular file");
    return false;
  }
  std::unique_ptr<File> file = files.OpenRead(path);
  if (!file)
  {
    std::fprintf(stderr, "vavizi-cli: %s: cannot be opened\n", path.c_str());
    return false;
  }

  std::array<std::uint8_t, WORK_BUFFER_SIZE> probe_buffer{};
  const LayoutProbe probe = ProbeSectorLayout(*file, probe_buffer);
  const KebHeaderRead header = ReadKebHeader(*file);
  const bool closed = file->Close();

  std::printf("%s\n", path.c_str());
  Line("size:", SizeText(record->size));
  Line("sector size:", SectorSizeText(record->name, record->size));
  Line("modified:", DateText(record->date) + " " + TimeText(record->time));
  Line("layout:", LayoutText(probe));
  const std::optional<std::string> extension = ExtensionOf(record->name);
  ReportKebHeader(header, extension && *extension == ".KEB");
  std::fflush(stdout);
  return probe.code != ResultCode::ReadError && header.code != ResultCode::ReadError && closed;
}

}  // namespace

int ReportFiles(const CliOptions& options)
{
  PosixFileSystem files;
  bool all_read = true;
  for (const std::string& path : options.files)
  {
    all_read = ReportFile(files, path) && all_read;
  }
  return all_read ? EXIT_ALL_DONE : EXIT_FAILED;
}

}  // namespace vavizi::cli
