// What a screen reader gets from a panel: its text as the name, following each change, the right
// role for each look, and the label panel it belongs to. (The announcement of a change reaches a
// screen reader only through a platform's bridge: the AT-SPI test hears it.)
#include "widgets/panel.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QtTest>

namespace vavizi
{

class PanelAccessibleTest : public QObject
{
  Q_OBJECT

private slots:
  void NameIsTheTextAndRoleFollowsTheLook_data()
  {
    QTest::addColumn<int>("look");
    QTest::addColumn<int>("role");
    QTest::newRow("label") << static_cast<int>(Panel::LabelLook)
                           << static_cast<int>(QAccessible::StaticText);
    QTest::newRow("value") << static_cast<int>(Panel::ValueLook)
                           << static_cast<int>(QAccessible::StaticText);
    QTest::newRow("message") << static_cast<int>(Panel::MessageLook)
                             << static_cast<int>(QAccessible::StatusBar);
  }
  void NameIsTheTextAndRoleFollowsTheLook()
  {
    QFETCH(int, look);
    QFETCH(int, role);
    Panel panel(static_cast<Panel::Look>(look));
    panel.setToolTip(QStringLiteral("ﾒｯｾｰｼﾞ表示"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&panel);
    QVERIFY(accessible);
    QCOMPARE(static_cast<int>(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), QString());

    panel.SetText(std::string("ﾌｧｲﾙ(/tmp/disc.KEB)が出来ました"));
    QCOMPARE(accessible->text(QAccessible::Name),
             QStringLiteral("ﾌｧｲﾙ(/tmp/disc.KEB)が出来ました"));
    panel.SetText("変換を中止しました");
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("変換を中止しました"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("ﾒｯｾｰｼﾞ表示"));
  }

  void ValueNamesItsLabel()
  {
    QWidget window;
    auto* label = new Panel(Panel::LabelLook, &window);
    label->SetText("ﾌｧｲﾙｻｲｽﾞ");
    auto* value = new Panel(Panel::ValueLook, &window);
    value->SetText("734,003,200Byte");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(value);
    QVERIFY(accessible->relations(QAccessible::Label).isEmpty());

    value->SetLabel(label);
    const auto labels = accessible->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->object(), label);
    QCOMPARE(labels[0].first->text(QAccessible::Name), QStringLiteral("ﾌｧｲﾙｻｲｽﾞ"));
    QVERIFY(accessible->relations(QAccessible::Controlled).isEmpty());
  }
};

}  // namespace vavizi

QTEST_MAIN(vavizi::PanelAccessibleTest)
#include "panel_accessible_test.moc"
