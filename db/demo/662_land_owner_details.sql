-- The plot 203 is owned in equal shares by two citizens; the first owner's own tax data (base rate of the
-- share, land-use purpose, planned payment) and an encumbrance of the share are kept on the owner's row.
-- The land plots' cards show the right holders as a page beside the addresses.
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, Files_ID, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (8400, 203, '61:44:0000003:25-61/001/2019-1', timestamp '2019-04-15', 6, 2, 1, 1,
   'Выписка из ЕГРН о государственной регистрации права общей долевой собственности', NULL, 'N', 1, timestamp '2019-04-15', 1, timestamp '2019-04-15');

INSERT INTO Owners (ID, Key_ID, Docs_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, SpHozVed_ID, SpVidSob_ID, Dolja_Up, Dolja_Down, Prim) VALUES
  (8400, 203, 8400, 309, 3, timestamp '2019-04-15', NULL, NULL, 2, 1, 2, 'Выписка ЕГРН от 15.04.2019'),
  (8401, 203, 8400, 310, 3, timestamp '2019-04-15', NULL, NULL, 2, 1, 2, NULL);

INSERT INTO OwnersDocsLink (ID, Owners_ID, Docs_ID, IsOsn) VALUES (8400, 8400, 8400, 'Y'), (8401, 8401, 8400, 'Y');

INSERT INTO LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat, Owners_ID) VALUES
  (8400, 203, 40, 3, timestamp '2019-04-15', NULL, 8400);

INSERT INTO LNazn (ID, Key_ID, Owners_ID, SpLNazn_ID, BegDat, EndDat, Dolja_Up, Dolja_Down) VALUES
  (8400, 203, 8400, 1, timestamp '2019-04-15', NULL, 1, 1);

INSERT INTO LArSum (ID, Key_ID, Owners_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, IsManual, ArTextSum) VALUES
  (8400, 203, 8400, 1470.00, 1470.00, timestamp '2024-01-10', timestamp '2024-01-01', NULL, 'Y',
   '490 кв. м × 3,00 руб. за кв. м в год');

INSERT INTO Servitude (ID, Key_ID, Owners_ID, SpServitudeReason_ID, SubjName, S, Descript, BegDat) VALUES
  (8400, 203, 8400, 1, 'Ракитина Е. С.', 35, 'Проход к соседней доле вдоль северной границы', timestamp '2020-06-01');

INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (8400, 20, 18, false);
UPDATE design.DockLayouts
   SET Layout = convert_to(replace(convert_from(Layout, 'UTF8'),
                   E'      object Com_DockPanel: TOrmelDockPanel\r\n      end\r\n',
                   E'      object Com_DockPanel: TOrmelDockPanel\r\n      end\r\n      object Owners_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8'),
       LayoutDef = convert_to(replace(convert_from(LayoutDef, 'UTF8'),
                   E'      object Com_DockPanel: TOrmelDockPanel\r\n      end\r\n',
                   E'      object Com_DockPanel: TOrmelDockPanel\r\n      end\r\n      object Owners_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8')
 WHERE ID = 6440;
