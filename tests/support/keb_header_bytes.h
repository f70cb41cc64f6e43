// The KEB header a conversion must write, spelled out byte by byte for the tests that check what
// was written. It is built from literal bytes, never by the writer under test (keb::BuildHeader),
// so that a slip in the writer cannot hide in the expectation as well.
#pragma once

#include "core/keb_format.h"
#include "support/image_builder.h"

#include <cstdint>
#include <string_view>

namespace vavizi::testing
{

// The 512-byte header of a plain image (kind 0) or of a raw one (kind 5) of `image_size`, with
// `description` (CP932, at most 126 bytes) stored in it.
[[nodiscard]] Bytes KebHeaderBytes(keb::Form form, std::uint32_t image_size,
                                   std::string_view description);

// The 9,590 bytes from offset 512 to the first sector of a raw image of `sector_count` whole
// sectors.
[[nodiscard]] Bytes RawBlockBytes(std::uint32_t sector_count);

// "ＩＳＯｔｏRID", the description a run offers first, as the header stores it.
inline constexpr std::string_view DEFAULT_DESCRIPTION_CP932 =
    "\x82\x68\x82\x72\x82\x6E\x82\x94\x82\x8F"
    "RID";

}  // namespace vavizi::testing
