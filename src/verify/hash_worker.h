// Whole-file hashes on a thread of their own, fed the file's chunks in order from a ring of
// buffers that the reading thread fills: the reader hands a chunk over, goes on checking its
// sectors, and only waits when it would overwrite a chunk not yet hashed.
#pragma once

#include "verify/hashes.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace vavizi::verify
{

class HashWorker
{
public:
  // `slots` buffers of `chunk_size` bytes each; the hashes of `kinds`, in that order.
  HashWorker(std::size_t slots, std::size_t chunk_size, std::vector<HashKind> kinds);
  ~HashWorker();
  HashWorker(const HashWorker&) = delete;
  HashWorker& operator=(const HashWorker&) = delete;

  // False when a hash library could not be had.
  [[nodiscard]] bool Ready() const { return m_ready; }

  // The buffer for the next chunk, once the chunk it held before has been hashed.
  [[nodiscard]] std::span<std::uint8_t> NextBuffer();
  // Hands the first `size` bytes of the buffer NextBuffer gave to the hashes.
  void Give(std::size_t size);
  // Waits for every chunk given, then gives the digests in lower-case hexadecimal, in the order
  // of the kinds.
  [[nodiscard]] std::vector<std::string> Finish();

private:
  void Run();

  std::vector<std::vector<std::uint8_t>> m_slots;
  std::vector<std::size_t> m_sizes;
  std::vector<std::unique_ptr<Hasher>> m_hashers;
  bool m_ready = true;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::uint64_t m_given = 0;
  std::uint64_t m_hashed = 0;
  bool m_ending = false;
  std::thread m_thread;
};

}  // namespace vavizi::verify
