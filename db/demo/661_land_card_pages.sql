-- The land plots' cards (register 20) show the plot's addresses, coefficients, documents,
-- commissions and its maps as pages under the card's own fields, as the card designer leaves them.
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES
 (6441, 20, 32, false), (6442, 20, 19, false), (6443, 20, 31, false), (6444, 20, 25, false), (8300, 20, 17, false);
INSERT INTO design.DockLayouts (ID, Reestr_ID, Layout, LayoutDef)
SELECT 6440, 20, l, l FROM (SELECT convert_to(
    E'object DockManager: TOrmelDockManager\r\n'
    || E'  ParentForm=LandCardFrm\r\n'
    || E'  object MainTabDockSite: TOrmelDockSite\r\n'
    || E'    ParentForm=LandCardFrm\r\n'
    || E'    object LandPagesTabs: TOrmelDockTabContainer\r\n'
    || E'      ActiveChildIndex=0\r\n'
    || E'      object Adr_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object Koef_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object Docs_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object Com_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object Map_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'    end\r\n'
    || E'  end\r\n'
    || E'end\r\n', 'UTF8') AS l) s;
