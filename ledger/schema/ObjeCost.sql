-- What a sell or decreasing adjust took from each lot: one row per lot
-- consumed. SoldRowID is the TranBill.ID of the lot's holding line and
-- SoldTranID the lot's transaction; CostType the cost method used (4 for
-- the units an average sell draws from every lot alike, 5 for lots picked
-- by hand, 6 for units a decrease entered at cost 0 took without their
-- cost). For every lot line, TranBill.SoldQuantity is the sum of the rows
-- naming it.
CREATE TABLE ObjeCost (
    ID           INTEGER PRIMARY KEY,
    TranID       INTEGER NOT NULL DEFAULT 0,
    ObjeID       INTEGER NOT NULL DEFAULT 0,
    SoldRowID    INTEGER NOT NULL DEFAULT 0,
    SoldTranID   INTEGER NOT NULL DEFAULT 0,
    SoldQuantity REAL NOT NULL DEFAULT 0,
    CostType     INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX ObjeCost_Tran ON ObjeCost (TranID);
CREATE INDEX ObjeCost_Sold ON ObjeCost (SoldRowID);
