// Decoding of on-disk names and messages for the screen.
#include "platform/display_name.h"

#include "platform/system_cp932.h"

#include <QStringDecoder>

namespace vavizi
{

QString DisplayName(std::string_view bytes)
{
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // The decoder is stateless, so hasError tells only of these bytes; a name that is valid UTF-8 is
  // shown as decoded.
  QStringDecoder utf8_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8_decoder.decode(view);
  if (!utf8_decoder.hasError())
    return text;
  // Any invalid byte makes the whole name be read as CP932 instead, never part of it.
  return QString::fromStdString(Cp932ToUtf8(bytes));
}

QString DisplayText(std::string_view bytes)
{
  return QString::fromStdString(MixedToUtf8(bytes, SystemCp932()));
}

}  // namespace vavizi
