// The message table of the conversion outcomes.
#include "core/result_code.h"

#include "core/text_format.h"

#include <array>

namespace vavizi
{

namespace
{

// One column per Direction; ResultMessage takes keb_to_iso for KebToIso and image_to_keb for any
// other direction.
struct MessageRow
{
  const char* keb_to_iso;
  const char* image_to_keb;
};

// Indexed by the result code.
constexpr std::array<MessageRow, 14> MESSAGES = {{
    {"ﾌｧｲﾙ(%s)が出来ました", "ﾌｧｲﾙ(%s)が出来ました"},
    {"ＫＥＢファイルでは有りません", "ＩＳＯファイルでは有りません"},
    {"ＫＥＢファイルが無圧縮では有りません", ""},
    {"ライトエラーです", "ライトエラーです"},
    {"変換を中止しました", "変換を中止しました"},
    {"ﾌｧｲﾙ(%s)がｵｰﾌﾟﾝ出来ません", "ﾌｧｲﾙ(%s)がｵｰﾌﾟﾝ出来ません"},
    {"格納ドライブの空きがありません", "格納ドライブの空きがありません"},
    {"リードエラーです", "リードエラーです"},
    {"ファイルサイズが2GBを超えています", "ファイルサイズが2GBを超えています"},
    {"ファイルが選択されていません", "ファイルが選択されていません"},
    {"拡張子が有りません", "拡張子が有りません"},
    {"拡張子(%s)は違っています", "拡張子(%s)は違っています"},
    {"ﾌｧｲﾙ(%s)がｵｰﾌﾟﾝ出来ません", "ﾌｧｲﾙ(%s)がｵｰﾌﾟﾝ出来ません"},
    {"", ""},
}};

}  // namespace

std::string ResultMessage(Direction direction, ResultCode code, std::string_view value)
{
  // The code's integer value is the row index, so the table rows must stay in the same order as
  // the ResultCode enumerators 0 to 13.
  const auto index = static_cast<std::size_t>(code);
  // A value cast from an integer beyond the table gives an empty message instead of a read past
  // its end.
  if (index >= MESSAGES.size())
    return {};
  const MessageRow& row = MESSAGES[index];
  return FillPlaceholder(direction == Direction::KebToIso ? row.keb_to_iso : row.image_to_keb,
                         value);
}

}  // namespace vavizi
