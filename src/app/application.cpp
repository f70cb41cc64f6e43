// Application set-up shared by the program and its window tests.
#include "application.h"

#include "Unit1.h"
#include "program_style.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

static void InitResources()
{
  Q_INIT_RESOURCE(vavizi);
}

namespace vavizi
{

ProgramNameOnly::ProgramNameOnly(int argc, char** argv)
{
  if (argc > 0 && argv[0] != nullptr)
    m_argv[0] = argv[0];
}

Application::Application(int argc, char** argv)
    : ProgramNameOnly(argc, argv), QApplication(m_argc, m_argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
  try
  {
    return QApplication::notify(receiver, event);
  }
  catch (const std::exception& error)
  {
    ShowException(error.what());
  }
  return false;
}

QFont PixelFont(const QString& family, int pixel_size)
{
  QFont font(family);
  font.setPixelSize(pixel_size);
  return font;
}

void ShowException(const char* message)
{
  const QString title = Form1 ? QString::fromStdString(Form1->Title()) : QStringLiteral("VAVIZI");
  QMessageBox::critical(nullptr, title, QString::fromUtf8(message));
}

void PrepareApplication(QApplication& application)
{
  InitResources();
  // The windows name the fonts of a Japanese desktop. Where they are missing, these take their
  // place: the IPA fonts on Linux; on Windows the same fonts by their English names, then the
  // Japanese fonts every Windows 10 has.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                             {QStringLiteral("IPAPGothic"), QStringLiteral("MS PGothic"),
                              QStringLiteral("Meiryo UI"), QStringLiteral("Yu Gothic UI")});
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                             {QStringLiteral("IPAGothic"), QStringLiteral("MS Gothic"),
                              QStringLiteral("Meiryo"), QStringLiteral("Yu Gothic")});
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("IPAPGothic"));

  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);

  UseProgramStyle();

  QApplication::setApplicationName(QStringLiteral("VAVIZI"));
  // Task bars find the desktop entry, and with it the icon and the launcher's progress, by this.
  QGuiApplication::setDesktopFileName(QStringLiteral("vavizi"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vavizi.png")));
}

}  // namespace vavizi
