-- Yearly budgets, at most one per BudgetYear. BudgetWay is the view the budget
-- page last used (0 by period, 1 month, 3 quarter, 6 half-year, 12 year);
-- AcctWay 1 limits the budget to the accounts of BudgetAcct.
CREATE TABLE BudgetList (
    BudgetID   INTEGER NOT NULL PRIMARY KEY,
    BudgetName TEXT,
    CurrID     INTEGER NOT NULL DEFAULT 0,
    BudgetYear INTEGER NOT NULL DEFAULT 0,
    FromDate   TEXT,
    EndDate    TEXT,
    BudgetWay  INTEGER NOT NULL DEFAULT 0,
    AcctWay    INTEGER NOT NULL DEFAULT 0,
    ShowGroup  BOOLEAN NOT NULL DEFAULT 0,
    Comment    TEXT
);
