// The KEB header and the raw extension block by their tables, byte by byte.
#include "support/keb_header_bytes.h"

#include <algorithm>
#include <initializer_list>

namespace vavizi::testing
{
namespace
{

void Put(Bytes& header, std::size_t offset, std::initializer_list<std::uint8_t> bytes)
{
  std::copy(bytes.begin(), bytes.end(), header.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutLittleEndian(Bytes& header, std::size_t offset, std::uint32_t value)
{
  Put(header, offset,
      {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)});
}

}  // namespace

Bytes KebHeaderBytes(keb::Form form, std::uint32_t image_size, std::string_view description)
{
  const bool raw = form == keb::Form::Raw;
  Bytes header(512, 0x00);
  Put(header, 0, {raw ? std::uint8_t{0x05} : std::uint8_t{0x00}});  // the kind
  Put(header, 2, {raw ? std::uint8_t{0x06} : std::uint8_t{0x00}});
  Put(header, 5, {0x80});  // 16 zero sectors go back in front
  PutLittleEndian(header, 8, raw ? image_size + 274432 : image_size);
  std::copy(description.begin(), description.end(), header.begin() + 12);
  Put(header, 140, {'K', 'E', 'B', ' ', 'V', '1', '.', '0'});
  if (raw)
  {
    // The fixed bytes of a raw image's header, its table of 70 groups last.
    Put(header, 152, {0x10});
    Put(header, 156, {0x01, 0x01, 0xFF, 0xFF, 0xFF});
    Put(header, 162, {0x10, 0x02, 0x00, 0x00, 0x41});
    for (std::size_t group = 1; group < 70; ++group)
      Put(header, 162 + 5 * group, {0x00, 0x02, 0x00, 0x00, 0x00});
  }
  return header;
}

Bytes RawBlockBytes(std::uint32_t sector_count)
{
  Bytes block(9590, 0x00);
  Put(block, 0, {0x10});
  PutLittleEndian(block, 4, sector_count);
  Put(block, 8, {0x03});             // the compression kind as written
  PutLittleEndian(block, 9, 10102);  // where the first sector starts
  return block;
}

}  // namespace vavizi::testing
