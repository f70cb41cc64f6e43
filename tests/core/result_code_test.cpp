// The words a user reads for every outcome and question, pinned as they stand: a slip in one
// character would otherwise pass unnoticed.
#include "core/result_code.h"

#include "core/question.h"

#include <gtest/gtest.h>

namespace vavizi
{
namespace
{

struct MessageCase
{
  ResultCode code;
  const char* keb_to_iso;
  const char* image_to_keb;
};

TEST(ResultMessage, EveryCodeInBothDirections)
{
  // "%" marks where the value goes; X stands for it below.
  const MessageCase cases[] = {
      {ResultCode::Done, "ﾌｧｲﾙ(X)が出来ました", "ﾌｧｲﾙ(X)が出来ました"},
      {ResultCode::NotExpectedKind, "ＫＥＢファイルでは有りません", "ＩＳＯファイルでは有りません"},
      {ResultCode::NotUncompressed, "ＫＥＢファイルが無圧縮では有りません", ""},
      {ResultCode::WriteError, "ライトエラーです", "ライトエラーです"},
      {ResultCode::Aborted, "変換を中止しました", "変換を中止しました"},
      {ResultCode::CannotOpen, "ﾌｧｲﾙ(X)がｵｰﾌﾟﾝ出来ません", "ﾌｧｲﾙ(X)がｵｰﾌﾟﾝ出来ません"},
      {ResultCode::NoSpace, "格納ドライブの空きがありません", "格納ドライブの空きがありません"},
      {ResultCode::ReadError, "リードエラーです", "リードエラーです"},
      {ResultCode::TooLarge, "ファイルサイズが2GBを超えています",
       "ファイルサイズが2GBを超えています"},
      {ResultCode::NothingSelected, "ファイルが選択されていません", "ファイルが選択されていません"},
      {ResultCode::NoExtension, "拡張子が有りません", "拡張子が有りません"},
      {ResultCode::WrongExtension, "拡張子(X)は違っています", "拡張子(X)は違っています"},
      {ResultCode::SourceCannotOpen, "ﾌｧｲﾙ(X)がｵｰﾌﾟﾝ出来ません", "ﾌｧｲﾙ(X)がｵｰﾌﾟﾝ出来ません"},
      {ResultCode::AlreadyRunning, "", ""},
  };
  for (const MessageCase& c : cases)
  {
    const int code = static_cast<int>(c.code);
    EXPECT_EQ(ResultMessage(Direction::KebToIso, c.code, "X"), c.keb_to_iso) << code;
    EXPECT_EQ(ResultMessage(Direction::ImageToKeb, c.code, "X"), c.image_to_keb) << code;
  }
  EXPECT_EQ(ResultMessage(Direction::KebToIso, static_cast<ResultCode>(99), "X"), "");
}

TEST(ResultMessage, ValueTakenByteForByte)
{
  // A path's bytes need not be UTF-8, and "%s" inside it is no placeholder.
  const std::string path = "/out/\x83\x5C%s.KEB";
  EXPECT_EQ(ResultMessage(Direction::ImageToKeb, ResultCode::Done, path),
            "ﾌｧｲﾙ(" + path + ")が出来ました");
}

TEST(QuestionText, EveryQuestion)
{
  EXPECT_STREQ(QuestionText(Question::Overwrite), "ファイルが有ります。上書きしますか？");
  EXPECT_STREQ(QuestionText(Question::Start), "変換を開始していいですか？");
  EXPECT_STREQ(QuestionText(Question::RawSectors), "2352Byte/ｾｸﾀのとして変換しますか？");
  EXPECT_STREQ(QuestionText(Question::SystemArea), "ブート部にデータが有ります変換しますか？");
}

}  // namespace
}  // namespace vavizi
