// What verify finds in one file: its kind, the checks each sector carries, the whole file's
// CRC-32, MD5 and SHA-1, the content SHA-1 (the 2048-byte user data from sector 16 on: the bytes a
// plain KEB image stores, so one disc gives one value in every form), what info would note, and a
// verdict. The file is read once: one thread takes the whole file's MD5 and CRC-32 while the
// other takes its SHA-1, checks the sectors and hashes their user data.
#pragma once

#include "core/program_state.h"
#include "core/sector_check.h"
#include "core/system_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vavizi::verify
{

enum class ImageKind
{
  Iso2048,
  Image2336,
  Image2352Mode1,
  Image2352Xa,
  KebPlain,
  KebRaw,
  Unrecognised,
};

enum class Verdict
{
  Good,        // every sector that carries checks passes them, and nothing is missing
  Damaged,     // a sector fails a check
  Truncated,   // the file ends before the disc it holds does
  Unreadable,  // it cannot be opened or read, or holds no disc this program recognises
};

// "iso-2048", "image-2336", "image-2352-mode1", "image-2352-xa", "keb-plain", "keb-raw",
// "unrecognised".
[[nodiscard]] std::string_view KindName(ImageKind kind);
// "good", "damaged", "truncated", "unreadable".
[[nodiscard]] std::string_view VerdictName(Verdict verdict);

struct SectorError
{
  std::int64_t sector = 0;  // counted from 0 at the start of the disc
  cd::CheckSet checks = 0;  // the checks it fails
};

struct Verification
{
  ImageKind kind = ImageKind::Unrecognised;
  std::int64_t size = 0;
  // The disc's whole sectors the file holds, numbered as on the disc (a KEB image's system area,
  // which it restores, counted).
  std::int64_t sectors = 0;
  bool sectors_checked = false;  // the sectors carry checks, and every one was checked
  // Lower-case hexadecimal; empty when not known (the file could not be read to its end).
  std::string crc32;
  std::string md5;
  std::string sha1;
  std::string content_sha1;  // empty for a file that holds no recognised disc
  std::vector<SectorError> errors;
  std::vector<std::string> notes;
  Verdict verdict = Verdict::Good;
  SystemError system_error;  // why the file could not be opened, as the file system said
  bool stopped = false;      // the user stopped the run (Ctrl-C): nothing above is to be reported
};

// Verifies the file at `path`: opened through the context's file system, progress through its
// front, stopped when the front asks to abort.
[[nodiscard]] Verification VerifyImage(ConversionContext& context, const std::string& path);

}  // namespace vavizi::verify
