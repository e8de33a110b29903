// The loan-terms panel of the receivables and loans register on the fixture
// book: what it shows for a debt in instalments and for a receivable
// without a schedule, the questions on leaving each term, the plan worked
// out again when the frequency changes, the valuable picker and the rate
// table behind the rate edit.
#include "VtRegisterTestKit.h"

#include "AcctRightDebtRateUnit.h"
#include "ModalFrm.h"
#include "RightDebtTermsUnit.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtListBox.h"
#include "VtOjectCombo.h"
#include "VtRelation.h"
#include "VtRxUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace regtest;

namespace {

// The panel in a window of its own, with the page's contact label and a
// field to move the focus to.
class TPanelWindow
{
public:
    TPanelWindow()
    {
        auto *layout = new QVBoxLayout(&Window);
        Contact = new QLabel(QStringLiteral("所 有 人："), &Window);
        Panel = new TRightDebtTermsPanel(&Window);
        Panel->SetContactLabel(Contact);
        Away = new QLineEdit(&Window);
        Away->setObjectName(QStringLiteral("away"));
        layout->addWidget(Contact);
        layout->addWidget(Panel);
        layout->addWidget(Away);
    }
    bool Show(TAcctRightDebtItem *acct)
    {
        Panel->ShowAcctDetail(acct);
        Window.show();
        Window.activateWindow();
        QApplication::setActiveWindow(&Window);
        return QTest::qWaitForWindowExposed(&Window);
    }
    QString Text(const char *name) const
    {
        auto *edit = Panel->findChild<QLineEdit *>(QString::fromLatin1(name));
        return edit ? edit->text() : QStringLiteral("<none>");
    }
    void LeaveTo(QWidget *next = nullptr)
    {
        // The focus-out is delivered at once.
        (next ? next : Away)->setFocus(Qt::TabFocusReason);
    }

    QWidget Window;
    QLabel *Contact = nullptr;
    TRightDebtTermsPanel *Panel = nullptr;
    QLineEdit *Away = nullptr;
};

TAcctRightDebtItem *Loan(const TRegisterBook &book, const char *name)
{
    return dynamic_cast<TAcctRightDebtItem *>(book.Item(name));
}

// A column of the account's AcctRightDebt row in the form the table gives
// it: a date as "YYYY-MM-DD", a number as plain decimal text.
QString Stored(const TRegisterBook &book, int acct, const QString &column)
{
    const QVariant v = book.G().SqlOneValue(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM AcctRightDebt WHERE AcctID=:A"), QVariantList{acct});
    if (column.endsWith(QStringLiteral("Date")))
        return NullToDate(v).ToDateText();
    if (column == QStringLiteral("Party") || column == QStringLiteral("Warrantor"))
        return NullToStr(v);
    return NullToCurr(v).ToString();
}

void TypeInto(QWidget *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(edit, text);
    } else {
        // Chinese comes committed by the input method.
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(edit, &typed);
    }
}

// A valuable of the book, made the way the account wizard adds one.
int NewValuable(TRegisterBook &book, const QString &name)
{
    TAcctBasicItem *item = GetAcctItemClass(44)();
    AcctList(book.G())->TVtCollection::Add(item);
    item->SetNameField(name);
    item->SetCurrID(book.G().Code().SC_BASECURR());
    item->Add();
    return item->ID();
}

} // namespace

class TestRightDebtTerms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_book = std::make_unique<TRegisterBook>(); }
    void cleanupTestCase() { m_book.reset(); }

    void payPeriodInItsUnit_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("a year") << 12 << "1" << "年";
        QTest::newRow("a quarter") << 3 << "1" << "季度";
        QTest::newRow("five months") << 5 << "5" << "月";
        QTest::newRow("none") << 0 << "0" << "年";
    }

    void payPeriodInItsUnit()
    {
        QFETCH(int, months);
        TAcctRightDebtItem *loan = Loan(*m_book, "房贷");
        const int stored = loan->PayPeriod();
        TRightDebtTermsPanel panel;
        panel.ShowAcctDetail(loan);
        loan->SetPayPeriodField(months);
        panel.ShowPayPeriod();
        loan->SetPayPeriodField(stored);
        QTEST(panel.vclacctPayPeriod->text(), "value");
        QTEST(panel.vclacctpayperiodunit->currentText(), "unit");
    }

    // What has been paid on the mortgage: 1000 + 100 in 2013, twelve
    // instalments of 500 with 930.75 interest in 2014; the borrowing is no
    // payment.
    void paidTotals()
    {
        TRightDebtTermsPanel panel;
        panel.ShowAcctDetail(Loan(*m_book, "房贷"));
        QCOMPARE(panel.vclacctpaidcapital->text(), QStringLiteral("7,000.00"));
        QCOMPARE(panel.vclacctpaidinterest->text(), QStringLiteral("1,030.75"));
        QCOMPARE(panel.vclacctpaidtimes->text(), QStringLiteral("13"));
        QCOMPARE(panel.vclacctleftcapital->text(), QStringLiteral("13,000.00"));
        // The receivable's advance (pay-for-repaid) and its reimbursement
        // count as paid; neither is an instalment.
        panel.ShowAcctDetail(Loan(*m_book, "应收公司A"));
        QCOMPARE(panel.vclacctpaidcapital->text(), QStringLiteral("1,040.00"));
        QCOMPARE(panel.vclacctpaidtimes->text(), QStringLiteral("0"));
    }

    // The interest of the whole loan follows the mode; the amount of one
    // instalment is worked out on what is left; mode 0 hides the schedule.
    void detailByPayMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("debt");
        QTest::newRow("debt, equal instalments") << 1 << true;
        QTest::newRow("debt, equal principal") << 2 << true;
        QTest::newRow("receivable, no schedule") << 0 << false;
    }

    void detailByPayMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, debt);
        TAcctRightDebtItem *loan = Loan(*m_book, "房贷");
        const int storedMode = loan->PayMode();
        const int storedAttr = loan->RightDebtAttr();
        const int storedTimes = loan->TotalTimes();
        loan->SetPayModeField(mode);
        loan->SetRightDebtAttrField(debt ? 1 : 0);
        loan->SetTotalTimes(240);
        TPanelWindow w;
        QVERIFY(w.Show(loan));
        loan->SetPayModeField(storedMode);
        loan->SetRightDebtAttrField(storedAttr);
        loan->SetTotalTimes(storedTimes);

        const float rate = float(loan->LoanAnnualRate().ToDouble());
        const Money amount = loan->LoanAmount();
        Money interest, every;
        const Money left = amount - M("7000");
        if (mode == 1) {
            interest = TCalcInterest::CalcSameBxInterestSum(amount, 240, 1, rate);
            every = TCalcInterest::CalcSameBxMonthAvg(left, 227, 1, rate);
        } else if (mode == 2) {
            interest = TCalcInterest::CalcSameBjInterestSum(amount, 240, 1, rate);
            every = TCalcInterest::CalcSameBjMonthCapital(left, 227, 1, rate);
        }
        QVERIFY(mode == 0 || interest > Money());
        QCOMPARE(w.Text("vclacctleftinterest"), VtFormatMoney(interest - M("1030.75")));
        QCOMPARE(w.Text("vclacctlefttimes"), QStringLiteral("227"));
        QCOMPARE(w.Text("vclacctEveryAmount"), VtFormatMoney(every));
        QCOMPARE(w.Text("vclacctrightdebtattr"), debt ? QStringLiteral("借入") : QStringLiteral("借出"));
        QCOMPARE(w.Panel->lblacctparty->text(), debt ? QStringLiteral("借自：") : QStringLiteral("借给："));
        QCOMPARE(w.Contact->text(), debt ? QStringLiteral("债务人：") : QStringLiteral("债权人："));
        QCOMPARE(w.Panel->vclacctpaymode->currentText(),
                 (QStringList{"不定", "等额本息", "等额本金"}).at(mode));
        QCOMPARE(w.Text("vclacctloantime"), QStringLiteral("20"));
        QCOMPARE(w.Panel->vclacctloantimeunit->currentText(), QStringLiteral("年"));
        // The rate as the rate table lists it: two places.
        QCOMPARE(w.Text("vclacctloanannualrate"), VtFormatPercent(loan->LoanAnnualRate()));
        QCOMPARE(w.Text("vclacctloanopendate"), QStringLiteral("2013-05-10"));
        QCOMPARE(w.Text("vclacctparty"), QStringLiteral("建设银行"));
        for (QWidget *shown : std::initializer_list<QWidget *>{w.Panel->gbxdetail2, w.Panel->vclacctEveryAmount,
                                                               w.Panel->vclacctPayPeriod, w.Panel->vclacctpayperiodunit})
            QCOMPARE(shown->isVisible(), mode > 0);
        QVERIFY(w.Panel->vclacctloantime->isVisible());
    }

    // A receivable never set up as a loan shows empty dates, not the
    // book's empty date.
    void receivableWithoutTerms()
    {
        TPanelWindow w;
        QVERIFY(w.Show(Loan(*m_book, "应收公司A")));
        QCOMPARE(w.Panel->vclacctloanopendate->Date(), BlankDate());
        QCOMPARE(w.Panel->vclacctfirstpaydate->Date(), BlankDate());
        QCOMPARE(w.Text("vclacctparty"), QStringLiteral("公司A"));
        QVERIFY(!w.Panel->gbxdetail2->isVisible());
        TAnswering answers(mrYes);
        w.Panel->vclacctloanopendate->setFocus(Qt::TabFocusReason);
        w.LeaveTo();
        QVERIFY(answers.Messages.isEmpty());
    }

    // Each term asks on leaving when it differs from the stored value: No
    // shows the stored value again and writes nothing; Yes writes it and
    // tells the page once the focus-out is over.
    void questionOnLeaving_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed"); // "+": the date key; "#n": pick item n
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("written");
        QTest::newRow("balloon") << "vclacctballoonend" << "5000" << "确实要修改最后一次还款本金吗？"
                                 << "BalloonEnd" << "5000";
        QTest::newRow("end date") << "vclacctloanenddate" << "+" << "确实要修改借款到期日吗？" << "LoanEndDate"
                                  << "2033-05-11";
        QTest::newRow("open date") << "vclacctloanopendate" << "+" << "确实要修改借款日吗？" << "LoanOpenDate"
                                   << "2013-05-11";
        QTest::newRow("term") << "vclacctloantime" << "30" << "确实要修改借款期限吗？" << "LoanMonths" << "360";
        QTest::newRow("term unit") << "vclacctloantimeunit" << "#0" << "确实要修改借款期限吗？" << "LoanMonths"
                                   << "20";
        QTest::newRow("counterparty") << "vclacctparty" << "工商银行" << "确实要修改借款人吗？" << "Party"
                                      << "工商银行";
        QTest::newRow("frequency") << "vclacctPayPeriod" << "3" << "确实要修改还款周期吗？" << "PayPeriod" << "3";
        QTest::newRow("frequency unit") << "vclacctpayperiodunit" << "#2" << "确实要修改还款周期吗？"
                                        << "PayPeriod" << "12";
        QTest::newRow("guarantor") << "vclacctWarrantor" << "李四" << "确实要修改担保人吗？" << "Warrantor"
                                   << "李四";
    }

    void questionOnLeaving()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, question);
        QFETCH(QString, column);
        QFETCH(QString, written);
        TRegisterBook book;
        TAcctRightDebtItem *loan = Loan(book, "房贷");
        const QString before = Stored(book, loan->ID(), column);
        TPanelWindow w;
        QVERIFY(w.Show(loan));
        QWidget *edit = w.Panel->findChild<QWidget *>(control);
        QVERIFY(edit);
        const auto change = [&] {
            edit->setFocus(Qt::TabFocusReason);
            if (typed == QStringLiteral("+"))
                QTest::keyClick(edit, Qt::Key_Plus, Qt::KeypadModifier);
            else if (typed.startsWith(QLatin1Char('#')))
                static_cast<QComboBox *>(edit)->setCurrentIndex(typed.mid(1).toInt());
            else
                TypeInto(edit, typed);
        };
        const auto shown = [&] {
            if (auto *combo = qobject_cast<QComboBox *>(edit))
                return combo->currentText();
            return static_cast<QLineEdit *>(edit)->text();
        };
        const QString shownBefore = shown();
        QSignalSpy changed(w.Panel, &TRightDebtTermsPanel::TermsChanged);
        {
            TAnswering no(mrNo);
            change();
            QVERIFY(shown() != shownBefore);
            w.LeaveTo();
            QCOMPARE(no.Messages, QStringList{question});
            QCOMPARE(no.Types.value(0), mtConfirmation);
        }
        QCOMPARE(shown(), shownBefore);
        QCOMPARE(Stored(book, loan->ID(), column), before);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);

        TAnswering yes(mrYes);
        change();
        w.LeaveTo();
        QCOMPARE(yes.Messages.size(), 1);
        QCOMPARE(Stored(book, loan->ID(), column), written);
        // The page hears of it only after the focus-out has returned.
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(changed.count(), 1);
    }

    // The repayment mode is not offered for change on screen, but its
    // question and write work as the others'.
    void payModeQuestion()
    {
        TRegisterBook book;
        TAcctRightDebtItem *loan = Loan(book, "房贷");
        TRightDebtTermsPanel panel;
        panel.ShowAcctDetail(loan);
        QVERIFY(!panel.vclacctpaymode->isEnabled());
        panel.vclacctpaymode->setCurrentIndex(2);
        TAnswering yes(mrYes);
        panel.CheckTermEdit(panel.vclacctpaymode);
        QCOMPARE(yes.Messages, QStringList{QStringLiteral("确实要修改还款方式吗？")});
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("PayMode")), QStringLiteral("2"));
    }

    // Leaving the first instalment date checks the open date again; moving
    // between a number and its unit asks nothing until the pair is left.
    void groupedLeaving()
    {
        TRegisterBook book;
        TAcctRightDebtItem *loan = Loan(book, "房贷");
        TPanelWindow w;
        QVERIFY(w.Show(loan));
        TAnswering yes(mrYes);
        w.Panel->vclacctloanopendate->SetDate(TDateTime::Encode(2013, 5, 1));
        w.Panel->vclacctfirstpaydate->setFocus(Qt::TabFocusReason);
        w.LeaveTo();
        QCOMPARE(yes.Messages, QStringList{QStringLiteral("确实要修改借款日吗？")});
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LoanOpenDate")), QStringLiteral("2013-05-01"));

        yes.Messages.clear();
        TypeInto(w.Panel->vclacctloantime, QStringLiteral("36"));
        QTest::keyClick(w.Panel->vclacctloantime, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.Panel->vclacctloantimeunit);
        QVERIFY(yes.Messages.isEmpty());
        QTest::keyClick(w.Panel->vclacctloantimeunit, Qt::Key_Up); // 年 -> 季度
        QCOMPARE(w.Panel->vclacctloantimeunit->currentText(), QStringLiteral("季度"));
        QTest::keyClick(w.Panel->vclacctloantimeunit, Qt::Key_Tab);
        QCOMPARE(yes.Messages, QStringList{QStringLiteral("确实要修改借款期限吗？")});
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LoanMonths")), QStringLiteral("108"));
    }

    // Monthly to quarterly, by keyboard on the unit: Yes stores a period of
    // 3 and the instalments left are the term's quarters less those paid;
    // No brings back 1 月.
    void frequencyToQuarters_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(mrYes);
        QTest::newRow("no") << int(mrNo);
    }

    void frequencyToQuarters()
    {
        QFETCH(int, answer);
        TRegisterBook book;
        TAcctRightDebtItem *loan = Loan(book, "房贷");
        TPanelWindow w;
        QVERIFY(w.Show(loan));
        QCOMPARE(w.Text("vclacctPayPeriod"), QStringLiteral("1"));
        QCOMPARE(w.Panel->vclacctpayperiodunit->currentText(), QStringLiteral("月"));
        TAnswering answers(answer);
        w.Panel->vclacctpayperiodunit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Panel->vclacctpayperiodunit, Qt::Key_Down);
        QCOMPARE(w.Panel->vclacctpayperiodunit->currentText(), QStringLiteral("季度"));
        w.LeaveTo();
        QCOMPARE(answers.Messages, QStringList{QStringLiteral("确实要修改还款周期吗？")});
        if (answer == mrYes) {
            QCOMPARE(Stored(book, loan->ID(), QStringLiteral("PayPeriod")), QStringLiteral("3"));
            QCOMPARE(loan->PayPeriod(), 3);
            QCOMPARE(w.Text("vclacctlefttimes"), QString::number(240 / 3 - 13));
            QCOMPARE(Stored(book, loan->ID(), QStringLiteral("TotalTimes")), QStringLiteral("80"));
            QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LeftTimes")), QString::number(80 - 13));
            QCOMPARE(w.Text("vclacctEveryAmount"),
                     VtFormatMoney(TCalcInterest::CalcSameBxMonthAvg(M("13000"), 67 * 3, 3,
                                                                     float(loan->LoanAnnualRate().ToDouble()))));
        } else {
            QCOMPARE(Stored(book, loan->ID(), QStringLiteral("PayPeriod")), QStringLiteral("1"));
            QCOMPARE(w.Text("vclacctPayPeriod"), QStringLiteral("1"));
            QCOMPARE(w.Panel->vclacctpayperiodunit->currentText(), QStringLiteral("月"));
        }
    }

    // Only valuables are offered; No keeps the stored link, Yes stores the
    // pick.
    void assetPicker()
    {
        TRegisterBook book;
        const int painting = NewValuable(book, QStringLiteral("字画"));
        TAcctRightDebtItem *loan = Loan(book, "房贷");
        const int piano = book.Acct("钢琴");
        QCOMPARE(loan->LoanAssetID(), piano);
        TPanelWindow w;
        QVERIFY(w.Show(loan));
        TVtAcctCombo *combo = w.Panel->vclacctloanasset;
        QCOMPARE(combo->IntValue(), piano);
        const auto pick = [combo](const QString &name) {
            combo->DropDown();
            QStringList offered;
            for (const QString &row : combo->DropList()->Items())
                offered << row.trimmed();
            combo->DropList()->setCurrentRow(int(offered.indexOf(name)));
            combo->CloseList(false);
            return offered;
        };
        QSignalSpy changed(w.Panel, &TRightDebtTermsPanel::TermsChanged);
        {
            TAnswering no(mrNo);
            const QStringList offered = pick(QStringLiteral("字画"));
            QCOMPARE(QSet<QString>(offered.begin(), offered.end()),
                     (QSet<QString>{QStringLiteral("钢琴"), QStringLiteral("字画")}));
            QCOMPARE(no.Messages, QStringList{QStringLiteral("确实要更改关联的资产账户为字画吗？")});
        }
        // The refused pick leaves the stored link on screen.
        QCOMPARE(combo->IntValue(), piano);
        QCOMPARE(combo->text(), QStringLiteral("钢琴"));
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LoanAssetID")), QString::number(piano));
        TAnswering yes(mrYes);
        pick(QStringLiteral("字画"));
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LoanAssetID")), QString::number(painting));
        QTRY_COMPARE(changed.count(), 1);
    }

    // A click on the rate opens the rate table; a new rate there is shown
    // and the plan is worked out again at it. Without a change the plan
    // stays as stored.
    void rateThroughTheTable_data()
    {
        QTest::addColumn<QString>("newRate"); // empty: the table is closed unchanged
        QTest::addColumn<bool>("byKey");
        QTest::newRow("a new rate, by mouse") << "4.9" << false;
        QTest::newRow("a new rate, by key") << "4.9" << true;
        QTest::newRow("nothing changed") << "" << false;
    }

    void rateThroughTheTable()
    {
        QFETCH(QString, newRate);
        QFETCH(bool, byKey);
        TRegisterBook book;
        TAcctRightDebtItem *loan = Loan(book, "房贷");
        TPanelWindow w;
        QVERIFY(w.Show(loan));
        const QString storedRate = Stored(book, loan->ID(), QStringLiteral("LoanAnnualRate"));
        int opened = 0;
        SetVtDialogRunner([&](QDialog &dialog) {
            auto *form = qobject_cast<TAcctRightDebtForm *>(&dialog);
            if (!form)
                return int(mrCancel);
            ++opened;
            if (!newRate.isEmpty()) {
                const int row = form->GridRate->RowCount() - 1;
                form->GridRate->SetCells(TAcctRightDebtForm::ColDate, row, QStringLiteral("2015-01-01"));
                form->GridRate->SetCells(TAcctRightDebtForm::ColRate, row, newRate);
                form->AddRightDebtRate(row);
            }
            return int(mrCancel);
        });
        // Tab passes the rate without opening the table.
        w.Panel->vclacctloanannualrate->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Panel->vclacctloanannualrate, Qt::Key_Tab);
        QCOMPARE(opened, 0);
        if (byKey) {
            w.Panel->vclacctloanannualrate->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.Panel->vclacctloanannualrate, Qt::Key_Space);
        } else {
            QTest::mouseClick(w.Panel->vclacctloanannualrate, Qt::LeftButton);
        }
        SetVtDialogRunner(nullptr);
        QCOMPARE(opened, 1);
        if (newRate.isEmpty()) {
            // The newest row of the table: the fall to 5.4 percent.
            QCOMPARE(w.Text("vclacctloanannualrate"), QStringLiteral("5.40"));
            QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LoanAnnualRate")), storedRate);
            return;
        }
        QCOMPARE(w.Text("vclacctloanannualrate"), VtFormatPercent(*Money::Parse(newRate)));
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LoanAnnualRate")), newRate);
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("LeftTimes")), QStringLiteral("227"));
        const Money every = TCalcInterest::CalcSameBxMonthAvg(M("13000"), 227, 1, 4.9f);
        QCOMPARE(w.Text("vclacctEveryAmount"), VtFormatMoney(every));
        QCOMPARE(Stored(book, loan->ID(), QStringLiteral("EveryAmount")), every.ToString());
    }

    // Every term control and unit is reached by Tab, in the order of the
    // form.
    void tabReachesEveryTerm()
    {
        TPanelWindow w;
        QVERIFY(w.Show(Loan(*m_book, "房贷")));
        TAnswering answers(mrNo);
        w.Panel->vclacctloanasset->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int i = 0; i < 20; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (!f || !w.Panel->isAncestorOf(f))
                break;
            reached << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        const QStringList expected{"vclacctloanasset",     "vclacctloantime",      "vclacctloantimeunit",
                                   "vclacctloanopendate",  "vclacctloanenddate",   "vclacctparty",
                                   "vclacctWarrantor",     "vclacctloanannualrate", "vclacctPayPeriod",
                                   "vclacctpayperiodunit", "vclacctballoonend",    "vclacctfirstpaydate"};
        QCOMPARE(reached, expected);
        // Nothing was changed, so nothing was asked.
        QVERIFY(answers.Messages.isEmpty());
    }

private:
    std::unique_ptr<TRegisterBook> m_book;
};

VT_TEST_CLASS(TestRightDebtTerms)
#include "tst_rightdebtterms.moc"

