-- What a document an outside program links to an object may found: the object's inclusion, its owner,
-- its balance holder or land user (the numbers the document operation knows them by).
INSERT INTO SpDocOsnEntity (ID, Name) VALUES
 (1, 'Включение в реестр'),
 (2, 'Владелец'),
 (3, 'Балансодержатель/землепользователь');
