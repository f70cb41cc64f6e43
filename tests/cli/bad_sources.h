// Sources that no conversion can take, built from a real ISO, for the end-to-end tables of
// vavizi-cli on Linux and of vavizi-cli.exe under Wine: each case names the file, the line the
// program must print, and how the file is made.
#pragma once

#include "cli_test_files.h"

#include "support/image_builder.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace vavizi::testing
{

struct BadSource
{
  std::string name;
  std::string file;     // the source's name in the test folder
  std::string message;  // the outcome line
  // Builds the source from the test ISO (or not at all, for a missing file).
  void (*build)(const std::filesystem::path& path, const Bytes& iso);
};

inline void PrintTo(const BadSource& test_case, std::ostream* out)
{
  *out << test_case.name;
}

namespace bad_source
{

inline void Missing(const std::filesystem::path&, const Bytes&) {}

inline void Empty(const std::filesystem::path& path, const Bytes&)
{
  WriteBytes(path, {});
}

// Cut one byte short of the volume descriptor.
inline void Truncated(const std::filesystem::path& path, const Bytes& iso)
{
  WriteBytes(path, Slice(iso, 0, SYSTEM_AREA + DATA - 1));
}

inline void NotACd(const std::filesystem::path& path, const Bytes&)
{
  WriteBytes(path, RandomBytes(100'000, 4));
}

inline void Sparse2GiB(const std::filesystem::path& path, const Bytes& iso)
{
  WriteBytes(path, iso);
  std::filesystem::resize_file(path, std::uintmax_t{1} << 31);
}

// An ISO followed by 4 GiB of holes: a length kept in 32 bits would be the ISO's own, which
// converts.
inline void IsoPast4GiB(const std::filesystem::path& path, const Bytes& iso)
{
  WriteBytes(path, iso);
  std::filesystem::resize_file(path, iso.size() + (std::uintmax_t{1} << 32));
}

// The same for a KEB image of the ISO.
inline void KebPast4GiB(const std::filesystem::path& path, const Bytes& iso)
{
  const Bytes keb = MakeKebImage(Slice(iso, SYSTEM_AREA));
  WriteBytes(path, keb);
  std::filesystem::resize_file(path, keb.size() + (std::uintmax_t{1} << 32));
}

inline void WrongMagic(const std::filesystem::path& path, const Bytes& iso)
{
  WriteBytes(path, MakeKebImage(Slice(iso, SYSTEM_AREA), 0, 0x80, "KEB V2.0"));
}

inline void UnknownKind(const std::filesystem::path& path, const Bytes& iso)
{
  WriteBytes(path, MakeKebImage(Slice(iso, SYSTEM_AREA), 7));
}

// Shorter than the magic's place in a header.
inline void ShortKeb(const std::filesystem::path& path, const Bytes&)
{
  WriteBytes(path, Bytes(100, 0));
}

inline void AFolder(const std::filesystem::path& path, const Bytes&)
{
  std::filesystem::create_directories(path);
}

}  // namespace bad_source

}  // namespace vavizi::testing
