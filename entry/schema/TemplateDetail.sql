-- The rows of a template, read back in the order they were written. A row
-- keeps its account and category by ID; 0 where the name matched nothing.
CREATE TABLE TemplateDetail (
    TemplateID INTEGER NOT NULL DEFAULT 0,
    AcctID     INTEGER NOT NULL DEFAULT 0,
    CategoryID INTEGER NOT NULL DEFAULT 0,
    Amount     REAL NOT NULL DEFAULT 0,
    Payee      TEXT,
    Comment    TEXT
);

CREATE INDEX TemplateDetail_Template ON TemplateDetail (TemplateID);
