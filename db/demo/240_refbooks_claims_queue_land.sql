INSERT INTO SpIskKat (ID, Name) VALUES (1, 'Взыскание задолженности'), (2, 'Расторжение договора');
INSERT INTO SpIskState (ID, Name, IsFinal) VALUES (1, 'В работе', 'N'), (2, 'Завершен', 'Y');
INSERT INTO SpIskResult (ID, Name) VALUES (1, 'Удовлетворен'), (2, 'Отказано');
INSERT INTO SpIskEtap (ID, Name, Sequence) VALUES (1, 'Претензия', 1), (2, 'Подача иска', 2), (3, 'Судебное заседание', 3), (4, 'Исполнительное производство', 4);
INSERT INTO SpSudKat (ID, Name) VALUES (1, 'Арбитражные суды'), (2, 'Суды общей юрисдикции');
INSERT INTO SpSud (ID, Name, SpSudKat_ID, AdrStr) VALUES
 (1, 'Арбитражный суд Приречной области', 1, 'г. Заречноводск, ул. Советская, 12'),
 (2, 'Центральный районный суд г. Заречноводска', 2, 'г. Заречноводск, пр-кт Мира, 5');
INSERT INTO SpSudFIO (ID, Name, SpSud_ID) VALUES
 (1, 'Кравцова Елена Викторовна', 1), (2, 'Белоусов Андрей Петрович', 1), (3, 'Гущина Ольга Ивановна', 2);
INSERT INTO SpSudResult (ID, Name) VALUES (1, 'Иск удовлетворен'), (2, 'В иске отказано');

INSERT INTO SpCMCKindGroup (ID, Name) VALUES (1, 'Земельные участки');
INSERT INTO SpCMCNumOrderBy (ID, Name) VALUES
 (1, 'По дате подачи заявления'), (2, 'По дате и времени подачи'), (3, 'По дате сбора документов'),
 (4, 'По номеру заявления'), (5, 'По дате подачи с учетом льгот');
INSERT INTO SpCMCKind (ID, Name, SpCMCKindGroup_ID, SpCMCNumOrderBy_ID, DisableAutoReNum, CanModify) VALUES
 (190, 'Очередь многодетных семей на участки для ИЖС', 1, 1, 'N', 'N');
INSERT INTO SpCMCReasonIn (ID, Name) VALUES (1, 'Заявление гражданина');
INSERT INTO SpCMCReasonOut (ID, Name, WorkName) VALUES (1, 'Предоставлен участок', 'Granted'), (2, 'Достижение детьми предельного возраста', 'AgeLimit');
INSERT INTO SpCMCStage (ID, Name, WorkName, CanModify) VALUES
 (1, 'Рассмотрение вариантов', 'OptionConsideration', 'N'), (2, 'Возврат', 'Vozvrat', 'N'),
 (3, 'Оформление', 'Oformlenie', 'N'), (4, 'Регистрация', 'Registration', 'N');
INSERT INTO SpCMCStageResult (ID, Name, WorkName, CanModify) VALUES (1, 'Согласен', 'Agreed', 'N'), (2, 'Отказ', 'Refused', 'N');

INSERT INTO zkSpForm (ID, Name) VALUES (1, 'Плановая проверка'), (2, 'Внеплановая проверка');
INSERT INTO zkSpReestr (ID, Name, zkSpForm_ID, CanModify) VALUES (195, 'Муниципальный земельный контроль', 1, 'N'),
 (198, 'Муниципальный имущественный контроль', 2, 'N');
-- a new inspection of a register takes its form
UPDATE zkSpReestr SET DefZkSpForm_ID = zkSpForm_ID;
INSERT INTO zkSpPlanState (ID, Name, WorkName) VALUES (1, 'Подготовка', 'Prepare'), (2, 'Утвержден', 'Approved');
INSERT INTO zkSpState (ID, Name) VALUES (1, 'Запланирована'), (2, 'Проводится'), (3, 'Завершена');
INSERT INTO zkSpViolation (ID, Name) VALUES (1, 'Самовольное занятие участка'), (2, 'Использование не по назначению');
INSERT INTO zkSpEtap (ID, Name, zkSpReestr_ID, CreationMode, Sequence) VALUES
 (1, 'Подготовка к проверке', 195, 1, 1), (2, 'Проведение проверки', 195, 3, 2), (3, 'Выдача предписания', 195, 2, 3);
INSERT INTO zkSpEtapResult (ID, Name, zkSpEtap_ID) VALUES (1, 'Выполнено', 1), (2, 'Нарушение выявлено', 2), (3, 'Нарушений нет', 2);
-- the stage book asks for a full name and keeps the stages in their order
UPDATE zkSpEtap SET FullName = Name, SortOrder = Sequence;
UPDATE zkSpEtapResult SET FullName = Name;
INSERT INTO zkSpEtapCreateConditions (ID, zkSpEtap_ID, EtapCreateConditionsType, Initiator_zkSpEtap_ID, Initiator_zkSpEtapResult_ID) VALUES (1, 2, 1, 1, 1);
INSERT INTO zkSpKat (ID, Name) VALUES (1, 'Юридические лица'), (2, 'Граждане');
INSERT INTO zkSpPrescriptType (ID, Name) VALUES (1, 'Предписание об устранении нарушения');
INSERT INTO zkSpPrescript (ID, Name) VALUES (1, 'Освободить самовольно занятый участок');

-- Claims commission: outcomes of an agenda item; court resolutions of a stage.
INSERT INTO SpIskAgendaResult (ID, Name) VALUES
  (1, 'Направить иск в суд'), (2, 'Отложить рассмотрение'), (3, 'Заключить мировое соглашение');
INSERT INTO SpIskEtapResolution (ID, Name) VALUES
  (1, 'Иск удовлетворен'), (2, 'Иск удовлетворен частично'), (3, 'В иске отказано');

-- Queue of large families: benefit categories, ways a request comes, document completeness, request forms.
INSERT INTO SpCMCKatLgot (ID, Name) VALUES (1, 'Многодетная семья'), (2, 'Семья, имеющая ребенка-инвалида');
INSERT INTO SpCMCIncomingWay (ID, Name) VALUES (1, 'Лично'), (2, 'Почтой'), (3, 'Через МФЦ');
INSERT INTO SpCMCDocCompleteness (ID, Name) VALUES (1, 'Полный пакет'), (2, 'Неполный пакет');
INSERT INTO SpCMCRequestForm (ID, Name) VALUES (1, 'Запрос в электронной форме'), (2, 'Запрос на бумаге');

-- Land control books.
INSERT INTO zkSpResult (ID, Name) VALUES (1, 'Нарушений не выявлено'), (2, 'Выявлены нарушения');
INSERT INTO zkSpNoticeType (ID, Name) VALUES (1, 'Заказное письмо'), (2, 'Вручено лично');
INSERT INTO zkSpPlanDuration (ID, Name) VALUES (1, 'До 10 рабочих дней'), (2, 'До 20 рабочих дней');
INSERT INTO zkSpToolsMeasure (ID, Name) VALUES (1, 'Лазерный дальномер'), (2, 'Спутниковый приемник');
INSERT INTO zkSpCrossOrg (ID, Name) VALUES (1, 'Управление Росреестра'), (2, 'Прокуратура города');
INSERT INTO zkSpPrescriptText (ID, Name, zkSpPrescript_ID, WithSum) VALUES
  (1, 'Освободить участок от самовольно размещенных строений', 1, 'N'),
  (2, 'Оплатить пользование участком', 1, 'Y');
INSERT INTO zkSpEtapReminder (ID, zkSpEtap_ID, Name, Day, ReminderConditionType, Message, RecipientIsExecutor, RecipientIsCurator, RecipientIsInspector, RecipientIsUsersList) VALUES
  (1, 2, 'Срок проверки', 3, 2, 'До окончания проверки осталось 3 дня', true, true, false, false),
  (2, 3, 'Исполнение предписания', 5, 1, 'Проверьте исполнение предписания', true, false, true, true);
INSERT INTO zkSpEtapReminderRUL (ID, zkSpEtapReminder_ID, AdmUsers_ID) VALUES (1, 2, 3);

-- Claim stages, states and kinds the claim windows find by their work names.
UPDATE SpIskEtap SET WorkName = 'NoticeWarning', Period = 30, NeedCloseOnFinalState = 'Y', IsFinal = 'N', RequireDoc = 'Y' WHERE ID = 1;
UPDATE SpIskEtap SET WorkName = '10_isk', Period = 60, NeedCloseOnFinalState = 'Y', IsFinal = 'N', RequireDoc = 'Y' WHERE ID = 2;
UPDATE SpIskEtap SET WorkName = '20_sud', Period = 90, NeedCloseOnFinalState = 'Y', IsFinal = 'N', RequireDoc = 'N' WHERE ID = 3;
UPDATE SpIskEtap SET Period = 180, NeedCloseOnFinalState = 'N', IsFinal = 'Y', RequireDoc = 'N' WHERE ID = 4;
UPDATE SpIskState SET WorkName = 'Final' WHERE ID = 2;
INSERT INTO SpIskKat (ID, Name, WorkName) VALUES (3, 'Оспаривание кадастровой стоимости', 'CONTESTATIONCADCOST');
