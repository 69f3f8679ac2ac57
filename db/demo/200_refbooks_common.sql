INSERT INTO SpBase (ID, Name, FullName, IsShow, UseBase, StartSpID) VALUES
 (1, 'Основная', 'Основная база данных', 'Y', 'Y', 0);

INSERT INTO SpState (ID, Name, FullName, Audit, CanModify) VALUES
 (0, 'Заявка', 'Заявка на включение', 'Y', 'N'),
 (1, 'Новый', 'Новая запись', 'Y', 'N'),
 (2, 'Актуальный', 'Актуальная запись', 'Y', 'N'),
 (3, 'Архивный', 'Архивная запись', 'Y', 'N'),
 (4, 'Справочная запись', 'Справочная запись (объединение)', 'Y', 'N'),
 (5, 'Налоговый потенциал', 'Карточка налогового потенциала', 'Y', 'N'),
 (21, 'Актуальный (зарегистрирован)', 'Актуальная запись с зарегистрированным правом', 'Y', 'N');

INSERT INTO SpCardsType (ID, Name, FullName, CanModify) VALUES (301, 'Прочие объекты учета', 'Прочие объекты учета', 'N');

INSERT INTO SpReestrCategoryNum (ID, Name, FullName, NCounter) VALUES
 (1, 'Недвижимое имущество', 'Счетчик реестровых номеров недвижимого имущества', 3),
 (2, 'Земельные участки', 'Счетчик реестровых номеров земельных участков', 1);
INSERT INTO SpReestrCategory (ID, Name, FullName, Litera, NTemplate, SpReestrCategoryNum_ID) VALUES
 (1, 'Недвижимое имущество', 'Недвижимое имущество', 'Н', '[КЛит]-[Н(7)]', 1),
 (2, 'Земельные участки', 'Земельные участки', 'З', '[КЛит]-[Н(7)]', 2);
INSERT INTO SpReestrCategoryBase (ID, SpReestrCategory_ID, SpBase_ID, NTemplate, SpReestrCategoryNum_ID) VALUES
 (1, 1, 1, '[КЛит]-[Н(7)]', 1);

INSERT INTO SpReestr (ID, Reestr_ID, Name, FullName, WorkName, MenuName, SpReestrCategory_ID, Litera, NCode, IsAdrRequired, CanModify) VALUES
 (1, NULL, 'Жилые помещения', 'Реестр жилых помещений', 'Flats', 'Жилые', 1, 'Ж', '01', 'Y', 'N'),
 (2, NULL, 'Нежилые помещения', 'Реестр нежилых помещений', 'Premises', 'Нежилые', 1, 'Н', '02', 'Y', 'N'),
 (5, NULL, 'Наружная реклама', 'Реестр объектов наружной рекламы', 'Advertising', 'Реклама', NULL, 'Р', '05', 'N', 'N'),
 (8, NULL, 'Движимое имущество', 'Реестр движимого имущества', 'Movable', 'Движимое', NULL, 'Д', '08', 'N', 'N'),
 (12, NULL, 'Акции и доли', 'Реестр акций и долей в уставных капиталах', 'Shares', 'Акции', NULL, 'А', '12', 'N', 'N'),
 (15, NULL, 'Доли в земельных участках', 'Реестр долей в земельных участках', 'LandShares', 'Доли ЗУ', 2, 'ДЗ', '15', 'N', 'N'),
 (17, NULL, 'Физические лица', 'Реестр физических лиц', 'Persons', 'Физлица', NULL, NULL, NULL, 'N', 'N'),
 (16, NULL, 'Юридические лица', 'Реестр юридических лиц', 'Organisations', 'Юрлица', NULL, NULL, NULL, 'N', 'N'),
 (18, NULL, 'Индивидуальные предприниматели', 'Реестр индивидуальных предпринимателей', 'Entrepreneurs', 'ИП', NULL, NULL, NULL, 'N', 'N'),
 (20, NULL, 'Земельные участки', 'Реестр земельных участков', 'Land', 'Земля', 2, 'З', '20', 'Y', 'N'),
 (21, 1, 'Комнаты', 'Реестр комнат', 'Rooms', 'Комнаты', 1, 'Ж', '21', 'Y', 'N'),
 (61, 2, 'Помещения в МКД', 'Реестр помещений в многоквартирных домах', 'MKDPremises', 'Помещения МКД', 1, 'Н', '61', 'Y', 'N'),
 (82, 20, 'Земли неразграниченной собственности', 'Реестр земельных участков неразграниченной собственности', 'LandUndivided', 'Земля (нераз.)', 2, 'З', '82', 'N', 'N'),
 (110, NULL, 'Здания и сооружения', 'Реестр зданий и сооружений', 'Buildings', 'Здания', 1, 'З', '10', 'Y', 'N'),
 (250, NULL, 'Отчеты', 'Общие отчеты', 'Reports', 'Отчеты', NULL, NULL, NULL, 'N', 'N'),
 (252, NULL, 'Библиотека запросов', 'Библиотека запросов', 'QueryLibrary', 'Запросы', NULL, NULL, NULL, 'N', 'N'),
 (253, NULL, 'Права пользователей', 'Права пользователей', 'UserRights', 'Права', NULL, NULL, NULL, 'N', 'N'),
 (254, NULL, 'Администрирование', 'Администрирование', 'Admin', 'Администрирование', NULL, NULL, NULL, 'N', 'N'),
 (255, NULL, 'Импорт', 'Импорт и нераспознанные платежи', 'Import', 'Импорт', NULL, NULL, NULL, 'N', 'N');
UPDATE SpReestr SET Parent_ID = Reestr_ID WHERE Reestr_ID IS NOT NULL;
UPDATE SpReestr SET krSpReestr_ID = 101 WHERE ID IN (1, 21, 61);
UPDATE SpReestr SET krSpReestr_ID = 102 WHERE ID = 2;

INSERT INTO SpAdrPrefix (ID, Name, Prefix) VALUES (1, 'область', 'обл.'), (2, 'район', 'р-н'), (3, 'микрорайон', 'мкр.');
INSERT INTO SpGorodPrefix (ID, Name, Prefix) VALUES (1, 'город', 'г.'), (2, 'поселок', 'пос.'), (3, 'село', 'с.'), (4, 'хутор', 'х.');
INSERT INTO SpStreetPrefix (ID, Name, Prefix) VALUES
 (1, 'улица', 'ул.'), (2, 'проспект', 'пр-кт'), (3, 'переулок', 'пер.'), (4, 'площадь', 'пл.'), (5, 'бульвар', 'б-р'), (6, 'проезд', 'пр-д');

INSERT INTO SpArea (ID, Main_ID, Name, FullName, AREALEVEL, SpAdrPrefix_ID, NCode, OKTMO) VALUES
 (1, 1, 'Приречная', 'Приречная область', 1, 1, '61', '60000000'),
 (2, 1, 'Заречный', 'Заречный муниципальный район', 2, 2, '61-01', '60610000');
INSERT INTO SpGorod (ID, Name, FullName, SpArea_ID, SpGorodPrefix_ID, NCode, IsMunObr, MunObrName, OKTMO, OKATO) VALUES
 (1, 'Заречноводск', 'г. Заречноводск', 1, 1, '01', 'Y', 'Городской округ Заречноводск', '60701000', '60401000'),
 (2, 'Ясный', 'пос. Ясный', 2, 2, '02', 'N', NULL, '60610151', '60210551');
INSERT INTO SpNP (ID, Name, FullName, SpGorod_ID, SpArea_ID, SpGorodPrefix_ID, NCode) VALUES
 (1, 'Луговое', 'с. Луговое', 1, 1, 3, '01-01'),
 (2, 'Красный Яр', 'х. Красный Яр', 2, 2, 4, '02-01');
INSERT INTO SpPlatRai (ID, Name, OKTMO) VALUES
 (1, 'Центральный', '60701000'), (2, 'Северный', '60701000'), (3, 'Заводской', '60701000');
INSERT INTO SpRai (ID, Name, FullName, SpGorod_ID, SpPlatRai_ID, OKTMO, OKATO) VALUES
 (1, 'Центральный', 'Центральный район', 1, 1, '60701000', '60401364'),
 (2, 'Северный', 'Северный район', 1, 2, '60701000', '60401368'),
 (3, 'Заводской', 'Заводской район', 1, 3, '60701000', '60401372');
INSERT INTO SpStreet (ID, Name, FullName, SpStreetPrefix_ID, SpGorod_ID, SpRai_ID, OKTMO) VALUES
 (1, 'Советская', 'ул. Советская', 1, 1, 1, '60701000'),
 (2, 'Садовая', 'ул. Садовая', 1, 1, 1, '60701000'),
 (3, 'Мира', 'пр-кт Мира', 2, 1, 1, '60701000'),
 (4, 'Речной', 'пер. Речной', 3, 1, 1, '60701000'),
 (5, 'Победы', 'пл. Победы', 4, 1, 1, '60701000'),
 (6, 'Северная', 'ул. Северная', 1, 1, 2, '60701000'),
 (7, 'Строителей', 'б-р Строителей', 5, 1, 2, '60701000'),
 (8, 'Молодежная', 'ул. Молодежная', 1, 1, 2, '60701000'),
 (9, 'Заводская', 'ул. Заводская', 1, 1, 3, '60701000'),
 (10, 'Металлургов', 'ул. Металлургов', 1, 1, 3, '60701000'),
 (11, 'Промышленный', 'пр-д Промышленный', 6, 1, 3, '60701000'),
 (12, 'Школьная', 'ул. Школьная', 1, 2, NULL, '60610151'),
 (13, 'Центральная', 'ул. Центральная', 1, NULL, NULL, '60701000');
UPDATE SpStreet SET SpNP_ID = 1 WHERE ID = 13;

INSERT INTO SpAdrType (ID, Name, WorkName, CanModify) VALUES
 (0, 'Основной', 'Main', 'N'), (1, 'Дополнительный', 'Additional', 'N'), (2, 'Угловой', 'CornerAdr', 'N');
INSERT INTO SpPlanStruct (ID, Name, FullName, SpAdrPrefix_ID, SpGorod_ID) VALUES (1, 'Солнечный', 'мкр. Солнечный', 3, 1);
INSERT INTO SpKvartal (ID, Name, Area) VALUES (1, '0010101:', '61:44:'), (2, '0010102:', '61:44:'), (3, '0020301:', '61:44:');
INSERT INTO SpOKTMO (ID, Name, Code) VALUES (1, 'Городской округ Заречноводск', '60701000'), (2, 'Поселок Ясный', '60610151');
INSERT INTO SpMonth (ID, Name) VALUES
 (1, 'Январь'), (2, 'Февраль'), (3, 'Март'), (4, 'Апрель'), (5, 'Май'), (6, 'Июнь'),
 (7, 'Июль'), (8, 'Август'), (9, 'Сентябрь'), (10, 'Октябрь'), (11, 'Ноябрь'), (12, 'Декабрь');
INSERT INTO SpTelType (ID, Name) VALUES (1, 'Рабочий'), (2, 'Мобильный'), (3, 'Факс');
INSERT INTO SpTelVlad (ID, Name, IsDir, IsBuh) VALUES
 (1, 'Руководитель', 'Y', 'N'), (2, 'Бухгалтерия', 'N', 'N'), (3, 'Приемная', 'N', 'N'), (4, 'Главный бухгалтер', 'N', 'Y');
INSERT INTO SpEdIzm (ID, Name, FullName, Code) VALUES (1, 'кв. м', 'квадратный метр', '055'), (2, 'м', 'метр', '006'), (3, 'шт.', 'штука', '796');
INSERT INTO SpPol (ID, Name, Litera) VALUES (1, 'Мужской', 'М'), (2, 'Женский', 'Ж');
