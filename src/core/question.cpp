// The words of the conversion's questions.
#include "core/question.h"

namespace vavizi
{

// The switch names every Question, so the return after it is reached only for a value outside the
// enumeration.
const char* QuestionText(Question question)
{
  switch (question)
  {
    case Question::Overwrite:
      return "ファイルが有ります。上書きしますか？";
    case Question::Start:
      return "変換を開始していいですか？";
    case Question::RawSectors:
      return "2352Byte/ｾｸﾀのとして変換しますか？";
    case Question::SystemArea:
      return "ブート部にデータが有ります変換しますか？";
  }
  return "";
}

}  // namespace vavizi
