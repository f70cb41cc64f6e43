// The version line of the version dialog, made from the version numbers.
#pragma once

#include <QString>

namespace vavizi
{

// "Ｖｅｒ．", an ideographic space, `major` in full-width digits, a full-width point and `minor` in
// ASCII digits: "Ｖｅｒ．　１．3" for 1.3. Both numbers are at least 0.
[[nodiscard]] QString VersionLabel(int major, int minor);

}  // namespace vavizi
