-- Alert thresholds: one row per watched object, kind and currency. MaxValue
-- is a percentage when ValueType is 1; Flag is the goal's alert date. A
-- threshold is in force from BeginDate on (deferral moves it).
CREATE TABLE AlertSetItem (
    ID        INTEGER NOT NULL PRIMARY KEY,
    AlertType INTEGER NOT NULL DEFAULT 0,
    ObjectID  INTEGER NOT NULL DEFAULT 0,
    CurrID    INTEGER NOT NULL DEFAULT 0,
    MinValue  REAL NOT NULL DEFAULT 0,
    MaxValue  REAL NOT NULL DEFAULT 0,
    Flag      TEXT,
    ValueType INTEGER NOT NULL DEFAULT 0,
    Comment   TEXT,
    BeginDate TEXT
);
