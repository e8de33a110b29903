-- Trust products.
CREATE TABLE InfoIntrust (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    Company      TEXT,
    Country      TEXT,
    TrustTerm    TEXT,
    MinAmount    TEXT,
    MarginRate   TEXT,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);
