// What the end-to-end tests of vavizi-cli share besides their folder: the outcome lines as a user
// reads them, sources with the destination a finished run makes of them, bytes to build sources
// from, whole-file reads and writes, and the names in a folder.
#pragma once

#include "core/keb_format.h"
#include "core/messages.h"
#include "core/text_format.h"
#include "platform/system_cp932.h"
#include "support/image_builder.h"
#include "support/keb_header_bytes.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace vavizi::testing
{

inline constexpr std::size_t DATA = 2048;
inline constexpr std::size_t SYSTEM_AREA = 16 * DATA;

// Message lines as a user reads them.
inline const std::string NO_EXTENSION = "拡張子が有りません";
inline const std::string ABORTED = "変換を中止しました";
inline const std::string NOT_ISO = "ＩＳＯファイルでは有りません";
inline const std::string NOT_KEB = "ＫＥＢファイルでは有りません";
inline const std::string NOT_UNCOMPRESSED = "ＫＥＢファイルが無圧縮では有りません";
inline const std::string TOO_LARGE = "ファイルサイズが2GBを超えています";
inline const std::string WRITE_ERROR = "ライトエラーです";
inline const std::string NO_SPACE = "格納ドライブの空きがありません";
// The line of a file that cannot be opened, "%s" standing for its path.
inline const std::string CANNOT_OPEN_FORMAT = "ﾌｧｲﾙ(%s)がｵｰﾌﾟﾝ出来ません";

// The line of a finished conversion.
inline std::string Done(const std::string& destination)
{
  return "ﾌｧｲﾙ(" + destination + ")が出来ました";
}

inline std::string CannotOpen(const std::string& path)
{
  return FillPlaceholder(CANNOT_OPEN_FORMAT, path);
}

inline std::string WrongExtension(const std::string& extension)
{
  return "拡張子(" + extension + ")は違っています";
}

inline Bytes RandomBytes(std::size_t count, std::uint32_t seed)
{
  std::mt19937 generator(seed);
  Bytes bytes(count);
  for (std::uint8_t& byte : bytes)
    byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

// `count` bytes of `bytes` from `from` on (all the rest without a count).
inline Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count = std::string::npos)
{
  const std::size_t end = count == std::string::npos ? bytes.size() : from + count;
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

inline Bytes Concatenated(const Bytes& first, const Bytes& second)
{
  Bytes bytes = first;
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

// A source and the destination a finished run makes of it.
struct Conversion
{
  std::string source_name;
  std::string destination_name;
  Bytes source;
  Bytes destination;
};

// An ISO of `sectors` sectors and the plain KEB image of it with the default description.
inline Conversion IsoToKeb(int sectors)
{
  const Bytes iso = MakeIsoData(sectors);
  const Bytes header = KebHeaderBytes(keb::Form::Plain, static_cast<std::uint32_t>(iso.size()),
                                      DEFAULT_DESCRIPTION_CP932);
  const Bytes data(iso.begin() + SYSTEM_AREA, iso.end());
  return {"disc.iso", "disc.KEB", iso, Concatenated(header, data)};
}

// A KEB image of `blocks` whole blocks and a last block of `tail` bytes, and the ISO of it: the
// last block comes out padded to a whole sector.
inline Conversion KebToIso(std::size_t blocks, std::size_t tail)
{
  const Bytes data = Pattern(blocks * DATA + tail, 7);
  Bytes padded = data;
  padded.resize((blocks + (tail > 0 ? 1 : 0)) * DATA, 0);
  return {"disc.KEB", "disc.ISO", MakeKebImage(data), Concatenated(Bytes(SYSTEM_AREA, 0), padded)};
}

inline Bytes ReadBytes(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::set<std::string> FolderEntries(const std::filesystem::path& folder)
{
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace vavizi::testing
