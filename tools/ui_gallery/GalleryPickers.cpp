/*
 * Opens a temporary copy of the blank book, shows one form with the record pickers, a group tree,
 * a memo drop-down, two calendars and two progress controls, and saves a picture of each state.
 * GrabPickers prepares the book, the locale and the clock before it builds the form. A timer
 * callback then opens, fills and closes one drop-down after another and ends the event loop with
 * the exit code. The global object pointer and the pinned clock are reset before the function
 * returns.
 */
#include "GalleryPickers.h"

#include "ALProgressBar.h"
#include "GalleryEditControls.h"
#include "ProgressWheel.h"
#include "VtCalendar.h"
#include "VtLedger.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtPickerRecords.h"
#include "VtTreeCombo.h"

#include <QApplication>
#include "VtGalleryArgs.h"
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class TGalleryPickerForm : public QDialog
{
public:
    explicit TGalleryPickerForm(QWidget *parent = nullptr) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("选择器与小控件"));
        auto *grid = new QGridLayout(this);
        auto *form = new QFormLayout;
        cmbCategory = new TVtInexCategoryCombo(this);
        cmbCategory->SetDropWidth(260);
        cmbCategory->SetDropHeight(300);
        cmbAccount = new TVtAcctCombo(this);
        cmbAccount->SetShowSecondBalance(true);
        cmbAccount->SetDropWidth(260);
        cmbContact = new TVtContactCombo(this);
        cmbCurrency = new TVtCurrencyCombo(this);
        cmbCurrency->AssignValue(50000001, QStringLiteral("人民币"));
        cmbGroup = new TVtTreeCombo(this);
        cmbGroup->SetValueMode(true);
        FillGroups();
        edtMemo = new TVtMemoCombo(this);
        edtMemo->SetDropHeight(90);
        edtMemo->setText(QStringLiteral("周末和家人去超市采购一周的食品、日用品，另买了孩子的文具和一本绘本"));
        form->addRow(QStringLiteral("分类："), cmbCategory);
        form->addRow(QStringLiteral("账户："), cmbAccount);
        form->addRow(QStringLiteral("收款人："), cmbContact);
        form->addRow(QStringLiteral("币种："), cmbCurrency);
        form->addRow(QStringLiteral("联系人分组："), cmbGroup);
        form->addRow(QStringLiteral("备注："), edtMemo);
        grid->addLayout(form, 0, 0);
        auto *progress = new QFormLayout;
        ring = new TProgressWheel(this);
        ring->setMinimumSize(90, 90);
        ring->SetGradientMode(TGradientMode::gmAngle);
        ring->SetPosition(50);
        bar = new TALProgressBar(this);
        bar->setMinimumSize(200, 20);
        bar->SetPosition(70);
        progress->addRow(QStringLiteral("预算使用："), ring);
        progress->addRow(QStringLiteral("储蓄目标："), bar);
        grid->addLayout(progress, 1, 0);
        calendar = new TdsCalendar(this);
        calendar->setMinimumSize(380, 260);
        calendar->TodayString = QStringLiteral("今天：");
        // THoliday takes the day first, then the month: {8, 3} is 8 March, which falls in the
        // month shown.
        calendar->Holidays << THoliday{1, 1, QStringLiteral("元旦")} << THoliday{8, 3, QStringLiteral("妇女节")};
        calendar->SetDate(QDate(2026, 3, 14));
        planner = new TdsPlanner(this);
        planner->setMinimumSize(380, 260);
        planner->ShortWeekName = true;
        planner->ShowLunar = false;
        planner->TodayString = QStringLiteral("今天：");
        TdsPlanerCategorie rent;
        rent.Begindate = QDate(2026, 1, 5);
        rent.EndDate = QDate(2027, 1, 5);
        rent.Frequency = 1;
        rent.FrequencyUnit = TFrequencyUnit::fumonth;
        rent.EventCaption = QStringLiteral("房租");
        // Copies the rent entry, so the end date of 5 January 2027 and the frequency of 1 carry
        // over; only the unit, start and caption change, to one week counted from Monday 2 March.
        TdsPlanerCategorie gym = rent;
        gym.FrequencyUnit = TFrequencyUnit::fuweek;
        gym.Begindate = QDate(2026, 3, 2);
        gym.EventCaption = QStringLiteral("健身卡");
        planner->Categories << rent << gym;
        // Hands events on to GetDateCategorie and allows the day only if that finds an entry, that
        // is, returns non-null.
        planner->OnDrawDateEvent = [this](const QDate &d, QString &events, bool &allow) {
            allow = planner->GetDateCategorie(d, events) != nullptr;
        };
        // Both calendars stand on the day that GrabPickers pins as today; change the dates
        // together.
        planner->SetDate(QDate(2026, 3, 14));
        grid->addWidget(calendar, 0, 1);
        grid->addWidget(planner, 1, 1);
        resize(800, 580);
    }

    // Builds a two-level tree in cmbGroup, which must exist by then. Ids count up in order of
    // creation and sit in UserRole of column 0: 家人 1, 父母 2, 子女 3, 同事 4, and so on to 朋友 7.
    void FillGroups()
    {
        QTreeWidget *tree = cmbGroup->Tree();
        int id = 0;
        auto node = [&](QTreeWidgetItem *parent, const QString &text) {
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            item->setText(0, text);
            item->setData(0, Qt::UserRole, ++id);
            return item;
        };
        QTreeWidgetItem *family = node(nullptr, QStringLiteral("家人"));
        node(family, QStringLiteral("父母"));
        node(family, QStringLiteral("子女"));
        QTreeWidgetItem *work = node(nullptr, QStringLiteral("同事"));
        node(work, QStringLiteral("财务部"));
        node(work, QStringLiteral("研发部"));
        node(nullptr, QStringLiteral("朋友"));
    }

    TVtInexCategoryCombo *cmbCategory;
    TVtAcctCombo *cmbAccount;
    TVtContactCombo *cmbContact;
    TVtCurrencyCombo *cmbCurrency;
    TVtTreeCombo *cmbGroup;
    TVtMemoCombo *edtMemo;
    TProgressWheel *ring;
    TALProgressBar *bar;
    TdsCalendar *calendar;
    TdsPlanner *planner;
};

int GrabPickers(const QString &folder, QApplication &app)
{
    QDir().mkpath(folder);
    // Declared outside the block that holds the global object, so the folder is deleted only after
    // that object is gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gallery.vtb");
    // The template is opened as a book in spite of its extension; a failed copy ends the run with
    // 1 before the clock or the global object is touched.
    if (!QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), path))
        return 1;
    // QFile::copy carries the permissions over, so a read-only template would otherwise give a
    // book that cannot be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    VtRegisterLedger();
    // Month and day names as a Chinese desktop shows them.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    TDateTime::PinNow(TDateTime::Encode(2026, 3, 14, 10, 0));
    int rc = 1;
    {
        TGlobalObject global;
        global.OpenDB(path);
        SetVtGlobalObject(&global);
        // Built before the form and destroyed after it; global, declared first, outlives both.
        vtpicker::PickerRecords records(global);
        TGalleryPickerForm form;
        form.move(60, 60);
        form.show();
        QApplication::setActiveWindow(&form);
        bool ok = true;
        auto save = [&](const QString &name, QWidget *popup) {
            QApplication::processEvents();
            ok = GrabScreen(&form, popup).save(QDir(folder).filePath(name)) && ok;
        };
        QTimer::singleShot(300, &app, [&] {
            save(QStringLiteral("pickers-form.png"), nullptr);
            form.cmbCategory->setFocus();
            form.cmbCategory->DropDown();
            form.cmbCategory->DropList()->setCurrentRow(2);
            save(QStringLiteral("pickers-category.png"), form.cmbCategory->DropForm());
            form.cmbCategory->CloseUp();
            // A code that matches nothing: the list offers "新建" with it.
            const TVtAddRecordDialog previous = SetVtAddRecordDialog(TVtAddKind::InexCategory,
                                                                     [](QWidget *, const QString &) { return 0; });
            form.cmbCategory->DropDown();
            form.cmbCategory->FindEdit()->setText(QStringLiteral("ktv"));
            // setText sends no key event, so the filter is run by hand with the last key of the
            // code, V, and the code in capitals.
            form.cmbCategory->FilterItems(Qt::Key_V, QStringLiteral("KTV"));
            save(QStringLiteral("pickers-category-new.png"), form.cmbCategory->DropForm());
            form.cmbCategory->CloseUp();
            // Puts back the former handler; the one used for this picture just returns 0 and opens
            // no window.
            SetVtAddRecordDialog(TVtAddKind::InexCategory, previous);

            form.cmbAccount->setFocus();
            form.cmbAccount->DropDown();
            form.cmbAccount->FindEdit()->setText(QStringLiteral("GZ"));
            form.cmbAccount->FilterItems(Qt::Key_Z, QStringLiteral("GZ"));
            save(QStringLiteral("pickers-account-gz.png"), form.cmbAccount->DropForm());
            form.cmbAccount->CloseUp();
            form.cmbAccount->DropDown();
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("钱包"));
            // Input methods deliver Chinese text as a commit string and not as key presses, so
            // this step relies on the edit's own event handling and makes no call to FilterItems.
            QApplication::sendEvent(form.cmbAccount->FindEdit(), &commit);
            save(QStringLiteral("pickers-account-chinese.png"), form.cmbAccount->DropForm());
            form.cmbAccount->CloseUp();

            form.cmbGroup->setFocus();
            // Set before the drop-down opens; 财 begins 财务部, the child with id 5.
            form.cmbGroup->setText(QStringLiteral("财"));
            form.cmbGroup->DropDown();
            save(QStringLiteral("pickers-tree.png"), form.cmbGroup->DropForm());
            form.cmbGroup->CloseUp(false);

            form.edtMemo->setFocus();
            // Position 12 puts the cursor right after 一周 in the memo text.
            form.edtMemo->setCursorPosition(12);
            form.edtMemo->DropDown();
            save(QStringLiteral("pickers-memo.png"), form.edtMemo->DropForm());
            form.edtMemo->CloseUp();
            QApplication::exit(ok ? 0 : 1);
        });
        rc = QApplication::exec();
        // Cleared while global is still alive, so the pointer is not left on a destroyed object.
        SetVtGlobalObject(nullptr);
    }
    TDateTime::PinNow(std::nullopt);
    return rc;
}

} // namespace

QString PickerOption()
{
    return QStringLiteral("grab-pickers=folder|Save screenshots of the pickers and small controls into <folder> and quit.");
}

// A result of 1 covers a template that cannot be copied as well as a picture that cannot be saved;
// -1 is kept for an absent option.
int RunPickerGallery(const TVtGalleryArgs &args, QApplication &app)
{
    if (args.Has("grab-pickers"))
        return GrabPickers(args.Value("grab-pickers"), app);
    return -1;
}
