// Reading a KEB image's header (and a raw image's record behind it) from a file, by the format's
// reading rules. The conversion back to ISO and vavizi-cli's info both read through here, so
// they judge an image alike.
#pragma once

#include "core/file_system.h"
#include "core/keb_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vavizi
{

struct KebHeaderRead
{
  // Done, NotExpectedKind, NotUncompressed, or ReadError when the file could not be read.
  ResultCode code = ResultCode::Done;
  keb::Reading reading;
  // The bytes read from offset 0: the header, and for kind 5 the record behind it.
  std::array<std::uint8_t, keb::HEADER_SIZE + keb::RECORD_READ_SIZE> bytes{};
  std::size_t count = 0;

  [[nodiscard]] std::span<const std::uint8_t> Bytes() const
  {
    return std::span<const std::uint8_t>(bytes).first(count);
  }
};

// Reads from the start of `file`: 512 bytes, and 256 more for a header of kind 5. Leaves the
// position behind what was read.
[[nodiscard]] KebHeaderRead ReadKebHeader(File& file);

// Whether a KEB image of `length` bytes whose start reads as `header` converts back to ISO: Done,
// or the code the conversion refuses it with. The conversion and vavizi-cli's info both ask here.
[[nodiscard]] ResultCode KebImageVerdict(std::int64_t length, const KebHeaderRead& header);

}  // namespace vavizi
