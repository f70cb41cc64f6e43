// The yes/no questions a conversion may ask, by kind. Fronts answer by kind (a flag, a prompt, a
// message box); the words of each question belong to the core alone.
#pragma once

namespace vavizi
{

enum class Question
{
  Overwrite,   // the destination exists: replace it?
  Start,       // a KEB image passed its tests: start converting it?
  RawSectors,  // a 2352-byte CD-ROM XA image: keep whole sectors (a raw image)?
  SystemArea,  // sectors 0 to 15 hold data a KEB image never stores: convert all the same?
};

// The question as the window asks it (UTF-8).
[[nodiscard]] const char* QuestionText(Question question);

}  // namespace vavizi
