// The JSON report. Keys in a fixed order (nlohmann's ordered_json), so that the document reads the
// same every time; digests not known are null.
#include "cli/verify_json.h"

#include <nlohmann/json.hpp>

namespace vavizi::cli
{
namespace
{

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::string& text)
{
  return text.empty() ? Json(nullptr) : Json(text);
}

Json FileObject(const FileVerification& file)
{
  const verify::Verification& found = file.verification;
  Json errors = Json::array();
  for (const verify::SectorError& error : found.errors)
  {
    Json checks = Json::array();
    for (const std::string_view name : cd::CheckNames(error.checks))
      checks.push_back(std::string(name));
    errors.push_back(
        Json{{"sector", error.sector}, {"msf", cd::MsfText(error.sector)}, {"checks", checks}});
  }
  Json dat = nullptr;
  if (file.match)
  {
    dat = Json{{"game", file.match->game},
               {"rom", file.match->rom},
               {"name_matches", file.match->name_matches}};
  }
  return Json{{"file", file.path},
              {"kind", std::string(verify::KindName(found.kind))},
              {"size", found.size},
              {"sectors", found.sectors},
              {"crc32", TextOrNull(found.crc32)},
              {"md5", TextOrNull(found.md5)},
              {"sha1", TextOrNull(found.sha1)},
              {"content_sha1", TextOrNull(found.content_sha1)},
              {"errors", errors},
              {"notes", found.notes},
              {"dat", dat},
              {"verdict", std::string(verify::VerdictName(found.verdict))}};
}

}  // namespace

std::string VerificationJson(const std::vector<FileVerification>& files)
{
  Json document = Json::array();
  for (const FileVerification& file : files)
    document.push_back(FileObject(file));
  // Bytes that are no UTF-8 (a name in another encoding) are replaced rather than refused.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace vavizi::cli
