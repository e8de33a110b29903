// The family-plan item dialogs driven through their real controls: every
// check with its message and control, what each dialog puts into its item,
// and what it shows of a stored item.
#include "VtPlanScreenKit.h"

#include "CFPItemDlgFrm.h"
#include "VtCFP.h"
#include "VtDateUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace planscreen;

namespace {

// The text must be a valid yyyy-MM-dd day, such as 2020-02-01. Nothing here checks it, and a bad
// one would hand Encode the parts of an invalid date.
TDateTime IsoDay(const QString &AText)
{
    const QDate d = QDate::fromString(AText, Qt::ISODate);
    return TDateTime::Encode(d.year(), d.month(), d.day());
}

// Sets one control by its name as a user would: types into a text or number
// edit, picks a date, clicks a radio button or check box ("click"), chooses
// a list entry by its text, sets a spin box.
void Set(QWidget &form, const QString &name, const QString &value)
{
    QWidget *w = form.findChild<QWidget *>(name);
    // A misspelt name fails here with that name as the message. The check leaves only this helper,
    // so the dialog run goes on to the remaining settings and OK.
    QVERIFY2(w, qPrintable(name));
    if (auto *date = qobject_cast<TVtCustomDateEdit *>(w)) {
        // The date is put in directly, not typed, so these tests don't exercise the edit's own
        // parsing.
        date->SetDate(IsoDay(value));
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // The click lands near the left edge at half height, on the mark or the start of its text;
        // the middle of a wide check box can lie outside the part that reacts. The value is
        // ignored, and a check box is toggled, so "click" clears one that was on.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    } else if (auto *spin = qobject_cast<QSpinBox *>(w)) {
        SetSpin(form, qPrintable(name), value.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->isEditable()) {
            // An editable list is typed into through its inner line edit, which is found by its
            // own object name, so that name must be set and unique in the form.
            TypeInto(form, qPrintable(combo->lineEdit()->objectName()), value);
        } else {
            // findText matches the whole text. Without the check below, a missing entry would give
            // -1 and quietly clear the choice.
            const int index = combo->findText(value);
            QVERIFY2(index >= 0, qPrintable(value));
            combo->setFocus();
            // Setting the index emits currentIndexChanged but not activated, which Qt keeps for a
            // choice made by the user.
            combo->setCurrentIndex(index);
        }
    } else {
        TypeInto(form, qPrintable(name), value);
    }
}

// "name=value;name=value" in order.
void SetAll(QWidget &form, const QString &settings)
{
    // Skipping empty parts lets an empty string mean "change nothing", which the edit runs use to
    // press OK on what is shown.
    for (const QString &pair : settings.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' separates, so a value may contain another one, but never a ';'.
        const int eq = pair.indexOf(QLatin1Char('='));
        // The settings are applied as written, so a choice such as rbpercent=click can come before
        // the number that belongs to it.
        Set(form, pair.left(eq), pair.mid(eq + 1));
    }
}

// Runs a dialog in the given state over the item: the settings, then OK.
// Returns what the creator returned; the message and the control it stands
// under go to the out parameters.
template <class Item>
bool RunDialog(bool (*ACreator)(TActionState, int, Item &), Item &AItem, const QString &ASettings,
               TActionState AState = asAdd, int AUniID = 0, QString *AMessage = nullptr, QString *AControl = nullptr,
               std::function<void(TCFPItemForm &)> ABeforeOk = {})
{
    // The runner has to be in place before the creator is called, because the creator comes back
    // only when its dialog is done; the lambda does its work in between.
    FormRunner<TCFPItemForm> runner([&](TCFPItemForm &f) {
        // This runs before any setting, so it sees the dialog just as it opened: the defaults when
        // adding, the stored values when editing.
        if (ABeforeOk)
            ABeforeOk(f);
        SetAll(f, ASettings);
        Press(f, "btnOK");
        // The message and its control are read right after OK, while the form still exists. With
        // no failed check there is no error field, and the control's name is left empty.
        if (AMessage)
            *AMessage = LastBalloonText(f);
        if (AControl)
            *AControl = f.ErrorField() ? f.ErrorField()->objectName() : QString();
    });
    return ACreator(AState, AUniID, AItem);
}

// The unique ID is read after Add has run, and it is what the tests pass to a dialog to edit the
// stored item. Add's own result isn't looked at here.
template <class Item>
int Store(TGlobalObject *global, Item &AItem)
{
    VtInTrans(*global, QStringLiteral("test"), QStringLiteral("Store"), [&] { AItem.Add(); });
    return AItem.UniID();
}

// This returns the member's ID and not the UniID that Store gives, because the income and expense
// items refer to a member by ID.
int StoreMember(TGlobalObject *global, const QString &name, const QString &relation)
{
    TFamilyItem member;
    member.SetMemberName(name);
    member.SetFamilyRelation(relation);
    Store(global, member);
    return member.ID();
}

} // namespace

// Many of these tests make a round trip: a dialog fills an item, Store puts it in the book, and a
// second dialog opens it by its UniID into a fresh item. What that dialog shows can then only come
// from the book.
class TestCFPItemDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterScreens(); }

    // Each check in its place: the first failing one shows its message
    // under its control, and the dialog stays open.
    void checks_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("control");
        const QString salary = QStringLiteral("salary");
        // Each row fills in enough to get past the earlier checks and leaves one unmet. The
        // settings are applied to a dialog opened for adding, so whatever isn't named keeps its
        // default.
        QTest::newRow("salary name") << salary << QStringLiteral("vclamount=100") << QStringLiteral("请输入工资名称！")
                                     << QStringLiteral("edtname");
        QTest::newRow("salary amount") << salary << QStringLiteral("edtname=月薪") << QStringLiteral("请输入年工资额！")
                                       << QStringLiteral("vclamount");
        // The end lies one day before the beginning. The amount of -5 raises no message of its
        // own, so a negative salary isn't what stops this row.
        QTest::newRow("salary dates") << salary
                                      << QStringLiteral("edtname=月薪;vclamount=-5;detbegin=2020-02-01;detend=2020-01-31")
                                      << QStringLiteral("请正确设置开始与结束日期！") << QStringLiteral("detend");
        const QString income = QStringLiteral("income");
        QTest::newRow("income name") << income << QStringLiteral("vclamount=100") << QStringLiteral("请输入描述！")
                                     << QStringLiteral("edtname");
        // Choosing years without setting their number is refused at the spin box, although the
        // amount is filled in.
        QTest::newRow("income years") << income << QStringLiteral("edtname=稿费;rbyears=click;vclamount=100")
                                      << QStringLiteral("请收入周期！") << QStringLiteral("speyears");
        QTest::newRow("income amount") << income << QStringLiteral("edtname=稿费") << QStringLiteral("请输入金额！")
                                       << QStringLiteral("vclamount");
        const QString event = QStringLiteral("event");
        // Nothing is filled in, so the amount is missing too, yet the name is asked for first.
        QTest::newRow("event name") << event << QString() << QStringLiteral("请输入描述！") << QStringLiteral("edtname");
        // The amount is still empty here, which shows that the dates are checked before it.
        QTest::newRow("event dates") << event << QStringLiteral("edtname=升职;detbegin=2021-01-02;detend=2021-01-01")
                                     << QStringLiteral("请正确设置开始与结束日期！") << QStringLiteral("detend");
        QTest::newRow("event amount") << event << QStringLiteral("edtname=升职") << QStringLiteral("请输入增加的金额！")
                                      << QStringLiteral("vclamount");
        // With the percentage chosen, the check moves from vclamount to vclpercent and has its own
        // message.
        QTest::newRow("event percent") << event << QStringLiteral("edtname=升职;rbpercent=click")
                                       << QStringLiteral("请输入变动的百分比！") << QStringLiteral("vclpercent");
        const QString expense = QStringLiteral("expense");
        QTest::newRow("expense name") << expense << QString() << QStringLiteral("请输入描述！")
                                      << QStringLiteral("edtname");
        // This dialog puts the date message under detbegin; the salary and event dialogs put
        // theirs under detend.
        QTest::newRow("expense dates") << expense << QStringLiteral("edtname=换房;detbegin=2021-01-02;detend=2021-01-01")
                                       << QStringLiteral("请正确输入日期！") << QStringLiteral("detbegin");
        // No radio button is clicked, so this dialog starts out with the percentage. The next row
        // switches to a yearly amount, and the check moves to vclamount.
        QTest::newRow("expense percent") << expense << QStringLiteral("edtname=换房") << QStringLiteral("请输入百分比！")
                                         << QStringLiteral("vclpercent");
        QTest::newRow("expense yearly") << expense << QStringLiteral("edtname=换房;rbyearly=click")
                                        << QStringLiteral("请输入金额！") << QStringLiteral("vclamount");
        QTest::newRow("education name") << QStringLiteral("education") << QStringLiteral("vclamount=100")
                                        << QStringLiteral("请输入名称！") << QStringLiteral("cbxname");
    }
    void checks()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, settings);
        QFETCH(QString, message);
        QFETCH(QString, control);
        EntryBook b;
        QString shown, under;
        // It starts as true so that only a dialog's refusal can satisfy the check below.
        bool ok = true;
        // Each dialog has its own creator and item type, so the template is called once per
        // branch. The last branch takes any other name, which means a misspelt one in the table
        // would run the education dialog.
        if (dialog == QLatin1String("salary")) {
            TCFPIncomeItem item;
            ok = RunDialog(ShowAddSalaryDlg, item, settings, asAdd, 0, &shown, &under);
        } else if (dialog == QLatin1String("income")) {
            TCFPIncomeItem item;
            ok = RunDialog(ShowAddOtherIncomeDlg, item, settings, asAdd, 0, &shown, &under);
        } else if (dialog == QLatin1String("event")) {
            TCFPIncomeEventItem item;
            ok = RunDialog(ShowAddSalaryEventDlg, item, settings, asAdd, 0, &shown, &under);
        } else if (dialog == QLatin1String("expense")) {
            TCFPAdjustExpenseItem item;
            ok = RunDialog(ShowAddOtherExpenseDlg, item, settings, asAdd, 0, &shown, &under);
        } else {
            TCFPEducationExpenseItem item;
            ok = RunDialog(ShowAddEducationExpenseDlg, item, settings, asAdd, 0, &shown, &under);
        }
        QVERIFY(!ok);
        QCOMPARE(shown, message);
        QCOMPARE(under, control);
    }

    // Unlike the dialogs in the table, this one refuses a missing name without a message: the
    // creator returns false, the message is empty and the item gets no name.
    void childWithoutNameStaysOpenSilently()
    {
        EntryBook b;
        TFamilyItem item;
        QString shown, under;
        bool open = false;
        QVERIFY(!RunDialog(ShowAddChildDlg, item, QString(), asAdd, 0, &shown, &under,
                           [&](TCFPItemForm &f) { open = f.isVisible(); }));
        QVERIFY(open);
        QCOMPARE(shown, QString());
        QCOMPARE(item.MemberName(), QString());
    }

    void childKeepsWhatWasTyped()
    {
        EntryBook b;
        TFamilyItem item;
        QVERIFY(RunDialog(ShowAddChildDlg, item,
                          QStringLiteral("edtname=小明;cbxrelation=父母;detbirthday=1950-03-04;cbxgender=女;"
                                         "chkinplanner=click")));
        QCOMPARE(item.MemberName(), QStringLiteral("小明"));
        QCOMPARE(item.FamilyRelation(), QStringLiteral("父母"));
        QCOMPARE(item.Gender(), QStringLiteral("女"));
        QCOMPARE(item.Birthday().DateOnly(), IsoDay(QStringLiteral("1950-03-04")));
        // The box is on when the dialog opens, so the one click turns it off.
        QVERIFY(!item.InPlanner());
        const int uniId = Store(b.G(), item);

        TFamilyItem again;
        // A failed check inside this lambda leaves only the lambda; OK is still pressed and the
        // dialog ends normally.
        QVERIFY(RunDialog(ShowAddChildDlg, again, QString(), asUpdate, uniId, nullptr, nullptr, [](TCFPItemForm &f) {
            // The runner hands over the common base form. The cast is right because
            // ShowAddChildDlg is the creator being run.
            auto &form = static_cast<TAddChildForm &>(f);
            QCOMPARE(form.edtname->text(), QStringLiteral("小明"));
            QCOMPARE(form.cbxrelation->currentText(), QStringLiteral("父母"));
            QCOMPARE(form.cbxgender->currentText(), QStringLiteral("女"));
            QVERIFY(!form.chkinplanner->isChecked());
        }));
        QCOMPARE(again.UniID(), uniId);
    }

    // The earner's member ID, 0 while the household has no such member;
    // amounts kept to four decimals; the stored earner shown on edit.
    void salaryEarner()
    {
        EntryBook b;
        const int me = StoreMember(b.G(), QStringLiteral("张三"), QStringLiteral("自己"));
        TCFPIncomeItem item;
        QVERIFY(RunDialog(ShowAddSalaryDlg, item,
                          QStringLiteral("cbxwho=配偶;edtname=月薪;vclamount=120000.55;vclgrowrate=5;"
                                         "detbegin=2015-01-01;detend=2025-01-01;cbxemploy=自经营;chksocial=click")));
        // Only 自己 is in the household, so choosing 配偶 finds no member to refer to.
        QCOMPARE(item.MemberID(), 0);
        QCOMPARE(item.AnnualAmount(), Amount("120000.55"));
        QCOMPARE(item.GrowRate(), Amount("5"));
        QCOMPARE(item.EmployType(), 1);
        // chksocial starts on and the click clears it, while the planner flag wasn't touched and
        // keeps its default of true.
        QVERIFY(!item.SocialInsure());
        QVERIFY(item.InPlanner());

        TCFPIncomeItem mine;
        QVERIFY(RunDialog(ShowAddSalaryDlg, mine, QStringLiteral("edtname=奖金;vclamount=1000")));
        // cbxwho is left alone here, so the default earner is 自己, who does exist and gives a real
        // ID.
        QCOMPARE(mine.MemberID(), me);
        const int uniId = Store(b.G(), mine);
        TCFPIncomeItem again;
        QVERIFY(RunDialog(ShowAddSalaryDlg, again, QString(), asUpdate, uniId, nullptr, nullptr, [](TCFPItemForm &f) {
            auto &form = static_cast<TAddSalaryForm &>(f);
            QCOMPARE(form.cbxwho->currentText(), QStringLiteral("自己"));
            QCOMPARE(form.vclamount->Value(), 1000.0);
        }));
    }

    void otherIncomeYears()
    {
        EntryBook b;
        TCFPIncomeItem item;
        // No setting below touches the class, so the dialog has to hand back the 1 it was given.
        item.SetIncomeClass(1);
        QVERIFY(RunDialog(ShowAddOtherIncomeDlg, item,
                          QStringLiteral("rbkind4=click;edtname=稿费;rbyears=click;speyears=3;vclamount=10000;"
                                         "vclgrowrate=10;vcltaxrate=20")));
        QCOMPARE(item.IncomeType(), 4);
        QCOMPARE(item.Period(), 3);
        QCOMPARE(item.TaxRate(), Amount("20"));
        QCOMPARE(item.IncomeClass(), 1);
        const int uniId = Store(b.G(), item);
        TCFPIncomeItem again;
        // The stored period of 3 is checked before the settings run; then rbonce is clicked, and a
        // one-time income is kept as a period of 0.
        QVERIFY(RunDialog(ShowAddOtherIncomeDlg, again, QStringLiteral("rbonce=click"), asUpdate, uniId, nullptr,
                          nullptr, [](TCFPItemForm &f) {
                              auto &form = static_cast<TAddOtherIncomeForm &>(f);
                              QCOMPARE(f.KindGroup->checkedId(), 4);
                              QVERIFY(form.rbyears->isChecked());
                              QCOMPARE(form.speyears->value(), 3);
                          }));
        QCOMPARE(again.Period(), 0);
    }

    // A percentage decrease is stored negative and shown as "减少" with its
    // absolute value.
    void salaryEventPercent()
    {
        EntryBook b;
        TCFPIncomeEventItem item;
        QVERIFY(RunDialog(ShowAddSalaryEventDlg, item,
                          QStringLiteral("rbkind4=click;edtname=减少工时;rbpercent=click;cbxincdec=减少;vclpercent=5;"
                                         "detbegin=2020-01-01;detend=2021-12-31;vclgrowth=2")));
        QCOMPARE(item.EventType(), 4);
        QCOMPARE(item.AmountType(), 1);
        // The user types 5 and chooses 减少; the sign comes from the list, giving -5. On edit the
        // two are taken apart again.
        QCOMPARE(item.Amount(), Amount("-5"));
        QCOMPARE(item.AnnualGrowth(), Amount("2"));
        const int uniId = Store(b.G(), item);
        TCFPIncomeEventItem again;
        QVERIFY(RunDialog(ShowAddSalaryEventDlg, again, QString(), asUpdate, uniId, nullptr, nullptr,
                          [](TCFPItemForm &f) {
                              auto &form = static_cast<TAddSalaryEventForm &>(f);
                              QVERIFY(form.rbpercent->isChecked());
                              QCOMPARE(form.cbxincdec->currentText(), QStringLiteral("减少"));
                              QCOMPARE(form.vclpercent->Value(), 5.0);
                          }));
        // OK without a change must give -5 again: the sign is neither lost nor applied twice.
        QCOMPARE(again.Amount(), Amount("-5"));

        TCFPIncomeEventItem raise;
        QVERIFY(RunDialog(ShowAddSalaryEventDlg, raise, QStringLiteral("edtname=升职;vclamount=3000")));
        // Without a click the dialog works with an amount, type 0, and the default direction is an
        // increase, so 3000 stays positive.
        QCOMPARE(raise.AmountType(), 0);
        QCOMPARE(raise.Amount(), Amount("3000"));
    }

    // The member list: every member with its ID, the first chosen; on edit
    // the stored member, none when it is gone.
    void otherExpenseMember()
    {
        EntryBook b;
        const int first = StoreMember(b.G(), QStringLiteral("张三"), QStringLiteral("自己"));
        const int second = StoreMember(b.G(), QStringLiteral("李四"), QStringLiteral("配偶"));
        TCFPAdjustExpenseItem item;
        QVERIFY(RunDialog(ShowAddOtherExpenseDlg, item,
                          QStringLiteral("edtname=孩子出生;cbxincdec=减少;rbyearly=click;vclamount=1000")));
        QCOMPARE(item.MemberID(), first);
        // Here the direction has a field of its own, -1 for a decrease, and the amount stays
        // positive, unlike the salary event, where the sign is in the amount.
        QCOMPARE(item.IncDecType(), -1);
        // The numbers also run the other way from the salary event: 1 is the yearly amount here
        // and 0 the percentage.
        QCOMPARE(item.AmountType(), 1);
        QCOMPARE(item.Amount(), Amount("1000"));

        // The item is moved off what the add dialog chose, to the second member and the
        // percentage, so the edit dialog can't pass by showing its defaults.
        item.SetMemberID(second);
        item.SetAmountType(0);
        const int uniId = Store(b.G(), item);
        TCFPAdjustExpenseItem again;
        QVERIFY(RunDialog(ShowAddOtherExpenseDlg, again, QString(), asUpdate, uniId, nullptr, nullptr,
                          [](TCFPItemForm &f) {
                              auto &form = static_cast<TAddOtherExpenseForm &>(f);
                              QCOMPARE(form.cbxmember->currentText(), QStringLiteral("李四"));
                              QCOMPARE(form.cbxincdec->currentText(), QStringLiteral("减少"));
                              QVERIFY(form.rbpercent->isChecked());
                          }));
        QCOMPARE(again.MemberID(), second);

        // Only the member's row goes; the stored expense still holds its ID.
        b.G()->ExecSql(QStringLiteral("DELETE FROM CFPFamily WHERE ID=:I"), QVariantList{second});
        TCFPAdjustExpenseItem orphan;
        QVERIFY(RunDialog(ShowAddOtherExpenseDlg, orphan, QString(), asUpdate, uniId, nullptr, nullptr,
                          [](TCFPItemForm &f) {
                              QCOMPARE(static_cast<TAddOtherExpenseForm &>(f).cbxmember->currentIndex(), -1);
                          }));
        // With nothing chosen in the list, OK keeps the stored ID and doesn't overwrite it with an
        // empty choice.
        QCOMPARE(orphan.MemberID(), second);
    }

    void educationEndsByWholeYears()
    {
        EntryBook b;
        TCFPEducationExpenseItem item;
        QVERIFY(RunDialog(ShowAddEducationExpenseDlg, item,
                          QStringLiteral("cbxname=大学;detbegin=2015-09-01;vclamount=10000;vclinflation=3"),
                          asAdd, 0, nullptr, nullptr, [](TCFPItemForm &f) {
                              // This is read before the settings, so four years is what the dialog
                              // opens with. No setting changes it, and the end follows as
                              // 2015-09-01 plus 4 years, 2019-09-01.
                              QCOMPARE(static_cast<TAddEducationExpenseForm &>(f).speyears->value(), 4);
                          }));
        QCOMPARE(item.EducationName(), QStringLiteral("大学"));
        QCOMPARE(item.SchoolLength(), 4);
        QCOMPARE(item.EndDate().DateOnly(), IsoDay(QStringLiteral("2019-09-01")));
        QCOMPARE(item.Inflation(), Amount("3"));

        TCFPEducationExpenseItem free;
        // No amount is given and OK still succeeds, so this dialog doesn't insist on one. The name
        // is free text typed into the list's edit.
        QVERIFY(RunDialog(ShowAddEducationExpenseDlg, free, QStringLiteral("cbxname=钢琴课;speyears=2")));
        QCOMPARE(free.EducationName(), QStringLiteral("钢琴课"));
    }

    // Escape closes any of them without OK and leaves the item as it was.
    void escapeCancels()
    {
        EntryBook b;
        TCFPIncomeItem item;
        // The runner is used directly because RunDialog would press OK. A name is typed first, so
        // there is something that could wrongly reach the item.
        FormRunner<TCFPItemForm> runner([](TCFPItemForm &f) {
            TypeInto(f, "edtname", QStringLiteral("月薪"));
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        QVERIFY(!ShowAddSalaryDlg(asAdd, 0, item));
        QCOMPARE(item.IncomeName(), QString());
    }
};

// The moc output is included after this line because a class with Q_OBJECT that is declared in a
// source file needs its generated code compiled together with it.
VT_TEST_CLASS(TestCFPItemDialogs)
#include "tst_cfpdialogs.moc"
