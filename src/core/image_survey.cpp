// The survey of a CD image.
#include "core/image_survey.h"

namespace vavizi
{

CdImageSurvey SurveyCdImage(File& file, std::span<std::uint8_t> buffer)
{
  CdImageSurvey survey;
  const std::int64_t length = file.Length();
  // -1 means the length cannot be told; the survey stops as a read error before any probing.
  if (length < 0)
  {
    survey.code = ResultCode::ReadError;
    return survey;
  }
  const LayoutProbe probe = ProbeSectorLayout(file, buffer);
  survey.code = probe.code;
  if (probe.code != ResultCode::Done)
    return survey;
  const SectorLayout& layout = probe.layout;
  survey.layout = layout;
  // For example, 10000 bytes at 2352 a sector give 4 whole sectors and 592 tail bytes.
  survey.whole_sectors = length / layout.sector_size;
  survey.tail_bytes = length % layout.sector_size;
  // The descriptor is taken from the bytes the probe left in `buffer`, so nothing may touch
  // `buffer` before this line; the scan below reuses it.
  survey.volume_sectors = VolumeSectors(layout, buffer.first(probe.sector_read));

  const SystemAreaScan scan = ScanSystemArea(file, layout, buffer);
  if (scan.code != ResultCode::Done)
  {
    survey.code = scan.code;
    return survey;
  }
  survey.system_area_has_data = scan.has_data;

  const std::optional<std::uint32_t> submode = SubmodeOffset(layout);
  // Layouts without a subheader end here as Done, with form2_sectors left empty.
  if (!submode)
    return survey;
  std::int64_t form2 = 0;
  const auto sector = buffer.first(layout.sector_size);
  // The probe and the scan moved the position, so counting restarts from the first sector.
  if (!file.Seek(0))
  {
    survey.code = ResultCode::ReadError;
    return survey;
  }
  for (std::int64_t index = 0; index < survey.whole_sectors; ++index)
  {
    if (!file.ReadAll(sector))
    {
      survey.code = ResultCode::ReadError;
      return survey;
    }
    if ((sector[*submode] & SUBMODE_FORM2) != 0)
      ++form2;
  }
  survey.form2_sectors = form2;
  return survey;
}

}  // namespace vavizi
