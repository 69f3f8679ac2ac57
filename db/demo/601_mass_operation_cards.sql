-- Mass operations of the cards the first set leaves out: sub-register, servitude, register number, the
-- registration mark, merging twins, the owners' right kind, leaving the queue, receipts and the cadastral imports.

INSERT INTO SpMassOper (ID, Name, Code, ProcName, ParamsCardName, IsSystem, OrderField, SpRepObj_ID, SpReestrIDList, IsExternal) VALUES
 (9801, 'Изменение подреестра', '{3E935DA9-DE2E-4529-821A-AC83551ADF4C}', 'MassOperPodReestr', 'PODREESTRPARAMS', 'Y', 9801, 260, '1, 2, 20', 'N'),
 (9802, 'Добавление обременения', '{39C853D7-91D6-46A6-95A2-4FA05D431A13}', 'MassOperAddServitude', 'SERVITUDE', 'Y', 9802, 260, '1, 2, 20, 110', 'N'),
 (9803, 'Присвоение реестрового номера', '{84864F0E-4228-4E2A-9F7F-27A9A641093B}', 'MassOperGetReestrNumber', 'GETREESTRNUMBER', 'Y', 9803, 260, '1, 2, 20, 110', 'N'),
 (9804, 'Признак "Не требует регистрации"', '{38E12743-1414-462E-9547-4B9005ECEEEE}', 'MassOperIsNoReg', 'ISNOREGPARAMS', 'Y', 9804, 260, '1, 2, 20', 'N'),
 (9805, 'Слияние объектов имущества', '{1C423BB0-FBA4-41D0-9A5F-647689E5EF82}', 'MassOperMergTwinAppart', 'MERGTWINAPPARTPARAMS', 'Y', 9805, 260, '1, 2', 'N'),
 (9806, 'Изменение вида права субъекта права', '{4900C075-08C7-4DE1-95E9-DA3E9E4F474D}', 'MassOperOwnersHozVed', 'OWNERSHOZVED', 'Y', 9806, 260, '1, 2, 20', 'N'),
 (9807, 'Исключение из очереди', '{0348130A-A056-4E3A-8238-45B8469C72C3}', 'MassOperExcludeCMC', 'EXCLUDECMC', 'Y', 9807, 260, '190', 'N'),
 (9808, 'Квитанции за период', '{1A5022F6-9E6B-4575-BABF-59891D54D02C}', 'MassOperAddDocReceiptNotification', 'DOCRECEIPTNOTIFICATION', 'Y', 9808, 260, '113, 157', 'N'),
 (9809, 'Импорт данных кадастровой карты в карточку ЗУ', '{59A0B16B-ECAE-456A-A5D0-C680236BE051}', 'MassOperImportRRLDIntoObj', 'ROSREESTRLANDDATAINTOOBJ', 'Y', 9809, 260, '20', 'N'),
 (9810, 'Импорт данных кадастровой карты в договор ЗУ', '{83B5CD5D-A213-4A98-BF98-F76793D406B1}', 'MassOperImportRRLDIntoDog', 'ROSREESTRLANDDATAINTODOG', 'Y', 9810, 260, '157', 'N');

-- The receipts go into the contracts' documents under a direction and a type of their own, which the
-- operation presets (its card shows neither).
INSERT INTO SpDocNapr (ID, Name, WorkName, UseRegInfo, WithAdm, CanModify) VALUES
 (11100, 'Расчеты по арендной плате', 'LeasePayments', 'N', 'N', 'N');
INSERT INTO SpDocType (ID, Name, WorkName, Litera) VALUES
 (11100, 'Квитанция/уведомление о размере оплаты', 'ReceiptNotification', 'КУ');
INSERT INTO SpMassOperParams (ID, SpMassOper_ID, Name, WorkName, VarType, Val, ValStr, ReadOnly) VALUES
 (11100, 9808, 'Направление документа', 'SpDocNapr_ID', 1, '11100', 'Расчеты по арендной плате', 'Y'),
 (11101, 9808, 'Тип документа', 'SpDocType_ID', 1, '11100', 'Квитанция/уведомление о размере оплаты', 'Y');
