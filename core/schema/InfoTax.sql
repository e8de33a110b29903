-- Tax brackets: one row per bracket of a tax item (StandardCode), rates in
-- percent. Rows with ItemClass 0 name the income types.
CREATE TABLE InfoTax (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    ItemClass    INTEGER NOT NULL DEFAULT 0,
    BottomAmount INTEGER NOT NULL DEFAULT 0,
    TopAmount    INTEGER NOT NULL DEFAULT 0,
    TaxRate      INTEGER NOT NULL DEFAULT 0,
    DeductAmount INTEGER NOT NULL DEFAULT 0,
    TaxBase      TEXT,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);
