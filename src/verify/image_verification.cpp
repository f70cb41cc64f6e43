// verify's reading of one file: recognise what it holds as the conversion would (a ".KEB" name as
// a KEB image, anything else by its sector layout), note what info would note, then read it once
// from start to end in chunks of whole sectors.
#include "verify/image_verification.h"

#include "verify/hash_worker.h"

#include "core/digit_grouping.h"
#include "core/keb_format.h"
#include "core/keb_reader.h"
#include "core/keb_volume.h"
#include "core/path_rules.h"
#include "core/progress.h"
#include "core/sector_layout.h"

#include <array>
#include <optional>

namespace vavizi::verify
{
namespace
{

// 448 × 2352 = 1,053,696 bytes; each ring slot is this size, so a chunk of whole sectors of any
// smaller unit also fits.
constexpr std::size_t CHUNK_SECTORS = 448;  // about 1 MiB of raw sectors
constexpr std::size_t CHUNK_SIZE = CHUNK_SECTORS * RAW_SECTOR_SIZE;
// The reading thread may run up to four chunks ahead of the MD5 and CRC-32 thread before
// NextBuffer makes it wait.
constexpr std::size_t RING_SLOTS = 4;

enum class SectorChecks
{
  None,
  Raw,    // 2352-byte sectors
  Mode2,  // 2336-byte sectors
};

// How the file's bytes map to the disc's sectors.
struct Plan
{
  std::int64_t data_start = 0;    // file offset of the first sector
  std::uint32_t unit = 0;         // bytes per sector; 0 for a file that holds no disc
  std::int64_t first_number = 0;  // the first sector's number on the disc
  SectorChecks checks = SectorChecks::None;
  // Where in each sector the 2048 bytes of user data start; SectorPass feeds those bytes to the
  // content SHA-1.
  std::uint32_t user_data_offset = 0;
  std::optional<std::uint32_t> submode_at;  // to count Form 2 sectors
  // Set by every "cut short" note; VerifyImage turns it into the Truncated verdict unless the file
  // holds no disc.
  bool truncated = false;
};

void NoteVolume(Verification& result, Plan& plan, std::optional<std::uint32_t> volume)
{
  // result.sectors must already be set. More sectors than the volume claims is only noted; fewer
  // marks the image truncated.
  if (!volume)
    return;
  const std::int64_t sectors = result.sectors;
  if (sectors > *volume)
  {
    result.notes.push_back(GroupedCount(sectors - *volume, "sector", "sectors") +
                           " after the ISO 9660 volume (further tracks, audio)");
  }
  else if (sectors < *volume)
  {
    result.notes.push_back("cut short: the ISO 9660 volume has " +
                           GroupedCount(*volume, "sector", "sectors") + ", the image holds " +
                           GroupDigits(static_cast<std::uint64_t>(sectors)));
    plan.truncated = true;
  }
}

void NoteTail(Verification& result, Plan& plan, std::int64_t tail)
{
  // tail is the byte count after the last whole sector; zero or less adds nothing.
  if (tail <= 0)
    return;
  result.notes.push_back("cut short: " + GroupedCount(tail, "byte", "bytes") +
                         " of a partial sector after the last whole one");
  plan.truncated = true;
}

std::optional<Plan> PlanKeb(File& file, std::int64_t length, Verification& result,
                            std::span<std::uint8_t> buffer)
{
  const KebHeaderRead header = ReadKebHeader(file);
  // Only a read error ends planning; a header of an unknown kind still gives a Plan, with unit 0,
  // so the file is hashed but judged unreadable.
  if (header.code == ResultCode::ReadError)
    return std::nullopt;
  const std::span<const std::uint8_t> bytes = header.Bytes();
  // A raw image also needs a header long enough to hold the 4-byte field at DATA_OFFSET_OFFSET.
  const bool known_kind =
      header.code != ResultCode::NotExpectedKind &&
      (bytes[keb::KIND_OFFSET] == keb::KIND_PLAIN ||
       (bytes[keb::KIND_OFFSET] == keb::KIND_RAW && bytes.size() >= keb::DATA_OFFSET_OFFSET + 4));
  Plan plan;
  if (!known_kind)
  {
    result.notes.push_back(header.code == ResultCode::NotExpectedKind
                               ? "not a KEB image: no \"KEB V1.0\" at byte 140"
                               : "a KEB image of a kind this program does not know");
    // unit stays 0: ReadOnce hashes the whole file in CHUNK_SIZE steps and looks at no sectors.
    return plan;
  }
  const KebVolume volume = SurveyKebVolume(file, length, header, buffer);
  if (volume.code != ResultCode::Done)
    return std::nullopt;
  result.kind = volume.raw ? ImageKind::KebRaw : ImageKind::KebPlain;
  result.sectors = volume.SectorsPresent();
  plan.data_start = volume.data_offset;
  plan.unit = volume.unit_size;
  // A KEB image stores no system area, so its first stored sector gets number SYSTEM_AREA_SECTORS,
  // as on the disc.
  plan.first_number = SYSTEM_AREA_SECTORS;
  plan.user_data_offset = volume.user_data_offset;
  if (volume.raw)
  {
    plan.checks = SectorChecks::Raw;
    // Form 2 sectors are counted only when the user data sits where SECTOR_LAYOUTS[3] puts it;
    // that layout's submode offset then applies.
    if (volume.user_data_offset == SECTOR_LAYOUTS[3].user_data_offset)
      plan.submode_at = SubmodeOffset(SECTOR_LAYOUTS[3]);
  }
  else
  {
    result.notes.push_back("a plain KEB image keeps only the user data: no sector check");
  }

  // A length the header calls for takes precedence: when the file falls short of it, the
  // partial-sector check is skipped, so one shortfall gives one note.
  if (const std::optional<std::int64_t> expected = keb::ExpectedFileLength(bytes);
      expected && length < *expected)
  {
    result.notes.push_back("cut short: " + GroupedCount(*expected - length, "byte", "bytes") +
                           " the header calls for are missing");
    plan.truncated = true;
  }
  else
  {
    NoteTail(result, plan, volume.tail_bytes);
  }
  // Checked only when a sector is stored; an empty image gets no such note.
  if (!volume.has_identifier && volume.stored_sectors > 0)
    result.notes.push_back("no ISO 9660 volume (\"CD001\") in the first stored sector (16)");
  NoteVolume(result, plan, volume.volume_sectors);
  return plan;
}

std::optional<Plan> PlanCdImage(File& file, std::int64_t length, Verification& result,
                                std::span<std::uint8_t> buffer)
{
  Plan plan;
  const LayoutProbe probe = ProbeSectorLayout(file, buffer);
  if (probe.code == ResultCode::ReadError)
    return std::nullopt;
  if (probe.code != ResultCode::Done)
  {
    result.notes.push_back("not a CD image: no \"CD001\" at sector 16 of any layout");
    return plan;
  }
  const SectorLayout& layout = probe.layout;
  constexpr std::array<ImageKind, 4> KINDS = {ImageKind::Iso2048, ImageKind::Image2336,
                                              ImageKind::Image2352Mode1, ImageKind::Image2352Xa};
  // layout.number runs from 1 to 4 and picks the kind by position: number 3 gives Image2352Mode1.
  result.kind = KINDS[static_cast<std::size_t>(layout.number - 1)];
  // For example, a length of 2352 × 1000 + 100 with 2352-byte sectors gives 1000 sectors, and
  // NoteTail reports the 100 bytes left over.
  result.sectors = length / layout.sector_size;
  plan.unit = layout.sector_size;
  plan.user_data_offset = layout.user_data_offset;
  plan.submode_at = SubmodeOffset(layout);
  plan.checks = layout.sector_size == RAW_SECTOR_SIZE     ? SectorChecks::Raw
                : layout.sector_size == MODE2_SECTOR_SIZE ? SectorChecks::Mode2
                                                          : SectorChecks::None;
  if (plan.checks == SectorChecks::None)
    result.notes.push_back("2048-byte sectors carry no EDC or ECC: no sector check");

  // The volume size comes from the sector the probe left in buffer, so it must be read before
  // ScanSystemArea reuses that buffer.
  const std::optional<std::uint32_t> volume =
      VolumeSectors(layout, std::span<const std::uint8_t>(buffer).first(probe.sector_read));
  const SystemAreaScan scan = ScanSystemArea(file, layout, buffer);
  if (scan.code != ResultCode::Done)
    return std::nullopt;
  if (scan.has_data)
    result.notes.push_back(
        "the system area (sectors 0-15) holds data, which a KEB image does not keep");
  NoteTail(result, plan, length % layout.sector_size);
  NoteVolume(result, plan, volume);
  return plan;
}

// What the reading thread does with the whole sectors of a chunk.
class SectorPass
{
public:
  SectorPass(const Plan& plan, Verification& result)
      : m_plan(plan),
        m_result(result),
        m_content(MakeHasher(HashKind::Sha1)),
        m_number(plan.first_number)
  {
  }

  [[nodiscard]] bool Ready() const { return m_content != nullptr; }

  void Look(std::span<const std::uint8_t> chunk)
  {
    const std::uint32_t unit = m_plan.unit;
    // Only whole sectors are looked at: a last chunk ending in a partial sector leaves those bytes
    // out. m_number carries over between chunks, so numbering continues.
    for (std::size_t at = 0; at + unit <= chunk.size(); at += unit, ++m_number)
    {
      const auto sector = chunk.subspan(at, unit);
      cd::CheckSet failed = 0;
      if (m_plan.checks == SectorChecks::Raw)
        failed = cd::CheckRawSector(sector, m_number);
      else if (m_plan.checks == SectorChecks::Mode2)
        failed = cd::CheckMode2Sector(sector);
      if (failed != 0)
        m_result.errors.push_back({m_number, failed});
      // The sector's submode byte marks Form 2.
      if (m_plan.submode_at && (sector[*m_plan.submode_at] & SUBMODE_FORM2) != 0)
        ++m_form2;
      // The system area is left out of the content SHA-1, so a CD image that holds sectors 0-15
      // hashes the same as a KEB image, which starts at 16.
      if (m_number >= SYSTEM_AREA_SECTORS)
        m_content->Update(sector.subspan(m_plan.user_data_offset, DATA_SECTOR_SIZE));
    }
  }

  void Finish()
  {
    // Called once, after every chunk, as Hasher::Finish allows.
    m_result.content_sha1 = HexText(m_content->Finish());
    if (m_form2 > 0)
      m_result.notes.push_back(GroupedCount(m_form2, "Form 2 sector", "Form 2 sectors") +
                               " (video, audio): a plain KEB image keeps 2048 bytes of each");
  }

private:
  // Held by reference: the plan and result must outlive the pass, as they do in ReadOnce.
  const Plan& m_plan;
  Verification& m_result;
  std::unique_ptr<Hasher> m_content;
  std::int64_t m_number;
  std::int64_t m_form2 = 0;
};

enum class PassEnd
{
  Done,
  ReadError,
  Stopped,
};

// Reads the file from its start: the bytes before the first sector (a KEB header) as a chunk of
// their own, then chunks of whole sectors, the last with any partial sector behind them.
PassEnd ReadOnce(ConversionContext& context, File& file, std::int64_t length, const Plan& plan,
                 Verification& result)
{
  // MD5, the slowest, and CRC-32 on the second thread; the whole file's SHA-1 here, beside the
  // checks and the content SHA-1, which weigh about as much.
  HashWorker hashes(RING_SLOTS, CHUNK_SIZE, {HashKind::Crc32, HashKind::Md5});
  SectorPass sectors(plan, result);
  const std::unique_ptr<Hasher> sha1 = MakeHasher(HashKind::Sha1);
  // Planning has read from the file and moved its position, so hashing starts again at byte 0.
  if (!hashes.Ready() || !sectors.Ready() || !sha1 || !file.Seek(0))
    return PassEnd::ReadError;
  // Whole sectors per chunk: a 2048-byte unit gives 917,504 bytes, less than a slot. A file with
  // no disc is read a full slot at a time.
  const std::size_t step = plan.unit != 0 ? CHUNK_SECTORS * plan.unit : CHUNK_SIZE;
  ProgressState progress = ProgressStart(context, 0, length);
  std::int64_t offset = 0;
  PassEnd end = PassEnd::Done;
  while (offset < length)
  {
    if (AbortRequested(context))
    {
      end = PassEnd::Stopped;
      break;
    }
    ProgressStep(context, progress, offset);
    std::int64_t size =
        offset < plan.data_start ? plan.data_start - offset : static_cast<std::int64_t>(step);
    // The last chunk is cut at the end of the file and may end in a partial sector, which Look
    // skips.
    size = std::min(size, length - offset);
    const std::span<std::uint8_t> buffer =
        hashes.NextBuffer().first(static_cast<std::size_t>(size));
    if (!file.ReadAll(buffer))
    {
      end = PassEnd::ReadError;
      break;
    }
    // Handed over first, so the other thread hashes this chunk while this one takes SHA-1 and
    // checks sectors; both only read it, and the slot is not offered again before the next
    // NextBuffer call.
    hashes.Give(buffer.size());
    sha1->Update(buffer);
    if (plan.unit != 0 && offset >= plan.data_start)
      sectors.Look(buffer);
    offset += size;
  }
  ProgressStep(context, progress, offset);
  ProgressEnd(context);
  // Called on every path, including stop and read error, so the worker has finished with every
  // given chunk before it is destroyed.
  const std::vector<std::string> digests = hashes.Finish();
  // A pass that did not reach the end discards its digests.
  if (end != PassEnd::Done)
    return end;
  // The digests come in the order of the kinds given to the worker: CRC-32, then MD5.
  result.crc32 = digests[0];
  result.md5 = digests[1];
  result.sha1 = HexText(sha1->Finish());
  // With no disc, content_sha1 stays empty and no Form 2 note is made.
  if (plan.unit != 0)
    sectors.Finish();
  return end;
}

Verification Unreadable(Verification result, std::string note)
{
  // Every digest and sector error is cleared so a partial read reports none; notes gathered so far
  // are kept, and an empty note adds nothing.
  result.verdict = Verdict::Unreadable;
  result.crc32.clear();
  result.md5.clear();
  result.sha1.clear();
  result.content_sha1.clear();
  result.errors.clear();
  if (!note.empty())
    result.notes.push_back(std::move(note));
  return result;
}

}  // namespace

std::string_view KindName(ImageKind kind)
{
  constexpr std::array<std::string_view, 7> NAMES = {
      "iso-2048",  "image-2336", "image-2352-mode1", "image-2352-xa",
      "keb-plain", "keb-raw",    "unrecognised"};
  // Indexed by the enumerator's position, so NAMES must keep ImageKind's order.
  return NAMES[static_cast<std::size_t>(kind)];
}

std::string_view VerdictName(Verdict verdict)
{
  constexpr std::array<std::string_view, 4> NAMES = {"good", "damaged", "truncated", "unreadable"};
  // Indexed by position, as in KindName, so NAMES must keep Verdict's order.
  return NAMES[static_cast<std::size_t>(verdict)];
}

Verification VerifyImage(ConversionContext& context, const std::string& path)
{
  Verification result;
  Opened<File> opened = context.files.OpenRead(path);
  if (!opened.file)
  {
    result.system_error = opened.error;
    return Unreadable(std::move(result), {});
  }
  File& file = *opened.file;
  const std::int64_t length = file.Length();
  if (length < 0)
  {
    (void)file.Close();
    return Unreadable(std::move(result), "its length cannot be told");
  }
  result.size = length;

  std::array<std::uint8_t, WORK_BUFFER_SIZE> buffer{};
  const std::optional<std::string> extension = ExtensionOf(FileNameOf(path));
  const std::optional<ConversionPlan> conversion =
      extension ? PlanForExtension(*extension) : std::nullopt;
  // A KEB plan is chosen only when the extension's conversion goes to ISO; every other file, one
  // with no extension included, is probed by sector layout.
  const std::optional<Plan> plan = conversion && conversion->to_iso
                                       ? PlanKeb(file, length, result, buffer)
                                       : PlanCdImage(file, length, result, buffer);
  // A plan that failed on a read error skips the pass.
  const PassEnd end = plan ? ReadOnce(context, file, length, *plan, result) : PassEnd::ReadError;
  // Closed before any outcome is judged, so every path after opening closes the file.
  const bool closed = file.Close();
  if (end == PassEnd::Stopped)
  {
    result.stopped = true;
    // A stopped run is returned as it stands; its fields are not to be reported.
    return result;
  }
  if (end == PassEnd::ReadError || !closed)
    return Unreadable(std::move(result), "the file could not be read to its end");

  // Reached only after the whole file was read, so every sector of a checked kind was looked at.
  result.sectors_checked = plan->checks != SectorChecks::None;
  // Order of precedence: no disc, then truncation, then sector errors; anything else keeps the
  // default Good.
  if (plan->unit == 0)
    result.verdict = Verdict::Unreadable;
  else if (plan->truncated)
    result.verdict = Verdict::Truncated;
  else if (!result.errors.empty())
    result.verdict = Verdict::Damaged;
  return result;
}

}  // namespace vavizi::verify
