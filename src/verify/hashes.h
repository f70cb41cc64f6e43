// The whole-file hashes verify reports, the ones the databases of verified dumps list: CRC-32, MD5
// and SHA-1. One small interface; CMake chooses what is behind it: OpenSSL's libcrypto on Linux
// and the system's CNG (bcrypt) on Windows for MD5 and SHA-1, zlib on both for CRC-32.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vavizi::verify
{

enum class HashKind
{
  Crc32,
  Md5,
  Sha1,
};

class Hasher
{
public:
  virtual ~Hasher() = default;
  virtual void Update(std::span<const std::uint8_t> bytes) = 0;
  // The digest of everything given (big-endian for CRC-32, as it is written); call once.
  [[nodiscard]] virtual std::vector<std::uint8_t> Finish() = 0;
};

// A hasher of `kind`; empty only when the library cannot give one.
[[nodiscard]] std::unique_ptr<Hasher> MakeHasher(HashKind kind);

// zlib's CRC-32, the same on every system.
[[nodiscard]] std::unique_ptr<Hasher> MakeCrc32Hasher();

// Lower-case hexadecimal, as the databases list digests.
[[nodiscard]] std::string HexText(std::span<const std::uint8_t> digest);

}  // namespace vavizi::verify
