-- The home page's fixed income and expense shortcuts: ID from the table's
-- serial (the highest plus one), LinkName unique, ImgFile a picture path,
-- absolute or relative to the program folder. Their categories are in
-- InexFixFastItem.
CREATE TABLE InexFixFastLink (
    ID        INTEGER NOT NULL PRIMARY KEY,
    LinkName  TEXT NOT NULL UNIQUE,
    ImgFile   TEXT
);
