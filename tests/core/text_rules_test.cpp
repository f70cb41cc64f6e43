// The small text rules: digit grouping, free-space figures, file information, mixed CP932 text and
// its cutting, UTF-16.
#include "core/centring.h"
#include "core/digit_grouping.h"
#include "core/file_info.h"
#include "core/free_space.h"
#include "core/progress.h"
#include "core/utf16.h"
#include "platform/system_cp932.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

TEST(DigitGrouping, GroupsOfThree)
{
  // The cases cross the 32-bit limit and reach the largest 64-bit value, so grouping must work on
  // the whole number.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {1000000000, "1,000,000,000"},
      {4294967295u, "4,294,967,295"},
      {5000000000ull, "5,000,000,000"},
      {18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(GroupDigits(value), text) << value;
}

TEST(FreeSpace, FigureKeepsAll64Bits)
{
  // The figure is whole thousands of bytes, cut down: 999 bytes gives 0, 1500000000 gives
  // 1,500,000, and a negative count shows as 0.
  const std::pair<std::int64_t, const char*> cases[] = {
      {-1, "空 0KByte"},
      {999, "空 0KByte"},
      {1500000000, "空 1,500,000KByte"},
      {3000000000000, "空 3,000,000,000KByte"},
      {5000000000000, "空 5,000,000,000KByte"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(FreeSpaceText(FreeSpaceFigure(bytes)), text) << bytes;
  // 5000000000000 / 1000 = 5000000000, a figure that needs more than 32 bits.
  EXPECT_EQ(FreeSpaceFigure(5000000000000), 5000000000);
}

TEST(FileInfo, SectorSizeGuess)
{
  struct Case
  {
    const char* name;
    std::uint64_t size;
    const char* text;
  };
  // A .keb name gives 2048 whatever its size or letter case. Other names go by size, and when more
  // than one sector size divides it, 2048 comes before 2336 and 2336 before 2352. For example,
  // 5494272 is 2352 × 2336 and gives 2336, while 4784128 is 2048 × 2336 and gives 2048. 4294964960
  // is 2^32 − 2336, not a multiple of 2048, and 2147484800 lies past 2^31 and is 2336 × 919300.
  const Case cases[] = {
      {"x.keb", 1234567, "2048Byte/ｾｸﾀ"},
      {"X.KEB", 0, "2048Byte/ｾｸﾀ"},
      {"empty.iso", 0, "2048Byte/ｾｸﾀ"},
      {"a.iso", 1234567, "????Byte/ｾｸﾀ"},
      {"a.img", 5494272, "2336Byte/ｾｸﾀ"},  // multiple of 2336 and 2352
      {"a.img", 4784128, "2048Byte/ｾｸﾀ"},  // multiple of 2048 and 2336
      {"a.img", 2352 * 7, "2352Byte/ｾｸﾀ"},
      {"disc.old.keb", 1234567, "????Byte/ｾｸﾀ"},  // the extension runs from the first dot
      {"big.iso", 4294967296ull, "2048Byte/ｾｸﾀ"},
      {"big.iso", 4294964960ull, "????Byte/ｾｸﾀ"},
      {"big.img", 2147484800ull, "2336Byte/ｾｸﾀ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SectorSizeText(c.name, c.size), c.text) << c.name << " " << c.size;
}

TEST(FileInfo, SizeAndPackedDateAndTime)
{
  EXPECT_EQ(SizeText(1234567), "1,234,567Byte");
  EXPECT_EQ(SizeText(4294967296ull), "4,294,967,296Byte");

  // FAT times hold seconds in two-second steps, so 9 seconds reads back as 08.
  const FatDateTime odd = PackFatDateTime({2000, 3, 5, 14, 7, 9});
  EXPECT_EQ(DateText(odd.date), "2000-03-05");
  EXPECT_EQ(TimeText(odd.time), "14:07:08");
  EXPECT_EQ(TimeText(PackFatDateTime({2000, 3, 5, 9, 5, 0}).time), "09:05:00");

  // A time before 1980 clamps whole to the earliest value, hour included. A time past 2107 clamps
  // to the latest, 2107-12-31 23:59:58.
  const FatDateTime early = PackFatDateTime({1970, 1, 1, 9, 0, 0});
  EXPECT_EQ(DateText(early.date), "1980-01-01");
  EXPECT_EQ(TimeText(early.time), "00:00:00");
  const FatDateTime late = PackFatDateTime({2200, 6, 1, 0, 0, 0});
  EXPECT_EQ(DateText(late.date), "2107-12-31");
  EXPECT_EQ(TimeText(late.time), "23:59:58");
}

TEST(Cp932, MixedMessageDecodesEachRunByItsOwnEncoding)
{
  // "ディスク" and "表" in CP932: trail bytes 0x42, 0x4E and 0x5C are ASCII.
  EXPECT_EQ(
      MixedToUtf8("ﾌｧｲﾙ(/in/\x83\x66\x83\x42\x83\x58\x83\x4E.KEB)が出来ました", SystemCp932()),
      "ﾌｧｲﾙ(/in/ディスク.KEB)が出来ました");
  // 0x95 cannot start a UTF-8 character, so the run is read as CP932, and its trail byte 0x5C goes
  // with it instead of standing as a separate ASCII character.
  EXPECT_EQ(MixedToUtf8("(\x95\x5C/x)が", SystemCp932()), "(表/x)が");
  EXPECT_EQ(MixedToUtf8("ﾌｧｲﾙ(/ディスク)", SystemCp932()), "ﾌｧｲﾙ(/ディスク)")
      << "valid UTF-8 stays";
  EXPECT_EQ(MixedToUtf8("a\xFF", SystemCp932()), "a\xEF\xBF\xBD") << "no character in either";
  EXPECT_EQ(MixedToUtf8("", SystemCp932()), "");
}

TEST(Cp932, CutNeverSplitsADoubleByteCharacter)
{
  const std::string ascii(200, 'a');
  EXPECT_EQ(CutCp932(ascii, 126).size(), 126u);

  std::string mixed(125, 'a');
  mixed += "\x82\xA0";  // one double-byte character across bytes 125 and 126
  // The double-byte character would take bytes 125 and 126, one past the limit, so the cut falls
  // before it.
  EXPECT_EQ(CutCp932(mixed, 126).size(), 125u);

  std::string wide;
  for (int i = 0; i < 70; ++i)
    wide += "\x82\xA0";
  // 140 bytes of double-byte characters cut to 63 whole characters, exactly 126 bytes.
  EXPECT_EQ(CutCp932(wide, 126).size(), 126u);

  std::string with_kana = "\xB1" + wide;  // half-width kana is one byte
  // The one-byte kana shifts every pair: 1 + 62 × 2 = 125, and the next pair would take bytes 125
  // and 126, so it is dropped.
  EXPECT_EQ(CutCp932(with_kana, 126).size(), 125u);
  EXPECT_EQ(CutCp932("short", 126), "short");
}

TEST(Utf16, EveryNameComesBackUnchanged)
{
  const std::pair<std::string, std::u16string> cases[] = {
      {"disc.iso", u"disc.iso"},
      {"ディスク表.iso", u"ディスク表.iso"},
      {"a😀c", u"a\U0001F600c"},
      {"é～", u"\u00E9\uFF5E"},
      // An unpaired surrogate, as Windows allows in names, in the generalised form.
      {"x\xED\xA0\x80y", std::u16string{u'x', char16_t(0xD800), u'y'}},
      {"", u""},
  };
  for (const auto& [utf8, utf16] : cases)
  {
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8;
    // Each case must also convert back to the very same UTF-8 bytes, the lone surrogate included.
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << utf8;
  }
}

TEST(Utf16, BytesThatAreNoUtf8BecomeReplacementCharacters)
{
  EXPECT_EQ(Utf8ToUtf16("a\xFF"
                        "b"),
            u"a\uFFFDb");
  // Each byte of an overlong or cut-short sequence becomes its own replacement character, so two
  // bytes give two.
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD") << "an overlong form";
  EXPECT_EQ(Utf8ToUtf16("\xE3\x81"), u"\uFFFD\uFFFD") << "cut short";
}

TEST(ProgressTexts, Formats)
{
  EXPECT_EQ(PercentText(0), "(  0%)");
  EXPECT_EQ(PercentText(7), "(  7%)");
  EXPECT_EQ(PercentText(100), "(100%)");
  // The text has minutes and seconds but no hour field: 3725 seconds is 62:05, and minutes keep
  // growing past 99.
  EXPECT_EQ(RemainingText(3725), "62:05");
  EXPECT_EQ(RemainingText(59), "00:59");
  EXPECT_EQ(RemainingText(6000 * 60 + 1), "6000:01");
  EXPECT_EQ(ProgressTitle(42, 83), "変換済( 42%)残 01:23");
}

TEST(Centring, HalvesTowardZero)
{
  const WindowBox main{100, 200, 500, 400};
  // With top 200 and height 400, a window 403 high gives 200 + (400 − 403) / 2 = 200 − 1 = 199,
  // since −1.5 is cut toward zero; rounding down would give 198.
  const std::pair<int, int> cases[] = {{397, 201}, {403, 199}, {401, 200}, {400, 200}};
  for (const auto& [height, top] : cases)
    EXPECT_EQ(CentredTop(main, height), top) << height;
  EXPECT_EQ(CentredLeft(main, 503), 99);
  EXPECT_EQ(CentredLeft(main, 497), 101);
}

}  // namespace
}  // namespace vavizi
