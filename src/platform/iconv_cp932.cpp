// CP932 conversions through the C library's iconv, under the name "CP932" (never "SHIFT_JIS", which
// maps 0x5C to the yen sign and refuses common characters such as "～").
#include "core/character_sequences.h"
#include "platform/system_cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace vavizi
{

namespace
{

// Converts with iconv; on an input sequence it cannot take, appends `replacement` and skips
// `skip_bytes(input)` bytes of input.
template <typename Skip>
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, Skip skip_bytes)
{
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::string(input);
  std::string output;
  output.reserve(input.size() * 2);
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char chunk[256];
  while (in_left > 0)
  {
    char* out = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
    output.append(chunk, static_cast<std::size_t>(out - chunk));
    if (rc != static_cast<std::size_t>(-1))
      continue;
    if (errno == E2BIG)
      continue;
    // EILSEQ (not convertible) or EINVAL (cut short at the end): replace and go on.
    output.append(replacement);
    const std::size_t skip = std::min(in_left, skip_bytes(std::string_view(in, in_left)));
    in += skip;
    in_left -= skip;
  }
  char* out = chunk;
  std::size_t out_left = sizeof chunk;
  iconv(cd, nullptr, nullptr, &out, &out_left);
  output.append(chunk, static_cast<std::size_t>(out - chunk));
  iconv_close(cd);
  return output;
}

}  // namespace

std::string Utf8ToCp932(std::string_view utf8)
{
  return Convert("CP932", "UTF-8", utf8, "?", Utf8SequenceLength);
}

std::string Cp932ToUtf8(std::string_view cp932)
{
  return Convert("UTF-8", "CP932", cp932, "\xEF\xBF\xBD", Cp932SequenceLength);
}

}  // namespace vavizi
