-- Fixed-deposit terms, one row per fixed-deposit account.
CREATE TABLE AcctFix (
    AcctID       INTEGER NOT NULL PRIMARY KEY,
    FixType      INTEGER NOT NULL DEFAULT 0,
    FixMonth     INTEGER NOT NULL DEFAULT 1,
    FixAmount    REAL NOT NULL DEFAULT 0,
    FixEndAmount REAL NOT NULL DEFAULT 0,
    FixOpenDate  TEXT,
    FixEndDate   TEXT,
    FixContinue  BOOLEAN NOT NULL DEFAULT 0,
    FixFlag      TEXT
);
