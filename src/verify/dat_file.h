// Logiqx XML dat files, the form in which the public databases of verified dumps publish them:
//   <datafile><game name="…"><rom name="…" size="…" crc="…" md5="…" sha1="…"/>…</game></datafile>
// A dat file comes from strangers, so it is read with care: by pugixml, which declares no entity
// and loads nothing from outside (a DOCTYPE's own entities expand to nothing, an external one
// reads no file), and only up to MAXIMUM_DAT_SIZE, so that its memory stays bounded.
#pragma once

#include "core/file_system.h"
#include "core/system_error.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vavizi::verify
{

// The largest dat file read: the largest the databases publish are a few tens of megabytes; the
// parsed tree takes about three times the file.
inline constexpr std::int64_t MAXIMUM_DAT_SIZE = std::int64_t{64} << 20;

struct DatRom
{
  std::string game;
  std::string name;
  std::optional<std::uint64_t> size;
  std::string crc32;  // lower-case hexadecimal, empty when not given
  std::string md5;
  std::string sha1;
};

struct DatRead
{
  std::vector<DatRom> roms;  // every rom of every game, in the file's order
  std::string error;         // what is wrong with the file, when it could not be used
  SystemError system_error;  // the system's reason when it could not be opened
};

// Parses the text of a dat file in place (the parser writes into `text`, which saves a copy).
[[nodiscard]] DatRead ParseDat(std::span<char> text);

// Reads and parses the dat file at `path`.
[[nodiscard]] DatRead ReadDatFile(FileSystem& files, const std::string& path);

struct DatMatch
{
  std::string game;
  std::string rom;
  bool name_matches = false;  // the file's own name is the rom's
};

// The first rom whose size and SHA-1 agree with the file's (size and CRC-32 for a rom without a
// SHA-1); empty when none does.
[[nodiscard]] std::optional<DatMatch> FindInDat(const std::vector<DatRom>& roms, std::uint64_t size,
                                                const std::string& sha1, const std::string& crc32,
                                                const std::string& file_name);

}  // namespace vavizi::verify
