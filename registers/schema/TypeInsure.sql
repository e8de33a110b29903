-- The kinds of cover offered when a policy is entered or edited.
CREATE TABLE TypeInsure (
    TypeID   INTEGER NOT NULL PRIMARY KEY,
    TypeName TEXT
);
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (1, '人寿保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (2, '健康保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (3, '意外伤害保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (4, '养老保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (5, '医疗保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (6, '财产保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (7, '车辆保险');
INSERT INTO TypeInsure (TypeID, TypeName) VALUES (8, '分红保险');
