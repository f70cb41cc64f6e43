// A Video CD made by Debian's vcdimager, for the tests that need sectors written by a third party:
// its ISO 9660 file system and VCD files are Mode 2 Form 1 sectors, its MPEG track Form 2 sectors,
// each with the EDC and ECC vcdimager computes. vcdimager wants an MPEG-1 program stream; a small
// one is written here: packs of 2324 bytes (one Form 2 sector each) carrying video headers, which
// vcdimager reads without decoding a picture.
#pragma once

#include "cli_test_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vavizi::testing
{

class BitWriter
{
public:
  void Put(std::uint64_t value, int bits)
  {
    for (int bit = bits - 1; bit >= 0; --bit)
    {
      m_byte = static_cast<std::uint8_t>((m_byte << 1) | ((value >> bit) & 1U));
      if (++m_bits == 8)
      {
        m_bytes.push_back(m_byte);
        m_bits = 0;
      }
    }
  }
  [[nodiscard]] const Bytes& Written() const { return m_bytes; }

private:
  Bytes m_bytes;
  std::uint8_t m_byte = 0;
  int m_bits = 0;
};

inline void Append(Bytes& bytes, const Bytes& more)
{
  bytes.insert(bytes.end(), more.begin(), more.end());
}

inline Bytes StartCode(std::uint8_t code)
{
  return {0, 0, 1, code};
}

// `frames` pictures of video headers at 352 x 288, 25 per second, as MPEG-1 video.
inline Bytes VideoStream(int frames)
{
  Bytes video;
  for (int frame = 0; frame < frames; ++frame)
  {
    if (frame % 12 == 0)
    {
      BitWriter sequence;
      sequence.Put(352, 12), sequence.Put(288, 12), sequence.Put(8, 4), sequence.Put(3, 4);
      sequence.Put(2875, 18), sequence.Put(1, 1), sequence.Put(20, 10), sequence.Put(1, 1);
      sequence.Put(0, 2);
      Append(video, StartCode(0xB3));
      Append(video, sequence.Written());
      BitWriter group;
      group.Put(0, 12), group.Put(1, 1), group.Put(0, 6), group.Put(frame % 64, 6);
      group.Put(1, 1), group.Put(0, 6);
      Append(video, StartCode(0xB8));
      Append(video, group.Written());
    }
    BitWriter picture;
    picture.Put(static_cast<std::uint64_t>(frame % 12), 10), picture.Put(1, 3);
    picture.Put(0xFFFF, 16), picture.Put(0, 3);
    Append(video, StartCode(0x00));
    Append(video, picture.Written());
    Append(video, StartCode(0x01));
    Append(video, Pattern(3000, static_cast<std::uint8_t>(frame)));
  }
  return video;
}

// The video in packs of 2324 bytes, each a pack header, the system header in the first, and one
// video packet padded at its front.
inline Bytes ProgramStream(int frames)
{
  constexpr std::size_t PACK = 2324;
  const Bytes video = VideoStream(frames);
  Bytes stream;
  std::size_t at = 0;
  for (std::uint64_t clock = 0; at < video.size(); clock += 3600)
  {
    BitWriter header;
    header.Put(0b0010, 4), header.Put(clock >> 30, 3), header.Put(1, 1);
    header.Put(clock >> 15, 15), header.Put(1, 1), header.Put(clock, 15), header.Put(1, 1);
    header.Put(1, 1), header.Put(3528, 22), header.Put(1, 1);
    Bytes pack = StartCode(0xBA);
    Append(pack, header.Written());
    if (at == 0)
    {
      BitWriter system;
      system.Put(1, 1), system.Put(3528, 22), system.Put(1, 1), system.Put(1, 6);
      system.Put(0b01111, 5), system.Put(1, 5), system.Put(0xFF, 8);
      system.Put(0xE0, 8), system.Put(0b111, 3), system.Put(46, 13);
      Append(pack, StartCode(0xBB));
      const Bytes body = system.Written();
      Append(pack, {0, static_cast<std::uint8_t>(body.size())});
      Append(pack, body);
    }
    const std::size_t room = PACK - pack.size() - 6 - 3;
    const std::size_t take = std::min(room, video.size() - at);
    Bytes packet(room - take, 0xFF);
    Append(packet, {0x60, 46, 0x0F});
    packet.insert(packet.end(), video.begin() + static_cast<std::ptrdiff_t>(at),
                  video.begin() + static_cast<std::ptrdiff_t>(at + take));
    at += take;
    Append(pack, StartCode(0xE0));
    Append(pack, {static_cast<std::uint8_t>(packet.size() >> 8),
                  static_cast<std::uint8_t>(packet.size())});
    Append(pack, packet);
    Append(stream, pack);
  }
  return stream;
}

}  // namespace vavizi::testing
