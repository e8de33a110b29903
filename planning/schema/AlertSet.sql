-- The alert switches, one row per kind (AlertType is the kind's ordinal:
-- 0 plan, 1 event, 2 balance, 3 card payment, 4 exchange rate, 5 share price,
-- 6 fund value, 7 goal, 8 category month total, 9 budget, 10 gold price,
-- 11 birthday, 12 follow-up, 13 budgeted income and expense). AlertWay: 0 the
-- page's warning strip, 1 the blinking indicator, 2 a pop-up window. KeepList
-- is how many days a raised alert stays in the pool. AlertSetup marks the
-- kinds listed in the setup dialog's switch grid (the kinds with thresholds).
CREATE TABLE AlertSet (
    ID           INTEGER NOT NULL PRIMARY KEY,
    AlertType    INTEGER NOT NULL DEFAULT 0,
    NeedAlert    BOOLEAN NOT NULL DEFAULT 0,
    AlertWay     INTEGER NOT NULL DEFAULT 0,
    KeepList     INTEGER NOT NULL DEFAULT 0,
    AlertName    TEXT,
    AlertSetup   BOOLEAN NOT NULL DEFAULT 0,
    AlertComment TEXT
);

INSERT INTO AlertSet VALUES (1,  0,  1, 1, 30, '计划提醒',     0, '定期收支到期前提醒，提前天数在每个计划中设置。');
INSERT INTO AlertSet VALUES (2,  1,  1, 1, 30, '事务提醒',     0, '事务提醒到期时提醒。');
INSERT INTO AlertSet VALUES (3,  2,  1, 0, 7,  '账户余额',     1, '账户余额高于上限或低于下限时提醒。');
INSERT INTO AlertSet VALUES (4,  3,  1, 2, 7,  '信用卡还款',   1, '信用卡到期还款日前若干天提醒还款。');
INSERT INTO AlertSet VALUES (5,  4,  1, 1, 7,  '外币汇率',     1, '汇率高于上限或低于下限时提醒。');
INSERT INTO AlertSet VALUES (6,  5,  1, 1, 7,  '股票价格',     1, '股价高于上限或低于下限时提醒。');
INSERT INTO AlertSet VALUES (7,  6,  1, 1, 7,  '基金净值',     1, '基金净值高于上限或低于下限时提醒。');
INSERT INTO AlertSet VALUES (8,  7,  1, 1, 30, '理财目标',     1, '到提醒日期时目标余额仍未达到提醒金额时提醒。');
INSERT INTO AlertSet VALUES (9,  8,  1, 0, 30, '收支类别',     1, '支出类别的本月合计超过限额时提醒。');
INSERT INTO AlertSet VALUES (10, 9,  1, 0, 30, '预算',         1, '本月收支达到预算的提醒比例时提醒。');
INSERT INTO AlertSet VALUES (11, 10, 1, 1, 7,  '黄金价格',     1, '黄金价格高于上限或低于下限时提醒。');
INSERT INTO AlertSet VALUES (12, 11, 1, 2, 7,  '生日纪念日',   0, '联系人的生日和纪念日前三天内提醒。');
INSERT INTO AlertSet VALUES (13, 12, 1, 1, 30, '交易跟踪',     0, '交易跟踪设定的提醒日期到达时提醒。');
INSERT INTO AlertSet VALUES (14, 13, 1, 0, 30, '预算收支',     0, '预算内收支的提醒。');
