-- Raised alerts, kept until KeepToDate has passed or the user deletes them.
CREATE TABLE AlertPool (
    ID          INTEGER NOT NULL PRIMARY KEY,
    AlertType   INTEGER NOT NULL DEFAULT 0,
    AlertDate   TEXT,
    CurrID      INTEGER NOT NULL DEFAULT 0,
    ActualValue REAL NOT NULL DEFAULT 0,
    Detail      TEXT,
    UserKnown   BOOLEAN NOT NULL DEFAULT 0,
    ObjectID    INTEGER NOT NULL DEFAULT 0,
    MinValue    REAL NOT NULL DEFAULT 0,
    MaxValue    REAL NOT NULL DEFAULT 0,
    Flag        TEXT,
    ValueType   INTEGER NOT NULL DEFAULT 0,
    Comment     TEXT,
    KeepToDate  TEXT
);
