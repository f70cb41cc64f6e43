// CP932 as this system converts it (iconv's "CP932", or Windows' code page 932): the same bytes
// both ways on both systems, with the same replacements.
#include "platform/system_cp932.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

TEST(Cp932, ConvertsBothWays)
{
  EXPECT_EQ(Utf8ToCp932("ＩＳＯｔｏRID"),
            "\x82\x68\x82\x72\x82\x6E\x82\x94\x82\x8F"
            "RID");
  EXPECT_EQ(Utf8ToCp932("～"), "\x81\x60");
  EXPECT_EQ(Utf8ToCp932("a\\b"), "a\\b") << "0x5C stays a backslash";
  EXPECT_EQ(Utf8ToCp932("ｾｸﾀ"), "\xBE\xB8\xC0");
  EXPECT_EQ(Utf8ToCp932("a😀c"), "a?c") << "a character CP932 cannot hold";
  EXPECT_EQ(Utf8ToCp932("a\xFF"
                        "b"),
            "a?b")
      << "invalid UTF-8";
  EXPECT_EQ(Cp932ToUtf8("\x82\x68\x82\x72\x82\x6E"), "ＩＳＯ");
  EXPECT_EQ(Cp932ToUtf8("ok\x82"), "ok\xEF\xBF\xBD") << "a lead byte at the end";
}

}  // namespace
}  // namespace vavizi
