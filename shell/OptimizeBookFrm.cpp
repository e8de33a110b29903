#include "OptimizeBookFrm.h"

#include "VtBookDialogs.h"
#include "VtBookJob.h"
#include "VtBookJobRunner.h"
#include "VtDB.h"
#include "VtDbReason.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtSettings.h"
#include "VtTranObject.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kCurrAdvise = 500;
constexpr int kSecuAdvise = 1500;

} // namespace

QString VtOptimizeBookFile(const QString &bookFile, const QString &key, bool thinCurrencies, bool thinSecurities,
                           TVtJobControl *job)
{
    TVtDataBase db;
    db.OpenDB(bookFile, key);
    // The check reads every page once; compacting reads them, writes the
    // compacted copy into a temporary file and writes that over the book
    // (pages still in the cache are not read again): measured, about 2.7
    // passes in all.
    const TVtPageProgress progress(db, job, 2.7);
    // Rewriting a damaged book would spread the damage: check it first.
    QString damage;
    try {
        damage = VtQuickCheck(db);
    } catch (const std::exception &e) {
        damage = VtExceptionMessage(e);
    }
    if (!damage.isEmpty())
        return QStringLiteral("账簿文件已损坏，不能优化：") + damage;
    if (thinCurrencies || thinSecurities) {
        db.BeginTrans();
        try {
            if (thinCurrencies)
                TPriceHistory::Thin(db, true);
            if (thinSecurities)
                TPriceHistory::Thin(db, false);
            db.CommitTrans();
        } catch (...) {
            db.RollBackTrans();
            throw;
        }
    }
    // The compacted copy is built in a temporary file (encrypted under the
    // book's key like the book) rather than in memory: a book of a gigabyte
    // would otherwise take as much memory again.
    db.ExecSql(QStringLiteral("PRAGMA temp_store=FILE"));
    db.ExecSql(QStringLiteral("VACUUM"));
    db.CloseDB();
    return QString();
}

Money VtBookFileSizeKB(const QString &fileName)
{
    const qint64 bytes = QFileInfo(fileName).size();
    // Whole hundredths of a KB, cut.
    const qint64 hundredths = bytes * 100 / 1024;
    return Money::FromRaw(hundredths * 100);
}

TOptimizeBookForm::TOptimizeBookForm(const QString &bookFile, QWidget *parent) : TModalForm(parent), FBookFile(bookFile)
{
    SetFormTitle(QStringLiteral("优化账簿"));
    auto *layout = new QVBoxLayout(TitleBar);
    lblHint = new QLabel(QStringLiteral("优化账簿可以加快软件的运行速度。"), TitleBar);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint);

    auto *fileBox = new QGroupBox(QStringLiteral("账簿文件"), TitleBar);
    auto *fileLayout = new QVBoxLayout(fileBox);
    lblFileName = new QLabel(fileBox);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setWordWrap(true);
    lblOldSize = new QLabel(fileBox);
    lblOldSize->setObjectName(QStringLiteral("lblOldSize"));
    lblNewSize = new QLabel(fileBox);
    lblNewSize->setObjectName(QStringLiteral("lblNewSize"));
    fileLayout->addWidget(lblFileName);
    fileLayout->addWidget(lblOldSize);
    fileLayout->addWidget(lblNewSize);
    layout->addWidget(fileBox);

    auto *dataBox = new QGroupBox(QStringLiteral("清理不必要的数据"), TitleBar);
    auto *dataLayout = new QVBoxLayout(dataBox);
    cbxCurrPrice = new QCheckBox(QStringLiteral("删除货币的历史汇率行情"), dataBox);
    cbxCurrPrice->setObjectName(QStringLiteral("cbxCurrPrice"));
    lblCurrCount = new QLabel(dataBox);
    lblCurrCount->setObjectName(QStringLiteral("lblCurrCount"));
    cbxSecuPrice = new QCheckBox(QStringLiteral("删除投资产品的历史行情"), dataBox);
    cbxSecuPrice->setObjectName(QStringLiteral("cbxSecuPrice"));
    lblSecuCount = new QLabel(dataBox);
    lblSecuCount->setObjectName(QStringLiteral("lblSecuCount"));
    dataLayout->addWidget(cbxCurrPrice);
    dataLayout->addWidget(lblCurrCount);
    dataLayout->addWidget(cbxSecuPrice);
    dataLayout->addWidget(lblSecuCount);
    layout->addWidget(dataBox);

    AddButtonBar();
    btnOptimize = OkButton();
    btnOptimize->setText(QStringLiteral("优化"));
    btnOptimize->setObjectName(QStringLiteral("btnOptimize"));
    btnClose = CancelButton();
    btnClose->setText(QStringLiteral("关闭"));
    btnClose->setObjectName(QStringLiteral("btnClose"));

    lblFileName->setText(FBookFile);
    FOldSize = VtBookFileSizeKB(FBookFile);
    lblOldSize->setText(QStringLiteral("账簿大小：") + VtFileSizeText(QFileInfo(FBookFile).size()));
    RefreshCounts();
    btnOptimize->setFocus();
}

void TOptimizeBookForm::RefreshCounts()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const int curr = NullToInt(global->SqlOneValue(QStringLiteral("SELECT COUNT(ID) FROM HistCurrPrice")));
    const int secu = NullToInt(global->SqlOneValue(QStringLiteral("SELECT COUNT(ID) FROM HistSecuPrice")));
    lblCurrCount->setText(QStringLiteral("货币的历史汇率数据已有") + QString::number(curr) + QStringLiteral("条")
                          + (curr <= kCurrAdvise ? QStringLiteral("，可暂时不清理。") : QStringLiteral("，建议立即清理。")));
    // Offered by what the book holds now: rows already thinned (by a run
    // whose compaction failed after) are not offered again.
    cbxCurrPrice->setChecked(curr > kCurrAdvise);
    lblSecuCount->setText(QStringLiteral("投资产品（股票、基金等）的历史行情数据已有") + QString::number(secu)
                          + QStringLiteral("条")
                          + (secu <= kSecuAdvise ? QStringLiteral("，可暂时不清理。") : QStringLiteral("，建议立即清理。")));
    cbxSecuPrice->setChecked(secu > kSecuAdvise);
}

void TOptimizeBookForm::btnOptimizeClick()
{
    TGlobalObject *global = VtGlobalObject();
    if (!global || !global->UniDB())
        return;
    // The work goes beside the window on a connection of its own; the
    // window's connection is closed to edits meanwhile. Compacting cannot
    // stop half-way without leaving the thinning done: it runs to its end.
    const QString bookFile = global->UniDB()->FileName();
    const QString key = VtBookKey();
    const bool thinCurrencies = cbxCurrPrice->isChecked();
    const bool thinSecurities = cbxSecuPrice->isChecked();
    QString damage;
    const TVtBookJobResult result =
        VtRunBookJob(this, QStringLiteral("正在优化账簿"), QStringLiteral("正在优化账簿，暂时不能修改账簿。"), false,
                     [&damage, bookFile, key, thinCurrencies, thinSecurities](TVtJobControl &job) {
                         damage = VtOptimizeBookFile(bookFile, key, thinCurrencies, thinSecurities, &job);
                         return damage.isEmpty();
                     });
    // The thinning may have been committed before a compaction that failed:
    // the counts say what the book holds after any end.
    RefreshCounts();
    if (!damage.isEmpty()) {
        HintError(btnOptimize, damage);
        return;
    }
    if (!result.Done()) {
        ShowMessageDlg(result.Error.isEmpty() ? QStringLiteral("优化账簿时发生错误。") : result.Error, mtError, mbOK);
        return;
    }
    FNewSize = VtBookFileSizeKB(FBookFile);
    QString ratio = QStringLiteral("0");
    if (FOldSize.Raw() > 0)
        ratio = QString::number((FOldSize.Raw() - FNewSize.Raw()) * 100 / FOldSize.Raw());
    lblNewSize->setText(QStringLiteral("优化后大小：") + VtFileSizeText(QFileInfo(FBookFile).size()) + QStringLiteral("，优化比例")
                        + ratio + QStringLiteral("%。"));
    btnOptimize->setEnabled(false);
    lblHint->setText(QStringLiteral("已成功完成优化！"));
    btnClose->setFocus();
}

void ExecuteOptimizeBookForm(const QString &bookFile)
{
    TOptimizeBookForm form(bookFile);
    VtExecModal(form);
}
