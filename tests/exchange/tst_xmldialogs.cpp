// The book-exchange dialogs driven through the dialog runner: the balloons of
// the checks in order, the account list's order, a whole export of the
// fixture book and its import into a fresh book (message, result, import
// log), a catalogue-only import, a cancel and a broken file that change
// nothing.
#include "VtExchangeDialogKit.h"
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtTest.h"
#include "VtWriteTarget.h"
#include "VtDB.h"

#include "VtCheckList.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtTBXControlsEdit.h"
#include "VtXML.h"
#include "XmlExchangeFrm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace exchangetest;

namespace {

void SetAll(TVtCheckListBox *list, bool on)
{
    for (int i = 0; i < list->count(); ++i)
        list->SetChecked(i, on);
}

void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// 导出账簿数据 of every date into File, through the dialog's own controls.
void ExportWholeBook(const QString &file)
{
    TFileDialogScript script([&](QDialog &d) {
        auto &f = static_cast<TXmlExportForm &>(d);
        Click(f.vclfilename->ComboButton());
        f.vclfromdate->SetDate(TDateTime::Encode(1949, 10, 1));
        f.vclenddate->SetDate(TDateTime::Encode(2999, 12, 31));
        Click(f.btnOk);
        return int(f.result());
    }, file);
    ShowXmlExportDlg();
}

int Count(TGlobalObject &g, const char *sql)
{
    return NullToInt(g.SqlOneValue(QString::fromLatin1(sql)));
}

} // namespace

class TestXmlDialogs : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_fixture;
    QString m_file;

    TGlobalObject &Source() const { return *m_fixture->Global(); }

private slots:
    void initTestCase()
    {
        StartKindTests();
        m_fixture = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
        m_file = m_dir.filePath(QStringLiteral("book.xml"));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() { SetVtGlobalObject(&Source()); }

    // The checks stop at the first failure, an account is needed whatever
    // is ticked, and nothing is written while one fails.
    void exportChecks_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("file") << 0 << QStringLiteral("请选择文件保存目录！");
        QTest::newRow("dates") << 1 << QStringLiteral("请正确设置开始日期及截止日期！");
        QTest::newRow("account with catalogues only") << 2 << QStringLiteral("请至少选择一个账户！");
        QTest::newRow("option") << 3 << QStringLiteral("请至少选择一项导出内容！");
    }
    void exportChecks()
    {
        QFETCH(int, failing);
        QFETCH(QString, balloon);
        const QString file = m_dir.filePath(QStringLiteral("checks.xml"));
        QString shown;
        TFileDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TXmlExportForm &>(d);
            if (failing == 0)
                f.vclfilename->clear();
            else
                Click(f.vclfilename->ComboButton());
            if (failing == 1)
                f.vclfromdate->SetDate(f.vclenddate->Date().AddDays(1));
            if (failing == 2) {
                SetAll(f.GridAcct, false);
                SetAll(f.GridOption, false);
                f.GridOption->SetChecked(0, true);
            }
            if (failing == 3)
                Click(f.btnselectoptionnone);
            Click(f.btnOk);
            shown = LastBalloon(f);
            return int(f.result());
        }, file);
        ShowXmlExportDlg();
        QCOMPARE(shown, balloon);
        QVERIFY(!QFile::exists(file));
    }

    // By keyboard alone: Tab walks from the file to the kinds, Enter runs the
    // checks through the default button, Escape closes without a run.
    void keyboard()
    {
        QString balloon;
        // The name is taken while the dialog lives: it is gone once the
        // call returns, and with it the widget that had the focus.
        QString afterFile;
        int result = -1;
        TFileDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TXmlImportForm &>(d);
            f.show();
            // Keys go to the focus widget only once the dialog is the
            // active window; on a loaded machine exposure comes first.
            f.activateWindow();
            if (!QTest::qWaitForWindowActive(&f))
                return int(mrNone);
            f.vclfilename->setFocus();
            const auto focused = [&f]() -> QWidget * {
                QWidget *w = QApplication::focusWidget();
                return w ? w : &f;
            };
            QTest::keyClick(focused(), Qt::Key_Tab);
            afterFile = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(focused(), Qt::Key_Return);
            balloon = LastBalloon(f);
            QTest::keyClick(focused(), Qt::Key_Escape);
            result = f.result();
            return result;
        }, QString());
        QCOMPARE(ShowXmlImportDlg(), 0);
        QCOMPARE(afterFile, QStringLiteral("GridOption"));
        QCOMPARE(balloon, QStringLiteral("请选择要导入的账簿交换文件！"));
        QCOMPARE(result, int(mrCancel));
    }

    // Accounts by kind, then list order; every kind listed and ticked.
    void exportLists()
    {
        TXmlExportForm form;
        form.InitForm();
        QStringList names;
        for (int i = 0; i < form.GridAcct->count(); ++i)
            names << form.GridAcct->Items(i);
        QStringList expected;
        TGlobalObject &g = Source();
        auto q = g.OpenSql(QStringLiteral("SELECT AcctName FROM AcctBasic WHERE AcctID>=:L ORDER BY AcctType,ListOrder"),
                           QVariantList{g.Code().SC_AccountLow()});
        for (q->First(); !q->Eof(); q->Next())
            expected << NullToStr(q->Fields(0).Value());
        g.CloseSql(q);
        QCOMPARE(names, expected);
        QCOMPARE(form.GridOption->count(), 24);
        QCOMPARE(form.GridOption->Items(23), QStringLiteral("收支流水"));
        QCOMPARE(form.GridOption->SecondItems().value(23), QStringLiteral("TTransactXML"));
        QVERIFY(form.GridOption->Checked(0) && form.GridAcct->Checked(0));
        QCOMPARE(form.vclenddate->Date(), TDateTime::Today());
    }

    // The summary names what the file does not hold, and says when the
    // dates or the account ticks leave records of the book out while every
    // account goes; with no account ticked it asks for one. "%n" stands for
    // the number of accounts ticked.
    void exportSummary_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("range");
        QTest::newRow("three months") << QString()
                                      << QStringLiteral("账户全部导出，收支流水只导出2014-10-15至2015-01-15的记录：导入后"
                                                        "各账户的余额将与本账簿不同。");
        QTest::newRow("every record") << QStringLiteral("dates") << QString();
        QTest::newRow("nothing ticked") << QStringLiteral("options") << QString();
        QTest::newRow("no account ticked") << QStringLiteral("no account") << QStringLiteral("未选择账户：请至少选择一个账户。");
        QTest::newRow("no account, every record")
            << QStringLiteral("dates,no account") << QStringLiteral("未选择账户：请至少选择一个账户。");
        QTest::newRow("one account unticked")
            << QStringLiteral("one account")
            << QStringLiteral("账户全部导出，收支流水只导出所选%n个账户在2014-10-15至2015-01-15的记录：导入后"
                              "各账户的余额将与本账簿不同。");
        QTest::newRow("one account unticked, every record")
            << QStringLiteral("dates,one account")
            << QStringLiteral("账户全部导出，收支流水只导出所选%n个账户的记录：导入后各账户的余额将与本账簿不同。");
        QTest::newRow("accounts ticked again") << QStringLiteral("dates,no account,all accounts") << QString();
    }
    void exportSummary()
    {
        QFETCH(QString, change);
        QFETCH(QString, range);
        TXmlExportForm form;
        form.InitForm();
        const QStringList changes = change.split(QLatin1Char(','));
        if (changes.contains(QStringLiteral("dates"))) {
            form.vclfromdate->SetDate(TDateTime::Encode(1949, 10, 1));
            form.vclenddate->SetDate(TDateTime::Encode(2999, 12, 31));
        }
        if (changes.contains(QStringLiteral("options")))
            Click(form.btnselectoptionnone);
        if (changes.contains(QStringLiteral("no account")))
            Click(form.btnselectacctnone);
        if (changes.contains(QStringLiteral("all accounts")))
            Click(form.btnselectacctall);
        if (changes.contains(QStringLiteral("one account")))
            form.GridAcct->item(0)->setCheckState(Qt::Unchecked); // as a click on its box does
        const QString text = form.lblsummary->text();
        for (const char *word : {"收支分摊", "历史价格", "账户分组", "附件", "跟进备注", "同步关联", "收支计划", "购买交易",
                                 "家庭理财规划", "理财日记", "记账模板", "快捷方式"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("成本分摊")), qPrintable(text));
        QCOMPARE(text.section(QLatin1Char('\n'), 1),
                 QString(range).replace(QStringLiteral("%n"), QString::number(form.GridAcct->count() - 1)));
    }

    // 导出账簿数据 aimed at the open book itself, by any spelling of its
    // name: refused with the reason, no "导出成功！", and the book is the
    // book it was (it opens again and holds its lines).
    void exportNeverLandsOnTheOpenBook_data() { vttest::AddBookSpellingRows(false); }
    void exportNeverLandsOnTheOpenBook()
    {
        QFETCH(QString, spelling);
        vttest::TRecordingMessages messages;
        QTemporaryDir dir;
        const QString book = m_dir.filePath(QStringLiteral("fixture.vtb"));
        const QString target = vttest::SpellPath(book, spelling, dir.path());
        QVERIFY(!target.isEmpty());
        const QByteArray before = vttest::FileBytes(book);
        const int lines = Count(Source(), "SELECT COUNT(*) FROM TranBill");
        ExportWholeBook(target);
        const QString said = messages.messages.join('|');
        QVERIFY2(!messages.messages.contains(QStringLiteral("导出成功！")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("正在使用的账簿")), qPrintable(said));
        QCOMPARE(vttest::FileBytes(book), before);
        QCOMPARE(Count(Source(), "SELECT COUNT(*) FROM TranBill"), lines);
        QCOMPARE(TVtDataBase::VerifyBookFile(book), QString());
    }

    // The fixture book through both dialogs into a fresh book: the message
    // counts the kinds and the transactions, the handler's result is that
    // count, and the import log holds one batch with a link per transaction.
    // An export can be stopped: 取消 (or closing the dialog) while the
    // records are written ends it at the next record, leaving no file (an
    // older one stays whole) and the dialog open, which says so; the bar
    // moved with the records meanwhile, never back.
    void exportCanBeCancelled_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("取消, no file before") << false << false;
        QTest::newRow("Escape, an older file kept") << true << true;
    }
    void exportCanBeCancelled()
    {
        QFETCH(bool, olderFile);
        QFETCH(bool, byEscape);
        QFile::remove(m_file);
        if (olderFile) {
            QFile older(m_file);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        vttest::TRecordingMessages messages;
        QList<int> bar;
        bool cancelShown = false;
        bool stillOpen = false;
        QString hint;
        {
            TFileDialogScript script([&](QDialog &d) {
                auto &f = static_cast<TXmlExportForm &>(d);
                Click(f.vclfilename->ComboButton());
                f.vclfromdate->SetDate(TDateTime::Encode(1949, 10, 1));
                f.vclenddate->SetDate(TDateTime::Encode(2999, 12, 31));
                // Once the bar has moved, 取消 is pressed (or Escape).
                QTimer watch;
                watch.setInterval(0);
                QObject::connect(&watch, &QTimer::timeout, &f, [&] {
                    if (!f.Running())
                        return;
                    bar << f.BarExport->value() * 1000 / std::max(f.BarExport->maximum(), 1);
                    if (bar.size() == 3) {
                        cancelShown = f.btnCancel->isEnabled();
                        if (byEscape)
                            QTest::keyClick(&f, Qt::Key_Escape);
                        else
                            Click(f.btnCancel);
                    }
                });
                watch.start();
                Click(f.btnOk);
                watch.stop();
                stillOpen = !f.Running() && f.result() != QDialog::Accepted;
                hint = LastBalloon(f);
                const int result = int(f.result());
                f.reject();
                return result;
            }, m_file);
            ShowXmlExportDlg();
        }
        QVERIFY(cancelShown);
        QVERIFY(stillOpen);
        QVERIFY2(hint.contains(QStringLiteral("已取消导出")), qPrintable(hint));
        QVERIFY(!messages.messages.contains(QStringLiteral("导出成功！")));
        if (olderFile) {
            QFile older(m_file);
            QVERIFY(older.open(QIODevice::ReadOnly));
            QCOMPARE(older.readAll(), QByteArray("older"));
        } else {
            QVERIFY(!QFile::exists(m_file));
        }
        QVERIFY(bar.size() >= 3);
        for (int i = 1; i < bar.size(); ++i)
            QVERIFY(bar.at(i) >= bar.at(i - 1));
        // No temporary file left beside it.
        const QStringList left = QDir(QFileInfo(m_file).absolutePath())
                                     .entryList({QFileInfo(m_file).fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{});
        QFile::remove(m_file);
    }

    void exportThenImport()
    {
        vttest::TRecordingMessages messages;
        ExportWholeBook(m_file);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("导出成功！")});
        QVERIFY(QFile::exists(m_file));
        // The book in plain text: its owner's alone.
        QCOMPARE(QFile::permissions(m_file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        VtTestBook target;
        TGlobalObject &t = *target.Global();
        SetVtGlobalObject(&t);
        bool initialChoice = false;
        int result = 0;
        {
            TFileDialogScript script([&](QDialog &d) {
                auto &f = static_cast<TXmlImportForm &>(d);
                initialChoice = f.rbreplace->isChecked();
                Click(f.vclfilename->ComboButton());
                Click(f.btnOk);
                return int(f.result());
            }, m_file);
            result = ShowXmlImportDlg();
        }
        QVERIFY(initialChoice);
        const int records = Count(Source(), "SELECT COUNT(*) FROM TranRecord WHERE RecordAttr<>2");
        QCOMPARE(result, records);
        QCOMPARE(messages.messages.value(1),
                 QStringLiteral("成功处理了24项内容。累计导入交易流水%1条。").arg(records));
        QCOMPARE(Count(t, "SELECT COUNT(*) FROM SyncMaster"), 1);
        QCOMPARE(Count(t, "SELECT SyncCount FROM SyncMaster"), records);
        QCOMPARE(Count(t, "SELECT COUNT(*) FROM SyncDetail"), records);
    }

    // Only the catalogues: nothing to refresh, and a batch of 0.
    void catalogueOnlyImport()
    {
        vttest::TRecordingMessages messages;
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        SetVtGlobalObject(&t);
        if (!QFile::exists(m_file)) {
            TObjectXML driver(&Source());
            driver.SetNeedToXML<TCurrencyXML>(true);
            driver.SetFileName(m_file);
            driver.ExportToFile();
        }
        TFileDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TXmlImportForm &>(d);
            Click(f.vclfilename->ComboButton());
            Click(f.btnselectoptionnone);
            f.GridOption->SetChecked(0, true);
            Click(f.btnOk);
            return int(f.result());
        }, m_file);
        QCOMPARE(ShowXmlImportDlg(), 0);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("成功处理了1项内容。累计导入交易流水0条。")});
        QCOMPARE(Count(t, "SELECT COUNT(*) FROM SyncMaster WHERE SyncCount=0"), 1);
    }

    // A cancel, a missing file name and a broken file leave the book as it
    // was; the broken file's error names the file and the line, and the
    // import button works again.
    void importThatChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cancel") << QByteArray() << QString();
        QTest::newRow("no file") << QByteArray("-") << QStringLiteral("请选择要导入的账簿交换文件！");
        QTest::newRow("no kind") << QByteArray("+") << QStringLiteral("请至少选择一项导入内容！");
        QTest::newRow("broken") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n<CurrencyList>\n<Currency")
                                << QStringLiteral("broken.xml");
    }
    void importThatChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        vttest::TRecordingMessages messages;
        VtTestBook target;
        TGlobalObject &t = *target.Global();
        SetVtGlobalObject(&t);
        const QString file = m_dir.filePath(QStringLiteral("broken.xml"));
        WriteBytes(file, content);
        const QByteArray digest = BookDigest(t);
        QString balloon;
        bool enabledAfter = false;
        TFileDialogScript script([&](QDialog &d) {
            auto &f = static_cast<TXmlImportForm &>(d);
            if (content.isEmpty()) {
                Click(f.btnCancel);
                return int(f.result());
            }
            if (content != "-")
                Click(f.vclfilename->ComboButton());
            if (content == "+")
                Click(f.btnselectoptionnone);
            Click(f.btnOk);
            balloon = LastBalloon(f);
            enabledAfter = f.btnOk->isEnabled() && !f.BarExport->isVisible();
            f.reject();
            return int(f.result());
        }, file);
        QCOMPARE(ShowXmlImportDlg(), 0);
        QCOMPARE(BookDigest(t), digest);
        if (content.startsWith("<")) {
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY2(messages.messages.value(0).contains(expected), qPrintable(messages.messages.value(0)));
            QVERIFY2(messages.messages.value(0).contains(QStringLiteral("第 4 行")), qPrintable(messages.messages.value(0)));
            QVERIFY(enabledAfter);
        } else {
            QCOMPARE(balloon, expected);
            QCOMPARE(messages.messages, QStringList());
        }
    }

    // What an import left out need not be a transaction (a budget row, a
    // threshold, an account link): the closing message counts items, and
    // the list of reasons says so.
    void refusalsAreCountedAsItems()
    {
        struct TAnswerYes : vttest::TRecordingMessages
        {
            int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int help,
                                      int x, int y, const QString &file) override
            {
                vttest::TRecordingMessages::ShowMessageDlgPosHelp(message, type, buttons, help, x, y, file);
                return mrYes;
            }
        } messages;
        QString title, reasons;
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &d) {
            title = d.windowTitle();
            if (auto *text = d.findChild<QPlainTextEdit *>(QStringLiteral("memrefusals")))
                reasons = text->toPlainText();
            return int(QDialog::Accepted);
        });
        VtShowImportResult(QStringLiteral("导入完成。"),
                           {QStringLiteral("预算“日常”的项目无法识别"), QStringLiteral("提醒“超支”的对象不存在")});
        SetVtDialogRunner(previous);
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("导入完成。另有2项未导入。\n要查看未导入的原因吗？")});
        QCOMPARE(title, QStringLiteral("未导入的项目"));
        QCOMPARE(reasons, QStringLiteral("预算“日常”的项目无法识别\n提醒“超支”的对象不存在"));
    }
};

VT_TEST_CLASS(TestXmlDialogs)
#include "tst_xmldialogs.moc"
