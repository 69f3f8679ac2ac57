-- Demo rows: what the outside exchange with the state register wrote for the plot under the apartment
-- house (ID 200), so that the plot card's "Информационный обмен" shows its log. The exchange's tables
-- exist only where its schema is loaded.
DO $$
BEGIN
  IF to_regclass('iologobj') IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO ioTable (TableDesc, RuDesc) VALUES ('Land', 'Земельные участки'), ('LKoef', 'Площади ЗУ');
  INSERT INTO ioOper (ID, Name) VALUES (1, 'Выгрузка сведений об объекте'), (2, 'Загрузка изменений из ЕГРН');
  INSERT INTO ioFlag (ID, Name) VALUES (1, 'Успешно'), (2, 'Ошибка: объект не найден во внешней системе');
  INSERT INTO ioLogObj (ID, Key_ID, Dat, TableDesc, ioOper, ioFlag, Rec_ID, Prim) VALUES
    (1, 200, timestamp '2024-05-14 10:12', 'Land', 1, 1, 200, NULL),
    (2, 200, timestamp '2024-05-20 09:40', 'LKoef', 2, 1, 200, 'Уточнена площадь по выписке'),
    (3, 200, timestamp '2024-06-03 16:05', 'Land', 2, 2, 200, 'Кадастровый номер не совпадает');
END $$;
