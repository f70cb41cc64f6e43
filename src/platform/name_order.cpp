// The browsers' order of names, the same on every system.
#include "core/ascii.h"
#include "platform/folder_listing.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace vavizi
{

bool NameLess(const std::string& a, const std::string& b)
{
  const auto folded_less = [](char x, char y)
  {
    return static_cast<unsigned char>(ToLowerAscii(x)) <
           static_cast<unsigned char>(ToLowerAscii(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less))
  {
    return true;
  }
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less))
  {
    return false;
  }
  return a < b;
}

void SortByName(std::vector<std::string>& names)
{
  // Folded once per name rather than twice per comparison: the sort then compares plain bytes,
  // which std::string does as unsigned characters, the order NameLess gives.
  std::vector<std::string> folded(names.size());
  for (std::size_t index = 0; index < names.size(); ++index)
  {
    folded[index] = names[index];
    for (char& c : folded[index])
      c = ToLowerAscii(c);
  }
  std::vector<std::uint32_t> order(names.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b)
            {
              const int by_folded = folded[a].compare(folded[b]);
              return by_folded != 0 ? by_folded < 0 : names[a] < names[b];
            });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const std::uint32_t index : order)
    sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

}  // namespace vavizi
