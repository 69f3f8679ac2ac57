-- The land plots' and the organisations' cards list their land-control inspections as a page beside their
-- others; a new inspection added there is of the plot or of the organisation.
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (13500, 20, 40, false), (13501, 16, 40, false);
UPDATE design.DockLayouts
   SET Layout = convert_to(replace(convert_from(Layout, 'UTF8'), E'    end\r\n  end\r\nend\r\n',
                   E'      object MZK_DockPanel: TOrmelDockPanel\r\n      end\r\n    end\r\n  end\r\nend\r\n'), 'UTF8'),
       LayoutDef = convert_to(replace(convert_from(LayoutDef, 'UTF8'), E'    end\r\n  end\r\nend\r\n',
                   E'      object MZK_DockPanel: TOrmelDockPanel\r\n      end\r\n    end\r\n  end\r\nend\r\n'), 'UTF8')
 WHERE ID in (6440, 900533);
-- The inspection of plot 201 keeps its act and its prescription among its documents.
INSERT INTO Docs (ID, Key_ID, KeyKind, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, Files_ID, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (13500, 1, 13, 'А-17', timestamp '2024-05-24', 6, 2, 1, 1, 'Акт проверки соблюдения земельного законодательства', NULL, 'N', 1, timestamp '2024-05-24', 1, timestamp '2024-05-24'),
  (13501, 1, 13, 'П-17', timestamp '2024-05-24', 6, 2, 1, 1, 'Предписание об устранении нарушения', NULL, 'N', 1, timestamp '2024-05-24', 1, timestamp '2024-05-24');
