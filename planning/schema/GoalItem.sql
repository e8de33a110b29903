-- The accounts of a goal whose AllAcct is false. CalcWay: 0 the whole value,
-- 1 the value up to AcctValue, 2 AcctValue per cent of the value.
CREATE TABLE GoalItem (
    GoalID    INTEGER NOT NULL DEFAULT 0,
    AcctID    INTEGER NOT NULL DEFAULT 0,
    AcctValue REAL NOT NULL DEFAULT 0,
    CalcWay   INTEGER NOT NULL DEFAULT 0
);
