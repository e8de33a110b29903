-- The mappings the sync import remembers per service: a name the service
-- sends (RuleSource) and what it stands for in the book (RuleDest). RuleType
-- 0 a currency (RuleDest the currency object), 1 an income or expense
-- category (CategoryID), 2 an account (AcctID). RuleFlag is always 0.
CREATE TABLE SyncNetRule (
    RuleVendor  TEXT,
    RuleType    INTEGER NOT NULL DEFAULT 0,
    RuleSource  TEXT,
    RuleDest    INTEGER NOT NULL DEFAULT 0,
    RuleFlag    INTEGER NOT NULL DEFAULT 0
);
