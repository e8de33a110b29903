-- Scheduled transactions, one row per plan (the template is in PlanRecord).
-- Dates are stored date texts; EndDate is exclusive. AlertBeginDate is the day
-- from which the plan raises alerts again after "本月不提醒".
CREATE TABLE PlanList (
    PlanID         INTEGER NOT NULL PRIMARY KEY,
    PlanName       TEXT,
    FreqUnit       INTEGER NOT NULL DEFAULT 4,
    Frequency      INTEGER NOT NULL DEFAULT 1,
    FreqOption     INTEGER NOT NULL DEFAULT 0,
    FreqParam1     TEXT,
    FreqParam2     TEXT,
    FreqParam3     TEXT,
    FreqParam4     TEXT,
    BeginDate      TEXT,
    FirstDate      TEXT,
    EndWay         INTEGER NOT NULL DEFAULT 0,
    RepeatTime     INTEGER NOT NULL DEFAULT 1,
    EndDate        TEXT,
    ExecWay        INTEGER NOT NULL DEFAULT 0,
    RemindDay      INTEGER NOT NULL DEFAULT 0,
    IgnoreTime     INTEGER NOT NULL DEFAULT 0,
    LastDate       TEXT,
    NextDate       TEXT,
    EndFlag        BOOLEAN NOT NULL DEFAULT 0,
    Sender         TEXT,
    AcctID         INTEGER NOT NULL DEFAULT 0,
    AlertBeginDate TEXT,
    Comment        TEXT
);
