INSERT INTO SpPomType (ID, Name, NCode) VALUES (1, 'Нежилое помещение', '1'), (2, 'Жилое помещение', '2'), (3, 'Здание', '3'), (4, 'Сооружение', '4');
INSERT INTO SpPomKind (ID, Name) VALUES (1, 'Встроенное'), (2, 'Пристроенное'), (3, 'Отдельно стоящее');
INSERT INTO SpNazn (ID, Name, K) VALUES (1, 'Офис', 1.2), (2, 'Торговля', 1.5), (3, 'Склад', 0.8), (4, 'Жилье', 1);
INSERT INTO SpNaznK (ID, Sp_ID, Val, BegDat) VALUES (1, 1, 1.2, '2020-01-01'), (2, 2, 1.5, '2020-01-01'), (3, 3, 0.8, '2020-01-01'), (4, 4, 1, '2020-01-01');

-- 1 total area, 2 length, 3 part area and 6 territory coefficient are kinds
-- the code knows by id; the rest are found by WorkName.
INSERT INTO SpKoef (ID, Name, FullName, WorkName, Litera, Ur, CanModify) VALUES
 (1, 'Площадь', 'Общая площадь, кв. м', 'Square', 'S', 2, 'N'),
 (2, 'Протяженность', 'Протяженность, м', 'Length', 'L', 2, 'N'),
 (3, 'Площадь части', 'Площадь части объекта, кв. м', 'PartSquare', 'Sч', 3, 'N'),
 (6, 'Коэффициент территории', 'Коэффициент территориальной зоны', 'KTerr', 'Кт', 10, 'N'),
 (7, 'Жилая площадь', 'Жилая площадь, кв. м', 'LivingSquare', NULL, 2, 'N'),
 (8, 'Полезная площадь', 'Общая полезная площадь, кв. м', 'TotalUsableSquare', NULL, 2, 'N'),
 (9, 'Количество', 'Количество, шт.', 'QUANTITY', NULL, 2, 'N'),
 (10, 'Этаж', 'Этаж', 'Floor', NULL, 2, 'N'),
 (11, 'Этажность', 'Количество этажей', 'Floors', NULL, 2, 'N'),
 (12, 'Количество комнат', 'Количество комнат', 'QuantityRooms', NULL, 2, 'N'),
 (13, 'Количество квартир', 'Количество квартир', 'QuantityFlats', NULL, 2, 'N'),
 (14, 'Площадь по регистрации', 'Площадь по свидетельству о регистрации', 'RegS', NULL, 8, 'N'),
 (15, 'Кадастровая стоимость', 'Кадастровая стоимость, руб.', 'CadastrCost', NULL, 8, 'N'),
 (16, 'Площадь по Росреестру', 'Площадь по сведениям Росреестра', 'SquareRosreestr', NULL, 8, 'N'),
 (17, 'УПКС', 'Удельный показатель кадастровой стоимости, руб. за кв. м', 'UPKS_2', NULL, 8, 'N'),
 (20, 'Техническое состояние', 'Техническое состояние части', 'TechState', NULL, 4, 'Y');
INSERT INTO SpKoefK (ID, Sp_ID, Val, BegDat) VALUES (1, 6, 1.1, '2020-01-01');
-- The base rate of the premises formula, so that the property register's rent calculation gives a sum.
INSERT INTO SpKoef (ID, Name, FullName, WorkName, Litera, Ur, CanModify) VALUES
 (40, 'Базовая ставка', 'Базовая ставка арендной платы, руб. за кв. м в год', 'BaseRate', 'Сб', 1, 'N');
INSERT INTO SpKoefK (ID, Sp_ID, Val, BegDat) VALUES (8, 40, 1500, '2020-01-01');
-- The rate of the land formula, by the square metre of the plot.
INSERT INTO SpKoef (ID, Name, FullName, WorkName, Litera, Ur, CanModify) VALUES
 (41, 'Ставка арендной платы за землю', 'Ставка арендной платы за землю, руб. за кв. м в год', 'LandRate', 'Сз', 1, 'N');
INSERT INTO SpKoefK (ID, Sp_ID, Val, BegDat) VALUES (9, 41, 24.5, '2020-01-01');
INSERT INTO SpPartsHar (ID, SpPartsTypeHar_ID, Name, K) VALUES (1, 20, 'Хорошее', 1), (2, 20, 'Удовлетворительное', 0.9), (3, 20, 'Неудовлетворительное', 0.7);
-- Characteristics of objects (level 41) and the coefficients of the characteristics by period.
INSERT INTO SpKoef (ID, Name, FullName, Ur, CanMultiSelect, CanModify) VALUES
 (21, 'Благоустройство территории', 'Благоустройство территории объекта', 41, 'Y', 'Y'),
 (22, 'Материал наружных стен', 'Материал наружных стен здания', 41, 'N', 'Y');
INSERT INTO SpPartsHar (ID, SpPartsTypeHar_ID, Name, K) VALUES (4, 21, 'Асфальтовое покрытие', 1.05), (5, 21, 'Озеленение', 1.02),
 (6, 22, 'Кирпич', 1.1), (7, 22, 'Железобетонные панели', 1);
INSERT INTO SpPartsHarK (ID, Sp_ID, Val, BegDat, EndDat) VALUES (1, 1, 1, '2020-01-01', NULL), (2, 2, 0.9, '2020-01-01', NULL),
 (3, 3, 0.7, '2020-01-01', NULL), (4, 4, 1, '2020-01-01', '2022-12-31'), (5, 4, 1.05, '2023-01-01', NULL), (6, 6, 1.1, '2021-01-01', NULL);

-- the cadastral value is typed in whole roubles and kopecks, at most fifteen digits before the comma
INSERT INTO SpCost (ID, Name, FullName, WorkName, Format, EditFormatRegExp, CanModify) VALUES
 (1, 'Балансовая', 'Балансовая стоимость', 'Balans', '#,##0.00', NULL, 'N'),
 (2, 'Остаточная', 'Остаточная стоимость', 'Ostatok', '#,##0.00', NULL, 'N'),
 (3, 'Кадастровая', 'Кадастровая стоимость', 'CadastrCost', '#,##0.00', '\d{0,15}([.,]\d{0,2})?', 'N'),
 (4, 'Балансовая по распоряжению', 'Изменение балансовой стоимости по распоряжению', 'BalansByOrder', '#,##0.00', NULL, 'N'),
 (5, 'Остаточная по распоряжению', 'Изменение остаточной стоимости по распоряжению', 'OstatokByOrder', '#,##0.00', NULL, 'N');
INSERT INTO SpCode (ID, Name, FullName, WorkName, CanModify) VALUES
 (1, 'ОГРН', 'Основной государственный регистрационный номер', 'OGRN', 'N'),
 (2, 'ОГРНИП', 'ОГРН индивидуального предпринимателя', 'OGRNIP', 'N'),
 (3, 'КПП', 'Код причины постановки на учет', 'KPP', 'N'),
 (4, 'ОКТМО', 'Код ОКТМО', 'OKTMO', 'N'),
 (5, 'ОКВЭД', 'Код вида экономической деятельности', 'OKVED', 'N'),
 (6, 'СНИЛС', 'Страховой номер лицевого счета', 'SNILS', 'N'),
 (7, 'Квартир', 'Количество квартир', 'QuantityFlats', 'N'),
 (8, 'Комнат', 'Количество комнат', 'QuantityRooms', 'N'),
 (9, 'Этажность', 'Количество этажей', 'Floors', 'N'),
 (10, 'Этаж', 'Этаж', 'Floor', 'N'),
 (11, 'Код ГИС ГМП', 'Код участника ГИС ГМП', 'CODEUCHASGISGMP', 'N');

INSERT INTO SpPartsType (ID, Name) VALUES (1, 'Помещение'), (2, 'Часть помещения');
INSERT INTO SpPartsName (ID, Name, SpPartsType_ID, K) VALUES (1, 'Кабинет', 1, 1), (2, 'Коридор', 2, 0.5), (3, 'Подвал', 1, 0.6);
INSERT INTO SpPartsNameK (ID, Sp_ID, Val, BegDat) VALUES (1, 1, 1, '2020-01-01'), (2, 2, 0.5, '2020-01-01'), (3, 3, 0.6, '2020-01-01');
INSERT INTO SpKatBuild (ID, Name, K) VALUES (1, 'Капитальные', 1), (2, 'Деревянные', 0.8), (3, 'Кирпичные', 1);
INSERT INTO SpIncomeForecast (ID, Name, SpKBK_ID, SpKoefList) VALUES (1, 'Доходы от сдачи в аренду имущества', 1, '6, 40'), (2, 'Доходы от аренды земельных участков', 2, NULL);
INSERT INTO SpKatBuildK (ID, Sp_ID, Val, BegDat) VALUES (1, 1, 1, '2020-01-01'), (2, 2, 0.8, '2020-01-01');
INSERT INTO SpBuildYear (ID, Name, BegYear, EndYear) VALUES (1, 'до 1960', 1800, 1959), (2, '1960-1990', 1960, 1990), (3, 'после 1990', 1991, 2100);
INSERT INTO SpWallMaterial (ID, Name) VALUES (1, 'Кирпич'), (2, 'Панель'), (3, 'Дерево');
INSERT INTO SpCreateReason (ID, Name) VALUES (1, 'Постановление о включении в реестр'), (2, 'Новое строительство'), (3, 'Безвозмездная передача');
INSERT INTO SpArhReason (ID, Name, WorkName, PhysicallyLiquidated) VALUES
 (1, 'Списание', 'WriteDown', 'N'),
 (2, 'Приватизация', 'Privat', 'N'),
 (3, 'Объединение дубликатов', 'MergeDuplicates', 'N'),
 (4, 'Снос', 'Demolition', 'Y'),
 (5, 'Продажа', 'Vikup', 'N');
INSERT INTO SpClassificationCategory (ID, Name, WorkName, IsEmergencySystem, NotNeedClassification) VALUES
 (1, 'Аварийность', 'Emergency', 'Y', 'N'),
 (2, 'Непригодность для проживания', 'Uninhabitable', 'Y', 'N'),
 (3, 'Предоставление многодетным семьям', 'GiveObjectToMemberQueue', 'N', 'N'),
 (4, 'Описание участка', 'LandDescript', 'N', 'Y');
INSERT INTO SpClassification (ID, SpClassificationCategory_ID, Name) VALUES
 (1, 1, 'Аварийный, подлежит сносу'), (2, 1, 'Аварийный, подлежит реконструкции'),
 (3, 2, 'Непригоден для проживания'), (4, 3, 'Для индивидуального жилищного строительства');
INSERT INTO SpCheckName (ID, Name, WorkName) VALUES (1, 'Требуется начисление', 'NeedUNachPlat'), (2, 'Начисление выполнено', 'DoneUNachPlat');
-- Flags of the objects themselves.
INSERT INTO SpCheckName (ID, Name, FullName) VALUES
  (900001, 'Объект в аварийном состоянии', 'Объект находится в аварийном состоянии'),
  (900002, 'Требуется капитальный ремонт', 'Требуется капитальный ремонт объекта'),
  (900003, 'Отдельный вход', 'Помещение имеет отдельный вход');
INSERT INTO SpDateName (ID, Name) VALUES (1, 'Дата ввода в эксплуатацию'), (2, 'Дата последнего капитального ремонта');
INSERT INTO SpLocation (ID, Name) VALUES (1, 'Первый этаж жилого дома'), (2, 'Подвал жилого дома');
INSERT INTO SpOtherInfo (ID, Name) VALUES (1, 'Требуется ремонт кровли');
INSERT INTO SpNaznPrim (ID, Name) VALUES (1, 'Под офис');
INSERT INTO SpDescript (ID, Name) VALUES (1, 'Участок огорожен');
INSERT INTO SpMemorialKat (ID, Name, Code) VALUES (1, 'Федерального значения', 'Ф'), (2, 'Регионального значения', 'Р'), (3, 'Местного значения', 'М');
INSERT INTO SpCardLockReason (ID, Name) VALUES (1, 'Арест'), (2, 'Судебный спор');
INSERT INTO SpTransferGNGState (ID, Name, WorkName) VALUES (1, 'На рассмотрении', 'Consideration'), (2, 'Удовлетворено', 'Satisfied'), (3, 'Отказано', 'Denied');
INSERT INTO SpOwnerType (ID, Name, WorkName, UseDolja, MayCross, CanModify) VALUES
 (-2, 'Забалансовый учет', NULL, 'N', 'N', 'N'),
 (1, 'Балансодержатель', 'Balansoderjatel', 'N', 'N', 'N'),
 (2, 'Представитель', NULL, 'N', 'Y', 'N'),
 (3, 'Собственник', 'Owner', 'Y', 'Y', 'N'),
 (4, 'Землепользователь', 'Zemlepolzovatel', 'N', 'N', 'N'),
 (5, 'Наниматель', 'Nanimatel', 'N', 'N', 'N'),
 (6, 'Временный наниматель', 'NanimatelTemp', 'N', 'N', 'N'),
 (7, 'Управляющая компания', 'ManagementCompany', 'N', 'N', 'N'),
 (8, 'Держатель акций', 'Derjatel_accii', 'Y', 'Y', 'N'),
 (9, 'Будущий балансодержатель', 'FutureBalanceHolder', 'N', 'N', 'N'),
 (10, 'Учредитель', 'Founder', 'N', 'Y', 'N'),
 (11, 'Эмитент', 'Emitent', 'N', 'N', 'N'),
 (12, 'Номинальный держатель', 'Nom_derjatel', 'N', 'Y', 'N');
INSERT INTO SpOwnerEndReason (ID, Name) VALUES (1, 'Передача другому балансодержателю'), (2, 'Ликвидация балансодержателя');
INSERT INTO SpHozVed (ID, Name, WorkName) VALUES (1, 'Хозяйственное ведение', 'HV'), (2, 'Оперативное управление', 'OWN'), (3, 'Постоянное бессрочное пользование', 'PBP');
-- transfer levels of the treasury (subject -1) and of the off-balance account (-2)
INSERT INTO buhSpKOSGU (ID, Name, Code, SpOwner_ID) VALUES
 (1, 'Списание с учета', '000', -1), (2, 'Передача внутри муниципального образования', '241', -1),
 (3, 'Безвозмездная передача в другие бюджеты', '242', -1), (4, 'Забалансовый счет 01', '01', -2),
 (5, 'Забалансовый счет 02', '02', -2);
INSERT INTO SpVidSob (ID, Name, WorkName, buhSpKOSGU_ID) VALUES (1, 'Муниципальная', 'Municipal', 2), (2, 'Частная', 'Private', 3),
 (3, 'Государственная', 'State', 3);
INSERT INTO SpServitudeReason (ID, Name) VALUES (1, 'Проход и проезд'), (2, 'Инженерные сети');
INSERT INTO SpKatZem (ID, Name, Code) VALUES
 (1, 'Земли населенных пунктов', '003002000000'), (2, 'Земли сельскохозяйственного назначения', '003001000000'),
 (3, 'Земли промышленности', '003003000000');
INSERT INTO SpZona (ID, Name, FullName, K) VALUES (1, 'Зона 1 (центр)', 'Зона 1 (центр)', 1.3), (2, 'Зона 2', 'Зона 2', 1),
 (3, 'Зона 3 (окраина)', 'Зона 3 (окраина)', 0.8);
INSERT INTO SpZonaK (ID, Sp_ID, Val, BegDat) VALUES (1, 1, 1.3, '2020-01-01'), (2, 2, 1, '2020-01-01'), (3, 3, 0.8, '2020-01-01');

-- Rates the penalty and credit runs read by work name (Ur 5: values by period), with their history.
INSERT INTO SpKoef (ID, Name, FullName, WorkName, Litera, Ur, CanModify) VALUES
 (30, 'Ставка рефинансирования', 'Ключевая ставка Банка России, %', 'RefinancingRate', 'СР', 5, 'N'),
 (31, 'Процентная ставка по рассрочке', 'Процентная ставка по договору рассрочки, %', 'Credit_RateProcent', 'ПС', 5, 'N'),
 (32, 'Срок заморозки суммы', 'Количество месяцев, на которые сумма не изменяется', 'FreezeSumForXMonth', 'ЗС', 5, 'N');
INSERT INTO SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) VALUES
 (2, 30, 16.0, '2023-12-18', '2024-07-28'),
 (3, 30, 18.0, '2024-07-29', '2024-09-15'),
 (4, 30, 19.0, '2024-09-16', '2024-10-27'),
 (5, 30, 21.0, '2024-10-28', NULL),
 (6, 31, 7.5, '2020-01-01', NULL),
 (7, 32, 12, '2020-01-01', NULL);
INSERT INTO SpCode (ID, Name, FullName, WorkName, CanModify) VALUES
 (12, 'Лицевой счет в УФК', 'Лицевой счет администратора доходов в УФК', 'GISGMP_LSvUFK', 'N');
