-- Planned monthly living expense per expense category; CategoryID 0 is the
-- single row of the total mode, holding a yearly total.
CREATE TABLE CFPLiveExpense (
    UniID       INTEGER NOT NULL PRIMARY KEY,
    UserID      INTEGER NOT NULL DEFAULT 0,
    ID          INTEGER NOT NULL DEFAULT 0,
    CategoryID  INTEGER NOT NULL DEFAULT 0,
    MonthAmount REAL NOT NULL DEFAULT 0
);
