// The run's progress on the program's launcher icon, for docks and task bars that follow the
// launcher-entry signal on the session bus (KDE Plasma's task manager, Ubuntu's dock, Plank). The
// desktop entry names the program; the signal carries the fraction done and whether to show it.
// Without a session bus, or with nobody listening, nothing happens.
#pragma once

#include "task_progress.h"

#include <QDBusMessage>
#include <QString>

#include <functional>

namespace vavizi
{

// The signal that sets the launcher icon's progress: `fraction` from 0 to 1, shown when `visible`.
[[nodiscard]] QDBusMessage LauncherUpdate(const QString& application_uri, double fraction,
                                          bool visible);

class LauncherEntry final : public TaskProgress
{
public:
  // How a signal leaves; the default sends it on the session bus.
  using Sender = std::function<void(const QDBusMessage&)>;

  static constexpr const char* APPLICATION_URI = "application://vavizi.desktop";

  explicit LauncherEntry(Sender sender = {});
  ~LauncherEntry() override;
  LauncherEntry(const LauncherEntry&) = delete;
  LauncherEntry& operator=(const LauncherEntry&) = delete;

  // Shows `percent` (0 to 100) on the icon; a signal leaves only when what is shown changes.
  void Show(int percent) override;
  // Takes the progress off the icon, if it is shown.
  void Clear() override;

private:
  void Send(double fraction, bool visible);

  Sender m_sender;
  bool m_visible = false;
  int m_percent = -1;
};

}  // namespace vavizi
