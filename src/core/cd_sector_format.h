// The inside of a CD sector, as ECMA-130 defines it: where the sync pattern, the header, the
// CD-ROM XA subheader, the user data, the EDC, the zero fill and the two layers of ECC stand. Every
// offset is from the start of a 2352-byte sector; a 2336-byte sector is the same sector without its
// first 16 bytes (sync and header).
//
//   Mode 1                        Mode 2 Form 1                 Mode 2 Form 2
//   0     12  sync                0     12  sync                0     12  sync
//   12    4   header (mm ss ff    12    4   header              12    4   header
//             in BCD, mode 1)                                   16    8   subheader, twice
//   16    2048 user data          16    8   subheader, twice    24    2324 user data
//   2064  4   EDC of 0-2063       24    2048 user data          2348  4   EDC of 16-2347
//   2068  8   zero fill           2072  4   EDC of 16-2071                (0: none)
//   2076  172 ECC P               2076  172 ECC P
//   2248  104 ECC Q               2248  104 ECC Q
//
// The ECC covers bytes 12 to 2075 (P) and 12 to 2247 (Q); in Mode 2 Form 1 it is computed with the
// header taken as zero. The EDC is stored little-endian. A sector's address is its number plus
// 150 frames (the two-second lead-in), as minutes, seconds and frames of 75.
#pragma once

#include "core/sector_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vavizi::cd
{

inline constexpr std::size_t SYNC_SIZE = 12;
inline constexpr std::array<std::uint8_t, SYNC_SIZE> SYNC_PATTERN = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
inline constexpr std::size_t HEADER_OFFSET = 12;
inline constexpr std::size_t HEADER_SIZE = 4;
inline constexpr std::size_t MODE_OFFSET = 15;
inline constexpr std::uint8_t MODE_1 = 1;
inline constexpr std::uint8_t MODE_2 = 2;

// Bytes in front of a 2336-byte sector's first byte in the 2352-byte sector it comes from.
inline constexpr std::size_t MODE2_SECTOR_START = SYNC_SIZE + HEADER_SIZE;  // 16
static_assert(RAW_SECTOR_SIZE - MODE2_SECTOR_START == MODE2_SECTOR_SIZE);

inline constexpr std::size_t SUBHEADER_OFFSET = 16;
inline constexpr std::size_t SUBHEADER_COPY_SIZE = 4;  // file, channel, submode, coding
inline constexpr std::size_t SUBMODE_OFFSET = SUBHEADER_OFFSET + 2;

inline constexpr std::size_t MODE1_DATA_OFFSET = 16;
inline constexpr std::size_t MODE1_EDC_OFFSET = 2064;
inline constexpr std::size_t ZERO_FILL_OFFSET = 2068;
inline constexpr std::size_t ZERO_FILL_SIZE = 8;
inline constexpr std::size_t FORM1_DATA_OFFSET = 24;
inline constexpr std::size_t FORM1_EDC_OFFSET = 2072;
inline constexpr std::size_t FORM2_DATA_OFFSET = 24;
inline constexpr std::size_t FORM2_DATA_SIZE = 2324;
inline constexpr std::size_t FORM2_EDC_OFFSET = 2348;
inline constexpr std::size_t EDC_SIZE = 4;

// The ECC block: header to Q parity, 1170 16-bit words, as 26 rows of 43 words.
inline constexpr std::size_t ECC_BLOCK_OFFSET = HEADER_OFFSET;
inline constexpr std::size_t ECC_BLOCK_SIZE = RAW_SECTOR_SIZE - ECC_BLOCK_OFFSET;  // 2340
inline constexpr std::size_t ECC_P_OFFSET = 2076;
inline constexpr std::size_t ECC_P_SIZE = 172;
inline constexpr std::size_t ECC_Q_OFFSET = 2248;
inline constexpr std::size_t ECC_Q_SIZE = 104;
static_assert(ECC_Q_OFFSET + ECC_Q_SIZE == RAW_SECTOR_SIZE);

inline constexpr std::int64_t LEAD_IN_FRAMES = 150;
inline constexpr std::int64_t FRAMES_PER_SECOND = 75;
inline constexpr std::int64_t SECONDS_PER_MINUTE = 60;

}  // namespace vavizi::cd
