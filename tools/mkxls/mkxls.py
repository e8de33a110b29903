#!/usr/bin/python3
"""Writes the .xls workbooks the sheet-reader tests read (tests/exchange/data).

Run it again after changing a workbook below and commit the files it writes;
the build does not need it. It needs python3-xlwt (Debian package of that
name); run it with the system python3 so the package is found.

    /usr/bin/python3 tools/mkxls/mkxls.py tests/exchange/data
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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "tests/exchange/data"
    os.makedirs(folder, exist_ok=True)
    statement(os.path.join(folder, "statement.xls"), False)
    statement(os.path.join(folder, "statement1904.xls"), True)


if __name__ == "__main__":
    main()
