// The KEB header read from a file.
#include "core/keb_reader.h"

#include "core/conversion.h"

namespace vavizi
{

KebHeaderRead ReadKebHeader(File& file)
{
  KebHeaderRead read;
  const std::span<std::uint8_t> buffer(read.bytes);
  if (!file.Seek(0))
  {
    read.code = ResultCode::ReadError;
    return read;
  }
  const IoResult header = file.Read(buffer.first(keb::HEADER_SIZE));
  read.count = header.count;
  if (header.failed)
  {
    read.code = ResultCode::ReadError;
    return read;
  }
  read.reading = keb::ReadHeader(read.Bytes());
  // The record is read only behind a whole header; a shorter file has none to read.
  if (read.reading.code == ResultCode::Done && read.reading.needs_record &&
      header.count == keb::HEADER_SIZE)
  {
    const IoResult record = file.Read(buffer.subspan(keb::HEADER_SIZE, keb::RECORD_READ_SIZE));
    read.count += record.count;
    if (record.failed)
    {
      read.code = ResultCode::ReadError;
      return read;
    }
  }
  if (read.reading.code == ResultCode::Done && read.reading.needs_record)
    read.reading = keb::ReadRecord(read.reading, read.Bytes());
  read.code = read.reading.code;
  return read;
}

ResultCode KebImageVerdict(std::int64_t length, const KebHeaderRead& header)
{
  if (length < 0)
    return ResultCode::ReadError;
  if (length >= MAXIMUM_SOURCE_LENGTH)
    return ResultCode::TooLarge;
  return header.code;
}

}  // namespace vavizi
