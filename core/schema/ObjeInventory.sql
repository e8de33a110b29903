-- Household items. CurrID is the currency of the three values; CurrentValue
-- is what counts in net worth when AsAssetDebt is set. TranRecordID is the
-- transaction that bought the item (0 for none). The class path TypeID,
-- TypeID0..TypeID3 points into TypeInventory.
CREATE TABLE ObjeInventory (
    InventoryID     INTEGER PRIMARY KEY,
    InventoryName   TEXT,
    TypeID          INTEGER NOT NULL DEFAULT 0,
    TypeID0         INTEGER NOT NULL DEFAULT 0,
    TypeID1         INTEGER NOT NULL DEFAULT 0,
    TypeID2         INTEGER NOT NULL DEFAULT 0,
    TypeID3         INTEGER NOT NULL DEFAULT 0,
    Quantity        REAL NOT NULL DEFAULT 0,
    CurrID          INTEGER NOT NULL DEFAULT 0,
    QuantityUnit    TEXT,
    PurchaseCost    REAL NOT NULL DEFAULT 0,
    CurrentValue    REAL NOT NULL DEFAULT 0,
    ReplaceValue    REAL NOT NULL DEFAULT 0,
    PurchaseAt      TEXT,
    PurchaseDate    TEXT,
    MakeModel       TEXT,
    SerialNumber    TEXT,
    WarrantyExpire  TEXT,
    ServicePhone    TEXT,
    Insure          TEXT,
    Location        TEXT,
    PhotoLocation   TEXT,
    Comment         TEXT,
    WarrantyAt      TEXT,
    ServiceWebsite  TEXT,
    AsAssetDebt     BOOLEAN NOT NULL DEFAULT 1,
    WarrantyDetails TEXT,
    TranRecordID    INTEGER NOT NULL DEFAULT 0
);
