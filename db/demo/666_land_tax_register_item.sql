-- The tax potential of land plots as the register item a plot card's list of tax-potential records
-- ("Налоговый потенциал" on the card) is set up from.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (12000, 1, 12, 12, 19, false, 'Налоговый потенциал по участкам', 'Налоговый потенциал земельного участка', 'rLNPForm');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (12000, 12000, 155, 1);
