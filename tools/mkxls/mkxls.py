#!/usr/bin/python3
"""Writes the .xls workbooks the tests read: the sheet reader's
(tests/exchange/data) and the sync plug-ins' detail files and service
exports (tests/plugins/data).

Run it again after changing a workbook below and commit the files it writes;
the build does not need it. It needs python3-xlwt (Debian package of that
name); run it with the system python3 so the package is found.

    /usr/bin/python3 tools/mkxls/mkxls.py tests/exchange/data tests/plugins/data
"""
import datetime
import os
import sys

import xlwt


def statement(path, date1904):
    book = xlwt.Workbook(encoding="utf-8")
    book.dates_1904 = date1904
    sheet = book.add_sheet("流水")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    stamp_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    money_style = xlwt.easyxf(num_format_str="#,##0.00")
    for col, title in enumerate(["交易日期", "摘要", "交易金额", "余额", "时间"]):
        sheet.write(0, col, title)
    sheet.write(1, 0, 20141113)
    sheet.write(1, 1, "工资收入")
    sheet.write(1, 2, 100500)
    sheet.write(1, 3, 12345.67, money_style)
    sheet.write(1, 4, datetime.datetime(2014, 11, 13, 10, 5, 0), stamp_style)
    sheet.write(2, 0, datetime.date(2014, 11, 14), date_style)
    sheet.write(2, 1, "超市购物")
    sheet.write(2, 2, -0.1)
    sheet.write(2, 3, 1234567890123)
    # Column 5 of row 3 stays empty; row 4 holds only its third cell.
    sheet.write(3, 2, 3.5)
    other = book.add_sheet("说明")
    other.write(0, 0, "第二张表")
    book.save(path)


def feidee(path):
    """An export of 随手记 for November 2014: every kind of record, the six
    transfer rules, rows on the first and last day and outside the range, an
    account given two kinds, and rows after the first empty type cell."""
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("全部数据")
    stamp_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    heads = ["交易类型", "日期", "类别", "子类别", "账户", "账户2", "金额", "成员", "项目", "备注", "说明"]
    rows = [
        # Outside the range; they only teach the account kinds.
        ["负债变更", "2014-10-01 09:00:00", "", "", "招行卡", "", 5000, "", "", "", "期初债务"],
        ["债权变更", "2014-10-05 09:00:00", "", "", "借给小王", "", 800, "", "", "", "期初债权"],
        ["负债变更", "2014-10-06 09:00:00", "", "", "小李应收", "", 300, "", "", "", "期初债务"],
        # In the range.
        ["负债变更", "2014-11-01 08:00:00", "", "", "房贷", "", 200000, "本人", "", "", "期初债务"],
        ["收入", "2014-11-01 10:05:00", "工资", "", "工资卡", "", 8000, "本人", "", "11月工资", ""],
        ["支出", datetime.datetime(2014, 11, 3, 12, 30, 0), "餐饮", "午餐", "现金", "", 35.5, "本人", "日常",
         "面馆", ""],
        ["其他收入", "2014-11-04 09:00:00", "投资收益", "", "工资卡", "", 12.8, "", "", "", ""],
        ["余额变更", "2014-11-05 20:00:00", "", "", "支付宝", "", 100, "", "", "对账", ""],
        ["转账", "2014-11-10 09:00:00", "", "", "借给小王", "工资卡", 500, "小王", "本人", "", "还了一半"],
        ["转账", "2014-11-11 09:00:00", "", "", "房贷", "工资卡", 1000, "", "", "", ""],
        ["转账", "2014-11-12 09:00:00", "", "", "工资卡", "房贷", 3000, "银行", "", "", "月供"],
        ["转账", "2014-11-13 09:00:00", "", "", "现金", "借给小王", 200, "小王", "", "", ""],
        ["转账", "2014-11-14 09:00:00", "", "", "工资卡", "应收公司", 660, "", "", "差旅", "代付差旅费"],
        ["转账", "2014-11-15 09:00:00", "", "", "工资卡", "现金", 1000, "", "", "", "取现"],
        ["转账", "2014-11-16 09:00:00", "", "", "借给小王", "房贷", 100, "", "", "", ""],
        ["转账", "2014-11-17 09:00:00", "", "", "小李应收", "现金", 50, "", "", "", ""],
        ["支出", "2014-11-18 19:00:00", "日用", "", "招行卡", "", 99, "", "", "", ""],
        ["支出", "2014-11-30 23:59:59", "交通", "打车", "现金", "", 25, "", "", "", ""],
        ["支出", "2014-12-01 00:00:01", "交通", "", "现金", "", 7, "", "", "", ""],
        ["", "", "", "", "", "", "", "", "", "", ""],
        # After the first empty type cell: read by neither pass.
        ["支出", "2014-11-20 12:00:00", "餐饮", "", "后来应付", "", 9, "", "", "", ""],
    ]
    for col, title in enumerate(heads):
        sheet.write(0, col, title)
    for r, row in enumerate(rows, start=1):
        for col, value in enumerate(row):
            if value == "":
                continue
            if isinstance(value, datetime.datetime):
                sheet.write(r, col, value, stamp_style)
            else:
                sheet.write(r, col, value)
    book.save(path)


def abc_headings(sheet):
    sheet.write(0, 0, "中国农业银行账户明细")
    sheet.write(1, 0, "账号：6228480000000000000")
    for col, title in enumerate(["交易日期", "交易时间", "收入金额", "支出金额", "本次余额",
                                 "摘要", "对方户名", "交易流水号", "交易用途", "渠道"]):
        sheet.write(2, col, title)


def abc_detail(path):
    """A month of the bank's account detail: dates and times as numbers and
    as text, a cash withdrawal, interest and its tax, a row without amounts,
    a row after the range, and a row after the first empty date."""
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("账户明细")
    abc_headings(sheet)
    rows = [
        [20141101, 100500, 5000, "", 15000, "工资", "某某公司", "NO001", "代发", "网银"],
        ["20141105", "083000", "", "200.00", "14800.00", "ATM取现", "", "NO002", "", "ATM"],
        [20141110, 120000, "12.50", "", "14812.50", "结息", "", "NO003", "利息", "柜面"],
        [20141110, 120001, "", "2.50", "14810.00", "扣税", "", "NO004", "利息税", "柜面"],
        [20141120, 150000, "", "", "14810.00", "调整", "", "NO005", "", "柜面"],
        [20141201, 90000, "", "30.00", "14780.00", "消费", "商户", "NO006", "", "POS"],
        ["20141130X", "2359591", "", "88.80", "14721.20", "消费", "超市", "NO007", "日用", "POS"],
        ["", "", "", "", "", "", "", "", "", ""],
        [20141115, 100000, "", "1.00", "1.00", "不会读到", "", "NO008", "", ""],
    ]
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            if value != "":
                sheet.write(3 + r, c, value)
    book.save(path)


def abc_empty(path):
    """Headings only in rows 1 to 3 and an empty row 4 before a record."""
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("账户明细")
    abc_headings(sheet)
    sheet.write(4, 0, 20141110)
    sheet.write(4, 2, "1.00")
    book.save(path)


def abc_date_cells(path):
    """The bank's detail saved again by a spreadsheet: dates as date cells,
    times as time cells, one date-time cell with its time column empty."""
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("账户明细")
    abc_headings(sheet)
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    time_style = xlwt.easyxf(num_format_str="hh:mm:ss")
    stamp_style = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm:ss")
    rows = [
        [datetime.date(2014, 11, 1), datetime.time(10, 5, 0), 5000, "", 15000, "工资"],
        [datetime.date(2014, 11, 5), datetime.time(8, 30, 0), "", 200, 14800, "ATM取现"],
        [datetime.datetime(2014, 11, 10, 12, 0, 1), "", "", 2.5, 14797.5, "扣税", "", "", "利息税"],
    ]
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            if value == "":
                continue
            if isinstance(value, datetime.datetime):
                sheet.write(3 + r, c, value, stamp_style)
            elif isinstance(value, datetime.date):
                sheet.write(3 + r, c, value, date_style)
            elif isinstance(value, datetime.time):
                sheet.write(3 + r, c, value, time_style)
            else:
                sheet.write(3 + r, c, value)
    book.save(path)


def netbig(path):
    """A year's workbook of the third bookkeeping service: four heading rows,
    records from row 5 on every sheet, an empty column A ending a sheet."""
    book = xlwt.Workbook(encoding="utf-8")
    date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
    first = book.add_sheet("一月")
    first.write(0, 0, "2014年的帐目")
    for col, title in enumerate(["日期", "类型", "摘要", "金额", "地点", "分类", "对象", "账户", "备注"]):
        first.write(3, col, title)
    rows = [
        (datetime.date(2014, 1, 5), "收入", "一月工资", 8000, "公司", "工资", "张三", "工资卡", "税后"),
        ("2014-01-06", "支出", "午饭", 25.5, "食堂", "餐饮", "", "现金", ""),
        ("2014-01-07", "收入 ", "退货", 99, "超市", "购物", "超市", "现金", "不算收入"),
        ("2013-12-31", "支出", "去年的", 1, "", "", "", "", ""),
    ]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if isinstance(value, datetime.date):
                first.write(4 + r, c, value, date_style)
            else:
                first.write(4 + r, c, value)
    # Row 9 stays empty in column A; what follows it is not read.
    first.write(8, 1, "支出")
    first.write(9, 0, "2014-01-20")
    first.write(9, 1, "支出")
    first.write(9, 3, 777)
    second = book.add_sheet("二月")
    second.write(0, 0, "二月")
    second.write(4, 0, "2014-02-01")
    second.write(4, 1, "转账")
    second.write(4, 2, "还信用卡")
    second.write(4, 3, 1200)
    second.write(4, 7, "工资卡")
    second.write(5, 0, "2014-02-02 10:30:00")
    second.write(5, 1, "收入")
    second.write(5, 3, 0.5)
    second.write(5, 5, "利息")
    second.write(5, 8, "活期")
    book.save(path)


def ccb(path):
    """A detail workbook of the second bank: six heading rows, records from
    row 7 up to the note that closes the list."""
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("明细")
    sheet.write(0, 0, "中国建设银行个人活期账户明细")
    for col, title in enumerate(["记账日", "交易日期", "摘要", "支出", "存入", "余额", "币种", "对方户名", "对方账号", "备注"]):
        sheet.write(5, col, title)
    rows = [
        ("20141101", "20141101", "消费", "35.00", "", "965.00", "人民币", "超市", "", ""),
        ("20141102", "20141102", "ATM取款", "500.00", "", "465.00", "人民币", "", "", ""),
        ("20141103", "20141103", "结息", "", "1.25", "466.25", "人民币", "", "", ""),
        ("20141104", "20141104", "转账", " 2.00 ", "", "464.25", "人民币", "短信服务费", "", ""),
        ("20141105", "20141105", "工资", "", " 3000.00 ", "3464.25", "人民币", "某某公司", "6222", ""),
        ("20141201", "20141201", "下个月", "1.00", "", "3463.25", "人民币", "", "", ""),
        ("以上数据仅供参考", "", "", "", "", "", "", "", "", ""),
        ("20141106", "20141106", "不读", "9.00", "", "0", "人民币", "", "", ""),
    ]
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value != "":
                sheet.write(6 + r, c, value)
    book.save(path)


def outside_texts(path):
    """The import wizard's statement of dates and amounts as files hold them,
    every cell text: a good first and last row and one row per case between
    (the cases of TestCommImportRun::outsideTexts, in their order)."""
    dates = ["2014-12-05", "2014/12/6", "2014.12.07", "20141208", "2014-12-09 10:05:00",
             "2014-02-29", "2014-13-01", "2014-00-10", "11/13/2014", "6222021234567890",
             "2014-12-10abc", "2014-12-11 25:00", "明天"]
    amounts = ["30.00", "1,234.50", "(30.00)", "-12.5", "￥12", "25元", "1 234.50", "RMB 12.00",
               "12,5", "1.2.3", "100000000000"]
    rows = [["交易日期", "摘要", "收入", "支出"], ["2014-12-01", "首行", "", "1"]]
    for text in dates:
        rows.append([text, "例%d" % (len(rows) - 1), "", "1"])
    for text in amounts:
        rows.append(["2014-12-03", "例%d" % (len(rows) - 1), "", text])
    rows.append(["2014-12-31", "末行", "", "1"])
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("流水")
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            if value != "":
                sheet.write(r, c, value)
    book.save(path)


def bad_dates(abc_path, ccb_path):
    """A good record, then one dated on a day February 2014 does not have,
    in the detail workbooks of the first and the second bank."""
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("账户明细")
    abc_headings(sheet)
    for r, values in enumerate([["20141101", "100500", "5000", "", "15000", "工资"],
                                ["20140229", "083000", "", "20.00", "14980.00", "消费"]]):
        for c, value in enumerate(values):
            if value != "":
                sheet.write(3 + r, c, value)
    book.save(abc_path)
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("明细")
    sheet.write(0, 0, "中国建设银行个人活期账户明细")
    for col, title in enumerate(["记账日", "交易日期", "摘要", "支出", "存入", "余额", "币种", "对方户名", "对方账号", "备注"]):
        sheet.write(5, col, title)
    for r, values in enumerate([["20141101", "20141101", "消费", "35.00", "", "965.00", "人民币"],
                                ["20140229", "20140229", "消费", "20.00", "", "945.00", "人民币"]]):
        for c, value in enumerate(values):
            if value != "":
                sheet.write(6 + r, c, value)
    book.save(ccb_path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/exchange/data"
    os.makedirs(folder, exist_ok=True)
    statement(os.path.join(folder, "statement.xls"), False)
    statement(os.path.join(folder, "statement1904.xls"), True)
    outside_texts(os.path.join(folder, "outside-texts.xls"))
    plugins = sys.argv[2] if len(sys.argv) > 2 else "tests/plugins/data"
    os.makedirs(plugins, exist_ok=True)
    feidee(os.path.join(plugins, "feidee.xls"))
    abc_detail(os.path.join(plugins, "abc-detail.xls"))
    abc_empty(os.path.join(plugins, "abc-empty.xls"))
    abc_date_cells(os.path.join(plugins, "abc-datecells.xls"))
    netbig(os.path.join(plugins, "netbig.xls"))
    ccb(os.path.join(plugins, "ccb.xls"))
    bad_dates(os.path.join(plugins, "abc-baddate.xls"), os.path.join(plugins, "ccb-baddate.xls"))


if __name__ == "__main__":
    main()
