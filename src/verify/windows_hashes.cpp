// MD5 and SHA-1 by the system's CNG (bcrypt.dll), which every Windows since Vista has: nothing to
// ship beside vavizi-cli.exe.
#include "verify/hashes.h"

#include <windows.h>

#include <bcrypt.h>

namespace vavizi::verify
{
namespace
{

bool Succeeded(NTSTATUS status)
{
  // NTSTATUS success and informational codes are non-negative; warnings and errors set the top bit
  // and so read as negative.
  return status >= 0;
}

class CngHasher final : public Hasher
{
public:
  explicit CngHasher(LPCWSTR algorithm)
  {
    DWORD size = 0;
    ULONG written = 0;
    // && stops at the first failure, so later steps are skipped; a handle left null is skipped by
    // the destructor too. BCRYPT_HASH_LENGTH gives the digest size in bytes.
    m_ready =
        Succeeded(BCryptOpenAlgorithmProvider(&m_algorithm, algorithm, nullptr, 0)) &&
        Succeeded(BCryptGetProperty(m_algorithm, BCRYPT_HASH_LENGTH,
                                    reinterpret_cast<PUCHAR>(&size), sizeof size, &written, 0)) &&
        Succeeded(BCryptCreateHash(m_algorithm, &m_hash, nullptr, 0, nullptr, 0, 0));
    // Copied even on failure; the size is used only by Finish, and MakeHasher discards a hasher
    // that is not ready.
    m_size = size;
  }
  ~CngHasher() override
  {
    if (m_hash != nullptr)
      BCryptDestroyHash(m_hash);
    if (m_algorithm != nullptr)
      BCryptCloseAlgorithmProvider(m_algorithm, 0);
  }
  CngHasher(const CngHasher&) = delete;
  CngHasher& operator=(const CngHasher&) = delete;

  [[nodiscard]] bool Ready() const { return m_ready; }

  void Update(std::span<const std::uint8_t> bytes) override
  {
    // CNG takes a 32-bit length.
    constexpr std::size_t PART = 1U << 30;
    // Fed in parts of at most 2^30 bytes: a 3 GiB span takes three calls.
    while (!bytes.empty())
    {
      const std::size_t part = bytes.size() < PART ? bytes.size() : PART;
      BCryptHashData(m_hash, const_cast<PUCHAR>(bytes.data()), static_cast<ULONG>(part), 0);
      bytes = bytes.subspan(part);
    }
  }

  std::vector<std::uint8_t> Finish() override
  {
    // BCryptFinishHash needs a buffer of exactly the hash length read at construction: 16 bytes
    // for MD5, 20 for SHA-1.
    std::vector<std::uint8_t> digest(m_size);
    BCryptFinishHash(m_hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return digest;
  }

private:
  BCRYPT_ALG_HANDLE m_algorithm = nullptr;
  BCRYPT_HASH_HANDLE m_hash = nullptr;
  DWORD m_size = 0;
  bool m_ready = false;
};

}  // namespace

std::unique_ptr<Hasher> MakeHasher(HashKind kind)
{
  if (kind == HashKind::Crc32)
    return MakeCrc32Hasher();
  // Any kind other than CRC-32 and MD5 gets SHA-1.
  auto hasher = std::make_unique<CngHasher>(kind == HashKind::Md5 ? BCRYPT_MD5_ALGORITHM
                                                                  : BCRYPT_SHA1_ALGORITHM);
  if (!hasher->Ready())
    return nullptr;
  return hasher;
}

}  // namespace vavizi::verify
