-- ID counters: the next ID of a kind is LowLimit + CurrentID + 1. LowLimit
-- places the kind inside its ID range. Seed rows that the template itself
-- carries for a kind stay below LowLimit + CurrentID (categories below
-- +10000, currencies below +1000), so counted IDs never meet them.
CREATE TABLE ProgCode (
    ObjeName       TEXT NOT NULL PRIMARY KEY,
    LowLimit       INTEGER NOT NULL DEFAULT 0,
    CurrentID      INTEGER NOT NULL DEFAULT 0,
    AllowDuplicate BOOLEAN NOT NULL DEFAULT 0,
    TBName         TEXT,
    TBIDField      TEXT,
    ShareTable     BOOLEAN NOT NULL DEFAULT 0
);

INSERT INTO ProgCode VALUES ('TACCTATTACH',  0,         0,     0, 'AcctAttach',      'ID',         0);
INSERT INTO ProgCode VALUES ('TACCTGROUP',   0,         0,     0, 'AcctGroup',       'GroupID',    0);
INSERT INTO ProgCode VALUES ('TBANKFINANCE', 500000000, 0,     0, 'ObjeBankFinance', 'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TBOND',        550000000, 0,     0, 'ObjeBond',        'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TBUDGET',      0,         0,     0, 'BudgetList',      'BudgetID',   0);
INSERT INTO ProgCode VALUES ('TCURRENCY',    50000000,  1000,  0, 'ObjeCurrency',    'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TEXPENSE',     240000000, 10000, 0, 'InexCategory',    'CategoryID', 1);
INSERT INTO ProgCode VALUES ('TFOLLOWUP',    0,         0,     0, 'TranFollowUp',    'ID',         0);
INSERT INTO ProgCode VALUES ('TGOAL',        0,         0,     0, 'GoalList',        'GoalID',     0);
INSERT INTO ProgCode VALUES ('TGOLD',        600000000, 0,     0, 'ObjeGold',        'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TINCOME',      200000000, 10000, 0, 'InexCategory',    'CategoryID', 1);
INSERT INTO ProgCode VALUES ('TINVENTORY',   400000000, 0,     0, 'ObjeInventory',   'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TOPENFUND',    700000000, 0,     0, 'ObjeOpenFund',    'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TOTHERINVE',   450000000, 0,     0, 'ObjeOtherInve',   'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TREGISTER',    0,         0,     0, 'AcctRegister',    'RegisterID', 0);
INSERT INTO ProgCode VALUES ('TSCHEDULE',    0,         0,     0, 'PlanList',        'PlanID',     0);
INSERT INTO ProgCode VALUES ('TSECURITY',    800000000, 0,     0, 'ObjeSecurity',    'ObjeID',     0);
INSERT INTO ProgCode VALUES ('TTRANATTACH',  0,         0,     0, 'TranAttach',      'ID',         0);
