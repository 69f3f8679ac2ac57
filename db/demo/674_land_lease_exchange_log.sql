-- Demo rows: what the outside exchange wrote for the land lease 157/2020-012 (ID 700000001), so that the
-- land-lease card's "Информационный обмен" shows its log. The exchange's tables exist only where its
-- schema is loaded.
DO $$
BEGIN
  IF to_regclass('iologobj') IS NULL THEN
    RETURN;
  END IF;
  INSERT INTO ioTable (TableDesc, RuDesc) VALUES ('LArenda', 'Договоры аренды ЗУ');
  INSERT INTO ioLogObj (ID, Key_ID, Dat, TableDesc, ioOper, ioFlag, Rec_ID, Prim) VALUES
    (4, 700000001, timestamp '2020-06-05 11:20', 'LArenda', 1, 1, 700000001, 'Сведения о договоре переданы после регистрации'),
    (5, 700000001, timestamp '2024-02-12 15:45', 'LArenda', 2, 2, 700000001, 'Договор не найден в ЕГРН по номеру регистрации');
END $$;
