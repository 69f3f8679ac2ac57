-- The contracts of other forms than lease (sale, exchange, gift) as the register item the lease card's
-- "Добавить как... (прочие доходы)" offers inside a contract block.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (14040, 1, 12, 12, 20, false, 'Договоры прочих форм', 'Договоры купли-продажи, мены и дарения', 'sOForm');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (14041, 14040, 133, 1), (14042, 14040, 183, 2), (14043, 14040, 186, 3);
