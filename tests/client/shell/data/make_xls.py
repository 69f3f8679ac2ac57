#!/usr/bin/python3
# Writes the old binary workbooks the import tests read (run once by hand; needs python3-xlwt).
import datetime
import os
import xlwt

here = os.path.dirname(os.path.abspath(__file__))
date = xlwt.easyxf(num_format_str='DD.MM.YYYY')
money = xlwt.easyxf(num_format_str='#,##0.00')

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Платежи')
# the layout of the demo's spreadsheet scheme: date, number, sum, INN, code, payer, purpose
for col, title in enumerate(['Дата', 'Номер', 'Сумма', 'ИНН', 'КБК', 'Плательщик', 'Назначение']):
    sheet.write(0, col, title)
sheet.write(1, 0, datetime.date(2024, 3, 4), date)
sheet.write(1, 1, 9001)
sheet.write(1, 2, 2500.75, money)
sheet.write(1, 3, '6106103053')
sheet.write(1, 4, '90211105074040000120')
sheet.write(1, 5, 'ООО Северный двор')
sheet.write(1, 6, 'аренда за март')
# a blank row in the middle is a row of the file with no amount
sheet.write(2, 0, ' ')
# a date with a time, the number as text, kopecks of a large sum, the INN cell left empty
sheet.write(3, 0, datetime.datetime(2024, 3, 4, 14, 30), date)
sheet.write(3, 1, '9002')
sheet.write(3, 2, 1234567.89, money)
sheet.write(3, 3, '')
sheet.write(3, 4, '90211105074040000120')
sheet.write(3, 5, 'Иванов Иван Иванович')
sheet.write(3, 6, 'пени')
# the INN as a number too large for a 32-bit cell, the smallest sum, the purpose left out
sheet.write(4, 0, datetime.date(2024, 2, 29), date)
sheet.write(4, 1, 9003.0)
sheet.write(4, 2, 0.05, money)
sheet.write(4, 3, 6106103053)
sheet.write(4, 4, '90211105074040000120')
sheet.write(4, 5, 'ООО Северный двор')
book.add_sheet('Второй').write(0, 0, 'не читается')
book.save(os.path.join(here, 'payments.xls'))

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Дома')
sheet.write(0, 0, 'г. Заречноводск, ул. Советская, д. 15')
sheet.write(0, 1, 'не адрес')
sheet.write(2, 0, '  г. Заречноводск, ул. Садовая, 4  ')
sheet.write(3, 0, 'Неизвестная ул., д. 1')
sheet.write(4, 0, 17)
book.save(os.path.join(here, 'houses.xls'))
