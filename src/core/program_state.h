// The program-wide state shared by the conversion command, the conversion routines and the main
// window's handlers. The main window owns the one instance and hands it to every core function.
#pragma once

#include "core/clock.h"
#include "core/conversion_front.h"
#include "core/cp932.h"
#include "core/file_system.h"

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

namespace vavizi
{

inline constexpr std::size_t WORK_BUFFER_SIZE = 4096;

// Room for one run of the copy loop, page-aligned for the system's reads and writes; allocated at
// the first run and kept, so that the copy allocates nothing as it goes.
class RunBuffer
{
public:
  static constexpr std::size_t ALIGNMENT = 4096;

  [[nodiscard]] std::span<std::uint8_t> Bytes(std::size_t size)
  {
    if (size > m_size)
    {
      m_bytes.reset(new (std::align_val_t{ALIGNMENT}) std::uint8_t[size]);
      m_size = size;
    }
    return {m_bytes.get(), size};
  }

private:
  struct AlignedDelete
  {
    void operator()(std::uint8_t* bytes) const
    {
      ::operator delete[](bytes, std::align_val_t{ALIGNMENT});
    }
  };
  std::unique_ptr<std::uint8_t[], AlignedDelete> m_bytes;
  std::size_t m_size = 0;
};

// What a conversion found that its result code does not say.
struct ConversionNotes
{
  // Why the source or the destination could not be opened, when the system said.
  SystemError system_error;
  // The sector layout the source was recognised by (1 to 4); 0 when it was not.
  int layout = 0;
  // Form 2 sectors (video, audio) of which a plain image keeps only 2048 bytes each.
  std::int64_t form2_sectors = 0;
  // Whole sectors after the end of the ISO 9660 volume (further tracks, audio), copied as well.
  std::int64_t sectors_past_volume = 0;
  // Bytes a KEB image's header calls for that the file does not hold (a cut-short image); the ISO
  // holds only the data present.
  std::int64_t missing_bytes = 0;
  // Copied sectors whose EDC fails (their data may be damaged), and the first of their numbers.
  std::int64_t edc_failed_sectors = 0;
  std::vector<std::int64_t> first_edc_failures;

  friend bool operator==(const ConversionNotes&, const ConversionNotes&) = default;
};

struct ProgramState
{
  // 1 once a file of the source list has been selected; the window starts no conversion while 0.
  int file_selected = 0;
  // 1 once the user agreed to overwrite the destination; lives for one command.
  int confirmed = 0;
  // Room on the destination drive in units of 1000 bytes, as last taken from its drive selector.
  std::int64_t destination_free_space = 0;
  // True from the start to the end of a conversion command: a second one must not begin.
  bool command_running = false;
  // Whether the run waits for the next clock second before it starts timing (the window does; the
  // command-line program starts at once).
  bool align_to_clock_second = true;

  ConversionNotes notes;
  std::array<std::uint8_t, WORK_BUFFER_SIZE> work_buffer{};
  std::array<std::uint8_t, WORK_BUFFER_SIZE> probe_buffer{};
  RunBuffer run_buffer;

  // Full path of the last file a selection found on disk.
  std::string remembered_file_name;
  // The folder current at start-up, ending in a separator; home of the window state file.
  std::string start_directory;
  // 1 until the main window's first paint has restored the saved window state.
  int first_paint = 0;
};

// What a conversion runs against: the state, the front that runs it and the system's services.
struct ConversionContext
{
  ProgramState& state;
  ConversionFront& front;
  FileSystem& files;
  Clock& clock;
  // Encodes the description for the KEB header.
  const Cp932Codec& cp932;
};

}  // namespace vavizi
