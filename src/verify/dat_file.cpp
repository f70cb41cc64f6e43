// Reading Logiqx dat files with pugixml. Only elements and attributes are kept (no text, comments
// or processing instructions), entities are the five predefined and character references, and the
// DOCTYPE is skipped with whatever it declares.
#include "verify/dat_file.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <string_view>

namespace vavizi::verify
{
namespace
{

// Lowers ASCII letters only and leaves every other byte as it is, so UTF-8 names pass through
// unchanged while hexadecimal digests compare without regard to case.
std::string Lower(std::string_view text)
{
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c)
                 { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

std::optional<std::uint64_t> Number(std::string_view text)
{
  std::uint64_t value = 0;
  // The whole text must be digits: "12k", a sign, an empty value or a number past 64 bits gives
  // nullopt.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

// A CRC-32 as the databases write it: eight digits, leading zeros kept.
std::string Crc32Text(std::string_view text)
{
  // Pads short values, so "1A2B" becomes "00001a2b"; an empty value stays empty and a longer one
  // is kept as it is.
  std::string crc = Lower(text);
  if (!crc.empty() && crc.size() < 8)
    crc.insert(0, 8 - crc.size(), '0');
  return crc;
}

}  // namespace

DatRead ParseDat(std::span<char> text)
{
  DatRead read;
  pugi::xml_document document;
  constexpr unsigned FLAGS = pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol;
  // The document's nodes point into `text`; the values are copied into std::string below, so the
  // buffer only has to outlive this call.
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(text.data(), text.size(), FLAGS, pugi::encoding_auto);
  if (!parsed)
  {
    read.error = std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                 std::to_string(parsed.offset);
    return read;
  }
  const pugi::xml_node datafile = document.child("datafile");
  if (!datafile)
  {
    read.error = "not a Logiqx dat file: no <datafile> element";
    return read;
  }
  // Games are "game" in most dats, "machine" in some.
  for (const pugi::xml_node game : datafile.children())
  {
    const std::string_view kind = game.name();
    if (kind != "game" && kind != "machine")
      continue;
    for (const pugi::xml_node rom : game.children("rom"))
    {
      DatRom entry;
      // A missing attribute reads as an empty string.
      entry.game = game.attribute("name").value();
      entry.name = rom.attribute("name").value();
      // A rom without a usable size keeps nullopt, which FindInDat never matches.
      entry.size = Number(rom.attribute("size").value());
      entry.crc32 = Crc32Text(rom.attribute("crc").value());
      entry.md5 = Lower(rom.attribute("md5").value());
      entry.sha1 = Lower(rom.attribute("sha1").value());
      read.roms.push_back(std::move(entry));
    }
  }
  return read;
}

DatRead ReadDatFile(FileSystem& files, const std::string& path)
{
  DatRead read;
  Opened<File> opened = files.OpenRead(path);
  if (!opened.file)
  {
    read.system_error = opened.error;
    read.error = "cannot be opened";
    return read;
  }
  File& file = *opened.file;
  const std::int64_t length = file.Length();
  // A failed Length of -1 passes here; it is caught after the read.
  if (length > MAXIMUM_DAT_SIZE)
  {
    (void)file.Close();
    read.error = "is " + std::to_string(length >> 20) + " MiB; dat files over " +
                 std::to_string(MAXIMUM_DAT_SIZE >> 20) +
                 " MiB are not read (the largest published ones are a few tens of MiB)";
    return read;
  }
  // A negative length gives an empty buffer rather than a huge one.
  std::vector<char> text(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)));
  const bool got = file.ReadAll(
      std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  // Closed whether or not the read worked.
  const bool closed = file.Close();
  if (length < 0 || !got || !closed)
  {
    read.error = "cannot be read";
    return read;
  }
  return ParseDat(text);
}

std::optional<DatMatch> FindInDat(const std::vector<DatRom>& roms, std::uint64_t size,
                                  const std::string& sha1, const std::string& crc32,
                                  const std::string& file_name)
{
  for (const DatRom& rom : roms)
  {
    // A rom with no size is skipped, since nullopt equals no number.
    if (rom.size != size)
      continue;
    // SHA-1 decides when the rom has one, CRC-32 only otherwise, and a rom with neither never
    // agrees. The dat's digests are lower-case, so the caller's must be too.
    const bool agrees =
        rom.sha1.empty() ? !rom.crc32.empty() && rom.crc32 == crc32 : rom.sha1 == sha1;
    if (agrees)
      return DatMatch{rom.game, rom.name, rom.name == file_name};
  }
  return std::nullopt;
}

}  // namespace vavizi::verify
