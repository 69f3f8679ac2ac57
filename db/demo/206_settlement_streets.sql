-- Streets of the settlements: the hamlet Красный Яр by the town Ясный keeps its own streets, so an address
-- there names the settlement, its town and the town's district of the region.
INSERT INTO SpStreet (ID, Name, FullName, SpStreetPrefix_ID, SpGorod_ID, SpNP_ID, OKTMO) VALUES
 (9401, 'Луговая', 'ул. Луговая', 1, 2, 2, '60610151'),
 (9402, 'Береговая', 'ул. Береговая', 1, 2, 2, '60610151');
