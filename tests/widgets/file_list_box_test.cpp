// The file list: mask patterns without regard to case, plain files only, no selection after a
// re-read, the full path of the selection, names that are not UTF-8, a folder of 20,000 files
// listed whole and in order, and its click events, also for a selection made through assistive
// technology.
#include "widgets/file_list_box.h"

#include "browser_drives.h"

#include "platform/file_lookup.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vavizi
{

class FileListBoxTest : public QObject
{
  Q_OBJECT

private:
  static QStringList Names(const FileListBox& list)
  {
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
    {
      names << list.item(row)->text();
    }
    return names;
  }

  // A folder of every kind of entry the list must tell apart.
  static void FillFolder(const test::TempFolder& folder)
  {
    for (const char* name : {"a.iso", "B.ISO", "c.Img", "d.keb", "e.txt", "f.iso.bak", "noext",
                             ".hidden.iso", "disc.old.KEB"})
    {
      folder.MakeFile(name, 4);
    }
    folder.MakeFolder("dir.iso");
    static_cast<void>(::symlink("a.iso", (folder / "link.iso").c_str()));
    static_cast<void>(::symlink("gone", (folder / "dangling.iso").c_str()));
    static_cast<void>(::symlink("dir.iso", (folder / "dirlink.iso").c_str()));
  }

private slots:
  void ListsPlainFilesMatchingTheMask_data()
  {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("images, any case")
        << "*.KEB;*.IMG;*.ISO"
        << QStringList{"a.iso", "B.ISO", "c.Img", "d.keb", "disc.old.KEB", "link.iso"};
    QTest::newRow("one pattern") << "*.iso" << QStringList{"a.iso", "B.ISO", "link.iso"};
    QTest::newRow("spaces around patterns")
        << " *.keb ; *.img " << QStringList{"c.Img", "d.keb", "disc.old.KEB"};
    QTest::newRow("question mark") << "?.iso" << QStringList{"a.iso", "B.ISO"};
    QTest::newRow("star dot star takes names without a dot")
        << "*.*" << QStringList{"a.iso", "B.ISO",     "c.Img",    "d.keb", "disc.old.KEB",
                                "e.txt", "f.iso.bak", "link.iso", "noext"};
    QTest::newRow("empty mask") << "" << QStringList{"a.iso",     "B.ISO",        "c.Img",
                                                     "d.keb",     "disc.old.KEB", "e.txt",
                                                     "f.iso.bak", "link.iso",     "noext"};
    QTest::newRow("nothing matches") << "*.bin" << QStringList{};
  }

  void ListsPlainFilesMatchingTheMask()
  {
    QFETCH(QString, mask);
    QFETCH(QStringList, names);
    test::TempFolder folder;
    FillFolder(folder);
    FileListBox list;
    // As a window description sets it.
    QVERIFY(list.setProperty("mask", QVariant(mask)));
    list.SetDirectory(folder.Path());
    QCOMPARE(Names(list), names);
    QCOMPARE(list.Mask(), mask);
  }

  void RereadLeavesNoSelectionAndSeesNewFiles()
  {
    test::TempFolder folder;
    folder.MakeFile("a.iso");
    FileListBox list;
    list.SetDirectory(folder.Path());
    list.setCurrentRow(0);
    QCOMPARE(list.FileName(), folder / "a.iso");
    folder.MakeFile("b.iso");
    list.Update();
    QCOMPARE(list.count(), 2);
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.currentRow(), -1);
    QCOMPARE(list.FileName(), std::string());
  }

  void FileNameJoinsFolderAndNameWithOneSeparator_data()
  {
    QTest::addColumn<bool>("trailing_separator");
    QTest::newRow("folder without /") << false;
    QTest::newRow("folder ending in /") << true;
  }

  void FileNameJoinsFolderAndNameWithOneSeparator()
  {
    QFETCH(bool, trailing_separator);
    test::TempFolder folder;
    folder.MakeFile("a.iso");
    FileListBox list;
    list.SetDirectory(folder.Path() + (trailing_separator ? "/" : ""));
    QCOMPARE(list.FileName(), std::string());
    list.setCurrentRow(0);
    QCOMPARE(list.FileName(), folder.Path() + "/a.iso");
  }

  // The names are made so that their order is known without sorting: four letters counting up in
  // base 26, each letter in either case at random (the order ignores case), some twice in
  // opposite cases (then the bytes decide: capitals first); before them names that start with a
  // digit or "_", which come before every letter once case is folded ("_" is 0x5F, between the
  // capitals and the small letters); after them names in CP932. Every fifth does not match the
  // mask, and beside the files stand entries the list must leave out. They are made in shuffled
  // order, so that no order of the folder's own helps.
  void LargeFolderListsExactlyTheMatchingFilesInOrder()
  {
    constexpr int FILES = 20'000;
    const char* const extensions[] = {".iso", ".ISO", ".Img", ".keb", ".txt"};
    std::mt19937 random(18);
    const auto letters = [&random](int number)
    {
      std::string text(4, 'a');
      for (int place = 3; place >= 0; --place, number /= 26)
        text[static_cast<std::size_t>(place)] =
            static_cast<char>((random() % 2 != 0 ? 'A' : 'a') + number % 26);
      return text;
    };
    struct Entry
    {
      std::string name;  // bytes on disk
      QString shown;
      bool listed;
    };
    std::vector<Entry> entries;
    for (int number = 0; number < FILES; ++number)
    {
      std::string name = letters(number);
      const char* extension = extensions[number % 5];
      const bool listed = number % 5 != 4;
      if (number < 100)
        name = std::to_string(number / 10) + std::to_string(number % 10) + name;
      else if (number < 200)
        name = "_" + name;
      else if (number >= FILES - 100)
        name = "\x83\x65" + name;  // "テ" in CP932
      const QString shown =
          (number >= FILES - 100 ? QStringLiteral("テ") + QString::fromStdString(name.substr(2))
                                 : QString::fromStdString(name)) +
          QString::fromLatin1(extension);
      entries.push_back({name + extension, shown, listed});
      if (number % 97 == 0 && number >= 200 && number < FILES - 100)
      {
        std::string twin = name;
        for (char& c : twin)
          c = static_cast<char>(c ^ 0x20);  // letters only: the other case
        std::string first = name + extension;
        std::string second = twin + extension;
        if (second < first)
          std::swap(first, second);
        entries.back() = {first, QString::fromStdString(first), listed};
        entries.push_back({second, QString::fromStdString(second), listed});
      }
    }
    test::TempFolder folder;
    std::vector<std::size_t> creation(entries.size());
    for (std::size_t index = 0; index < creation.size(); ++index)
      creation[index] = index;
    std::shuffle(creation.begin(), creation.end(), random);
    for (const std::size_t index : creation)
      QVERIFY(!folder.MakeFile(entries[index].name).empty());
    folder.MakeFolder("folder.iso");
    folder.MakeFile(".hidden.iso");
    QCOMPARE(::mkfifo((folder / "pipe.iso").c_str(), 0600), 0);
    QCOMPARE(::symlink("folder.iso", (folder / "to-folder.iso").c_str()), 0);
    QCOMPARE(::symlink("missing", (folder / "dangling.iso").c_str()), 0);
    QCOMPARE(::symlink(entries[500].name.c_str(), (folder / "~link.iso").c_str()), 0);
    entries.push_back({"~link.iso", QStringLiteral("~link.iso"), true});  // "~" after the letters
    std::stable_partition(entries.begin(), entries.end(),
                          [](const Entry& entry)
                          { return static_cast<unsigned char>(entry.name[0]) < 0x80; });

    FileListBox list;
    list.SetMask(QStringLiteral("*.KEB;*.IMG;*.ISO"));
    list.SetDirectory(folder.Path());
    QStringList expected;
    std::vector<std::string> expected_names;
    for (const Entry& entry : entries)
    {
      if (entry.listed)
      {
        expected << entry.shown;
        expected_names.push_back(entry.name);
      }
    }
    QCOMPARE(Names(list), expected);
    for (int row = 0; row < list.count(); ++row)
    {
      QCOMPARE(list.NameOfRow(row), expected_names[static_cast<std::size_t>(row)]);
      QVERIFY(!list.item(row)->icon().isNull());
    }
  }

  void NamesThatAreNotUtf8AreListedAndReturnedExactly()
  {
    test::TempFolder folder;
    const std::string name = "\x83\x65\x83\x58\x83\x67.ISO";  // "テスト.ISO" in CP932
    const std::string broken = "\xff\xfe.iso";                // neither UTF-8 nor CP932
    folder.MakeFile(name, 2352);
    folder.MakeFile(broken, 7);
    FileListBox list;
    list.SetMask(QStringLiteral("*.KEB;*.IMG;*.ISO"));
    list.SetDirectory(folder.Path());
    QCOMPARE(list.count(), 2);
    const int row = static_cast<int>(Names(list).indexOf(QStringLiteral("テスト.ISO")));
    QVERIFY(row >= 0);
    list.setCurrentRow(row);
    QCOMPARE(list.FileName(), folder / name);
    QCOMPARE(LookUpFile(list.FileName())->size, 2352U);
    list.setCurrentRow(1 - row);
    QCOMPARE(list.FileName(), folder / broken);
    QCOMPARE(LookUpFile(list.FileName())->size, 7U);
  }

  void ClickAndDoubleClickByMouseAndKeyboard()
  {
    test::TempFolder folder;
    folder.MakeFile("a.iso");
    folder.MakeFile("b.iso");
    FileListBox list;
    list.SetDirectory(folder.Path());
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &FileListBox::Click);
    QSignalSpy double_clicks(&list, &FileListBox::DblClick);
    std::vector<std::string> selected_at_click;
    connect(&list, &FileListBox::Click, this,
            [&] { selected_at_click.push_back(list.FileName()); });
    const auto centre = [&list](int row) { return list.visualItemRect(list.item(row)).center(); };

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre(1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(selected_at_click.back(), folder / "b.iso");

    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(selected_at_click.back(), folder / "a.iso");
    QTest::keyClick(&list, Qt::Key_Up);  // already at the top: no new selection
    QCOMPARE(clicks.count(), 2);

    // A double click: the first click selects (Click), the second is the double click.
    clicks.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre(1));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre(1));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(double_clicks.count(), 1);
    QCOMPARE(list.FileName(), folder / "b.iso");

    // Outside every entry: neither event.
    clicks.clear();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 190));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(100, 190));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(double_clicks.count(), 1);
  }

  // A screen reader or voice control selects an entry through the list's accessible cells.
  void SelectionThroughAssistiveTechnologyIsAClick()
  {
    test::TempFolder folder;
    folder.MakeFile("a.iso");
    folder.MakeFile("b.iso");
    FileListBox list;
    list.SetDirectory(folder.Path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicks(&list, &FileListBox::Click);
    std::vector<std::string> selected_at_click;
    connect(&list, &FileListBox::Click, this,
            [&] { selected_at_click.push_back(list.FileName()); });

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(accessible);
    QCOMPARE(accessible->childCount(), 2);
    QAccessibleInterface* cell = accessible->child(1);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("b.iso"));
    QVERIFY(cell->actionInterface());
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(selected_at_click.back(), folder / "b.iso");

    // The mouse and the keys still report once each; a re-read, which clears, not at all.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(0)).center());
    QCOMPARE(clicks.count(), 2);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(selected_at_click.back(), folder / "b.iso");
    list.Update();
    QCOMPARE(clicks.count(), 3);
  }

  void EachEntryHasAPictureAndTheFixedHeight()
  {
    test::TempFolder folder;
    folder.MakeFile("a.iso");
    folder.MakeFile("b.txt");
    FileListBox list;
    list.SetDirectory(folder.Path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int row = 0; row < list.count(); ++row)
    {
      QVERIFY(!list.item(row)->icon().isNull());
      QCOMPARE(list.visualItemRect(list.item(row)).height(), FileListBox::ITEM_HEIGHT);
    }
  }
};

}  // namespace vavizi

QTEST_MAIN(vavizi::FileListBoxTest)
#include "file_list_box_test.moc"
