-- Import batch log: one row per run that brought transactions in from outside.
-- SyncType is the way they came (2 file import, 3 online bank, 4 web
-- bookkeeping service, 5 mobile application); SyncDataDate is the latest data
-- date taken so far from the source, empty until a run reports one.
CREATE TABLE SyncMaster (
    SyncID       INTEGER NOT NULL PRIMARY KEY,
    SyncType     INTEGER,
    SyncSource   TEXT,
    SyncDate     TEXT,
    SyncCount    INTEGER DEFAULT 0,
    Comment      TEXT,
    SyncDataDate TEXT
);
