INSERT INTO SpPeriodType (ID, Name) VALUES (1, 'Месяц'), (2, 'Квартал'), (3, 'Год');
INSERT INTO SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod) VALUES
 (1, 'Январь', 1, 1, 1, 1), (2, 'Февраль', 1, 2, 2, 2), (3, 'Март', 1, 3, 3, 3), (4, 'Апрель', 1, 4, 4, 4),
 (5, 'Май', 1, 5, 5, 5), (6, 'Июнь', 1, 6, 6, 6), (7, 'Июль', 1, 7, 7, 7), (8, 'Август', 1, 8, 8, 8),
 (9, 'Сентябрь', 1, 9, 9, 9), (10, 'Октябрь', 1, 10, 10, 10), (11, 'Ноябрь', 1, 11, 11, 11), (12, 'Декабрь', 1, 12, 12, 12),
 (13, 'I квартал', 2, 1, 3, 1), (14, 'II квартал', 2, 4, 6, 2), (15, 'III квартал', 2, 7, 9, 3), (16, 'IV квартал', 2, 10, 12, 4),
 (17, 'Год', 3, 1, 12, 1);
-- Rent falls due on the last day of its period (a day past the month's end is cut to it).
UPDATE SpPeriod SET NachApMes = EndMes, NachApDay = 31;
INSERT INTO SpUNPState (ID, Name, CanModify) VALUES (1, 'Новая', 'N'), (2, 'Текущая', 'N'), (3, 'Удалена', 'N'), (14, 'Промежуточная', 'N');
-- States of payment documents as the import, correction and distribution steps set them.
INSERT INTO SpPlatState (ID, Name, BuhEnabled) VALUES (1, 'Обычный', 'Y'), (10, 'Ошибочный', 'N'), (11, 'Уточнен частично', 'Y'),
  (12, 'Справочный', 'N'), (50, 'Заявка', 'N'), (51, 'Заявка исполнена', 'N'), (60, 'Требует уточнения', 'Y'),
  (61, 'Уточнен уведомлениями', 'Y'), (62, 'Уточнен', 'Y'), (72, 'Отказ в уточнении', 'N');
INSERT INTO SpKBK (ID, Name, KBK, TekKBK, SpPlatState_ID) VALUES
 (1, 'Аренда имущества', '90211105074040000120', '90211105074040000120', 1),
 (2, 'Аренда земли', '90211105012040000120', '90211105012040000120', 1),
 (3, 'Пени по аренде', '90211607090040000140', '90211607090040000140', 1);
INSERT INTO SpKBKHist (ID, Sp_ID, KBK, BegDat) VALUES (1, 1, '90211105074040000120', '2020-01-01'), (2, 2, '90211105012040000120', '2020-01-01'), (3, 3, '90211607090040000140', '2020-01-01');
-- Each scheme belongs to the payments register whose contracts may take it.
INSERT INTO SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP, SpUNPReestr_ID) VALUES
 (1, 'Ежемесячно', 1, 'LAutoNachAP_ThP', 200), (2, 'Ежеквартально', 2, 'LAutoNachAP_ThP', 210),
 (3, 'Ежегодно', 3, 'LAutoNachAP_ThP', 210), (4, 'Ежеквартально (имущество)', 2, 'LAutoNachAP_ThP', 200),
 (5, 'Ежемесячно (купля-продажа)', 1, 'LAutoNachAP_ThP', 220);
INSERT INTO SpUNPReestr (ID, Name, MenuName, UNP_Ar, WithKBK, BuhEnabled, KBKLabel, Enabled, SpUNPThreme_ID, ForLand) VALUES
 (200, 'Аренда имущества', 'Аренда имущества', 'Y', 'Y', 'N', 'КБК', 'Y', 1, 'N'),
 (210, 'Аренда земли', 'Аренда земли', 'Y', 'Y', 'N', 'КБК', 'Y', 2, 'Y'),
 (220, 'Купля-продажа', 'Купля-продажа', 'N', 'Y', 'N', 'КБК', 'Y', 1, 'N'),
 (240, 'Все реестры', 'Все реестры', 'N', 'Y', 'N', 'КБК', 'Y', NULL, 'N'),
 (245, 'Пени по КБК', 'Пени по КБК', 'N', 'Y', 'N', 'КБК', 'Y', NULL, 'N');
-- The property register prices its contracts by the full premises calculation, the land register by
-- the land calculation; the rent registers
-- charge penalties of 1/300 of the refinancing rate a day.
UPDATE SpUNPReestr SET ArCalcSum = 'aArCalcSum' WHERE ID = 200;
UPDATE SpUNPReestr SET ArCalcSum = 'LArCalcSum' WHERE ID = 210;
UPDATE SpUNPReestr SET SpKoef_ID = 30, Down = 300 WHERE ID IN (200, 210);
-- Imported payments land in the register of unrecognised ones; the system's post-import step files each
-- into the register its budget code names.
INSERT INTO SpUNPReestr (ID, Name, MenuName, UNP_Ar, WithKBK, BuhEnabled, KBKLabel, Enabled, ForLand) VALUES
 (255, 'Нераспознанные платежи', 'Нераспознанные платежи', 'N', 'Y', 'N', 'КБК', 'N', 'N');
UPDATE SpUNPReestr SET AutoImportPlat = 'LAutoImportPlat' WHERE ID IN (200, 210, 220, 245, 255);
INSERT INTO SpMainNPType (ID, Name) VALUES (1, 'Начисление'), (2, 'Платеж'), (3, 'Пени'), (200, 'Зачет платежа'), (201, 'Возврат платежа');
INSERT INTO buhSpAccount (ID, Name, Code) VALUES (1, 'Расчеты по доходам от аренды', '205.21'), (2, 'Доходы текущего периода', '401.10');
INSERT INTO buhSpTrans (ID, Name, DT_ID, KT_ID, SumSign) VALUES (1, 'Начисление арендной платы', 1, 2, 1), (2, 'Поступление платежа', 2, 1, -1);
INSERT INTO SpUNPType (ID, Name, SpKBK_ID, SpMainNPType_ID, buhSpTrans_ID, IsStorn) VALUES
 (1, 'Начисление арендной платы', 1, 1, 1, 'N'), (2, 'Оплата арендной платы', 1, 2, 2, 'N'), (3, 'Начисление пени', 3, 3, 1, 'N');
INSERT INTO SpPlatDocType (ID, Name) VALUES (1, 'Платежное поручение'), (2, 'Квитанция');
INSERT INTO SpPlatOperType (ID, Name) VALUES
 (10, 'Импорт платежей'), (20, 'Откат импорта платежей'), (21, 'Откат распределения платежей'),
 (30, 'Автоначисление арендной платы'), (40, 'Автоначисление пени'), (41, 'Автоначисление пени по договору'),
 (100, 'Начисление арендной платы'), (101, 'Начисление арендной платы по договору'),
 (110, 'Импорт платежных документов'), (130, 'Распределение платежей по плательщикам'),
 (135, 'Распределение платежей по договорам'), (136, 'Распределение платежей по договорам пропорционально'),
 (137, 'Распределение платежей плательщика по договорам'), (138, 'Распределение платежей плательщика по договорам пропорционально'),
 (140, 'Начисление сальдо'), (150, 'Начисление пени'), (160, 'Возврат распределенных платежей'),
 (170, 'Перерасчет арендной платы по формуле'), (180, 'Начисление по договору выкупа с рассрочкой'),
 (200, 'Начисление взносов на капитальный ремонт');
INSERT INTO SpPoluchType (ID, Name) VALUES (1, 'Получатель арендной платы'), (2, 'Получатель пени');
INSERT INTO SpAuctionPravo (ID, Name) VALUES (1, 'Право аренды'), (2, 'Право собственности');
INSERT INTO SpAuctionWayToSell (ID, Name) VALUES (1, 'Аукцион'), (2, 'Конкурс');
INSERT INTO SpQType (ID, Name) VALUES (1, 'Письмо'), (2, 'Заявление');
-- The export journal's state groups: 0 not queued, 1 queued, 2 in exchange, 3 exported, 4 finished,
-- 9 held back (queued only together with a row of group 0 or 2).
INSERT INTO UINSpMainState (ID, Name) VALUES (0, 'Не поставлено в очередь'), (1, 'В очереди на выгрузку'),
  (2, 'Обмен с ГИС ГМП'), (3, 'Выгружено'), (4, 'Завершено'), (9, 'Выгрузка приостановлена');
INSERT INTO UINSpState (ID, Name, UINSpMainState_ID) VALUES (0, 'Не поставлен в очередь', 0),
  (1, 'Поставлен в очередь на выгрузку', 1), (2, 'Передан в ГИС ГМП', 2), (3, 'Аннулирование передано', 2),
  (4, 'Сквитирован полностью', 4), (5, 'Нет ЕИП у субъекта', 0), (7, 'Принят ГИС ГМП', 3), (9, 'Выгрузка приостановлена', 9),
  (19, 'Квитирование к отправке', 3), (100, 'Отсутствует ЕИП у субъекта начисления', 2), (106, 'Отклонен ГИС ГМП', 2);
INSERT INTO UINSpStatus (ID, Name) VALUES (1, 'Новый'), (2, 'Изменен');
INSERT INTO UINSpKvitir (ID, Name) VALUES (1, 'Сквитирован'), (2, 'Не сквитирован');
INSERT INTO krSpReestr (ID, Name, CanModify) VALUES (101, 'Жилой фонд', 'N'), (102, 'Нежилой фонд', 'N');
-- Operation kinds of contributions (family 11) and of their penalties (family 12); the main kind
-- says accrual (1), payment (2) or opening balance (20).
INSERT INTO krSpNPType (ID, Name, SpMainNPType_ID, ForNach_ID) VALUES
  (1, 'Взнос на капитальный ремонт', 1, 11), (2, 'Оплата взноса', 2, 11),
  (11, 'Начисление взноса за период', 1, 11), (12, 'Начисление пени', 1, 12), (13, 'Оплата пени', 2, 12),
  (20, 'Входящее сальдо', 20, 11),
  -- the payment documents of the operators: contributions and penalties received
  (21, 'Поступление взносов от оператора', 2, 11), (22, 'Поступление пени от оператора', 2, 12);
INSERT INTO krSpSubj (ID, Name, Subj_ID, krSpReestr_ID, DefAutoFix, SpPeriodType_ID, SubjName, StartKapRemontDat) VALUES
  (1, 'ООО «УК Уютный дом»', 306, 101, 'Y', 1, 'ООО «УК Уютный дом»', '2015-01-01');

INSERT INTO SpCheckDogNum (ID, Name, WorkName) VALUES (1, 'Без проверки', 'None'), (2, 'Уникален в пределах вида договора', 'UniqueInKind');
INSERT INTO SpDogTypeCategoryNum (ID, Name) VALUES (1, 'Договоры аренды');
INSERT INTO SpDogTypeCategory (ID, Name, Litera, NTemplate, SpDogTypeCategoryNum_ID) VALUES (1, 'Аренда', 'А', '[Н(3)]-А/[ГодДатыПодписания]', 1);
-- The planned sums of the leases are per payment period (ApForYear 'N').
INSERT INTO SpArDogType (ID, Name, MenuName, SpUNPReestr_ID, SpCheckDogNum_ID, SpDogTypeCategory_ID, IsWithoutMoney, CanModify) VALUES
 (127, 'Залог имущества', 'Залог', NULL, 1, NULL, 'Y', 'N'),
 (113, 'Аренда имущества', 'Аренда', 200, 2, 1, 'N', 'N'),
 (131, 'Приватизация', 'Приватизация', 220, 1, NULL, 'N', 'N'),
 (133, 'Купля-продажа имущества', 'Купля-продажа', 220, 1, NULL, 'N', 'N'),
 (154, 'Налоговый потенциал имущества', 'Налоговый потенциал', NULL, 1, NULL, 'Y', 'N'),
 (159, 'Специализированный найм', 'Спецнайм', NULL, 1, NULL, 'Y', 'N'),
 (161, 'Социальный найм', 'Соцнайм', NULL, 1, NULL, 'Y', 'N'),
 (183, 'Мена', 'Мена', NULL, 1, NULL, 'Y', 'N'),
 (186, 'Дарение', 'Дарение', NULL, 1, NULL, 'Y', 'N');
INSERT INTO SpLArDogType (ID, Name, MenuName, SpUNPReestr_ID, SpCheckDogNum_ID, IsWithoutMoney, CanModify) VALUES
 (126, 'Залог земельных участков', 'Залог ЗУ', NULL, 1, 'Y', 'N'),
 (155, 'Налоговый потенциал земельных участков', 'Налоговый потенциал ЗУ', NULL, 1, 'Y', 'N'),
 (157, 'Аренда земельных участков', 'Аренда ЗУ', 210, 2, 'N', 'N'),
 (143, 'Безвозмездное пользование земельными участками', 'Безвозмездное пользование', NULL, 1, 'Y', 'N'),
 (169, 'Купля-продажа земельных участков', 'Купля-продажа ЗУ', 220, 1, 'N', 'N');
UPDATE SpArDogType SET ApForYear = 'N' WHERE ID = 113;
UPDATE SpLArDogType SET ApForYear = 'N' WHERE ID = 157;
INSERT INTO SpArType (ID, Name, WorkName) VALUES (1, 'Аренда', NULL), (2, 'Мена', 'Mena'), (3, 'Безвозмездное пользование', NULL);
INSERT INTO SpLArType (ID, Name) VALUES (1, 'Аренда'), (2, 'Безвозмездное пользование');
INSERT INTO SpArForm (ID, Name) VALUES (1, 'По результатам аукциона'), (2, 'По результатам конкурса'), (3, 'Без проведения торгов');
INSERT INTO SpEndReason (ID, Name) VALUES (1, 'Истечение срока'), (2, 'Расторжение по соглашению сторон');
INSERT INTO SpLEndReason (ID, Name) VALUES (1, 'Истечение срока'), (2, 'Выкуп участка');
INSERT INTO SpBegMoment (ID, Name) VALUES (1, 'С даты заключения'), (2, 'С даты передачи');
INSERT INTO SpLBegMoment (ID, Name) VALUES (1, 'С даты заключения'), (2, 'С даты регистрации');
INSERT INTO SpAuctionState (ID, Name) VALUES (1, 'Объявлен'), (2, 'Состоялся'), (3, 'Не состоялся');

INSERT INTO SpLOblNazn (ID, Name, SpKatZem_ID) VALUES (1, 'Жилая застройка', 1), (2, 'Общественно-деловая застройка', 1);
INSERT INTO SpLComNazn (ID, Name, SpKatZem_ID, SpLOblNazn_ID) VALUES (1, 'Индивидуальное жилищное строительство', 1, 1), (2, 'Магазины', 1, 2);
INSERT INTO SpLKNazn (ID, Name, K) VALUES (1, 'Для индивидуального жилищного строительства', 0.3), (2, 'Для размещения объектов торговли', 1.5);
INSERT INTO SpLNazn (ID, Name, K, SpKatZem_ID, SpLComNazn_ID, SpLOblNazn_ID) VALUES (1, 'Под жилой дом', 0.3, 1, 1, 1), (2, 'Под магазин', 1.5, 1, 2, 2);
INSERT INTO SpLNaznK (ID, Sp_ID, Val, BegDat) VALUES (1, 1, 0.3, '2020-01-01'), (2, 2, 1.5, '2020-01-01');
INSERT INTO SpLZNazn (ID, Name, K, SpKatZem_ID) VALUES (1, 'Жилая застройка', 1, 1), (2, 'Торговля', 2, 1);
INSERT INTO SpLZNaznK (ID, Sp_ID, Val, BegDat) VALUES (1, 1, 1, '2020-01-01'), (2, 2, 2, '2020-01-01');
INSERT INTO SpZonaNazn (ID, SpZona_ID, SpLZNazn_ID, SpLArDogType_ID, K) VALUES (1, 1, 2, 157, 2.5), (2, 2, 2, 157, 2);
INSERT INTO SpZonaNaznK (ID, SpZona_ID, SpLZNazn_ID, SpLArDogType_ID, Val, BegDat) VALUES (1, 1, 2, 157, 2.5, '2020-01-01'), (2, 2, 2, 157, 2, '2020-01-01');

-- Lines of the run protocols by what the run did.
INSERT INTO SpArProtocol (ID, Name, WorkName) VALUES
  (1, 'Начисление арендной платы', 'NachAP'),
  (2, 'Начисление арендной платы за неполный период', 'NachAPPart'),
  (3, 'Удаление прежних начислений', 'DelNach'),
  (4, 'Пропуск договора', 'SkipDog'),
  (10, 'Импорт платежного документа', 'ImportPlat'),
  (40, 'Начисление пени', 'NachPenja'),
  (41, 'Пропуск начисления пени', 'SkipPenja'),
  (50, 'Распределение платежа', 'PlatDistrib'),
  (51, 'Платеж не распределен', 'PlatNotDistrib'),
  (55, 'Распределение по плательщику', 'PlatSubj'),
  (56, 'Распределение по договору', 'PlatDog'),
  (57, 'Распределение пропорционально долгу', 'PlatProp'),
  (58, 'Переплата', 'PlatOver'),
  (60, 'Начисление сальдо', 'NachSaldo'),
  (61, 'Сальдо не начислено', 'SkipSaldo'),
  (70, 'Возврат распределенного платежа', 'ReturnPlat'),
  (80, 'Расчет плановой суммы', 'CalcAP'),
  (81, 'Плановая сумма не изменилась', 'CalcAPSame'),
  (82, 'Плановая сумма не рассчитана', 'CalcAPErr'),
  (83, 'Нет формулы расчета', 'CalcAPNoFormula');

INSERT INTO BuhSpMainTrans (ID, Name) VALUES (1, 'Начисления'), (2, 'Поступления'), (3, 'Сторнирование');
UPDATE buhSpTrans SET BuhSpMainTrans_ID = ID WHERE ID IN (1, 2);

INSERT INTO krBuhSpAccount (ID, Name, Code) VALUES (1, 'Расчеты по взносам', '205.41'), (2, 'Доходы по взносам', '401.10');
INSERT INTO krBuhSpTrans (ID, Name, DT_ID, KT_ID, SumSign) VALUES
  (1, 'Начисление взносов', 1, 2, 1), (2, 'Поступление взносов', 2, 1, 1);

-- An auction for the lease right ends in a lease contract, one for the ownership in a sale.
INSERT INTO SpAuctionDogType (ID, SpAuctionPravo_ID, SpArDogType_ID) VALUES (1, 1, 113), (2, 2, 133);
INSERT INTO SpAuctionStateReason (ID, Name) VALUES
  (1, 'Не подано ни одной заявки'), (2, 'Подана одна заявка'), (3, 'Отказ организатора');
INSERT INTO SpAuctionConsiderRes (ID, Name) VALUES (1, 'Заявки допущены'), (2, 'Отказано в допуске');
INSERT INTO SpAuctionDiscReason (ID, Name) VALUES (1, 'Не внесен задаток'), (2, 'Неполный пакет документов');
INSERT INTO SpSeller (ID, Name) VALUES (1, 'Комитет по управлению имуществом'), (2, 'Фонд имущества города');

-- Work names the windows look the rows up by.
UPDATE SpAuctionState SET WorkName = 'Held' WHERE ID = 2;
INSERT INTO SpAuctionWayToSell (ID, Name, WorkName) VALUES (3, 'Продажа посредством публичного предложения', 'SALEPUBLICOFFER');
UPDATE SpArDogType SET WorkName = 'MENA' WHERE ID = 183;

-- Main kinds besides accrual and payment: other accruals (5), balance (20), reference rows never counted (90).
INSERT INTO SpMainNPType (ID, Name) VALUES (5, 'Прочее начисление'), (20, 'Сальдо'), (90, 'Справочно');

-- The accrual and payment kinds the runs write, by line (ForNach_ID 10 actual use, 11 rent, 12 penalty,
-- 13 percents), and kinds found by their work names.
INSERT INTO SpUNPType (ID, Name, SpKBK_ID, SpMainNPType_ID, ForNach_ID, buhSpTrans_ID, IsStorn, Use_SpKBK_ID_ForPenja, ShowUseProcent, WorkName) VALUES
  (8, 'Начисление за неполный период', 1, 1, 11, 1, 'N', 'N', 'N', NULL),
  (9, 'Начисление по итогам аукциона', 1, 1, 11, 1, 'N', 'N', 'N', NULL),
  (10, 'Начисление за фактическое использование', 1, 1, 10, 1, 'N', 'N', 'N', NULL),
  (11, 'Начисление арендной платы по графику', 1, 1, 11, 1, 'N', 'N', 'N', NULL),
  (12, 'Начисление пени по договору', 3, 1, 12, 1, 'N', 'N', 'N', NULL),
  (13, 'Начисление процентов', 1, 1, 13, 1, 'N', 'N', 'Y', NULL),
  (19, 'Начисление пени по КБК пеней', 3, 1, 12, 1, 'N', 'Y', 'N', NULL),
  (20, 'Сальдо на начало', 1, 20, 11, NULL, 'N', 'N', 'N', NULL),
  (21, 'Оплата по платежному документу', 1, 2, 11, 2, 'N', 'N', 'N', NULL),
  (22, 'Оплата пени по платежному документу', 3, 2, 12, 2, 'N', 'N', 'N', NULL),
  (300, 'Пени по решению суда', 3, 1, 12, 1, 'N', 'N', 'N', 'PE_For_AP_ReshSud'),
  (301, 'Задолженность в деле о банкротстве', 1, 5, 11, 1, 'N', 'N', 'N', 'AP_Bankrot');

-- The books' rows carry their full names as the record dialog writes them (a row without one cannot be saved).
UPDATE SpKBK SET FullName = Name WHERE FullName IS NULL;
UPDATE SpKBK SET SpUNPReestr2_ID = CASE ID WHEN 1 THEN 200 WHEN 2 THEN 210 WHEN 3 THEN 245 END WHERE ID IN (1, 2, 3);
UPDATE krSpSubj SET FullName = Name WHERE FullName IS NULL;
UPDATE SpArDogType SET FullName = Name WHERE FullName IS NULL;
UPDATE SpLArDogType SET FullName = Name WHERE FullName IS NULL;
