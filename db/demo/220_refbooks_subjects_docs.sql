INSERT INTO SpOrgF (ID, Name, FullName, Litera) VALUES
 (1, 'ООО', 'Общество с ограниченной ответственностью', 'ООО'), (2, 'АО', 'Акционерное общество', 'АО'),
 (3, 'МУП', 'Муниципальное унитарное предприятие', 'МУП'), (4, 'МБУ', 'Муниципальное бюджетное учреждение', 'МБУ'),
 (5, 'ИП', 'Индивидуальный предприниматель', 'ИП');
INSERT INTO SpSubjType (ID, Name, WorkName, CanModify) VALUES
 (1, 'Арендатор', 'Main', 'N'), (2, 'Субарендатор', 'SubTenant', 'N'), (10, 'Прежний арендатор', 'Previous', 'N'),
 (11, 'Соарендатор', 'CoTenant', 'N'), (20, 'Ликвидирован', 'Liquidated', 'N');
INSERT INTO SpPaspType (ID, Name) VALUES (1, 'Паспорт гражданина РФ'), (2, 'Свидетельство о рождении');
INSERT INTO SpBank (ID, Name, FullName, BIK, KSH) VALUES
 (1, 'Приречный банк', 'АО "Приречный банк"', '046000101', '30101810000000000101'),
 (2, 'Заречный кредит', 'ООО "Банк Заречный кредит"', '046000202', '30101810000000000202'),
 (3, 'Отделение Приречное', 'Отделение Приречное Банка России', '046000001', NULL);
INSERT INTO SpFamily (ID, Name, WorkName) VALUES
 (1, 'Муж', 'Husband'), (2, 'Жена', 'Wife'), (3, 'Сын', 'Son'), (4, 'Дочь', 'Daughter'), (5, 'Ребенок', 'Child');
INSERT INTO SpDocUroven (ID, Name) VALUES (1, 'Муниципальный'), (2, 'Региональный'), (3, 'Федеральный');
INSERT INTO SpDocType (ID, Name, WorkName) VALUES
 (1, 'Постановление', NULL), (2, 'Распоряжение', NULL), (3, 'Договор', NULL), (4, 'Акт приема-передачи', NULL),
 (5, 'Выписка из ЕГРН', NULL), (6, 'Заявление', 'Statement'), (7, 'Договор купли-продажи', 'DogProdaga');
INSERT INTO SpDocIst (ID, Name, Code, SpDocUroven_ID, WorkName) VALUES
 (1, 'Администрация города', '01', 1, NULL), (2, 'Комитет по управлению имуществом', '02', 1, NULL),
 (3, 'Управление Росреестра', '03', 3, NULL), (4, 'Казначейство', '04', 3, 'Kaznach');
-- 1, 2, 4, 5 and 6 are known to the code by id.
INSERT INTO SpDocNapr (ID, Name, WorkName, UseRegInfo, WithAdm, CanModify) VALUES
 (1, 'Включение в реестр', 'Inclusion', 'N', 'Y', 'N'),
 (2, 'Исключение из реестра', 'Exclusion', 'N', 'Y', 'N'),
 (3, 'Основание договора', 'DogOsn', 'N', 'Y', 'N'),
 (4, 'Постановка на баланс', 'Balance', 'N', 'Y', 'N'),
 (5, 'Государственная регистрация права', 'LEGALREGISTRATION', 'Y', 'Y', 'N'),
 (6, 'Право пользования', 'RightOfUse', 'N', 'Y', 'N'),
 (7, 'Заявление о постановке в очередь', 'ZayavkaOchered', 'N', 'Y', 'N'),
 (8, 'Документы о строительстве на участке', 'DOCSBUILDONZU', 'N', 'Y', 'N'),
 (9, 'Оценка', 'Valuation', 'N', 'Y', 'N'),
 (10, 'Переписка', 'Correspondence', 'N', 'Y', 'N'),
 (11, 'Перевод удовлетворен', 'TRANSFERGNGSATISFIED', 'N', 'Y', 'N'),
 (12, 'Отказ в переводе', 'TRANSFERGNGDENIED', 'N', 'Y', 'N'),
 (13, 'Получение высшего образования', 'GettingHigherEducation', 'N', 'Y', 'N'),
 (14, 'Подтверждение приватизации', 'ConfirmationOfPrivatization', 'N', 'Y', 'N'),
 (15, 'Отказ в приватизации', 'DenialOfPrivatization', 'N', 'Y', 'N');
INSERT INTO SpDocState (ID, Name) VALUES (1, 'Действует'), (2, 'Отменен');
INSERT INTO SpCom (ID, Name, IsDel) VALUES (1, 'Комиссия по приватизации', 'N'), (2, 'Аукционная комиссия', 'N'),
 (3, 'Комиссия по списанию имущества', 'Y');
INSERT INTO SpComMember (ID, SpCom_ID, Name) VALUES (1, 1, 'Председатель комиссии'), (2, 1, 'Секретарь комиссии'),
 (3, 2, 'Соколова Е.В.'), (4, 2, 'Матвеев П.Н.'), (5, 2, 'Орлова Т.А.'), (6, 3, 'Кузнецов Д.И.');
INSERT INTO SpReportTheme (ID, Name, WorkName) VALUES (1, 'Общие отчеты', NULL), (2, 'Предварительный просмотр', 'Preview');
INSERT INTO SpFormatReport (ID, Name) VALUES (1, 'Шаблон прежнего формата'), (2, 'Шаблон текущего формата');
-- Theme 2 holds the queries a kind of universal accounting cards may be tied to (WorkName 'Tervo').
INSERT INTO qlSpTheme (ID, Name, WorkName) VALUES (1, 'Общие запросы', NULL), (2, 'Реестры пользовательских карточек', 'Tervo');
INSERT INTO SpQueryParamType (ID, Name) VALUES (1, 'Строка'), (2, 'Строка (подстрока)'), (3, 'Целое'), (4, 'Дата'), (5, 'Число'), (6, 'Список');
INSERT INTO qlSpParamType (ID, Name) SELECT ID, Name FROM SpQueryParamType;
INSERT INTO qlSpObjType (ID, Name) VALUES (1, 'Объекты учета'), (2, 'Субъекты'), (3, 'Договоры'), (4, 'Начисления и платежи');
INSERT INTO SpOperStatus (ID, Name) VALUES (0, 'Выполнено'), (1, 'Выполнено с замечаниями'), (2, 'Отказано');
INSERT INTO SpMassOper (ID, Name, Code, ProcName, IsSystem) VALUES
 (1, 'Распределение участков многодетным семьям', '{A7035714-6602-4B02-93BD-BCD17E3F79AE}', 'MassOperDistributionObjCMC', 'Y'),
 (2, 'Смена состояния', '{3C1D6E2A-5B7F-4E0D-9C2A-1F4B8D6E7A01}', 'MassOperChangeState', 'Y');

-- Parties of a contract the payment and credit windows pick by their work names.
INSERT INTO SpSubjType (ID, Name, WorkName, CanModify) VALUES
  (30, 'Кредитная организация', 'CreditOrganization', 'N'),
  (31, 'Куратор проекта', 'ProjectCurator', 'N');

-- Report template formats: 3 .dot, 4 .ott, 5 .xlt besides the two report designers.
INSERT INTO SpFormatReport (ID, Name, FullName) VALUES
  (3, 'Шаблон Word', 'Шаблон документа Word (.dot)'),
  (4, 'Шаблон Writer', 'Шаблон текстового документа (.ott)'),
  (5, 'Шаблон Excel', 'Шаблон книги Excel (.xlt)');

INSERT INTO SpRepresentativeType (ID, Name, FullName, MayCross) VALUES
  (1, 'По доверенности', 'Представитель по доверенности', 'Y'),
  (2, 'Законный представитель', 'Законный представитель', 'N'),
  (3, 'Конкурсный управляющий', 'Конкурсный управляющий', 'N');

-- Bankruptcy procedures in their order, and the states of a case.
INSERT INTO SpBankrot (ID, Name, FullName, NoPenja) VALUES
  (1, 'Наблюдение', 'Процедура наблюдения', 'N'),
  (2, 'Финансовое оздоровление', 'Финансовое оздоровление', 'N'),
  (3, 'Внешнее управление', 'Внешнее управление', 'Y'),
  (4, 'Конкурсное производство', 'Конкурсное производство', 'Y'),
  (5, 'Мировое соглашение', 'Мировое соглашение', 'N');
INSERT INTO SpBankrotState (ID, Name, FullName, CanModify) VALUES
  (1, 'Заявление подано', 'Заявление о признании банкротом подано', 'N'),
  (2, 'Дело возбуждено', 'Дело о банкротстве возбуждено', 'N'),
  (3, 'Дело прекращено', 'Производство по делу прекращено', 'N');

INSERT INTO SpDolgReason (ID, Name) VALUES
  (1, 'Просрочка арендной платы'), (2, 'Неуплата пеней'), (3, 'Решение суда не исполнено');

-- Financial statements: categories, sections in a category, the report periods and the lines.
INSERT INTO SpBalansCategory (ID, Name, FullName) VALUES
  (1, 'Бухгалтерский баланс', 'Бухгалтерский баланс'),
  (2, 'Отчет о финансовых результатах', 'Отчет о финансовых результатах');
INSERT INTO SpBalansRazdel (ID, Name, FullName) VALUES
  (1, 'Внеоборотные активы', 'Раздел I. Внеоборотные активы'),
  (2, 'Оборотные активы', 'Раздел II. Оборотные активы'),
  (3, 'Капитал и резервы', 'Раздел III. Капитал и резервы'),
  (4, 'Доходы и расходы', 'Доходы и расходы по обычным видам деятельности');
INSERT INTO SpBalansPeriod (ID, Name, FullName) VALUES
  (1, 'I квартал', 'Первый квартал'), (2, 'Полугодие', 'Первое полугодие'),
  (3, '9 месяцев', 'Девять месяцев'), (4, 'Год', 'Отчетный год');
INSERT INTO SpBalans (ID, Name, FullName, Code, SpBalansCategory_ID, SpBalansRazdel_ID, IsRazdelTotal, IsCategoryTotal) VALUES
  (1, 'Основные средства', 'Основные средства', '1150', 1, 1, 'N', 'N'),
  (2, 'Итого по разделу I', 'Итого по разделу I', '1100', 1, 1, 'Y', 'N'),
  (3, 'Запасы', 'Запасы', '1210', 1, 2, 'N', 'N'),
  (4, 'Денежные средства', 'Денежные средства и денежные эквиваленты', '1250', 1, 2, 'N', 'N'),
  (5, 'Итого по разделу II', 'Итого по разделу II', '1200', 1, 2, 'Y', 'N'),
  (6, 'Баланс', 'Баланс', '1600', 1, NULL, 'N', 'Y'),
  (7, 'Уставный капитал', 'Уставный капитал', '1310', 1, 3, 'N', 'N'),
  (8, 'Выручка', 'Выручка', '2110', 2, 4, 'N', 'N'),
  (9, 'Чистая прибыль', 'Чистая прибыль (убыток)', '2400', 2, 4, 'N', 'Y');

-- Object kinds of the reports: contracts and supplementary agreements, land lease export, general
-- and mass-operation reports (the other ids are the registers).
INSERT INTO SpRepObj (ID, Name) VALUES
  (117, 'Дополнительные соглашения к договорам аренды'),
  (165, 'Договоры аренды имущества'),
  (170, 'Выгрузка договоров аренды земли'),
  (172, 'Дополнительные соглашения к договорам аренды земли'),
  (175, 'Договоры аренды земли'),
  (250, 'Общие отчеты'),
  (260, 'Отчеты массовых операций');

-- More operations of the mass-operation menu with their parameter cards, and the defaults of one.
INSERT INTO SpMassOper (ID, Name, Code, ProcName, ParamsCardName, IsSystem, OrderField, SpRepObj_ID, SpReestrIDList, IsExternal) VALUES
 (3, 'Добавление документа', '{5E2B7C41-0D3A-4F6E-8B19-7A4C2D9E1F03}', 'MassOperAddDocToObject', 'DOCPARAMS', 'Y', 3, 260, '1, 2, 20, 110', 'N'),
 (4, 'Установка признака', '{9B4E1A72-3C5D-4E8F-A061-2D7B9C3E5F14}', 'MassOperChecks', 'CHECKSPARAMS', 'Y', 4, 260, '1, 2, 20', 'N'),
 (5, 'Изменение стоимости', '{C71F3D29-8E4A-4B6C-9D02-5A1E7B3C9F25}', 'MassOperCost', 'COSTPARAMS', 'Y', 5, 260, '1, 2, 20, 110', 'N'),
 (6, 'Изменение адреса', '{2A9D6E13-7B4C-4F0E-8A35-1C6B9D2E7F36}', 'MassOperAddChangeAddress', 'ADRPARAMS', 'Y', 6, 260, '1, 2, 20, 110', 'N'),
 (101, 'Движение объектов: намерение', '{4D8A1C55-2E6B-4A7F-9B13-6C0E8D2A4F47}', 'MassOperSettledEstateIntention', 'SETTLEDESTATEINTENTION', 'Y', 101, 260, '1, 2, 20', 'N'),
 (102, 'Движение объектов: факт', '{7E1B3D66-4F8C-4B90-8C24-9D1F0E3B5A58}', 'MassOperSettledEstateFact', 'SETTLEDESTATEFACT', 'Y', 102, 260, '1, 2, 20', 'N'),
 (103, 'Списание имущества', '{1F2C4E77-5A9D-4CA1-9D35-0E2A1F4C6B69}', 'MassOperWriteDownEstate', 'WRITEDOWNESTATE', 'Y', 103, 260, '1, 2, 20', 'N'),
 (104, 'Привязка к земельному участку', '{3A4D5F88-6B0E-4DB2-8E46-1F3B2A5D7C7A}', 'MassOperObjLand', 'OBJLANDPARAMS', 'Y', 104, 260, '1, 2', 'N'),
 (105, 'Изменение типа и вида объекта', '{5B6E7A99-7C1F-4EC3-9F57-2A4C3B6E8D8B}', 'MassOperPomTypeKind', 'POMTYPEKIND', 'Y', 105, 260, '1, 2', 'N'),
 (106, 'Добавление классификации', '{6C7F8BAA-8D2A-4FD4-8A68-3B5D4C7F9E9C}', 'MassOperClassification', 'CLASSIFICATIONPARAMS', 'Y', 106, 260, '1, 2, 20', 'N'),
 (107, 'Добавление субъекта права', '{8D9A9CBB-9E3B-40E5-9B79-4C6E5D8A0FAD}', 'MassOperOwners', 'OWNERSPARAMS', 'Y', 107, 260, '1, 2, 20', 'N'),
 -- armed only by an outside document program through the automation object, so not in the menu
 (108, 'Добавление документа', '{6B7AE2F7-5442-42DE-8314-8AADD1E022E3}', 'MassOperAddDocToObject', 'DOCPARAMS', 'Y', 108, 260, '1, 2, 20, 110', 'Y');
UPDATE SpMassOper SET OrderField = ID, ParamsCardName = 'CHANGESTATE', SpRepObj_ID = 260, SpReestrIDList = '1, 2, 20, 110' WHERE ID = 2;
UPDATE SpMassOper SET OrderField = ID WHERE ID = 1;
INSERT INTO SpMassOperParams (ID, SpMassOper_ID, Name, WorkName, VarType, Val, ValStr, ReadOnly) VALUES
 (1, 2, 'Новое состояние', 'NewSpState_ID', 1, '3', 'Архивный', 'N'),
 (2, 4, 'Признак', 'SpCheckName_ID', 1, '1', 'Требуется начисление', 'N');

-- Profiles of the register menu.
INSERT INTO SpProfile (ID, Name, FullName, WorkName) VALUES
 (1, 'Полный', 'Все реестры и справочники', 'Full'),
 (2, 'Аренда', 'Договоры аренды и платежи', 'Arenda');

-- Directions the balance export and the publication and change windows look up, and the notice kinds.
INSERT INTO SpDocNapr (ID, Name, WorkName, UseRegInfo, WithAdm, CanModify) VALUES
 (16, 'Сведения БТИ', 'InformationBTI', 'N', 'N', 'N'),
 (17, 'Включение в муниципальную собственность', 'InclusionInMunicipalProperty', 'N', 'N', 'N'),
 (18, 'Исключение объекта с баланса', 'RemovalObjectFromBalance', 'N', 'N', 'N'),
 (19, 'Проектно-изыскательские работы', 'PIR', 'N', 'N', 'N'),
 (20, 'Публикация', 'Publication', 'N', 'N', 'N'),
 (21, 'Изменение договора', 'Change', 'N', 'N', 'N'),
 (22, 'Регистрация права собственности (доля не муниципальная)', 'LegalRegOwnerNotMunShare', 'Y', 'N', 'N');
INSERT INTO SpDocType (ID, Name, WorkName, Litera) VALUES
 (8, 'Уведомление об уточнении платежа', 'UV', 'УВ'),
 (9, 'Уведомление об уточнении платежа (заявка)', 'UV_ZP', 'УЗ');

-- Document templates: the council's resolution on the property register serves the premises
-- registers (object 119 has a document made from it); the lease regulation serves the land registers and lets
-- its documents keep their own requisites.
INSERT INTO SpDocsTemplate (ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, Prim, IsDel, CanDocsEdit) VALUES
  (1, '125-п', timestamp '2019-04-15', 1, 1, 1, 1, 'Постановление о порядке ведения реестра муниципального имущества',
   'Принято на заседании администрации города', 'N', 'N'),
  (2, '48-р', timestamp '2021-02-01', 3, 2, 2, 1, 'Распоряжение об утверждении положения об аренде земельных участков', NULL, 'N', 'Y'),
  (3, '17-п', timestamp '2012-06-20', 1, 1, 1, 2, 'Постановление о реестре (утратило силу)', NULL, 'Y', 'N');
INSERT INTO SpDocsTemplateR (ID, Sp_ID, SpReestr_ID) VALUES (1, 1, 1), (2, 1, 2), (3, 2, 15);
