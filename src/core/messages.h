// The fixed texts the conversion command shows outside the result-message table: prompts, the
// questions' title and the progress formats. Kept together so that both fronts show exactly the
// same words.
#pragma once

namespace vavizi::text
{

inline constexpr const char* APP_TITLE = "VAVIZI";
inline constexpr const char* CONVERTING = "変換中";
inline constexpr const char* CONVERTING_TO = "ﾌｧｲﾙ(%s)に変換中";

inline constexpr const char* QUESTION_TITLE = "確認";

inline constexpr const char* PERCENT_START = "(  0%)";
inline constexpr const char* TITLE_START = "変換済( 0%)残     ";

inline constexpr const char* DEFAULT_DESCRIPTION = "ＩＳＯｔｏRID";

}  // namespace vavizi::text
