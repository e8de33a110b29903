// The calendar page "日历": one month as a large calendar whose day cells
// list the plans due on the day and the income and expense entered on it,
// coloured by state, with a menu per day to enter transactions, make plans
// and reminders, open the day's plans, transactions and diary, and read the
// day's assets and debts.
#pragma once

#include "BaseSettingPageUnit.h"
#include "VtMoney.h"

#include <QColor>
#include <QDate>
#include <QHash>

class QPushButton;
class QSpinBox;
class TdsPlanner;

class TCalendarPage : public TBaseSettingPage
{
    Q_OBJECT
public:
    explicit TCalendarPage(QWidget *parent = nullptr);

    // One line of a day cell: a text on the left, an amount in the money
    // format ("10,000.00") on the right.
    struct TDayLine
    {
        QString Text;
        QString Amount;
        QColor Color;
    };
    // What a day's cell shows: up to four lines, then whether "更多..."
    // follows. The month's transactions are read once per shown month.
    QList<TDayLine> DayLines(const QDate &ADay, bool *AMore = nullptr);
    // The three texts of "当日财务状况" for the calendar's date.
    QStringList BalanceTexts();
    // Reads the shown month's categorised transactions again.
    void ReloadMonth();
    // Shows the month of the spins (its first day).
    void ChangeYearMonth();

    TdsPlanner *plncalendar = nullptr;
    QPushButton *lbllast = nullptr;
    QPushButton *lblnext = nullptr;
    QWidget *pnlyearmonth = nullptr;
    QSpinBox *teiyear = nullptr;
    QSpinBox *teimonth = nullptr;
    QAction *atchangedate = nullptr;
    QAction *atlastmonth = nullptr;
    QAction *atnextmonth = nullptr;
    QMenu *pmndate = nullptr;
    QAction *pimaddinextran = nullptr;
    QAction *pimaddtransfertran = nullptr;
    QAction *pimaddplan = nullptr;
    QAction *mimaddalert = nullptr;
    QAction *mimshowplan = nullptr;
    QAction *pimshowtrans = nullptr;
    QAction *mimadddiary = nullptr;
    QAction *pimthisdaydiary = nullptr;
    QMenu *smibalance = nullptr;
    QAction *pimasset = nullptr;
    QAction *pimdebt = nullptr;
    QAction *pimbalance = nullptr;

protected:
    void InitializeVcl() override;
    void LoadData() override;

private:
    void DateChanged(const QDate &ANew);
    void DrawDay(QPainter &APainter, const QRect &ARect, const QDate &ADay);
    void ShowDayMenu(const QPoint &AGlobal);
    void ShowDayTransactions();
    void AddTransaction(TTranType AType);
    void AddPlan(bool AEventAlert);
    void ShowDayPlans();
    void Repaint();

    struct TTranLine
    {
        QString Text;
        Money Amount;
    };
    // The shown month's categorised transactions by day.
    QHash<QDate, QList<TTranLine>> FMonthTrans;
    QDate FLoadedFrom;
    bool FSettingSpins = false;
};
