-- The plot 203 lies partly in the protection zone of a water main, as the administration's order records;
-- the land plots' cards show the classification as a page beside the right holders.
INSERT INTO SpClassificationCategory (ID, Name, WorkName, IsEmergencySystem, NotNeedClassification) VALUES
 (12700, 'Зоны с особыми условиями использования', 'LandZOUIT', 'N', 'N');
INSERT INTO SpClassification (ID, SpClassificationCategory_ID, Name) VALUES
 (12700, 12700, 'Охранная зона водопровода'), (12701, 12700, 'Санитарно-защитная зона');
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, Files_ID, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (12700, 203, '412-р', timestamp '2021-03-01', 6, 2, 1, 1,
   'Распоряжение об установлении охранной зоны водопровода', NULL, 'N', 1, timestamp '2021-03-01', 1, timestamp '2021-03-01');

INSERT INTO Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, Docs_ID, DocsOut_ID, BegDat, EndDat, Prim) VALUES
  (12700, 203, 12700, 12700, 12700, NULL, timestamp '2021-03-01', NULL, 'Северная часть участка, 120 кв. м');
INSERT INTO ClassificationDocsLink (ID, Classification_ID, Docs_ID, IsOsn) VALUES (12700, 12700, 12700, 'Y');

INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (12700, 20, 27, false);
UPDATE design.DockLayouts
   SET Layout = convert_to(replace(convert_from(Layout, 'UTF8'),
                   E'      object Owners_DockPanel: TOrmelDockPanel\r\n      end\r\n',
                   E'      object Owners_DockPanel: TOrmelDockPanel\r\n      end\r\n      object Classification_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8'),
       LayoutDef = convert_to(replace(convert_from(LayoutDef, 'UTF8'),
                   E'      object Owners_DockPanel: TOrmelDockPanel\r\n      end\r\n',
                   E'      object Owners_DockPanel: TOrmelDockPanel\r\n      end\r\n      object Classification_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8')
 WHERE ID = 6440;
