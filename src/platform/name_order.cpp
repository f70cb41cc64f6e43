// The browsers' order of names, the same on every system.
#include "core/ascii.h"
#include "platform/folder_listing.h"

#include <algorithm>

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

}  // namespace vavizi
