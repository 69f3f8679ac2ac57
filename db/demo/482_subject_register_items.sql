-- The register sets of the three kinds of subject, by the work names the subject windows, lists and
-- menu commands test a register-tree item against: organisations, natural persons, individual
-- entrepreneurs.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (11200, 1, 12, 12, 17, false, 'Организации', 'Реестр юридических лиц', 'rSpUr'),
 (11201, 1, 12, 12, 18, false, 'Граждане', 'Реестр физических лиц', 'rSpFiz'),
 (11202, 1, 12, 12, 19, false, 'Предприниматели', 'Реестр индивидуальных предпринимателей', 'rSpIP');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (11200, 11200, 16, 1), (11201, 11201, 17, 1), (11202, 11202, 18, 1);
