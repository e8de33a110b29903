-- Financial institutions. Rows below ID 1000000000 come with the maker's
-- reference data and are replaced by its updates; rows from there up are the
-- user's own. ItemName (the full name) is the row's key among user rows.
CREATE TABLE InfoCompany (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    ShortName    TEXT,
    Address      TEXT,
    ContactTel   TEXT,
    ServiceTel   TEXT,
    URL          TEXT,
    Capital      TEXT,
    WorkType     TEXT,
    Flag         TEXT,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);
