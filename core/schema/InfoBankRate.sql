-- Deposit and loan interest rates, annual rates in percent. BrFlag tells
-- deposits ("存款") from loans ("贷款"); BrType is the deposit kind as the
-- fixed-deposit wizard and the calculator name it; a deposit row is found by
-- currency code, kind and term in months (CalcMonth), or by the notice period
-- (BrTime "一天", "七天") for notice deposits. Rows with an empty BrType are
-- the group captions of the rate page. Unique by StandardCode and ItemName.
CREATE TABLE InfoBankRate (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    CurrCode     TEXT,
    YearRate     REAL NOT NULL DEFAULT 0,
    CalcMonth    INTEGER NOT NULL DEFAULT 0,
    CurrName     TEXT,
    BrFlag       TEXT,
    BrType       TEXT,
    BrTime       TEXT,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);

-- Renminbi benchmark rates: the kinds and terms the fixed-deposit wizard and
-- the savings calculator look up. Flexible deposits (定活两便) earn 60% of the
-- lump-sum rate of the same term.
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (1, 'D10', '一、活期存款', 'CNY', 0, 0, '人民币', '', '', '', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (2, 'D11', '活期存款', 'CNY', 0.35, 0, '人民币', '存款', '活期存款', '活期', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (3, 'D20', '二、整存整取', 'CNY', 0, 0, '人民币', '', '', '', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (4, 'D21', '整存整取三个月', 'CNY', 1.1, 3, '人民币', '存款', '整存整取', '三个月', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (5, 'D22', '整存整取半年', 'CNY', 1.3, 6, '人民币', '存款', '整存整取', '半年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (6, 'D23', '整存整取一年', 'CNY', 1.5, 12, '人民币', '存款', '整存整取', '一年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (7, 'D24', '整存整取二年', 'CNY', 2.1, 24, '人民币', '存款', '整存整取', '二年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (8, 'D25', '整存整取三年', 'CNY', 2.75, 36, '人民币', '存款', '整存整取', '三年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (9, 'D26', '整存整取五年', 'CNY', 2.75, 60, '人民币', '存款', '整存整取', '五年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (10, 'D30', '三、零存整取、整存零取、存本取息', 'CNY', 0, 0, '人民币', '', '', '', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (11, 'D31', '零存整取一年', 'CNY', 1.1, 12, '人民币', '存款', '零存整取', '一年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (12, 'D32', '零存整取三年', 'CNY', 1.3, 36, '人民币', '存款', '零存整取', '三年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (13, 'D33', '零存整取五年', 'CNY', 1.3, 60, '人民币', '存款', '零存整取', '五年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (14, 'D34', '整存零取一年', 'CNY', 1.1, 12, '人民币', '存款', '整存零取', '一年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (15, 'D35', '整存零取三年', 'CNY', 1.3, 36, '人民币', '存款', '整存零取', '三年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (16, 'D36', '整存零取五年', 'CNY', 1.3, 60, '人民币', '存款', '整存零取', '五年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (17, 'D37', '存本取息一年', 'CNY', 1.1, 12, '人民币', '存款', '存本取息', '一年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (18, 'D38', '存本取息三年', 'CNY', 1.3, 36, '人民币', '存款', '存本取息', '三年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (19, 'D39', '存本取息五年', 'CNY', 1.3, 60, '人民币', '存款', '存本取息', '五年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (20, 'D40', '四、定活两便', 'CNY', 0, 0, '人民币', '', '', '', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (21, 'D41', '定活两便三个月', 'CNY', 0.66, 3, '人民币', '存款', '定活两便', '三个月', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (22, 'D42', '定活两便半年', 'CNY', 0.78, 6, '人民币', '存款', '定活两便', '半年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (23, 'D43', '定活两便一年', 'CNY', 0.9, 12, '人民币', '存款', '定活两便', '一年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (24, 'D44', '定活两便二年', 'CNY', 1.26, 24, '人民币', '存款', '定活两便', '二年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (25, 'D45', '定活两便三年', 'CNY', 1.65, 36, '人民币', '存款', '定活两便', '三年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (26, 'D46', '定活两便五年', 'CNY', 1.65, 60, '人民币', '存款', '定活两便', '五年', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (27, 'D50', '五、通知存款', 'CNY', 0, 0, '人民币', '', '', '', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (28, 'D51', '通知存款一天', 'CNY', 0.8, 0, '人民币', '存款', '通知存款', '一天', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (29, 'D52', '通知存款七天', 'CNY', 1.35, 0, '人民币', '存款', '通知存款', '七天', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (30, 'L10', '六、贷款', 'CNY', 0, 0, '人民币', '', '', '', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (31, 'L11', '贷款一年以内（含一年）', 'CNY', 4.35, 12, '人民币', '贷款', '贷款', '一年以内（含一年）', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (32, 'L12', '贷款一至五年（含五年）', 'CNY', 4.75, 60, '人民币', '贷款', '贷款', '一至五年（含五年）', '', '2015-10-24 00:00:00', 1);
INSERT INTO InfoBankRate (ID, StandardCode, ItemName, CurrCode, YearRate, CalcMonth, CurrName, BrFlag, BrType, BrTime, Comment, UpdateDate, SystemData) VALUES (33, 'L13', '贷款五年以上', 'CNY', 4.9, 360, '人民币', '贷款', '贷款', '五年以上', '', '2015-10-24 00:00:00', 1);
