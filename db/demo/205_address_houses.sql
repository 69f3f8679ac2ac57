-- Houses of a few town streets, as the address editor offers them for a street.
INSERT INTO SpDom (ID, Num, Korpus, Stroen, SpGorod_ID, SpStreet_ID, PostIndex, OKTMO) VALUES
 (1, '1', NULL, NULL, 1, 1, '399001', '60701000'),
 (2, '3', NULL, NULL, 1, 1, '399001', '60701000'),
 (3, '5', '2', NULL, 1, 1, '399002', '60701000'),
 (4, '10', NULL, NULL, 1, 3, '399010', '60701000'),
 (5, '12', NULL, '1', 1, 3, '399010', '60701000'),
 (6, '7', NULL, NULL, 2, 12, '399301', '60610151');
