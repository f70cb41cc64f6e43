// The main window and its handlers.
#include "Unit1.h"

#include "Unit2.h"
#include "application.h"
#include "application_title.h"
#include "assistive_names.h"
#include "form1_window_operations.h"
#include "task_progress.h"
#include "ui_Unit1.h"

#include "core/conversion.h"
#include "core/file_info.h"
#include "core/file_selection.h"
#include "core/free_space.h"
#include "core/messages.h"
#include "core/path_rules.h"
#include "core/window_state_file.h"
#include "platform/current_folder.h"
#include "platform/drive_space.h"
#include "platform/drive_table.h"
#include "platform/file_lookup.h"
#include "platform/system_clock.h"
#include "platform/system_file_system.h"
#include "platform/window_state_location.h"
#include "widgets/legible_color.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>

TForm1* Form1 = nullptr;

namespace
{

constexpr int CLIENT_WIDTH = 680;
constexpr int CLIENT_HEIGHT = 356;

// The least width of the value panels' font, in per cent of its natural width.
constexpr int LEAST_FIGURE_STRETCH = 70;

QFont WindowFont(int pixel_size)
{
  return vavizi::PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), pixel_size);
}

// The font of the value panels: the window font, narrowed no more than the widest figures need to
// fit their panels: a ten-digit size ("9,999,999,999Byte") in a size panel, the largest free space
// ("空 9,223,372,036,854,775KByte") in the source drive's. The layout was made for fonts whose
// figures need no narrowing; the stand-in IPA fonts' figures do (80 per cent: 88 of 91 pixels and
// 147 of 155).
QFont FigureFont(const vavizi::Panel& size_panel, const vavizi::Panel& space_panel)
{
  const QString widest_size = QString::fromStdString(vavizi::SizeText(9'999'999'999));
  const QString widest_space = QString::fromStdString(
      vavizi::FreeSpaceText(vavizi::FreeSpaceFigure(std::numeric_limits<std::int64_t>::max())));
  QFont font = WindowFont(12);
  for (int stretch = 100; stretch > LEAST_FIGURE_STRETCH; stretch -= 5)
  {
    font.setStretch(stretch);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(widest_size) <= size_panel.TextArea().width() &&
        metrics.horizontalAdvance(widest_space) <= space_panel.TextArea().width())
      return font;
  }
  font.setStretch(LEAST_FIGURE_STRETCH);
  return font;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : TForm1(Services{}, parent) {}

TForm1::TForm1(const Services& services, QWidget* parent)
    : QMainWindow(parent),
      ui(new Ui::TForm1),
      m_files(services.files),
      m_clock(services.clock),
      m_drive_space(services.drive_space)
{
  if (!m_files)
  {
    m_own_files = vavizi::MakeSystemFileSystem();
    m_files = m_own_files.get();
  }
  if (!m_clock)
  {
    m_own_clock = std::make_unique<vavizi::SystemClock>();
    m_clock = m_own_clock.get();
  }
  if (!m_drive_space)
  {
    m_own_drive_space = std::make_unique<vavizi::SystemDriveSpace>(vavizi::ProcessDriveTable());
    m_drive_space = m_own_drive_space.get();
  }
  vavizi::TaskProgress* task_progress = services.task_progress;
  if (!task_progress)
  {
    m_own_task_progress = vavizi::MakeTaskProgress(*this);
    task_progress = m_own_task_progress.get();
  }
  m_window = std::make_unique<vavizi::Form1WindowOperations>(*this, *task_progress);

  ui->setupUi(this);
  ApplyFonts();
  vavizi::NameMainWindowControls(*ui);
  ui->DriveComboBox1->SetDirList(ui->DirectoryListBox1);
  ui->DirectoryListBox1->SetFileList(ui->FileListBox1);
  ui->DriveComboBox2->SetDirList(ui->DirectoryListBox2);
  // Single border, fixed size, minimise box but no maximise box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT + menuBar()->sizeHint().height());
  // Centred on the screen when first shown; the saved position, if any, follows on the first paint.
  CentreOnScreen();
  setWindowIcon(QGuiApplication::windowIcon());
  m_title = vavizi::text::APP_TITLE;
  setWindowTitle(vavizi::MainWindowCaption(m_title));
  setWindowIconText(QString::fromStdString(m_title));
  FormCreate();
}

TForm1::~TForm1()
{
  delete ui;
}

void TForm1::ApplyFonts()
{
  setFont(WindowFont(12));
  const QFont figure_font = FigureFont(*ui->Panel6, *ui->Panel13);
  for (vavizi::Panel* panel :
       {ui->Panel6, ui->Panel8, ui->Panel10, ui->Panel12, ui->Panel13, ui->Panel14, ui->Panel16})
  {
    panel->setFont(figure_font);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
  }
  ui->Button2->setFont(WindowFont(13));
  ApplyTextColours();
}

void TForm1::ApplyTextColours()
{
  // The browser controls keep their own light colours on every desktop; their text must read on
  // them even where the desktop's text is light.
  const QPalette desktop = QApplication::palette();
  for (QWidget* control :
       std::initializer_list<QWidget*>{ui->DriveComboBox1, ui->DirectoryListBox1, ui->FileListBox1,
                                       ui->DriveComboBox2, ui->DirectoryListBox2})
  {
    vavizi::KeepTextLegible(*control, desktop);
  }
  // Black on the button face, as laid out, unless the desktop's button face is dark.
  QPalette black = desktop;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    black.setColor(group, QPalette::ButtonText, Qt::black);
  vavizi::KeepTextLegible(*ui->Button2, black);
}

void TForm1::CentreOnScreen()
{
  // By the outer frame: before the window is first shown its frame is not known and the window
  // itself is centred, half a title bar too low; from its first paint on the window manager has
  // framed it and the frame centres exactly.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
  {
    const QSize frame = frameGeometry().size();
    move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
  }
}

void TForm1::changeEvent(QEvent* event)
{
  QMainWindow::changeEvent(event);
  // The desktop's colours changed (a dark theme chosen while the program runs). The controls take
  // the new colours after the window does: their text colours are chosen once they have.
  if (event->type() == QEvent::PaletteChange)
    QMetaObject::invokeMethod(this, &TForm1::ApplyTextColours, Qt::QueuedConnection);
}

void TForm1::SetTitle(const std::string& title)
{
  // A run sets the title once a second, mostly to the text it has already.
  if (title == m_title)
    return;
  m_title = title;
  // Task bars and window lists show the title bar, so the title goes there; the icon text is the
  // application title itself, as a task bar button of the program's own desktop showed it.
  setWindowTitle(vavizi::MainWindowCaption(title));
  setWindowIconText(QString::fromStdString(title));
}

vavizi::ConversionContext TForm1::Context()
{
  return {m_state, *m_window, *m_files, *m_clock, m_cp932};
}

void TForm1::Button1Click()
{
  std::optional<std::string> source;
  if (m_state.file_selected != 0)
    source = ui->FileListBox1->FileName();
  vavizi::ConversionContext context = Context();
  const vavizi::ConversionOutcome outcome =
      vavizi::ConversionCommand(context, {source, ui->DirectoryListBox2->Directory()});
  if (outcome.result != vavizi::ResultCode::Done)
    return;
  // The new file may belong in the list; the one converted is no longer selected.
  ui->FileListBox1->Update();
  vavizi::ClearFileInformation(m_state, *m_window);
}

void TForm1::Button2Click()
{
  ui->Button2->hide();
}

void TForm1::FormCreate()
{
  m_state.first_paint = 1;
  m_state.file_selected = 0;
  m_state.start_directory = ui->DirectoryListBox1->Directory();
  if (m_state.start_directory.empty() || !vavizi::IsPathSeparator(m_state.start_directory.back()))
    m_state.start_directory.push_back(vavizi::PATH_SEPARATOR);
}

void TForm1::N3Click()
{
  AboutBox->show();
  AboutBox->raise();
  AboutBox->activateWindow();
}

void TForm1::K1Click()
{
  // Refused, silently, while a conversion runs.
  if (!ui->Button2->isHidden())
    return;
  close();
}

void TForm1::DirectoryListBox1DblClick()
{
  vavizi::ClearFileInformation(m_state, *m_window);
}

void TForm1::DriveComboBox1Change()
{
  vavizi::ClearFileInformation(m_state, *m_window);
  const std::int64_t figure =
      vavizi::FreeSpaceFigure(m_drive_space->FreeBytes(ui->DriveComboBox1->Drive()));
  ui->Panel13->SetText(vavizi::FreeSpaceText(figure));
}

void TForm1::DriveComboBox2Change()
{
  const std::int64_t figure =
      vavizi::FreeSpaceFigure(m_drive_space->FreeBytes(ui->DriveComboBox2->Drive()));
  m_state.destination_free_space = figure;
  ui->Panel14->SetText(vavizi::FreeSpaceText(figure));
}

void TForm1::FileListBox1Click()
{
  const std::string path = ui->FileListBox1->FileName();
  vavizi::SelectFile(m_state, *m_window, path,
                     path.empty() ? std::nullopt : vavizi::LookUpFile(path));
}

void TForm1::paintEvent(QPaintEvent* event)
{
  QMainWindow::paintEvent(event);
  if (m_state.first_paint != 0)
    CentreOnScreen();
  FormPaint();
}

void TForm1::closeEvent(QCloseEvent* event)
{
  // A disabled window takes no input, its close box included: closing now would cancel the
  // description dialog's conversion and end the program.
  if (!isEnabled())
  {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TForm1::FormClose()
{
  // A file that cannot be written loses the state silently.
  vavizi::WriteWindowStateFile(
      vavizi::ProcessWindowStateFiles(m_state.start_directory),
      vavizi::FormatWindowState(x(), y(),
                                {ui->DriveComboBox1->Drive(), ui->DirectoryListBox1->Directory()},
                                {ui->DriveComboBox2->Drive(), ui->DirectoryListBox2->Directory()}));
}

char TForm1::StartDirectoryDrive() const
{
  const auto drive = vavizi::ProcessDriveTable().DriveOf(std::string_view(m_state.start_directory));
  return drive ? drive->letter : 'c';
}

void TForm1::RestoreBrowser(vavizi::DriveComboBox* drives, vavizi::DirectoryListBox* folders,
                            char saved_drive, const std::string& saved_folder)
{
  // The drive letter is saved in lower case; one written otherwise names no drive.
  const char drive = static_cast<char>(saved_drive - 32);
  if (!m_drive_space->CanReport(drive))
    return;
  drives->SetDrive(drive);
  if (!vavizi::ChangeCurrentFolder(saved_folder))
    drives->SetDrive(StartDirectoryDrive());
  else
    folders->SetDirectory(saved_folder);
}

void TForm1::FormPaint()
{
  if (m_state.first_paint == 0)
    return;
  m_state.first_paint = 0;

  const std::optional<std::string> content =
      vavizi::ReadWindowStateFile(vavizi::ProcessWindowStateFiles(m_state.start_directory));
  if (!content)
    return;
  const auto saved = vavizi::ParseWindowState(*content);
  if (!saved)
    return;

  move(saved->left, y());
  move(saved->left, saved->top);
  if (saved->source)
    RestoreBrowser(ui->DriveComboBox1, ui->DirectoryListBox1, saved->source->drive,
                   saved->source->folder);
  if (saved->destination)
    RestoreBrowser(ui->DriveComboBox2, ui->DirectoryListBox2, saved->destination->drive,
                   saved->destination->folder);
}
