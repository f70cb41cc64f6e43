// The launcher-entry signal: interface com.canonical.Unity.LauncherEntry, member Update, with the
// application's URI and a dictionary of the properties that change.
#include "launcher_entry.h"

#include <QDBusConnection>
#include <QVariantMap>

namespace vavizi
{

namespace
{

constexpr const char* INTERFACE = "com.canonical.Unity.LauncherEntry";
constexpr const char* OBJECT_PATH = "/com/canonical/unity/launcherentry/vavizi";

void SendOnSessionBus(const QDBusMessage& message)
{
  // Connecting happens once, at the first run; without a bus the connection stays unconnected
  // and the signal goes nowhere.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected())
    bus.send(message);
}

}  // namespace

QDBusMessage LauncherUpdate(const QString& application_uri, double fraction, bool visible)
{
  QDBusMessage message = QDBusMessage::createSignal(
      QString::fromLatin1(OBJECT_PATH), QString::fromLatin1(INTERFACE), QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("progress"), fraction);
  properties.insert(QStringLiteral("progress-visible"), visible);
  message << application_uri << properties;
  return message;
}

std::unique_ptr<TaskProgress> MakeTaskProgress(QWidget&)
{
  return std::make_unique<LauncherEntry>();
}

LauncherEntry::LauncherEntry(Sender sender)
    : m_sender(sender ? std::move(sender) : Sender(SendOnSessionBus))
{
}

LauncherEntry::~LauncherEntry()
{
  Clear();
}

void LauncherEntry::Show(int percent)
{
  if (m_visible && percent == m_percent)
    return;
  m_visible = true;
  m_percent = percent;
  Send(percent / 100.0, true);
}

void LauncherEntry::Clear()
{
  if (!m_visible)
    return;
  m_visible = false;
  m_percent = -1;
  Send(0.0, false);
}

void LauncherEntry::Send(double fraction, bool visible)
{
  m_sender(LauncherUpdate(QString::fromLatin1(APPLICATION_URI), fraction, visible));
}

}  // namespace vavizi
