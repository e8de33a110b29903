-- Planned changes of a salary (IncomeID = the salary's UniID). EventType: 0 new
-- job, 1 promotion, 2 profit share, 3 leaving, 4 less and 5 more working
-- time. AmountType 0 is an amount, 1 a signed percentage.
CREATE TABLE CFPIncomeEvent (
    UniID        INTEGER NOT NULL PRIMARY KEY,
    UserID       INTEGER NOT NULL DEFAULT 0,
    ID           INTEGER NOT NULL DEFAULT 0,
    IncomeID     INTEGER NOT NULL DEFAULT 0,
    EventType    INTEGER NOT NULL DEFAULT 0,
    EventName    TEXT,
    BeginDate    TEXT,
    EndDate      TEXT,
    Amount       REAL NOT NULL DEFAULT 0,
    AmountType   INTEGER NOT NULL DEFAULT 0,
    AnnualGrowth REAL NOT NULL DEFAULT 0
);
