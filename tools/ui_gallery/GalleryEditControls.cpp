/*
 * Shows a sample expense dialog and writes PNGs of it, first plain and then with the calculator,
 * the calendar, its month panel and the account list open. RunEditControlGallery passes the folder
 * to GrabEdits, which pins the clock, shows the form and starts the event loop; a single-shot
 * timer then works through the pictures in order and ends the loop with the exit code. GrabScreen
 * composes each picture and also serves the pickers' gallery, so a change to it alters both sets.
 */
#include "GalleryEditControls.h"
#include "VtGalleryGrab.h"

#include "ModalFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtListCombo.h"
#include "VtTheme.h"

#include <QApplication>
#include "VtGalleryArgs.h"
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

QPixmap GrabScreen(QWidget *dialog, QWidget *popup)
{
    // The windows themselves, drawn over each other (a grab of the whole
    // screen would picture whatever else stands there), with a border of
    // the preview's surround; at the dialog's device pixel ratio, so the
    // 150 % set holds pictures at 150 %.
    const QPixmap windows = VtGrabWithBalloons(dialog, {popup});
    const qreal dpr = windows.devicePixelRatio();
    constexpr int kBorder = 20;
    // Sizes are in logical units, so the border scales with the picture: a 400 x 300 window gives
    // 440 x 340, and at a ratio of 1.5 a pixmap of 660 x 510 pixels.
    const QSize size = windows.deviceIndependentSize().toSize() + QSize(2 * kBorder, 2 * kBorder);
    QPixmap shot(size * dpr);
    // Set before the painter is opened, so that the offset of 20 counts as logical units and not
    // as device pixels.
    shot.setDevicePixelRatio(dpr);
    shot.fill(QColor::fromRgb(VtThemeColor::PreviewSurround));
    QPainter painter(&shot);
    painter.drawPixmap(QPoint(kBorder, kBorder), windows);
    return shot;
}

namespace {

class TGalleryExpenseForm : public TModalForm
{
public:
    explicit TGalleryExpenseForm(QWidget *parent = nullptr) : TModalForm(parent)
    {
        SetFormTitle(QStringLiteral("新增支出"));
        auto *form = new QFormLayout(TitleBar);
        cmbAccount = new TVtListCombo(TitleBar);
        cmbAccount->setObjectName(QStringLiteral("cmbAccount"));
        cmbAccount->SetDropWidth(260);
        cmbAccount->SetFindTextHint(QStringLiteral("拼音首字母"));
        const struct
        {
            const char16_t *name;
            int id;
            const char16_t *balance;
            const char16_t *initials;
        } accounts[] = {{u"现金账户", -999, u"", u""},
                        {u"钱包", 101, u"1,286.50", u"qb"},
                        {u"零钱罐", 102, u"73.20", u"lqg"},
                        {u"银行账户", -999, u"", u""},
                        {u"招商银行储蓄卡", 201, u"25,310.00", u"zsyhcxk"},
                        {u"工商银行工资卡", 202, u"8,904.16", u"gsyhgzk"},
                        {u"信用卡", -999, u"", u""},
                        {u"招商银行信用卡", 301, u"-3,256.80", u"zsyhxyk"}};
        // Runs in step with the appended items because DisableItem takes a row, not an id; the
        // headings, marked by -999, land on rows 0, 3 and 6.
        int row = 0;
        for (const auto &a : accounts) {
            cmbAccount->DropList()->AddItemsAndCache(QString::fromUtf16(a.name), QString::number(a.id),
                                                    QString::fromUtf16(a.balance), QString::fromUtf16(a.initials));
            if (a.id == -999)
                cmbAccount->DropList()->DisableItem(row);
            ++row;
        }
        cmbAccount->DropList()->SetDrawSecond(true);
        cmbAccount->AssignValue(101, QStringLiteral("钱包"));
        edtAmount = new TVtCalcEdit(TitleBar);
        edtAmount->setObjectName(QStringLiteral("edtAmount"));
        dtpDate = new TVtDateEdit(TitleBar);
        dtpDate->setObjectName(QStringLiteral("dtpDate"));
        edtMemo = new QLineEdit(TitleBar);
        edtMemo->setObjectName(QStringLiteral("edtMemo"));
        edtMemo->setText(QStringLiteral("超市购物"));
        form->addRow(QStringLiteral("账户："), cmbAccount);
        form->addRow(QStringLiteral("金额："), edtAmount);
        form->addRow(QStringLiteral("日期："), dtpDate);
        form->addRow(QStringLiteral("备注："), edtMemo);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *ok = new QPushButton(QStringLiteral("确定"), TitleBar);
        ok->setDefault(true);
        auto *cancel = new QPushButton(QStringLiteral("取消"), TitleBar);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        form->addRow(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        resize(380, 240);
    }

    TVtListCombo *cmbAccount = nullptr;
    TVtCalcEdit *edtAmount = nullptr;
    TVtDateEdit *dtpDate = nullptr;
    QLineEdit *edtMemo = nullptr;
};

// Delivers the press at once through sendEvent, so the target has handled it on return and the
// event can live on the stack; no release follows.
void Key(QWidget *target, int key, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
}

int GrabEdits(const QString &folder, QApplication &app)
{
    QDir().mkpath(folder);
    // The calendar and its lunar today button on a fixed day.
    TDateTime::PinNow(TDateTime::Encode(2014, 1, 31, 10, 0));
    TGalleryExpenseForm form;
    form.move(120, 120);
    form.show();
    QApplication::setActiveWindow(&form);
    form.edtAmount->SetValue(1234.567);
    form.dtpDate->SetDate(TDateTime::Encode(2014, 1, 31));
    form.edtMemo->setFocus();
    bool ok = true;
    auto save = [&](const QString &name, QWidget *popup) {
        QApplication::processEvents();
        // The save stands left of && so that it still runs after an earlier failure, while ok
        // stays false once a picture has failed.
        ok = GrabScreen(&form, popup).save(QDir(folder).filePath(name)) && ok;
    };
    // The callback holds references to locals of this function, which stay alive because exec()
    // below keeps the function from returning until exit is called.
    QTimer::singleShot(300, &app, [&] {
        save(QStringLiteral("edits-dialog.png"), nullptr);

        form.edtAmount->SetValue(100);
        form.edtAmount->setFocus();
        form.edtAmount->DoClick();
        // Sends +, 5 and 0 with key code 0, so the pop-up can tell them apart by their text alone;
        // no equals key follows.
        for (QChar c : QStringLiteral("+50"))
            Key(form.edtAmount->Popup(), 0, QString(c));
        save(QStringLiteral("edits-calculator.png"), form.edtAmount->Popup());
        form.edtAmount->ClosePopup(false);
        // Puts back the amount of the first picture, which the calculator step had replaced with
        // 100.
        form.edtAmount->SetValue(1234.567);

        form.dtpDate->setFocus();
        form.dtpDate->DoClick();
        save(QStringLiteral("edits-calendar.png"), form.dtpDate->Popup());
        form.dtpDate->Calendar()->ShowYearMonthPanel();
        save(QStringLiteral("edits-calendar-months.png"), form.dtpDate->Popup());
        form.dtpDate->ClosePopup(false);

        form.cmbAccount->setFocus();
        form.cmbAccount->DropDown();
        // Row 4 is an account; rows 0, 3 and 6 are disabled headings.
        form.cmbAccount->DropList()->setCurrentRow(4);
        save(QStringLiteral("edits-listcombo.png"), form.cmbAccount->DropForm());
        form.cmbAccount->CloseUp();
        QApplication::exit(ok ? 0 : 1);
    });
    const int rc = QApplication::exec();
    TDateTime::PinNow(std::nullopt);
    return rc;
}

} // namespace

QString EditControlOption()
{
    return QStringLiteral("grab-edits=folder|Save screenshots of the edit controls into <folder> and quit.");
}

// The name tested here has to match the part before the equals sign in EditControlOption.
// GrabEdits ends the loop with 0 or 1, which leaves -1 free to mean not asked.
int RunEditControlGallery(const TVtGalleryArgs &args, QApplication &app)
{
    if (args.Has("grab-edits"))
        return GrabEdits(args.Value("grab-edits"), app);
    return -1;
}
