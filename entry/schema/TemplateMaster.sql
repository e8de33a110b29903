-- Named templates of the incomes and expenses a household enters again and
-- again (rent, utilities, salary). At most one is the default, which the
-- batch entry opens with.
CREATE TABLE TemplateMaster (
    TemplateID   INTEGER PRIMARY KEY,
    TemplateName TEXT,
    IsDefault    BOOLEAN NOT NULL DEFAULT 0,
    Comment      TEXT
);
