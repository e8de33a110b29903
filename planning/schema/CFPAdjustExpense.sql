-- Expected changes of daily spending over a span of years. IncDecType 1 more,
-- -1 less; AmountType 0 a percentage, 1 an amount per year.
CREATE TABLE CFPAdjustExpense (
    UniID      INTEGER NOT NULL PRIMARY KEY,
    UserID     INTEGER NOT NULL DEFAULT 0,
    ID         INTEGER NOT NULL DEFAULT 0,
    AdjustName TEXT,
    MemberID   INTEGER NOT NULL DEFAULT 0,
    BeginDate  TEXT,
    EndDate    TEXT,
    IncDecType INTEGER NOT NULL DEFAULT 1,
    AmountType INTEGER NOT NULL DEFAULT 1,
    Amount     REAL NOT NULL DEFAULT 0,
    InPlanner  BOOLEAN NOT NULL DEFAULT 1
);
