// Names and messages decoded for the screen: UTF-8 as it is, CP932 where it is not UTF-8.
#include "platform/display_name.h"

#include <QString>

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

TEST(DisplayName, DecodesUtf8ThenCp932)
{
  EXPECT_EQ(DisplayName("disc.iso"), QStringLiteral("disc.iso"));
  EXPECT_EQ(DisplayName("ディスク.iso"), QStringLiteral("ディスク.iso"));
  EXPECT_EQ(DisplayName("\x83\x66\x83\x42\x83\x58\x83\x4e.iso"), QStringLiteral("ディスク.iso"));
  EXPECT_EQ(DisplayName("\xb6\xde.iso"), QStringLiteral("ｶﾞ.iso"));  // half-width kana
  // Neither: shown with replacement characters rather than dropped.
  EXPECT_TRUE(DisplayName("\x81\x7f\xff.iso").contains(QChar(0xFFFD)));
}

}  // namespace
}  // namespace vavizi
