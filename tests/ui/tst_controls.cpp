/*
 * Tests the project's own controls: link, navigation and option labels, picture and expand
 * buttons, a tab control, a check list and a check tree. Hovering is simulated by sending enter
 * and leave events straight to the widget, after which the tests ask the control which image,
 * colour or font it would use now. Where painting itself matters, grab() forces a paint without a
 * visible window. The tree tests share TTreeFixture, which writes the check states of five nodes
 * as a string of five letters, so that a whole propagation result can be compared at once.
 */
#include "VtTest.h"

#include "VtCheckList.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtTreeView.h"

#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>

namespace {

// sendEvent delivers at once and bypasses the real pointer, so hovering works on widgets that were
// never shown, and the effect can be checked on the next line. The event may live on the stack
// because sendEvent doesn't take ownership.
void Enter(QWidget *w)
{
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void Leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// Gives the icons different hues, 40 degrees apart: four icons get 0, 40, 80 and 120. Hues have to
// stay below 360, so up to nine icons are possible (8 * 40 = 320).
QList<QIcon> Icons(int count)
{
    QList<QIcon> icons;
    for (int i = 0; i < count; ++i) {
        QPixmap pm(16, 16);
        pm.fill(QColor::fromHsv(i * 40, 200, 200));
        icons << QIcon(pm);
    }
    return icons;
}

// The check tree of the propagation tests:
//   A
//   +- B
//   |  +- D
//   |  +- E
//   +- C
struct TTreeFixture
{
    TTreeFixture()
    {
        tree.resize(300, 300);
        A = tree.AddChildNode(nullptr, 1, 0, QStringLiteral("A"), QStringLiteral("a"), false);
        B = tree.AddChildNode(A, 2, 1, QStringLiteral("B"), QStringLiteral("b"), false);
        C = tree.AddChildNode(A, 3, 1, QStringLiteral("C"), QStringLiteral("c"), false);
        D = tree.AddChildNode(B, 4, 2, QStringLiteral("D"), QStringLiteral("d"), false);
        // AddNode takes a sibling where AddChildNode takes a parent, so E lands beside D under B.
        // The numbers passed are the node's own id and its parent's, here 5 and 2, which later
        // tests read back.
        E = tree.AddNode(D, 5, 2, QStringLiteral("E"), QStringLiteral("e"), false);
        // Items in a collapsed branch have no rectangle on screen; the tests that click on D and E
        // need them expanded.
        tree.expandAll();
    }
    // Any letter other than A to D yields E, so a mistyped name doesn't fail here.
    QTreeWidgetItem *Node(QChar name) const
    {
        switch (name.toLatin1()) {
        case 'A': return A;
        case 'B': return B;
        case 'C': return C;
        case 'D': return D;
        default: return E;
        }
    }
    // One letter per node A..E: n none, u unchecked, c checked, g grey.
    QString States() const
    {
        QString s;
        // The state is used as an index into "nucg", so the order of the letters must match the
        // numeric values of TCheckState. SetStates goes the other way with indexOf, so a new or
        // reordered state means changing both.
        for (QTreeWidgetItem *n : {A, B, C, D, E})
            s += QLatin1Char("nucg"[tree.NodeCheckState(n)]);
        return s;
    }
    // Expects one letter for each of the five nodes, in the order A to E and not in display order:
    // "ccucu" checks A, B and D and leaves C and E unchecked.
    void SetStates(const QString &states)
    {
        const QList<QTreeWidgetItem *> nodes{A, B, C, D, E};
        for (int i = 0; i < nodes.size(); ++i)
            tree.SetNodeCheckState(nodes[i], TCheckState(QStringLiteral("nucg").indexOf(states[i])));
    }

    TVtTreeView tree;
    QTreeWidgetItem *A, *B, *C, *D, *E;
};

} // namespace

class TestVtControls : public QObject
{
    Q_OBJECT

private slots:
    // ---- link label

    void linkLabelDropsItsMenuOnALeftClick()
    {
        QWidget host;
        host.resize(300, 200);
        auto *label = new TVtTBXLinkLabel(QStringLiteral("更多选项"), &host);
        // Placed away from the origin so that a menu positioned in the host's coordinates instead
        // of the label's would be noticed.
        label->move(20, 30);
        QMenu menu;
        menu.addAction(QStringLiteral("甲"));
        label->SetDropDownMenu(&menu);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTest::mouseClick(label, Qt::RightButton);
        QVERIFY(!menu.isVisible());
        QTest::mouseClick(label, Qt::LeftButton);
        // The click has returned while the menu is still open, so the label must pop it up without
        // waiting; a blocking exec() would hold the test inside mouseClick.
        QVERIFY(menu.isVisible());
        QCOMPARE(menu.pos().x(), label->mapToGlobal(QPoint(0, 0)).x());
        // Checks just that the menu opens at or below the label's bottom edge, which leaves room
        // for a small gap.
        QVERIFY(menu.pos().y() >= label->mapToGlobal(QPoint(0, label->height())).y());
        menu.hide();
        label->setEnabled(false);
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(!menu.isVisible());
    }

    void linkLabelForgetsRemovedComponents()
    {
        TVtTBXLinkLabel label(QStringLiteral("名称(&N)"));
        auto *menu = new QMenu;
        auto *edit = new QLineEdit;
        label.SetDropDownMenu(menu);
        label.SetFocusControl(edit);
        QCOMPARE(label.FocusControl(), edit);
        // The menu and the edit have no parent and are deleted while the label still refers to
        // them. The label doesn't own them and must notice their end, so that its getters return
        // null and not a dangling pointer.
        delete menu;
        delete edit;
        QVERIFY(!label.DropDownMenu());
        QVERIFY(!label.FocusControl());
        QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    }

    void linkLabelUnderlineAndTriangle()
    {
        TVtTBXLinkLabel label(QStringLiteral("导出"));
        const QSize plain = label.sizeHint();
        label.SetUnderline(true);
        // The underline gets a pixel row of its own below the caption, so the height grows by one.
        QCOMPARE(label.sizeHint().height(), plain.height() + 1);
        label.SetDrawRectangle(true);
        // The triangle is drawn in a left margin of 10 pixels. This explains the probes below: x =
        // 3 lies within the margin, x = 12 already under the caption.
        QCOMPARE(label.contentsMargins().left(), 10);
        label.resize(label.sizeHint());
        // The pixel probes use widget coordinates, which match the image only at a device pixel
        // ratio of 1.
        QImage image = label.grab().toImage();
        // the triangle's top edge, in the font colour, at the left
        const int m = label.height() / 2 - 1;
        QCOMPARE(QColor(image.pixel(3, m)), label.palette().color(label.foregroundRole()));
        // the underline, in its colour, along the caption's bottom pixel row
        QCOMPARE(QColor(image.pixel(12, label.height() - 1)), label.UnderlineColor());
        // Once there is a link text, the font itself is underlined, but only while hovering. This
        // is separate from the painted line that SetUnderline switches on.
        label.SetLinkText(QStringLiteral("https://example.invalid/"));
        QVERIFY(!label.font().underline());
        Enter(&label);
        QVERIFY(label.font().underline());
        Leave(&label);
        QVERIFY(!label.font().underline());
    }

    // ---- navigation and option labels

    void navLabelHotImage_data()
    {
        QTest::addColumn<int>("hotImage");
        QTest::addColumn<int>("whileHot");
        // An index of -1 means that there is no hot image, and hovering then keeps image 1. Only
        // the font colour shows the hover in that case.
        QTest::newRow("no hot image keeps the image") << -1 << 1;
        QTest::newRow("hot image") << 3 << 3;
    }
    void navLabelHotImage()
    {
        QFETCH(int, hotImage);
        QFETCH(int, whileHot);
        TVtNavLabel label(QStringLiteral("现金与银行"));
        label.SetImages(Icons(4));
        label.SetImageIndex(1);
        label.SetHotImageIndex(hotImage);
        const QColor normal = label.CurrentFontColor();
        Enter(&label);
        QVERIFY(label.IsHot());
        QCOMPARE(label.CurrentImageIndex(), whileHot);
        QCOMPARE(label.CurrentFontColor(), QColor(Qt::white));
        label.grab(); // paints hot
        Leave(&label);
        QCOMPARE(label.CurrentImageIndex(), 1);
        QCOMPARE(label.CurrentFontColor(), normal);
        // Hovering changes what CurrentImageIndex reports but leaves the configured index alone,
        // so leaving the label needs nothing to be restored.
        QCOMPARE(label.ImageIndex(), 1);
    }

    void optionLabelColours()
    {
        TVtOptionLabel label(QStringLiteral("选项"));
        label.SetImages(Icons(4));
        label.SetImageIndex(0);
        label.SetG1HotImageIndex(1);
        label.SetG2ImageIndex(2);
        label.SetHotColor(QColor(Qt::yellow));
        label.SetCheckedColor(QColor(Qt::blue));
        label.SetHotFontColor(QColor(Qt::red));
        label.SetCheckedFontColor(QColor(Qt::green));
        label.grab();
        // No normal colour is set above, so it is read here, before the first hover, to compare
        // with at the end.
        const QColor normal = label.CurrentColor();
        QCOMPARE(label.CurrentLeftImage(), 0);
        Enter(&label);
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.CurrentColor(), QColor(Qt::yellow));
        QCOMPARE(label.CurrentFontColor(), QColor(Qt::red));
        QCOMPARE(label.CurrentLeftImage(), 1);
        QCOMPARE(label.CurrentRightImage(), 2); // no hot image of its own
        label.SetChecked(true);
        // The pointer is still over the label at this point, so checked takes precedence over hot
        // for both the background and the font colour.
        QCOMPARE(label.CurrentColor(), QColor(Qt::blue));
        QCOMPARE(label.CurrentFontColor(), QColor(Qt::green));
        Leave(&label);
        label.SetChecked(false);
        QCOMPARE(label.CurrentColor(), normal);
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        label.SetImageIndex(9); // outside the list: nothing drawn, no failure
        label.grab();
    }

    // ---- picture buttons

    void captionLines_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << "确定" << QStringList{"确定"};
        // The C++ literal holds a backslash followed by the letter n, two characters and not a
        // line feed. Captions use this pair as their line separator.
        QTest::newRow("backslash n") << "新增账户\\n添加一个新账户" << QStringList{"新增账户", "添加一个新账户"};
        QTest::newRow("trimmed") << " 甲 \\n 乙 " << QStringList{"甲", "乙"};
        QTest::newRow("cr lf") << "甲\r\n乙" << QStringList{"甲", "乙"};
        // A carriage return ends the line and swallows the next character, whatever it is. For CR
        // LF that is the line feed, so no empty line results; after a lone CR it is the 乙, and the
        // second line becomes 丙.
        QTest::newRow("cr eats the next character") << "甲\r乙丙" << QStringList{"甲", "丙"};
        QTest::newRow("three") << "a\\nb\\nc" << QStringList{"a", "b", "c"};
    }
    void captionLines()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, lines);
        QCOMPARE(TVtPicButton::CaptionLines(caption), lines);
    }

    void twoLineCaptionStartsInTheHeadingFont()
    {
        TVtPicButton button;
        QCOMPARE(button.size(), QSize(23, 22));
        QCOMPARE(button.Caption(), QString());
        button.resize(200, 60);
        QFont heading = button.font();
        heading.setBold(true);
        heading.setPixelSize(16);
        button.SetHeadingFont(heading);
        button.SetCaption(QStringLiteral("新增账户\\n添加一个新账户"));
        const QList<TVtPicButtonLine> lines = button.CaptionLayout();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].Text, QStringLiteral("新增账户"));
        QCOMPARE(lines[0].Font, heading);
        // Only the first line gets the heading font; the lines after it use the button's own font.
        QCOMPARE(lines[1].Font, button.font());
        QVERIFY(lines[1].Pos.y() > lines[0].Pos.y());
        QCOMPARE(lines[0].Pos.x(), 2); // no picture
        QPixmap pm(16, 16);
        pm.fill(Qt::red);
        button.SetPicture(pm);
        // With a picture the text starts after a margin of 4, the picture's width of 16 and a gap
        // of 3, so at 23. Without one it started at 2.
        QCOMPARE(button.CaptionLayout()[0].Pos.x(), 4 + 16 + 3);
        button.SetCaption(QStringLiteral("确定"));
        QCOMPARE(button.CaptionLayout().size(), 1);
        // A caption of one line counts as a heading too, so it doesn't fall back to the button's
        // own font.
        QCOMPARE(button.CaptionLayout()[0].Font, heading);
        button.grab();
    }

    void pictureFollowsTheState()
    {
        TVtPicButton button;
        auto filled = [](Qt::GlobalColor c) {
            QPixmap pm(8, 8);
            pm.fill(c);
            return pm;
        };
        const QPixmap normal = filled(Qt::red), hot = filled(Qt::green), down = filled(Qt::blue);
        button.SetPicture(normal);
        Enter(&button);
        // Copies of a QPixmap share their cache key, so equal keys show that the very picture set
        // above was chosen, without comparing pixels.
        QCOMPARE(button.CurrentPicture().cacheKey(), normal.cacheKey()); // no hot picture: the normal one
        button.SetPictureHot(hot);
        QCOMPARE(button.CurrentPicture().cacheKey(), hot.cacheKey());
        button.SetPictureDown(down);
        button.setDown(true);
        // The button is hovered and pressed at once here, and the pressed picture wins over the
        // hot one.
        QCOMPARE(button.CurrentPicture().cacheKey(), down.cacheKey());
        button.setDown(false);
        button.setEnabled(false);
        // Disabling overrides hovering: no leave event was sent, yet the normal picture is back.
        // An invalid border colour means that no border is drawn.
        QCOMPARE(button.CurrentPicture().cacheKey(), normal.cacheKey());
        QVERIFY(!button.CurrentBorderColor().isValid());
        button.setEnabled(true);
        button.SetBorderColorHot(QColor(Qt::darkBlue));
        // No new enter event was sent after enabling the button again, so the hover state has to
        // survive the time it was disabled.
        QCOMPARE(button.CurrentBorderColor(), QColor(Qt::darkBlue));
        Leave(&button);
        QVERIFY(!button.CurrentBorderColor().isValid());
    }

    void clickGivesTheDialogItsResult()
    {
        QDialog dialog;
        auto *button = new TVtPicButton(&dialog);
        button->SetModalResult(mrYes);
        int resultSeen = -1;
        // Reads the result from within the clicked handler: the button must have set it by the
        // time such handlers run, not afterwards. The initial -1 would remain if the handler were
        // never called.
        connect(button, &QAbstractButton::clicked, &dialog, [&]() { resultSeen = dialog.result(); });
        QSignalSpy entered(button, &TVtPicButton::MouseEnter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Enter(button);
        QCOMPARE(entered.count(), 1);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(mrYes));
        QCOMPARE(resultSeen, int(mrYes));
        QVERIFY(!dialog.isVisible());
    }

    void expandButtonTogglesItsPictures()
    {
        TVtExpandButton fresh;
        // Compares image content against a second, untouched button, so the test needs no copy of
        // the built-in pictures. Cache keys wouldn't do, as they may differ for equal pictures.
        const QImage collapsed = fresh.Picture().toImage();
        TVtExpandButton button;
        QVERIFY(!button.Expanded());
        QCOMPARE(button.Picture().toImage(), collapsed);
        button.SetExpanded(true);
        QVERIFY(button.Picture().toImage() != collapsed);
        button.SetExpanded(false);
        QCOMPARE(button.Picture().toImage(), collapsed);
        QVERIFY(!button.PictureDown().isNull());
        QVERIFY(button.Picture().hasAlpha()); // the transparent colour is masked out
    }

    // ---- tab control

    void tabPaneBitmapIsKeptWhileTheSizeIs()
    {
        TVtTBXTabControl tabs;
        QVERIFY(!tabs.DrawTabBorder());
        tabs.addTab(new QWidget, QStringLiteral("明细"));
        tabs.addTab(new QWidget, QStringLiteral("概况"));
        tabs.resize(300, 200);
        tabs.grab();
        const QPixmap first = tabs.BackgroundBitmap();
        QVERIFY(!first.isNull());
        tabs.grab();
        // An unchanged cache key after the second paint means that the bitmap was reused and not
        // drawn again.
        QCOMPARE(tabs.BackgroundBitmap().cacheKey(), first.cacheKey());
        tabs.resize(320, 240);
        tabs.grab();
        QVERIFY(tabs.BackgroundBitmap().cacheKey() != first.cacheKey());
        QCOMPARE(tabs.BackgroundBitmap().width() > first.width(), true);
        const qint64 sized = tabs.BackgroundBitmap().cacheKey();
        // The size is not the only thing the bitmap depends on: switching the border must discard
        // it as well, although the control is still 320 by 240.
        tabs.SetDrawTabBorder(true);
        tabs.grab();
        QVERIFY(tabs.BackgroundBitmap().cacheKey() != sized);
    }

    void tabPaneHandlerPaintsEveryTime()
    {
        TVtTBXTabControl tabs;
        tabs.addTab(new QWidget, QStringLiteral("明细"));
        tabs.resize(200, 150);
        QList<TVtPaintStage> stages;
        // paintDefault is passed by reference through the signal. This works because the
        // connection is direct: the handler has written its answer before the control reads it.
        connect(&tabs, &TVtTBXTabControl::DrawBackgroundEvent, &tabs,
                [&](QPainter *p, const QRect &r, TVtPaintStage stage, bool &paintDefault) {
                    stages << stage;
                    if (stage == pstPrePaint) {
                        p->fillRect(r, Qt::cyan);
                        paintDefault = false;
                    }
                });
        tabs.grab();
        const qint64 first = tabs.BackgroundBitmap().cacheKey();
        tabs.grab();
        // With a handler connected the bitmap can't be reused, since the handler may draw
        // something else each time. So the key changes although the size doesn't.
        QVERIFY(tabs.BackgroundBitmap().cacheKey() != first);
        // The first two entries belong to the first paint. The post-paint stage follows even
        // though the handler declined the default painting in the stage before.
        QCOMPARE(stages.mid(0, 2), QList<TVtPaintStage>({pstPrePaint, pstPostPaint}));
        const QImage pane = tabs.BackgroundBitmap().toImage();
        // The centre still has the handler's colour, so the default background was not painted
        // over it.
        QCOMPARE(QColor(pane.pixel(pane.width() / 2, pane.height() / 2)), QColor(Qt::cyan));
    }

    // ---- check list

    void checkListKeepsParallelTexts()
    {
        TVtCheckListBox list;
        QSignalSpy clicks(&list, &TVtCheckListBox::ClickCheck);
        for (const char *name : {"餐饮", "交通"}) {
            list.AddItem(QString::fromUtf8(name));
        }
        // The extra texts belong to the rows by position alone: row 1 goes with entry 1 of each
        // list. AddItem is given just the caption, so the caller fills these lists in the same
        // order.
        list.SecondItems() << QStringLiteral("240000001") << QStringLiteral("240000002");
        list.ParamItem() << QStringLiteral("1") << QStringLiteral("1");
        QCOMPARE(list.count(), 2);
        QVERIFY(!list.Checked(0));
        list.SetChecked(1, true);
        QVERIFY(list.Checked(1));
        // SetChecked is silent; the signal stands for a change made by the user. Handlers can thus
        // set boxes from code without being called back.
        QCOMPARE(clicks.count(), 0);
        list.item(0)->setCheckState(Qt::Checked); // what a click on the box does
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.SecondItems().at(list.row(list.item(1))), QStringLiteral("240000002"));
        QCOMPARE(list.Items(1), QStringLiteral("交通"));
        // A row that doesn't exist reads as unchecked and raises no error.
        QVERIFY(!list.Checked(7));
    }

    // ---- check tree

    void checkTreePropagation_data()
    {
        QTest::addColumn<QString>("before"); // states of A B C D E
        QTest::addColumn<bool>("threeState");
        QTest::addColumn<QChar>("clicked");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("event");
        // Clicking D checks D and its ancestors B and A; C and E, which are not on that path, stay
        // as they were.
        QTest::newRow("checking a leaf checks its ancestors") << "uuuuu" << false << QChar('D') << "ccucu"
                                                              << int(csChecked);
        // Unchecking doesn't travel upwards: B and A stay checked although neither D nor E is
        // checked any more.
        QTest::newRow("unchecking a leaf leaves them") << "ccucu" << false << QChar('D') << "ccuuu"
                                                       << int(csUnchecked);
        QTest::newRow("checking a parent checks its subtree") << "uuuuu" << false << QChar('B') << "ccucc"
                                                              << int(csChecked);
        // Unchecking goes down the subtree only: B, D and E change, the sibling C keeps its grey
        // state and the parent A stays checked.
        QTest::newRow("unchecking a parent unchecks its subtree") << "ccgcc" << false << QChar('B') << "cuguu"
                                                                  << int(csUnchecked);
        // With three states a checked node turns grey before it becomes unchecked, and D and E
        // take over the grey of B. A is above the clicked node and stays checked.
        QTest::newRow("three state: checked goes grey, subtree too") << "ccucc" << true << QChar('B') << "cgugg"
                                                                     << int(csGrayed);
        QTest::newRow("grey becomes unchecked") << "cgugg" << true << QChar('B') << "cuuuu" << int(csUnchecked);
        QTest::newRow("checked without three state") << "ccucc" << false << QChar('B') << "cuuuu"
                                                      << int(csUnchecked);
    }
    void checkTreePropagation()
    {
        QFETCH(QString, before);
        QFETCH(bool, threeState);
        QFETCH(QChar, clicked);
        QFETCH(QString, after);
        QFETCH(int, event);
        TTreeFixture f;
        f.SetStates(before);
        f.tree.SetThreeState(threeState);
        // The spy is set up after the starting states were written, so it counts only what the
        // click causes.
        QSignalSpy spy(&f.tree, &TVtTreeView::OnStateClick);
        f.tree.StateIconClick(f.Node(clicked));
        QCOMPARE(f.States(), after);
        // One signal per click, however many nodes change with it. Its argument is the new state
        // of the clicked node.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<TCheckState>(), TCheckState(event));
    }

    void clickOnTheStateIconOnly()
    {
        TTreeFixture f;
        f.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.tree));
        // The rectangle is in viewport coordinates, so the clicks have to go to the viewport and
        // not to the tree widget itself.
        const QRect icon = f.tree.StateIconRect(f.D);
        QVERIFY(!icon.isEmpty());
        QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, icon.center());
        QCOMPARE(f.States(), QStringLiteral("ccucu"));
        const QRect text = f.tree.visualItemRect(f.E);
        // Two pixels inside the right edge of E's row is well away from its state icon: the click
        // selects E but changes no check state.
        QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, QPoint(text.right() - 2, text.center().y()));
        QCOMPARE(f.States(), QStringLiteral("ccucu"));
        QCOMPARE(f.tree.currentItem(), f.E);
        QCOMPARE(f.tree.SelectedItemID(), 5);
        QCOMPARE(f.tree.SelectedParentID(), 2);
        QCOMPARE(f.tree.SelectedSubCaption(), QStringLiteral("e"));
        f.tree.SetCheckBoxes(false);
        QVERIFY(f.tree.StateIconRect(f.D).isEmpty());
    }

    void nodesByAbsoluteIndex()
    {
        TTreeFixture f;
        QCOMPARE(f.tree.NodeCount(), 5);
        QCOMPARE(f.tree.NodeAt(0), f.A);
        // Indexes count depth first: A 0, B 1, D 2, E 3, C 4. So C is last, although it was added
        // before D and E.
        QCOMPARE(f.tree.NodeAt(2), f.D); // children come after their parent
        QCOMPARE(f.tree.NodeAt(4), f.C);
        // Indexes just outside 0 to 4 read as csNone, and writing to one, as with 9 below, does
        // nothing. Callers can't tell a bad index from a node without a box.
        QCOMPARE(f.tree.FReadCheckState(-1), csNone);
        QCOMPARE(f.tree.FReadCheckState(5), csNone);
        f.tree.FWriteCheckState(2, csChecked);
        QCOMPARE(f.tree.FReadCheckState(2), csChecked);
        f.tree.FWriteCheckState(9, csChecked); // ignored
        f.tree.FWriteCheckState(4, csNone);
        QCOMPARE(f.tree.FReadCheckState(4), csNone);
        // A node in state csNone has no check box, so there is no icon area to click on.
        QVERIFY(f.tree.StateIconRect(f.C).isEmpty());
        QCOMPARE(f.tree.GetItemID(f.E), 5);
        QCOMPARE(f.tree.GetParentID(f.E), 2);
    }

    void selectedValuesNeedASelection()
    {
        TTreeFixture f;
        // Clears the current item explicitly, so the test doesn't depend on whether filling the
        // tree selected something. Reading the id must then throw; no default such as 0 is
        // returned.
        f.tree.setCurrentItem(nullptr);
        QVERIFY_THROWS_EXCEPTION(EVtError, f.tree.SelectedItemID());
    }

    void checkBitmap()
    {
        TVtTreeView tree;
        QCOMPARE(tree.StateImages().size(), 4);
        QPixmap strip(30, 10);
        strip.fill(Qt::magenta);
        tree.SetCheckBitmap(&strip);
        QCOMPARE(tree.StateImages().size(), 3);
        // The strip is cut into squares as wide as it is high: 30 by 10 pixels yields three images
        // of 10 by 10.
        QCOMPARE(tree.StateImages().first().size(), QSize(10, 10));
        // Null brings back the built-in bitmap with its four images; it doesn't switch the check
        // boxes off, as the last check confirms.
        tree.SetCheckBitmap(nullptr);
        QCOMPARE(tree.StateImages().size(), 4);
        QCOMPARE(tree.CheckBitmap().toImage(), VtBitmapResource(QStringLiteral("CheckStatesBitmap")).toImage());
        QVERIFY(tree.CheckBoxes());
    }
};

VT_TEST_CLASS(TestVtControls)
#include "tst_controls.moc"
