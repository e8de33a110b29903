-- Stages of schooling (MemberID = the student's CFPFamily UniID). The cost of
-- the first year grows by the stage's own Inflation percent.
CREATE TABLE CFPEducationExpense (
    UniID         INTEGER NOT NULL PRIMARY KEY,
    UserID        INTEGER NOT NULL DEFAULT 0,
    ID            INTEGER NOT NULL DEFAULT 0,
    EducationName TEXT,
    MemberID      INTEGER NOT NULL DEFAULT 0,
    BeginDate     TEXT,
    EndDate       TEXT,
    SchoolLength  INTEGER NOT NULL DEFAULT 0,
    AnnualAmount  REAL NOT NULL DEFAULT 0,
    Inflation     REAL NOT NULL DEFAULT 0,
    StudentLoan   REAL NOT NULL DEFAULT 0,
    CashGap       REAL NOT NULL DEFAULT 0,
    MonthSave     REAL NOT NULL DEFAULT 0
);
