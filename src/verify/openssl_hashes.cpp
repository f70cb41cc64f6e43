// MD5 and SHA-1 by OpenSSL's libcrypto (its EVP interface, which picks the fastest code the
// processor allows, SHA extensions included).
#include "verify/hashes.h"

#include <openssl/evp.h>

namespace vavizi::verify
{
namespace
{

class EvpHasher final : public Hasher
{
public:
  explicit EvpHasher(const EVP_MD* method) : m_context(EVP_MD_CTX_new())
  {
    // If the context cannot be made or set up, m_ready stays false and MakeHasher returns null;
    // the destructor still frees the context, which EVP_MD_CTX_free allows for null.
    m_ready = m_context != nullptr && EVP_DigestInit_ex(m_context, method, nullptr) == 1;
  }
  ~EvpHasher() override { EVP_MD_CTX_free(m_context); }
  EvpHasher(const EvpHasher&) = delete;
  EvpHasher& operator=(const EvpHasher&) = delete;

  [[nodiscard]] bool Ready() const { return m_ready; }

  void Update(std::span<const std::uint8_t> bytes) override
  {
    EVP_DigestUpdate(m_context, bytes.data(), bytes.size());
  }

  std::vector<std::uint8_t> Finish() override
  {
    // Sized for the largest digest libcrypto gives, then cut to the length it wrote: 16 bytes for
    // MD5, 20 for SHA-1.
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    EVP_DigestFinal_ex(m_context, digest.data(), &size);
    digest.resize(size);
    return digest;
  }

private:
  EVP_MD_CTX* m_context;
  bool m_ready = false;
};

}  // namespace

std::unique_ptr<Hasher> MakeHasher(HashKind kind)
{
  if (kind == HashKind::Crc32)
    return MakeCrc32Hasher();
  // Any kind other than CRC-32 and MD5, which is SHA-1 here, gets EVP_sha1.
  auto hasher = std::make_unique<EvpHasher>(kind == HashKind::Md5 ? EVP_md5() : EVP_sha1());
  if (!hasher->Ready())
    return nullptr;
  return hasher;
}

}  // namespace vavizi::verify
