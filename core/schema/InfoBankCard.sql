-- Bank-card products (system rows below ID 1000000000, user rows above).
CREATE TABLE InfoBankCard (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    BankName     TEXT,
    CardType     TEXT,
    AnnualFee    INTEGER NOT NULL DEFAULT 0,
    MaxOverdraft INTEGER NOT NULL DEFAULT 0,
    OverdraftDay INTEGER NOT NULL DEFAULT 0,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);
