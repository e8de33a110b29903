-- The family plan's parameters: one flag per module (1 while the forecast of
-- that module is out of date, 0 once rebuilt) and the yearly inflation rate of
-- living expenses in percent. Every book holds these seven rows.
CREATE TABLE CFPParam (
    ID           INTEGER NOT NULL PRIMARY KEY,
    UserID       INTEGER NOT NULL DEFAULT 0,
    ParamName    TEXT,
    ParamCaption TEXT,
    ParamValue   REAL NOT NULL DEFAULT 0,
    ParamComment TEXT
);
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (1,'FAMILY','家庭成员',0,'家庭成员改动后需重新预测');
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (2,'INCOME','收入',0,'工资和其它收入改动后需重新预测');
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (3,'INCOMEEVENT','工资变动',0,'工资变动事件改动后需重新预测');
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (4,'LIVEEXPENSE','日常支出',0,'日常支出改动后需重新预测');
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (5,'ADJUSTEXPENSE','其它支出',0,'其它支出改动后需重新预测');
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (6,'EDUCATION','教育支出',0,'教育支出改动后需重新预测');
INSERT INTO CFPParam (ID,ParamName,ParamCaption,ParamValue,ParamComment) VALUES (7,'INFLATION','通货膨胀率（%）',3,'日常支出每年的增长率');
