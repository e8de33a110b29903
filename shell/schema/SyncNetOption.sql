-- The sync import's defaults per service: OptionName "缺省账户", "缺省收入"
-- or "缺省支出", OptionValue the account or category ID as decimal text,
-- OptionFlag empty.
CREATE TABLE SyncNetOption (
    RuleVendor   TEXT,
    OptionName   TEXT,
    OptionValue  TEXT,
    OptionFlag   TEXT
);
