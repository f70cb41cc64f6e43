// The hashing thread.
#include "verify/hash_worker.h"

namespace vavizi::verify
{

HashWorker::HashWorker(std::size_t slots, std::size_t chunk_size, std::vector<HashKind> kinds)
    : m_slots(slots, std::vector<std::uint8_t>(chunk_size)), m_sizes(slots, 0)
{
  for (const HashKind kind : kinds)
  {
    m_hashers.push_back(MakeHasher(kind));
    // m_ready starts true and is ANDed with each hasher's success, so one kind its library cannot
    // give makes Ready false; an empty kinds list leaves it true.
    m_ready = m_ready && m_hashers.back() != nullptr;
  }
  // The thread starts only when every hasher exists; otherwise m_thread stays unjoinable and the
  // destructor skips the join, so callers must check Ready before handing over chunks.
  if (m_ready)
    m_thread = std::thread([this] { Run(); });
}

HashWorker::~HashWorker()
{
  {
    const std::lock_guard lock(m_mutex);
    // Set under the lock so Run's wait predicate sees it; Run still hashes every chunk already
    // given, since it returns only once m_hashed has caught up with m_given.
    m_ending = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable())
    m_thread.join();
}

std::span<std::uint8_t> HashWorker::NextBuffer()
{
  std::unique_lock lock(m_mutex);
  // m_given - m_hashed counts the chunks handed over but not yet hashed, and never exceeds the
  // slot count. With 4 slots, given 6 and hashed 2, this waits until hashed reaches 3, then
  // returns slot 6 % 4 = 2, whose chunk 2 is done.
  m_changed.wait(lock, [this] { return m_given - m_hashed < m_slots.size(); });
  return m_slots[m_given % m_slots.size()];
}

void HashWorker::Give(std::size_t size)
{
  {
    const std::lock_guard lock(m_mutex);
    // The size is stored before m_given advances, under the same lock Run reads both with, so Run
    // never sees a slot without its size.
    m_sizes[m_given % m_slots.size()] = size;
    ++m_given;
  }
  m_changed.notify_all();
}

std::vector<std::string> HashWorker::Finish()
{
  {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_hashed == m_given; });
  }
  std::vector<std::string> digests;
  for (const std::unique_ptr<Hasher>& hasher : m_hashers)
    digests.push_back(HexText(hasher->Finish()));
  return digests;
}

void HashWorker::Run()
{
  for (;;)
  {
    std::span<const std::uint8_t> chunk;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_hashed < m_given || m_ending; });
      // Reached with nothing pending only when ending, so no given chunk is ever dropped.
      if (m_hashed == m_given)
        return;
      const std::size_t slot = m_hashed % m_slots.size();
      // Only the span is taken under the lock; hashing runs outside it so the reader can fill
      // other slots meanwhile, and this slot is not handed out again until m_hashed passes it.
      chunk = std::span<const std::uint8_t>(m_slots[slot]).first(m_sizes[slot]);
    }
    for (const std::unique_ptr<Hasher>& hasher : m_hashers)
      hasher->Update(chunk);
    {
      const std::lock_guard lock(m_mutex);
      // Advancing m_hashed frees the slot for NextBuffer and may satisfy Finish's wait, hence the
      // notify below.
      ++m_hashed;
    }
    m_changed.notify_all();
  }
}

}  // namespace vavizi::verify
