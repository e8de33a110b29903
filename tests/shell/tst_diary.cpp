#include "VtTest.h"

#include "ShellTestKit.h"
#include "VtQuestionDefault.h"

#include "DiaryFrm.h"
#include "VtBookDialogs.h"
#include "VtMainFrm.h"
#include "VtCalendar.h"
#include "VtFileMode.h"
#include "VtGrid.h"
#include "VtPdfText.h"
#include "VtRtfText.h"
#include "VtTBXControls.h"
#include "VtTestBook.h"
#include "VtTheme.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

using namespace vtshelltest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// The window, deleted with the test whatever the test left it in.
struct TDiaryWindow
{
    explicit TDiaryWindow(const TDateTime &day) : form(ShowDiaryForm(day)) {}
    ~TDiaryWindow()
    {
        if (form) {
            form->Editor->document()->setModified(false);
            form->close();
            delete form;
        }
    }
    TDiaryForm *operator->() const { return form; }
    QPointer<TDiaryForm> form;
};

int Count(const QString &sql, const QVariantList &params = {})
{
    return NullToInt(VtGlobalObject()->SqlOneValue(sql, params));
}

QString Stored(const QString &column, const TDateTime &day)
{
    return NullToStr(VtGlobalObject()->SqlOneValue(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM diary WHERE diarydate=:d"),
        QVariantList{qlonglong(day.DayNumber())}));
}

void Write(TDiaryForm &form, const QString &text)
{
    form.Editor->setFocus();
    form.Editor->moveCursor(QTextCursor::End);
    TypeKeys(form.Editor, text);
}

QStringList Column(VtGrid *grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells << grid->Cells(col, row);
    return cells;
}

} // namespace

class TestDiary : public QObject
{
    Q_OBJECT

private slots:
    void init() { TDateTime::PinNow(TDateTime::Encode(2025, 3, 15, 10, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // The window opens on the day, empty, with "晴"; its calendar writes
    // today as every calendar does; typing marks it changed and the status
    // shows where the caret is.
    void opensTheDay()
    {
        VtTestBook book;
        TDiaryWindow form(TDateTime::Now());
        QCOMPARE(form->windowTitle(), QStringLiteral("理财日记-2025年03月15日"));
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 15));
        QCOMPARE(form->CbxWeather->currentText(), QStringLiteral("晴"));
        QCOMPARE(form->lbllist->text(), QStringLiteral("2025年3月的日记"));
        QCOMPARE(form->CalendarDiary->TodayText(), QStringLiteral("今天：2025年3月15日"));
        QVERIFY(form->GridDiary->ShowsEmptyText());
        QCOMPARE(form->status1->text(), QString());
        QVERIFY(!form->atcopy->isEnabled());
        Write(*form.form, QStringLiteral("ab\ncd"));
        QCOMPARE(form->status1->text(), QStringLiteral("修改"));
        QCOMPARE(form->status0->text(), QStringLiteral("行：  2   列：  3"));
        QVERIFY(form->atundo->isEnabled());
        form->Editor->selectAll();
        QVERIFY(form->atcopy->isEnabled() && form->atcut->isEnabled());
    }

    // Two saves of a day keep one row; its date is a plain day number, its
    // title the first 50 characters of the trimmed text.
    void saveKeepsOneRow()
    {
        VtTestBook book;
        TDiaryWindow form(TDateTime::Now());
        const QString eighty = QStringLiteral("今天买菜花了三十元") + QString(71, QLatin1Char('x'));
        QCOMPARE(eighty.size(), 80);
        Write(*form.form, QStringLiteral("   ") + eighty + QStringLiteral("  "));
        form->CbxWeather->setCurrentText(QStringLiteral("雨"));
        form->atsave->trigger();
        Write(*form.form, QStringLiteral("再写一句"));
        form->atsave->trigger();
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary")), 1);
        const qlonglong day = Day(2025, 3, 15).DayNumber();
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary WHERE diarydate=:d AND typeof(diarydate)='integer'"),
                       {day}),
                 1);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary WHERE diarydate=45731")), 1);
        QCOMPARE(Stored(QStringLiteral("title"), Day(2025, 3, 15)), eighty.left(50));
        QCOMPARE(Stored(QStringLiteral("weather"), Day(2025, 3, 15)), QStringLiteral("雨"));
        QCOMPARE(form->status1->text(), QString());
        QCOMPARE(Column(form->GridDiary, 1), QStringList{QStringLiteral("2025-03-15")});
    }

    // Picking another day stores the changes under the day they were made
    // on; an emptied entry is not stored over the old one.
    void pickingAnotherDay()
    {
        VtTestBook book;
        TDiaryWindow form(TDateTime::Now());
        Write(*form.form, QStringLiteral("十五日"));
        form->CalendarDiary->SetDate(QDate(2025, 3, 10));
        form->CalendarDiary->setFocus();
        QTest::keyClick(form->CalendarDiary, Qt::Key_Return);
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 10));
        QCOMPARE(form->windowTitle(), QStringLiteral("理财日记-2025年03月10日"));
        QVERIFY(Stored(QStringLiteral("title"), Day(2025, 3, 15)).startsWith(QStringLiteral("十五日")));
        QCOMPARE(form->Editor->toPlainText(), QString());
        // Opening it from the month list, emptying and leaving it keeps it.
        const int row = 1;
        QCOMPARE(form->GridDiary->Cells(1, row), QStringLiteral("2025-03-15"));
        emit form->GridDiary->ClickCell(row, 2);
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 15));
        QCOMPARE(form->Editor->toPlainText(), QStringLiteral("十五日"));
        form->Editor->selectAll();
        QTest::keyClick(form->Editor, Qt::Key_Delete);
        emit form->GridDiary->ClickCell(row, 2);
        QCOMPARE(Stored(QStringLiteral("title"), Day(2025, 3, 15)), QStringLiteral("十五日"));
    }

    // Whatever marks another day in the calendar - a greyed day of the
    // month before or after, an arrow key, a month turned, the today line -
    // the editor opens that day: what was typed stays with the day it was
    // typed on, and what is typed next goes under the day marked.
    void theEditorFollowsTheCalendar_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QDate>("marked");
        QTest::newRow("a greyed day of the next month") << "next month cell" << QDate(2025, 4, 1);
        QTest::newRow("a greyed day of the month before") << "previous month cell" << QDate(2025, 2, 28);
        QTest::newRow("the right arrow") << "right" << QDate(2025, 3, 19);
        QTest::newRow("the down arrow") << "down" << QDate(2025, 3, 25);
        QTest::newRow("page down turns a month back") << "pagedown" << QDate(2025, 2, 18);
        QTest::newRow("the today line") << "today" << QDate(2025, 3, 15);
    }
    void theEditorFollowsTheCalendar()
    {
        QFETCH(QString, how);
        QFETCH(QDate, marked);
        VtTestBook book;
        TDiaryWindow form(Day(2025, 3, 18));
        TdsCalendar *calendar = form->CalendarDiary;
        calendar->resize(400, 320);
        Write(*form.form, QStringLiteral("十八日"));
        auto clickCellOf = [calendar](const QDate &day) {
            for (int cell = 0; cell < 42; ++cell)
                if (calendar->CellDate(cell) == day) {
                    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->CellRect(cell).center());
                    return true;
                }
            return false;
        };
        calendar->setFocus();
        if (how.endsWith(QLatin1String("cell")))
            QVERIFY(clickCellOf(marked));
        else if (how == QLatin1String("right"))
            QTest::keyClick(calendar, Qt::Key_Right);
        else if (how == QLatin1String("down"))
            QTest::keyClick(calendar, Qt::Key_Down);
        else if (how == QLatin1String("pagedown"))
            QTest::keyClick(calendar, Qt::Key_PageDown);
        else
            QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->TodayLineRect().center());
        QCOMPARE(calendar->Date(), marked);
        QCOMPARE(form->DiaryDate(), TDateTime::FromQDate(marked));
        QVERIFY(Stored(QStringLiteral("title"), Day(2025, 3, 18)).startsWith(QStringLiteral("十八日")));
        QCOMPARE(form->Editor->toPlainText(), QString());
        Write(*form.form, QStringLiteral("这一天"));
        form->atsave->trigger();
        QCOMPARE(Stored(QStringLiteral("title"), TDateTime::FromQDate(marked)), QStringLiteral("这一天"));
        QCOMPARE(Stored(QStringLiteral("title"), Day(2025, 3, 18)), QStringLiteral("十八日"));
        // A day opened from the month list is the day the calendar marks.
        for (int row = 1; row < form->GridDiary->RowCount(); ++row)
            if (form->GridDiary->Cells(1, row) == QStringLiteral("2025-03-18"))
                emit form->GridDiary->ClickCell(row, 2);
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 18));
        QCOMPARE(calendar->Date(), QDate(2025, 3, 18));
    }

    // The month list: from the 1st to the last day, newest first; 上月 and
    // 下月 move the list, not the entry.
    void monthList()
    {
        VtTestBook book;
        for (const TDateTime &day : {Day(2025, 2, 28), Day(2025, 3, 1), Day(2025, 3, 31), Day(2025, 4, 1)})
            VtGlobalObject()->ExecSql(QStringLiteral("INSERT INTO diary (diarydate,title,weather,content) VALUES "
                                                     "(:d,:t,'晴',NULL)"),
                                      QVariantList{qlonglong(day.DayNumber()), day.ToDateText()});
        TDiaryWindow form(TDateTime::Now());
        QCOMPARE(Column(form->GridDiary, 1), (QStringList{QStringLiteral("2025-03-31"), QStringLiteral("2025-03-01")}));
        QCOMPARE(Column(form->GridDiary, 2), (QStringList{QStringLiteral("2025-03-31"), QStringLiteral("2025-03-01")}));
        emit form->btnprior->Clicked();
        QCOMPARE(form->lbllist->text(), QStringLiteral("2025年2月的日记"));
        QCOMPARE(Column(form->GridDiary, 1), QStringList{QStringLiteral("2025-02-28")});
        emit form->btnnext->Clicked();
        emit form->btnnext->Clicked();
        QCOMPARE(form->lbllist->text(), QStringLiteral("2025年4月的日记"));
        QCOMPARE(Column(form->GridDiary, 1), QStringList{QStringLiteral("2025-04-01")});
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 15));
        // The stored date reads back through the loose date parser.
        QCOMPARE(TextToDateTime(form->GridDiary->Cells(1, 1)), Day(2025, 4, 1));
    }

    // 删除日记 deletes the selected entry, reloads and opens today.
    void deleteEntry()
    {
        VtTestBook book;
        TDiaryWindow form(Day(2025, 3, 3));
        Write(*form.form, QStringLiteral("三日"));
        form->atsave->trigger();
        form->CalendarDiary->SetDate(QDate(2025, 3, 15));
        QCOMPARE(form->GridDiary->RowCount(), 2);
        form->GridDiary->SelectRow(1);
        form->atdeldiary->trigger();
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary")), 0);
        QVERIFY(form->GridDiary->ShowsEmptyText());
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 15));
        QCOMPARE(form->Editor->toPlainText(), QString());
    }

    // 删除日记 on a row: the open day's unsaved text is stored first, unless
    // the row deleted is the open day's own entry; then today opens.
    void deleteKeepsTheOpenDay_data()
    {
        QTest::addColumn<TDateTime>("open");
        QTest::addColumn<TDateTime>("deleted");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("editor");
        QTest::newRow("another row while today is unsaved")
            << Day(2025, 3, 15) << Day(2025, 3, 3)
            << QStringList{QStringLiteral("2025-03-10 已存"), QStringLiteral("2025-03-15 未存的")}
            << QStringLiteral("未存的");
        QTest::newRow("another row while another day is unsaved")
            << Day(2025, 3, 10) << Day(2025, 3, 3) << QStringList{QStringLiteral("2025-03-10 已存未存的")} << QString();
        QTest::newRow("the open day's own row")
            << Day(2025, 3, 10) << Day(2025, 3, 10) << QStringList{QStringLiteral("2025-03-03 三日")} << QString();
    }
    void deleteKeepsTheOpenDay()
    {
        QFETCH(TDateTime, open);
        QFETCH(TDateTime, deleted);
        QFETCH(QStringList, stored);
        QFETCH(QString, editor);
        VtTestBook book;
        TDiaryWindow form(Day(2025, 3, 3));
        Write(*form.form, QStringLiteral("三日"));
        form->atsave->trigger();
        QVERIFY(form->OpenDiary(Day(2025, 3, 10)));
        Write(*form.form, QStringLiteral("已存"));
        form->atsave->trigger();
        QVERIFY(form->OpenDiary(open));
        Write(*form.form, QStringLiteral("未存的"));
        QVERIFY(form->HasUnsavedText());
        const int row = Column(form->GridDiary, 1).indexOf(deleted.ToDateText()) + 1;
        QVERIFY(row > 0);
        form->GridDiary->SelectRow(row);
        form->atdeldiary->trigger();
        QStringList rows;
        TVtQueryPtr q = VtGlobalObject()->OpenSql(QStringLiteral("SELECT diarydate,title FROM diary ORDER BY diarydate"));
        for (q->First(); !q->Eof(); q->Next())
            rows << TDateTime::FromDayNumber(NullToInt(q->Fields(0).Value())).ToDateText() + QLatin1Char(' ')
                        + q->Fields(1).AsString();
        QCOMPARE(rows, stored);
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 15));
        QCOMPARE(form->Editor->toPlainText(), editor);
        QVERIFY(!form->HasUnsavedText());
    }

    // Once its book is closed, with no main window to open it again: closing
    // with unsaved text says the text will be lost and goes only on Yes;
    // picking a day says the book is closed and keeps the day and the text;
    // without changes the window closes without a word.
    void closedBookWithNowhereToSave_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("typed, lose it") << true << int(mrYes) << true;
        QTest::newRow("typed, keep the window") << true << int(mrNo) << false;
        QTest::newRow("nothing typed") << false << int(mrNo) << true;
    }
    void closedBookWithNowhereToSave()
    {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        VtTestBook book;
        QPointer<TDiaryForm> form = ShowDiaryForm(TDateTime::Now());
        if (typed)
            Write(*form, QStringLiteral("关账后写的"));
        book.Close();
        {
            // Another book open in its place is no place for the entry.
            VtTestBook other;
            TAnsweringMessages messages({answer});
            if (typed) {
                form->CalendarDiary->SetDate(QDate(2025, 3, 10));
                emit form->CalendarDiary->DateSelect();
                QCOMPARE(form->DiaryDate(), Day(2025, 3, 15));
                QCOMPARE(form->CalendarDiary->Date(), QDate(2025, 3, 15));
                QCOMPARE(messages.messages.size(), 1);
                QVERIFY(messages.messages.first().contains(QStringLiteral("已经关闭")));
                messages.messages.clear();
            }
            QCOMPARE(form->close(), closes);
            QCOMPARE(messages.messages.size(), typed ? 1 : 0);
            if (typed)
                QVERIFY(messages.messages.first().contains(QStringLiteral("未保存的内容将丢失")));
            QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary")), 0);
        }
        if (!closes) {
            QVERIFY(form && form->isVisible());
            QCOMPARE(form->Editor->toPlainText(), QStringLiteral("关账后写的"));
            form->Editor->document()->setModified(false);
            form->close();
        }
        QTRY_VERIFY(!form);
        book.Open();
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary")), 0);
    }

    // Escape from the editor closes the window, saving as closing does.
    void escapeCloses()
    {
        VtTestBook book;
        QPointer<TDiaryForm> form = ShowDiaryForm(TDateTime::Now());
        Write(*form, QStringLiteral("按Esc"));
        QTest::keyClick(form->Editor, Qt::Key_Escape);
        QTRY_VERIFY(!form);
        QCOMPARE(Stored(QStringLiteral("title"), TDateTime::Now()), QStringLiteral("按Esc"));
    }

    // Closing saves; when the save fails the window stays and the stored
    // entry is kept whole.
    void closing()
    {
        VtTestBook book;
        QPointer<TDiaryForm> form = ShowDiaryForm(TDateTime::Now());
        Write(*form, QStringLiteral("旧的"));
        form->atsave->trigger();
        Write(*form, QStringLiteral("新的"));
        VtGlobalObject()->ExecSql(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON diary BEGIN SELECT RAISE(ABORT,'写入失败'); END"));
        {
            TRecordingMessages messages;
            QVERIFY(!form->close());
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY(messages.messages.first().contains(QStringLiteral("写入失败")));
        }
        QVERIFY(form && form->isVisible());
        QCOMPARE(Stored(QStringLiteral("title"), TDateTime::Now()), QStringLiteral("旧的"));
        VtGlobalObject()->ExecSql(QStringLiteral("DROP TRIGGER refuse"));
        QVERIFY(form->close());
        QTRY_VERIFY(!form);
        QCOMPARE(Stored(QStringLiteral("title"), TDateTime::Now()), QStringLiteral("旧的新的"));
    }

    // Bold, a colour, centring and a bullet are stored and come back.
    void formatsSurvive()
    {
        VtTestBook book;
        const QColor chosen = QColor::fromRgb(VtThemeColor::Negative);
        {
            TDiaryWindow form(TDateTime::Now());
            Write(*form.form, QStringLiteral("第一行"));
            form->Editor->selectAll();
            form->atbold->trigger();
            form->ApplyColor(chosen);
            form->ataligncenter->trigger();
            form->Editor->moveCursor(QTextCursor::End);
            TypeKeys(form->Editor, QStringLiteral("\n"));
            form->atbullet->trigger();
            Write(*form.form, QStringLiteral("要点"));
            QVERIFY(form->atbullet->isChecked());
            form->atsave->trigger();
        }
        TDiaryWindow form(TDateTime::Now());
        QTextCursor cursor(form->Editor->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        QVERIFY(cursor.charFormat().font().bold());
        QCOMPARE(cursor.charFormat().foreground().color(), chosen);
        QVERIFY(cursor.blockFormat().alignment() & Qt::AlignHCenter);
        const QTextBlock second = form->Editor->document()->begin().next();
        QCOMPARE(second.text(), QStringLiteral("要点"));
        QVERIFY(second.textList());
        // The toolbar follows the caret.
        form->Editor->setTextCursor(cursor);
        QVERIFY(form->atbold->isChecked());
        QVERIFY(form->ataligncenter->isChecked());
        QVERIFY(!form->atbullet->isChecked());
    }

    // A stored RTF value opens as its text; stored HTML fetches nothing it
    // names.
    void storedValues()
    {
        VtTestBook book;
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}{\\colortbl;\\red0\\green0\\blue0;}"
                               "\\f0\\fs18 \\'c4\\'e3\\'ba\\'c3 hello\\par world\\u20320?}";
        QCOMPARE(VtRtfToPlainText(rtf), QStringLiteral("你好 hello\nworld你"));
        QTemporaryDir dir;
        const QString picture = dir.path() + QStringLiteral("/p.png");
        QImage(4, 4, QImage::Format_RGB32).save(picture);
        const QByteArray html = "<p>图片<img src=\"" + QUrl::fromLocalFile(picture).toString().toUtf8() + "\"></p>";
        VtGlobalObject()->ExecSql(QStringLiteral("INSERT INTO diary (diarydate,title,weather,content) VALUES "
                                                 "(:a,'x','雨',:b),(:c,'y','大风',:d)"),
                                  QVariantList{qlonglong(Day(2025, 3, 1).DayNumber()), rtf,
                                               qlonglong(Day(2025, 3, 2).DayNumber()), html});
        TDiaryWindow form(Day(2025, 3, 1));
        QCOMPARE(form->Editor->toPlainText(), QStringLiteral("你好 hello\nworld你"));
        QCOMPARE(form->CbxWeather->currentText(), QStringLiteral("雨"));
        emit form->GridDiary->ClickCell(1, 1);
        QCOMPARE(form->DiaryDate(), Day(2025, 3, 2));
        QCOMPARE(form->CbxWeather->currentText(), QStringLiteral("大风"));
        QVERIFY(form->Editor->toPlainText().startsWith(QStringLiteral("图片")));
        QVERIFY(form->Editor->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isNull());
    }

    // 打印 asks for the printer first and prints the entry; a PDF file is
    // the owner's alone, as every file the program writes, and a reader
    // searching it finds the entry's words as written (一 is no radical ⼀).
    void print()
    {
        vttest::TUsualUmask mask;
        VtTestBook book;
        QTemporaryDir dir;
        const QString pdf = dir.path() + QStringLiteral("/diary.pdf");
        TDiaryWindow form(TDateTime::Now());
        Write(*form.form, QStringLiteral("打印这一篇"));
        QStringList shown;
        TRunnerScope runner([&](QDialog &dialog) {
            shown << QString::fromLatin1(dialog.metaObject()->className());
            auto *print = qobject_cast<QPrintDialog *>(&dialog);
            if (!print)
                return int(QDialog::Rejected);
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        form->atprint->trigger();
        QCOMPARE(shown, QStringList{QStringLiteral("QPrintDialog")});
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(vttest::FileMode(pdf), 0600);
        const QString unsearchable = vttest::PdfUnsearchable(pdf, {QStringLiteral("打印这一篇")});
        QVERIFY2(unsearchable.isEmpty(), qPrintable(unsearchable));
    }

    // A day already open in a window of the book: asking for it again (工具
    // and 日历 alike) brings that window forward; another day opens another.
    void oneWindowPerDay()
    {
        VtTestBook book;
        TDiaryWindow first(Day(2025, 3, 15));
        Write(*first.form, QStringLiteral("交了房租"));
        TDiaryWindow again(Day(2025, 3, 15));
        QCOMPARE(again.form.data(), first.form.data());
        QCOMPARE(first->Editor->toPlainText(), QStringLiteral("交了房租"));
        QVERIFY(first->Editor->document()->isModified());
        TDiaryWindow other(Day(2025, 3, 14));
        QVERIFY(other.form.data() != first.form.data());
        QCOMPARE(other->DiaryDate(), Day(2025, 3, 14));
    }

    // Two windows on one day all the same (one moved there by its calendar):
    // a save over what the other stored meanwhile asks first; 否 keeps the
    // stored entry and the window's text, 是 replaces it.
    void aSaveOverAnotherWindowsEntryAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no keeps the other window's entry") << int(mrNo) << QStringLiteral("交了房租");
        QTest::newRow("yes replaces it") << int(mrYes) << QStringLiteral("买了菜");
    }
    void aSaveOverAnotherWindowsEntryAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        VtTestBook book;
        TDiaryWindow a(Day(2025, 3, 15));
        TDiaryWindow b(Day(2025, 3, 14));
        QVERIFY(b->OpenDiary(Day(2025, 3, 15)));
        Write(*a.form, QStringLiteral("交了房租"));
        Write(*b.form, QStringLiteral("买了菜"));
        TAnsweringMessages messages({answer});
        a->atsave->trigger();
        QCOMPARE(messages.messages, QStringList());
        b->atsave->trigger();
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages.at(0).startsWith(QStringLiteral("2025年03月15日的日记在这个窗口打开后，已在别的窗口中修改并保存过。")));
        QVERIFY(messages.buttonSets.at(0) & mbDefaultNo);
        QCOMPARE(Count(QStringLiteral("SELECT count(*) FROM diary")), 1);
        QCOMPARE(Stored(QStringLiteral("title"), Day(2025, 3, 15)), stored);
        // 否: the window still holds its text, unsaved, and leaving the day
        // does not drop it.
        QCOMPARE(b->Editor->toPlainText(), QStringLiteral("买了菜"));
        QCOMPARE(b->HasUnsavedText(), answer == mrNo);
        if (answer == mrNo) {
            QVERIFY(!b->OpenDiary(Day(2025, 3, 16)));
            QCOMPARE(b->DiaryDate(), Day(2025, 3, 15));
        }
        // Once a window saved, its own next save asks nothing.
        Write(*a.form, QStringLiteral("。"));
        TAnsweringMessages none({int(mrYes)});
        if (answer == mrYes) {
            a->atsave->trigger();
            QCOMPARE(none.messages.size(), 1); // a's copy is older than b's now
        } else {
            a->atsave->trigger();
            QCOMPARE(none.messages, QStringList());
            QCOMPARE(Stored(QStringLiteral("title"), Day(2025, 3, 15)), QStringLiteral("交了房租。"));
        }
    }
};

// The diary beside the main window: switching books saves the open book's
// diaries; a diary whose book has gone offers to open it again; quitting
// closes the diaries first.
class TestDiaryAndBooks : public QObject
{
    Q_OBJECT

    THomeRedirect m_home;
    QString m_skip;

    QString MakeBook(const QString &name) { return MakeTestBook(m_home.Path() + QStringLiteral("/work"), name); }

    // The diary rows of a book file, read on a connection of their own:
    // "date title" in date order.
    static QStringList Entries(const QString &path)
    {
        TGlobalObject book;
        book.OpenDB(path);
        QStringList rows;
        TVtQueryPtr q = book.OpenSql(QStringLiteral("SELECT diarydate,title FROM diary ORDER BY diarydate"));
        for (q->First(); !q->Eof(); q->Next())
            rows << TDateTime::FromDayNumber(NullToInt(q->Fields(0).Value())).ToDateText() + QLatin1Char(' ')
                        + q->Fields(1).AsString();
        q.reset();
        book.CloseDB();
        return rows;
    }

    std::unique_ptr<TVtMainForm> Window(const QString &book)
    {
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        if (!VtProgramObject())
            SetVtProgramObject(new TVtProgram());
        VtProgramObject()->SetQuitWay(2);
        VtProgramObject()->SetSoundQuit(false);
        auto window = std::make_unique<TVtMainForm>(QStringList{});
        window->show();
        return window;
    }

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        RegisterShellBookDialogs();
    }
    void cleanupTestCase() { m_home.Restore(); }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        m_home.Clear();
        TDateTime::PinNow(TDateTime::Encode(2025, 3, 15, 10, 30));
    }
    void cleanup()
    {
        TDateTime::PinNow(std::nullopt);
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
    }

    // Opening another book first saves the diary into its own book; text
    // typed after that, on closing: Yes opens the diary's book again and
    // saves into it, No closes and loses the text, Cancel keeps the window.
    void closeAfterTheBookClosed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("activeBook");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("open it again and save") << int(mrYes) << true << "家庭.vtb"
                                                << QStringList{QStringLiteral("2025-03-15 换账簿前换账簿后")};
        QTest::newRow("close and lose") << int(mrNo) << true << "旅行.vtb"
                                        << QStringList{QStringLiteral("2025-03-15 换账簿前")};
        QTest::newRow("keep the window") << int(mrCancel) << false << "旅行.vtb"
                                         << QStringList{QStringLiteral("2025-03-15 换账簿前")};
    }
    void closeAfterTheBookClosed()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, activeBook);
        QFETCH(QStringList, stored);
        const QString family = MakeBook(QStringLiteral("家庭.vtb"));
        const QString travel = MakeBook(QStringLiteral("旅行.vtb"));
        auto window = Window(family);
        QPointer<TDiaryForm> form = ShowDiaryForm(TDateTime::Now());
        Write(*form, QStringLiteral("换账簿前"));
        QVERIFY(window->OpenBook(travel));
        QVERIFY(!form->HasUnsavedText());
        Write(*form, QStringLiteral("换账簿后"));
        {
            TAnsweringMessages messages({answer});
            QCOMPARE(form->close(), closes);
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY(messages.messages.first().contains(QStringLiteral("账簿“家庭”已经关闭")));
        }
        QCOMPARE(QFileInfo(window->Book()->ActiveBookFile()).fileName(), activeBook);
        if (!closes) {
            QVERIFY(form->isVisible());
            QCOMPARE(form->Editor->toPlainText(), QStringLiteral("换账簿前换账簿后"));
            form->Editor->document()->setModified(false);
            form->close();
        }
        QTRY_VERIFY(!form);
        window->CloseBookAndSaveMru();
        QCOMPARE(Entries(family), stored);
        QCOMPARE(Entries(travel), QStringList{});
    }

    // Quitting closes the diaries first and saves them; one whose save
    // fails keeps the program running with its book, and says why.
    void quitWithAnOpenDiary()
    {
        const QString family = MakeBook(QStringLiteral("家庭.vtb"));
        auto window = Window(family);
        QPointer<TDiaryForm> form = ShowDiaryForm(TDateTime::Now());
        Write(*form, QStringLiteral("退出前写的"));
        VtGlobalObject()->ExecSql(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON diary BEGIN SELECT RAISE(ABORT,'写入失败'); END"));
        {
            TRecordingMessages messages;
            QVERIFY(!window->close());
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY(messages.messages.first().contains(QStringLiteral("写入失败")));
        }
        QVERIFY(window->isVisible() && window->Book()->Opened());
        QVERIFY(form && form->isVisible() && form->HasUnsavedText());
        VtGlobalObject()->ExecSql(QStringLiteral("DROP TRIGGER refuse"));
        QVERIFY(window->close());
        QVERIFY(!window->Book()->Opened());
        QTRY_VERIFY(!form);
        QCOMPARE(Entries(family), QStringList{QStringLiteral("2025-03-15 退出前写的")});
    }
};

VT_TEST_CLASS(TestDiary)
VT_TEST_CLASS(TestDiaryAndBooks)
#include "tst_diary.moc"
