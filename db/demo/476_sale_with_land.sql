-- The buy-out of leased premises and the sale of the land under bought-out property: two registers beside
-- the leases. The part of premises whose short-term lease ended (129, 40 sq. m) is bought by two
-- entrepreneurs; the land contract under it is made from the sale's block card ("+" beside "Договор ЗУ").
INSERT INTO cfg.SpType (ID, Name, cfgSpQueryName_ID, cfgSpTableName_ID, CanModify) VALUES
 (182, 'Договоры выкупа арендуемого имущества', 5, 4, 'N'),
 (189, 'Договоры купли-продажи земельных участков под выкупленным имуществом', 8, 5, 'N')
ON CONFLICT (ID) DO NOTHING;
INSERT INTO SpArDogType (ID, Name, MenuName, SpUNPReestr_ID, SpCheckDogNum_ID, SpDogTypeCategory_ID, IsWithoutMoney, CanModify) VALUES
 (182, 'Выкуп арендуемого имущества', 'Выкуп имущества', 220, 1, NULL, 'N', 'N')
ON CONFLICT (ID) DO NOTHING;
INSERT INTO SpLArDogType (ID, Name, MenuName, SpUNPReestr_ID, SpCheckDogNum_ID, IsWithoutMoney, CanModify) VALUES
 (189, 'Купля-продажа земельных участков под выкупленным имуществом', 'Купля-продажа ЗУ под имуществом', 220, 1, 'N', 'N')
ON CONFLICT (ID) DO NOTHING;
INSERT INTO AdmSpType (ID, Name, MenuName, AdmSpCategory_ID) VALUES
 (182, 'Договоры выкупа арендуемого имущества', 'Выкуп имущества', 3),
 (189, 'Договоры купли-продажи земельных участков под выкупленным имуществом', 'Купля-продажа ЗУ под имуществом', 3)
ON CONFLICT (ID) DO NOTHING;

-- The two registers under "Договоры", and in the summary lists of property and land contracts.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (6500, 1, 9, 9, 4, false, 'Выкуп имущества', 'Договоры выкупа арендуемого имущества', 'Reestr182'),
 (6501, 1, 9, 9, 5, false, 'Земля под выкупленным имуществом', 'Договоры купли-продажи земельных участков под выкупленным имуществом', 'Reestr189');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (6500, 6500, 182, 1), (6501, 6501, 189, 1), (6502, 22, 182, 8), (6503, 23, 189, 4);

insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID,
                    DogNum, DogDat, DeliveryDat, BegDat, UstRegNum, UstRegDat, SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, Osob, Prim) values
  (6500, 6500, 6500, null, 0, 2, 182, null, 3, '182/2025-004', '2025-02-10', '2025-02-20', '2025-02-10', '66-01/2025-0311',
   '2025-03-05', 1, 1, 'N', 'N', 'Y', 'Оплата в рассрочку на пять лет', 'Выкуп части нежилого помещения субъектами малого предпринимательства');

-- the instalments of the price are accrued monthly
insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat, User_ID) values
  (6500, 6500, 6500, 1, '2025-02-10', null, 1);

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (6500, 6500, 6500, 129, 'Y', '2025-02-10', null, false);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (6500, 6500, 6500, 307, 1, '2025-02-10', null, 'N', 'N', 1, 2),
  (6501, 6500, 6500, 308, 11, '2025-02-10', null, 'N', 'N', 1, 2);

INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (6500, 6500, '88', timestamp '2024-12-16', 3, 6, 2, 1, 'Заявление арендаторов о реализации преимущественного права выкупа', 'N', 1, timestamp '2024-12-16', 1, timestamp '2024-12-16'),
  (6501, 6500, '214-р', timestamp '2025-01-28', 3, 2, 1, 1, 'Распоряжение об условиях приватизации нежилого помещения', 'N', 1, timestamp '2025-01-28', 1, timestamp '2025-01-28'),
  (6502, 6500, 'б/н', timestamp '2025-02-20', 4, 4, 1, 1, 'Акт приема-передачи нежилого помещения', 'N', 1, timestamp '2025-02-20', 1, timestamp '2025-02-20');

-- The pavilion plot's own use (a shop), which "Импорт из карточки объекта" brings into its lease's object.
insert into LNazn (ID, Key_ID, Arenda_ID, ArObj_ID, SpLNazn_ID, SpLComNazn_ID, SpLOblNazn_ID, BegDat, EndDat, Dolja_Up, Dolja_Down, Prim) values
  (6500, 205, null, null, 2, 2, 2, '2024-07-08', null, 1, 1, 'Нестационарный торговый павильон');
