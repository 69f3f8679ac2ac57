-- The persons of the subject registers as one item of the register tree: the cards of dwellings choose a
-- new owner or tenant among them.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (11500, 1, 12, 12, 17, false, 'Физические лица (все)', 'Реестр физических лиц', 'rSpFiz');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (11500, 11500, 17, 1);
