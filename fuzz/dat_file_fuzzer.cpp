// Parses the input as a dat file. Whatever it holds, the reader either refuses it with a reason or
// gives roms, never both; every digest it gives is lower case; and an entity, declared or not,
// never grows a name beyond the bytes of the input.
#include "fuzz_check.h"
#include "verify/dat_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace vavizi::verify;

namespace
{

bool LowerCase(const std::string& text)
{
  return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::vector<char> text(data, data + size);
  const DatRead read = ParseDat(text);
  FUZZ_CHECK(read.error.empty() || read.roms.empty());
  for (const DatRom& rom : read.roms)
  {
    FUZZ_CHECK(LowerCase(rom.crc32) && LowerCase(rom.md5) && LowerCase(rom.sha1));
    FUZZ_CHECK(rom.game.size() <= size && rom.name.size() <= size);
    if (rom.size && !rom.sha1.empty())
    {
      const auto match = FindInDat(read.roms, *rom.size, rom.sha1, rom.crc32, rom.name);
      FUZZ_CHECK(match && match->name_matches == (match->rom == rom.name));
    }
  }
  return 0;
}
