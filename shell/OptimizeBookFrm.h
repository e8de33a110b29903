// "优化账簿": thins the price history of currencies and investment products
// (keeping every price a month-end valuation reads, so past month-end
// balance sheets do not change), compacts the book file and reports its
// size before and after.
#pragma once

#include "ModalFrm.h"
#include "VtMoney.h"

class QCheckBox;
class TVtJobControl;
class QLabel;
class QPushButton;

// The book file's size in KB with two decimals, cut (not rounded).
Money VtBookFileSizeKB(const QString &fileName);
// The optimisation itself, on a connection of its own to BookFile under Key
// (safe on a worker thread; the book's own connection must hold no
// transaction): checks the book (PRAGMA quick_check), thins the ticked
// price histories in one transaction, then compacts the file (VACUUM, its
// copy built in a temporary file, not in memory). '' when done; the damage
// in words when the check fails, and then nothing is changed. Raises on an
// SQL error. Job, when given, follows the pages read and written.
QString VtOptimizeBookFile(const QString &bookFile, const QString &key, bool thinCurrencies, bool thinSecurities,
                           TVtJobControl *job = nullptr);

class TOptimizeBookForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TOptimizeBookForm(const QString &bookFile, QWidget *parent = nullptr);

    // "优化".
    void btnOptimizeClick();
    void RefreshCounts();

    Money OldSize() const { return FOldSize; }
    Money NewSize() const { return FNewSize; }

    // --- components
    QLabel *lblHint = nullptr;
    QLabel *lblFileName = nullptr;
    QLabel *lblOldSize = nullptr;
    QLabel *lblNewSize = nullptr;
    QCheckBox *cbxCurrPrice = nullptr;
    QLabel *lblCurrCount = nullptr;
    QCheckBox *cbxSecuPrice = nullptr;
    QLabel *lblSecuCount = nullptr;
    QPushButton *btnOptimize = nullptr;
    QPushButton *btnClose = nullptr;

private:
    QString FBookFile;
    Money FOldSize;
    Money FNewSize;

protected:
    // The bar's default button runs the optimisation.
    void OkClicked() override { btnOptimizeClick(); }
};

// Optimises the open book, whose file is BookFile.
void ExecuteOptimizeBookForm(const QString &bookFile);
