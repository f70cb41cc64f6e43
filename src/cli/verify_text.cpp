// The text report of verify.
#include "cli/verify_text.h"

#include "cli/report_line.h"
#include "core/digit_grouping.h"
#include "core/path_rules.h"

#include <algorithm>
#include <string_view>

namespace vavizi::cli
{
namespace
{

void Line(std::string& text, std::string_view label, const std::string& value)
{
  text += ReportLine(label, value);
}

std::string Grouped(std::int64_t value)
{
  // The signed count is converted to unsigned before GroupDigits groups its digits.
  return GroupDigits(static_cast<std::uint64_t>(value));
}

std::string Joined(const std::vector<std::string_view>& names)
{
  std::string joined;
  for (const std::string_view name : names)
    joined += (joined.empty() ? "" : ", ") + std::string(name);
  return joined;
}

std::string KindText(verify::ImageKind kind)
{
  using verify::ImageKind;
  switch (kind)
  {
    case ImageKind::Iso2048:
      return "ISO 9660 image, 2048-byte sectors";
    case ImageKind::Image2336:
      return "CD image, 2336-byte Mode 2 sectors";
    case ImageKind::Image2352Mode1:
      return "CD image, 2352-byte raw Mode 1 sectors";
    case ImageKind::Image2352Xa:
      return "CD image, 2352-byte raw Mode 2 (CD-ROM XA) sectors";
    case ImageKind::KebPlain:
      return "plain KEB image";
    case ImageKind::KebRaw:
      return "raw KEB image, 2352-byte sectors";
    // Unrecognised leaves the switch to share the fallback text with any value not listed here.
    case ImageKind::Unrecognised:
      break;
  }
  return "not recognised";
}

void Errors(std::string& text, const verify::Verification& found)
{
  // Without a sector check no line is written, so an unchecked image is never reported as passing
  // its sectors.
  if (!found.sectors_checked)
    return;
  if (found.errors.empty())
  {
    Line(text, "sector checks:", "every sector passes");
    return;
  }
  Line(text, "sector checks:",
       Grouped(static_cast<std::int64_t>(found.errors.size())) +
           (found.errors.size() == 1 ? " sector fails" : " sectors fail"));
  // At most LISTED_SECTOR_ERRORS (20) sectors are listed: with 25 failures, 20 lines follow, then
  // "and 5 more".
  const std::size_t listed = std::min(found.errors.size(), LISTED_SECTOR_ERRORS);
  for (std::size_t i = 0; i < listed; ++i)
  {
    const verify::SectorError& error = found.errors[i];
    // Each listed sector appears by number, by its MSF address and with the names of the checks it
    // failed.
    text += "    sector " + std::to_string(error.sector) + " (" + cd::MsfText(error.sector) +
            "): " + Joined(cd::CheckNames(error.checks)) + "\n";
  }
  if (found.errors.size() > listed)
    text += "    and " + Grouped(static_cast<std::int64_t>(found.errors.size() - listed)) +
            " more (--json lists them all)\n";
}

std::string DatText(const FileVerification& file)
{
  if (!file.match)
    return "no entry matches";
  // The game and rom names are quoted as the dat gives them, without escaping.
  std::string text = "\"" + file.match->game + "\", rom \"" + file.match->rom + "\"";
  if (!file.match->name_matches)
    text += " (the file's name differs)";
  return text;
}

}  // namespace

std::string VerificationText(const FileVerification& file)
{
  const verify::Verification& found = file.verification;
  std::string text = file.path + "\n";
  Line(text, "kind:", KindText(found.kind));
  // Size is left out only for an unreadable file of 0 bytes; an unreadable file with bytes still
  // shows its size.
  if (found.verdict != verify::Verdict::Unreadable || found.size > 0)
  {
    Line(text, "size:", Grouped(found.size) + (found.size == 1 ? " byte" : " bytes"));
    // A sector count is shown only for a recognised kind, which gives the sector size.
    if (found.kind != verify::ImageKind::Unrecognised)
      Line(text, "sectors:", Grouped(found.sectors));
  }
  Errors(text, found);
  // The three digests are shown or left out together, judged by sha1 alone.
  if (!found.sha1.empty())
  {
    Line(text, "crc32:", found.crc32);
    Line(text, "md5:", found.md5);
    Line(text, "sha1:", found.sha1);
  }
  if (!found.content_sha1.empty())
    Line(text, "content sha1:", found.content_sha1);
  for (const std::string& note : found.notes)
    Line(text, "note:", note);
  // With a dat file every report gets a dat line, "no entry matches" included; without one there
  // is none.
  if (file.dat_given)
    Line(text, "dat:", DatText(file));
  // The verdict always closes the block, whatever lines came before it.
  Line(text, "verdict:", std::string(verify::VerdictName(found.verdict)));
  return text;
}

}  // namespace vavizi::cli
