-- The organisations' card also lists the objects on the organisation's balance, as a page beside its others.
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (12000, 16, 67, false);
UPDATE design.DockLayouts
   SET Layout = convert_to(replace(convert_from(Layout, 'UTF8'), E'Bankrot_DockPanel: TOrmelDockPanel\r\n      end\r\n',
                   E'Bankrot_DockPanel: TOrmelDockPanel\r\n      end\r\n      object UrFizObjBal_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8'),
       LayoutDef = convert_to(replace(convert_from(LayoutDef, 'UTF8'), E'Bankrot_DockPanel: TOrmelDockPanel\r\n      end\r\n',
                   E'Bankrot_DockPanel: TOrmelDockPanel\r\n      end\r\n      object UrFizObjBal_DockPanel: TOrmelDockPanel\r\n      end\r\n'), 'UTF8')
 WHERE ID = 900533;
