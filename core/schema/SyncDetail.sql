-- The transactions a batch of SyncMaster created, one row each (SyncWay 0
-- added, 1 changed).
CREATE TABLE SyncDetail (
    SyncID  INTEGER NOT NULL,
    TranID  INTEGER NOT NULL,
    SyncWay INTEGER DEFAULT 0
);
