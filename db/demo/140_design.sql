-- Panel of the demo attribute group (group id + 1000000).
INSERT INTO design.SpDocks (ID, Name, FullName, Alias) VALUES
 (1000001, 'Технические характеристики', 'Технические характеристики (атрибуты)', 'Attributes_1');
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (1, 2, 1000001, true);
