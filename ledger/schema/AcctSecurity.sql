-- Securities-account data, one row per securities account: the shareholder
-- codes, the market and the fee schedule (InfoSecurityFee.AcctFeeID).
CREATE TABLE AcctSecurity (
    AcctID      INTEGER NOT NULL PRIMARY KEY,
    HolderCode1 TEXT,
    HolderCode2 TEXT,
    SecuType    TEXT,
    AcctFeeID   INTEGER NOT NULL DEFAULT 0
);
