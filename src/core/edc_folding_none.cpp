// No folding on processors without carry-less multiplication: the tables serve.
#include "core/edc_folding.h"

namespace vavizi::cd
{

std::optional<std::uint32_t> EdcByFolding(std::span<const std::uint8_t>)
{
  return std::nullopt;
}

}  // namespace vavizi::cd
