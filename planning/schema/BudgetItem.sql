-- One row per category of a budget. Amounts carry the category's sign
-- (income positive, expense negative) and are kept in every granularity at
-- once: the periodic Amount of Period, calendar months 1..12 of the budget
-- year, quarters, half-years, the year and the month average. A parent row
-- carries the sum of its children when they are saved with synchronisation.
CREATE TABLE BudgetItem (
    ID             INTEGER NOT NULL PRIMARY KEY,
    BudgetID       INTEGER NOT NULL DEFAULT 0,
    CategoryID     INTEGER NOT NULL DEFAULT 0,
    Amount         REAL NOT NULL DEFAULT 0,
    Period         TEXT,
    Month1         REAL NOT NULL DEFAULT 0,
    Month2         REAL NOT NULL DEFAULT 0,
    Month3         REAL NOT NULL DEFAULT 0,
    Month4         REAL NOT NULL DEFAULT 0,
    Month5         REAL NOT NULL DEFAULT 0,
    Month6         REAL NOT NULL DEFAULT 0,
    Month7         REAL NOT NULL DEFAULT 0,
    Month8         REAL NOT NULL DEFAULT 0,
    Month9         REAL NOT NULL DEFAULT 0,
    Month10        REAL NOT NULL DEFAULT 0,
    Month11        REAL NOT NULL DEFAULT 0,
    Month12        REAL NOT NULL DEFAULT 0,
    Quarter1       REAL NOT NULL DEFAULT 0,
    Quarter2       REAL NOT NULL DEFAULT 0,
    Quarter3       REAL NOT NULL DEFAULT 0,
    Quarter4       REAL NOT NULL DEFAULT 0,
    HalfYear1      REAL NOT NULL DEFAULT 0,
    HalfYear2      REAL NOT NULL DEFAULT 0,
    YearSum        REAL NOT NULL DEFAULT 0,
    MonthAvg       REAL NOT NULL DEFAULT 0,
    AlertBeginDate TEXT,
    ColorFlag      INTEGER NOT NULL DEFAULT 0,
    BudgetGroup    TEXT,
    OrderNo        REAL NOT NULL DEFAULT 0
);
CREATE INDEX BudgetItemBudget ON BudgetItem (BudgetID, CategoryID);
