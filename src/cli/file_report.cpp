// The info command of vavizi-cli.
#include "cli/file_report.h"

#include "cli/console_output.h"
#include "cli/report_line.h"
#include "cli/system_reason.h"
#include "core/conversion.h"
#include "core/digit_grouping.h"
#include "core/file_info.h"
#include "core/image_survey.h"
#include "core/keb_reader.h"
#include "core/keb_volume.h"
#include "core/path_rules.h"
#include "core/program_state.h"
#include "core/result_code.h"
#include "core/sector_layout.h"
#include "platform/file_lookup.h"
#include "platform/system_cp932.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vavizi::cli
{
namespace
{

// Each labelled line is formatted by ReportLine and goes to buffered stdout.
void Line(std::string_view label, const std::string& value)
{
  WriteOutput(ReportLine(label, value));
}

[[nodiscard]] std::string LayoutText(const CdImageSurvey& survey)
{
  // A survey that failed before it found any layout (number 0) can only say the file was
  // unreadable. A read error after a layout was found still names that layout, and ReportCdImage
  // adds a read-error line.
  if (survey.code == ResultCode::NotExpectedKind)
    return "none (no \"CD001\" at sector 16 of any layout)";
  if (survey.code != ResultCode::Done && survey.layout.number == 0)
    return "the file could not be read";
  const SectorLayout& layout = survey.layout;
  std::string text = "layout " + std::to_string(layout.number) + ": " +
                     std::to_string(layout.sector_size) + "-byte sectors";
  // The user data offset is shown only when it is nonzero.
  if (layout.user_data_offset != 0)
    text += ", user data at byte " + std::to_string(layout.user_data_offset);
  // Layouts 2, 3 and 4 get a name; any other layout shows only its sector size.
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

// What a conversion to KEB would leave out of this image or carry along.
void ReportCdImage(const CdImageSurvey& survey)
{
  Line("layout:", LayoutText(survey));
  // Only when a layout was found, since LayoutText has already reported a failure with no layout.
  if (survey.code == ResultCode::ReadError && survey.layout.number != 0)
    Line("read error:", "the image could not be read to its end");
  // The lines below need a complete survey.
  if (survey.code != ResultCode::Done)
    return;
  Line("system area:", survey.system_area_has_data
                           ? "holds data (sectors 0-15), which a KEB image does not keep"
                           : "empty");
  // An absent Form 2 count gives no line at all, while a count of zero is shown as "none".
  if (survey.form2_sectors)
  {
    const std::int64_t form2 = *survey.form2_sectors;
    std::string text =
        form2 == 0 ? "none" : GroupedCount(form2, "sector", "sectors") + " (video, audio)";
    if (form2 > 0)
    {
      text += survey.layout.number == 4
                  ? ": a plain KEB image keeps 2048 bytes of each, --raw keeps them whole"
                  : ": a KEB image keeps only 2048 bytes of each";
    }
    Line("Form 2:", text);
  }
  if (survey.volume_sectors)
  {
    const std::int64_t volume = *survey.volume_sectors;
    std::string text = GroupedCount(volume, "sector", "sectors");
    // Sectors beyond the ISO volume are reported as extra: with a volume of 300000 sectors and
    // 300150 whole sectors, "150 sectors after it" go into the KEB image too.
    if (survey.whole_sectors > volume)
    {
      text += "; " + GroupedCount(survey.whole_sectors - volume, "sector", "sectors") +
              " after it (further tracks, audio) go into a KEB image too";
    }
    Line("volume:", text);
  }
  // Bytes after the last whole sector are only reported here; they are not converted.
  if (survey.tail_bytes > 0)
  {
    Line("tail:", GroupedCount(survey.tail_bytes, "byte", "bytes") +
                      " after the last whole sector, not converted");
  }
}

// The volume a KEB image holds, as the ISO's report names it: its "CD001" in the first stored
// sector, and the volume's size against the sectors present.
void ReportKebVolume(const KebVolume& volume)
{
  if (volume.code != ResultCode::Done)
  {
    Line("volume:", "the file could not be read");
    return;
  }
  if (!volume.has_identifier)
  {
    Line("volume:", "none (no \"CD001\" in the first stored sector, sector 16)");
    return;
  }
  const std::int64_t present = volume.SectorsPresent();
  std::string text = "\"CD001\" in the first stored sector (16); ";
  // Without a volume size only the "CD001" text is shown. Otherwise the present sectors are
  // compared with it: a size of 1000 with 990 present reads "cut short, 10 sectors missing".
  if (volume.volume_sectors)
  {
    const std::int64_t size = *volume.volume_sectors;
    text += GroupedCount(size, "sector", "sectors") + ", " +
            GroupDigits(static_cast<std::uint64_t>(present)) + " present (the system area counted)";
    if (present > size)
      text += "; " + GroupedCount(present - size, "sector", "sectors") +
              " after it (further tracks, audio)";
    else if (present < size)
      text += ": cut short, " + GroupedCount(size - present, "sector", "sectors") + " missing";
  }
  Line("volume:", text);
}

[[nodiscard]] std::string Hex(unsigned value)
{
  // The format prints a byte as "0x" and two hex digits, so 8 characters leave room for the
  // terminating null.
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "0x%02X", value);
  return buffer.data();
}

// The header's fields, the bytes present against those it promises, and whether the conversion
// back to ISO would take the image, judged as the conversion judges it.
void ReportKebHeader(const KebHeaderRead& read, std::int64_t length, bool keb_name)
{
  const std::span<const std::uint8_t> bytes = read.Bytes();
  // A file that is not a KEB image gets a header line only when its name ends in .KEB, so an
  // ordinary CD image shows no KEB section at all.
  if (read.code == ResultCode::NotExpectedKind || read.code == ResultCode::ReadError)
  {
    if (keb_name)
      Line("KEB header:", ResultMessage(Direction::KebToIso, read.code, ""));
    return;
  }

  const std::uint8_t kind = bytes[keb::KIND_OFFSET];
  std::string kind_text = std::to_string(kind);
  if (kind == keb::KIND_PLAIN)
    kind_text += " (plain image)";
  else if (kind == keb::KIND_RAW)
    kind_text += " (raw image)";
  else
    kind_text += " (unknown)";
  Line("KEB kind:", kind_text);

  const std::uint8_t flag = bytes[keb::SYSTEM_AREA_OFFSET];
  // Only the exact SYSTEM_AREA_FLAG value restores the system area; any other byte counts as not
  // restored.
  Line("system area:", Hex(flag) + (flag == keb::SYSTEM_AREA_FLAG ? " (restored as 16 zero sectors)"
                                                                  : " (not restored)"));
  Line("image size:", SizeText(keb::LoadU32(bytes, keb::IMAGE_SIZE_OFFSET)));
  const std::optional<std::int64_t> expected = keb::ExpectedFileLength(bytes);
  bool truncated = false;
  if (expected)
  {
    // The image is truncated when the file is shorter than its header requires: an expected
    // 1000000 bytes against a length of 999000 reports 1000 bytes missing.
    truncated = length < *expected;
    std::string text = GroupDigits(static_cast<std::uint64_t>(length)) + " of " +
                       GroupedCount(*expected, "byte", "bytes") + " the image size calls for";
    if (truncated)
      text += ": truncated, " + GroupedCount(*expected - length, "byte", "bytes") + " missing";
    Line("bytes present:", text);
  }

  const auto field = bytes.subspan(keb::DESCRIPTION_OFFSET, keb::DESCRIPTION_FIELD_SIZE);
  std::string description(field.begin(), field.end());
  // The description field is cut at its first null byte and kept whole when it has none. It is
  // stored in CP932 and converted to UTF-8 for output.
  description.resize(description.find('\0') == std::string::npos ? description.size()
                                                                 : description.find('\0'));
  Line("description:", Cp932ToUtf8(description));

  // The raw header's fields are shown only when the bytes read reach all 4 bytes of the data
  // offset field. Otherwise the data offset comes from the header reading, and only when that
  // reading succeeded.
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

  // The verdict uses the conversion's own judgement, so a truncated image that passes is still
  // reported as converting back, but only to the data present.
  const ResultCode verdict = KebImageVerdict(length, read);
  if (verdict != ResultCode::Done)
    Line("converts back:", "no: " + ResultMessage(Direction::KebToIso, verdict, ""));
  else if (truncated)
    Line("converts back:", "yes, but only to the data present: the image is truncated");
  else
    Line("converts back:", "yes");
}

// Reports one file; false when it could not be found or read.
[[nodiscard]] bool ReportFile(FileSystem& files, const std::string& path)
{
  SystemError error;
  // The lookup supplies the name, size, date and time shown in the report; the file is then opened
  // separately to read its contents.
  const std::optional<FileRecord> record = LookUpFile(path, &error);
  if (!record)
  {
    ReportSystemReason(path, error);
    return false;
  }
  Opened<File> opened = files.OpenRead(path);
  if (!opened.file)
  {
    ReportSystemReason(path, opened.error);
    return false;
  }
  File& file = *opened.file;

  const std::int64_t length = file.Length();
  // One work buffer serves whichever survey runs.
  std::array<std::uint8_t, WORK_BUFFER_SIZE> buffer{};
  const std::optional<std::string> extension = ExtensionOf(record->name);
  const bool keb_name = extension && *extension == ".KEB";
  const KebHeaderRead header = ReadKebHeader(file);
  // A KEB image holds no layout of a CD image: its report names the volume it holds instead.
  const bool keb_image = keb_name && header.code != ResultCode::NotExpectedKind &&
                         header.code != ResultCode::ReadError && header.count > keb::KIND_OFFSET &&
                         (header.bytes[keb::KIND_OFFSET] == keb::KIND_PLAIN ||
                          header.bytes[keb::KIND_OFFSET] == keb::KIND_RAW);
  CdImageSurvey survey;
  KebVolume volume;
  if (keb_image)
    volume = SurveyKebVolume(file, length, header, buffer);
  else
    survey = SurveyCdImage(file, buffer);
  // The file is closed before anything is printed. A failed close still lets the report be
  // printed, but the file then counts as failed.
  const bool closed = file.Close();

  WriteOutput(path + "\n");
  Line("size:", SizeText(record->size));
  Line("sector size:", SectorSizeText(record->name, record->size));
  Line("modified:", DateText(record->date) + " " + TimeText(record->time));
  if (keb_image)
    ReportKebVolume(volume);
  else
    ReportCdImage(survey);
  ReportKebHeader(header, length, keb_name);
  // Stdout is flushed after each file, so its report comes out before any stderr message about the
  // next file.
  std::fflush(stdout);
  // The file fails on a read error in the survey, the volume or the header, or on a failed close.
  return survey.code != ResultCode::ReadError && volume.code != ResultCode::ReadError &&
         header.code != ResultCode::ReadError && closed;
}

}  // namespace

int ReportFiles(const CliOptions& options, FileSystem& files)
{
  bool all_read = true;
  // ReportFile is called before the && so that every file is reported, even after an earlier one
  // has failed.
  for (const std::string& path : options.files)
    all_read = ReportFile(files, path) && all_read;
  return all_read ? EXIT_ALL_DONE : EXIT_FAILED;
}

}  // namespace vavizi::cli
