// What the program sets up before its windows exist: an application object that reads no command
// line, fonts standing in for the ones the windows name, the Japanese texts of Qt's own buttons,
// the desktop's style without pictures on dialog buttons, the icon, and an exception display for
// handlers.
#pragma once

#include <QApplication>
#include <QFont>

namespace vavizi
{

// What Qt is given of the command line: the program's name alone, held as long as the application
// object that keeps pointers to it. Qt's own options (-reverse, -style, -stylesheet, -qwindowtitle,
// -qwindowgeometry, -platform, ...) would otherwise restyle or move the windows; a platform is
// chosen through QT_QPA_PLATFORM instead.
class ProgramNameOnly
{
protected:
  ProgramNameOnly(int argc, char** argv);

  int m_argc = 1;
  char m_fallback_name[7] = "vavizi";
  char* m_argv[2] = {m_fallback_name, nullptr};
};

// The application object: reads no command line, shows an exception that escapes an event handler
// in an error box captioned with the application title, and goes on.
class Application : private ProgramNameOnly, public QApplication
{
public:
  Application(int argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Font substitutes, translations, the style and the icon; run once after the application object
// exists, after any palette or style of the desktop has been set.
void PrepareApplication(QApplication& application);

// The font of this family at a pixel height: the windows are laid out for pixel sizes at 96 pixels
// per inch, which a window description cannot hold (it stores point sizes).
[[nodiscard]] QFont PixelFont(const QString& family, int pixel_size);

// The error box of an exception, captioned with the application title.
void ShowException(const char* message);

}  // namespace vavizi
