-- The containers of the cards' dock panels, one per embeddable form's alias.
INSERT INTO design.SpDocks (ID, Name, FullName, Alias) VALUES
 (1, 'Стадии процесса', 'Стадии процесса (аварийный ЖФ)', 'EClassification'),
 (2, 'АДП', 'АДП', 'AppartADP'),
 (3, 'Признаки', 'Признаки (аварийный ЖФ)', 'EChecks'),
 (4, 'Показатели', 'Показатели (аварийный ЖФ)', 'ECost'),
 (5, 'Переводы', 'Переводы', 'TransferGNG'),
 (6, 'Части помещений', 'Части помещений', 'Parts'),
 (7, 'Переселение', 'Переселение', 'Resettlement'),
 (8, 'Кап. ремонт', 'Кап. ремонт', 'krNachPlat'),
 (9, 'Оператор (кап. ремонт)', 'Оператор (кап. ремонт)', 'krSpSubjFragment'),
 (10, 'Доли', 'Доли', 'ADoljaSpis'),
 (11, 'Комнаты', 'Комнаты', 'GRoom'),
 (12, 'Налоговый потенциал', 'Налоговый потенциал', 'Nalog'),
 (13, 'Залоги', 'Залоги', 'Zalog'),
 (14, 'Объект, доли', 'Объект, доли', 'ObjDolja'),
 (15, 'Договоры (имущество)', 'Договоры (имущество)', 'Arenda'),
 (16, 'Договоры (ЗУ)', 'Договоры (ЗУ)', 'LArenda'),
 (17, 'Карты', 'Карты', 'Map'),
 (18, 'Субъекты права', 'Субъекты права', 'Owners'),
 (19, 'Коэффициенты', 'Коэффициенты', 'Koef'),
 (20, 'Типы использования', 'Типы использования', 'LNazn'),
 (21, 'Аукционы/Торги', 'Аукционы/Торги', 'Auction'),
 (22, 'Зона градостроительной ценности', 'Зона градостроительной ценности (форма)', 'Zona'),
 (23, 'Зона градостроительной ценности', 'Зона градостроительной ценности (фрагмент)', 'ZonaFragment'),
 (24, 'Иски', 'Иски', 'Isk'),
 (25, 'Комиссии', 'Комиссии', 'Com'),
 (26, 'События', 'События', 'Dates'),
 (27, 'Классификация', 'Классификация', 'Classification'),
 (28, 'Признаки', 'Признаки', 'Checks'),
 (29, 'Экономические показатели', 'Экономические показатели', 'Cost'),
 (30, 'Технические показатели', 'Технические показатели', 'Code'),
 (31, 'Документы', 'Документы', 'Docs'),
 (32, 'Адреса объекта учета', 'Адреса объекта учета', 'Adr'),
 (33, 'Основной адрес (фрагмент)', 'Основной адрес (фрагмент)', 'AdrLine'),
 (34, 'Земельные участки объекта', 'Земельные участки объекта', 'ObjLand'),
 (35, 'Благоустройство', 'Благоустройство', 'Blago'),
 (36, 'Назначение', 'Назначение', 'Nazn'),
 (37, 'Тип объекта', 'Тип объекта (фрагмент)', 'PomTypeFragment'),
 (38, 'Вид объекта', 'Вид объекта (фрагмент)', 'PomKindFragment'),
 (39, 'Имущественный контроль', 'Имущественный контроль', 'MIK'),
 (40, 'Земельный контроль', 'Земельный контроль', 'MZK'),
 (41, 'Доли', 'Доли', 'LDoljaSpis'),
 (42, 'Объекты', 'Объекты', 'Obj'),
 (43, 'Налоговый потенциал', 'Налоговый потенциал', 'LNalog'),
 (44, 'Субъекты права', 'Субъекты права', 'UrFizOwners'),
 (45, 'Передача имущества', 'Передача имущества', 'TransferenceEstate'),
 (46, 'Банкротство', 'Банкротство', 'Bankrot'),
 (47, 'Фин. результаты', 'Фин. результаты', 'Balans'),
 (48, 'Платежи НИ, ДИ', 'Платежи НИ, ДИ', 'UrFizNGNachPlat'),
 (49, 'Платежи ЖФ', 'Платежи ЖФ', 'UrFizGNachPlat'),
 (50, 'Платежи ОНР', 'Платежи ОНР', 'UrFizRecNachPlat'),
 (51, 'Платежи ПРОДАЖА НФ', 'Платежи ПРОДАЖА НФ', 'UrFizPrivatNachPlat'),
 (52, 'Платежи продажа ЗУ', 'Платежи продажа ЗУ', 'UrFizLPrivatNachPlat'),
 (53, 'Платежи продажа ЗУ (разгр.)', 'Платежи продажа ЗУ (разгр.)', 'UrFizLMPrivatNachPlat'),
 (54, 'Платежи АРЕНДА ЗУ', 'Платежи АРЕНДА ЗУ', 'UrFizLNachPlat'),
 (55, 'Платежи АРЕНДА ЗУ (разгр.)', 'Платежи АРЕНДА ЗУ (разгр.)', 'UrFizLMNachPlat'),
 (56, 'Платежи сервитут ЗУ', 'Платежи сервитут ЗУ', 'UrFizServitudeNachPlat'),
 (57, 'Платежи сервитут ЗУ (разгр.)', 'Платежи сервитут ЗУ (разгр.)', 'UrFizMServitudeNachPlat'),
 (58, 'Платежи разрешения', 'Платежи разрешения', 'UrFizPermNachPlat'),
 (59, 'Платежи НТО', 'Платежи НТО', 'UrFizRazmNONachPlat'),
 (60, 'ПРОЧИЕ доходы', 'ПРОЧИЕ доходы', 'UrFizONachPlat'),
 (61, 'Район плательщика', 'Район плательщика (фрагмент)', 'UrFizPlatRai'),
 (62, 'Имущество в пользовании', 'Имущество в пользовании', 'UrFizObjAr'),
 (63, 'Имущество в собственности', 'Имущество в собственности', 'UrFizObjOwner'),
 (64, 'Объекты проживания', 'Объекты проживания', 'UrFizObjNanimatel'),
 (65, 'Здания в управлении УК', 'Здания в управлении УК', 'UrFizObjUK'),
 (66, 'Акции, доли, паи', 'Акции, доли, паи', 'UrFizObjAkcii'),
 (67, 'Имущество на балансе', 'Имущество на балансе', 'UrFizObjBal'),
 (68, 'ЗУ в землепользовании', 'ЗУ в землепользовании', 'UrFizLandBal'),
 (69, 'ЗУ в обременении', 'ЗУ в обременении', 'UrFizLandAr'),
 (70, 'ЗУ в собственности', 'ЗУ в собственности', 'UrFizLandOwner'),
 (71, 'Налоговый потенциал НИ', 'Налоговый потенциал НИ', 'UrFizNalog'),
 (72, 'Договоры на имущество', 'Договоры на имущество', 'UrFizArenda'),
 (73, 'Прочие доходы (отчеты)', 'Прочие доходы (отчеты)', 'UrFizArOther'),
 (74, 'Налоговый потенциал ЗУ', 'Налоговый потенциал ЗУ', 'UrFizLNalog'),
 (75, 'Договоры на ЗУ', 'Договоры на ЗУ', 'UrFizLArenda'),
 (76, 'Очереди', 'Очереди', 'CMC'),
 (77, 'Фото', 'Фото', 'Pict'),
 (78, 'Файлы', 'Файлы', 'Files'),
 (79, 'История объекта учета', 'История объекта учета', 'Hist'),
 (80, 'История наименований', 'История наименований', 'NameHist'),
 (81, 'Информация по памятнику историко-культурного значения', 'Информация по памятнику историко-культурного значения', 'Memorial'),
 (82, 'Наименование объекта учета', 'Наименование объекта учета (фрагмент)', 'NameEdit'),
 (83, 'Полное наименование объекта учета', 'Полное наименование объекта учета (фрагмент)', 'FullNameEdit'),
 (84, 'Примечание', 'Примечание (фрагмент)', 'PrimEdit'),
 (85, 'Дата начала', 'Дата начала (фрагмент)', 'BegDatEdit'),
 (86, 'Дата окончания', 'Дата окончания (фрагмент)', 'EndDatEdit'),
 (87, 'Номер в реестре', 'Номер в реестре', 'NReestr'),
 (88, 'Категория земель', 'Категория земель', 'KatZem'),
 (89, 'Подреестр', 'Подреестр', 'PodReestr'),
 (90, 'Записи об изменении объекта учета', 'Записи об изменении объекта учета', 'Changes');
-- Panel of the demo attribute group (group id + 1000000).
INSERT INTO design.SpDocks (ID, Name, FullName, Alias) VALUES
 (1000001, 'Технические характеристики', 'Технические характеристики (атрибуты)', 'Attributes_1');
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (1, 2, 1000001, true);
-- The organisations' cards offer their financial results, estate transference acts and bankruptcy as pages
-- (their tabs name them: no title bar of their own).
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (900531, 16, 47, false), (900532, 16, 45, false),
 (900534, 16, 46, false);
-- The organisations' card places those pages as tabs under its own fields; the default is the same layout.
INSERT INTO design.DockLayouts (ID, Reestr_ID, Layout, LayoutDef)
SELECT 900533, 16, l, l FROM (SELECT convert_to(
    E'object DockManager: TOrmelDockManager\r\n'
    || E'  ParentForm=UrFizCardFrm\r\n'
    || E'  object MainTabDockSite: TOrmelDockSite\r\n'
    || E'    ParentForm=UrFizCardFrm\r\n'
    || E'    object UrFizPagesTabs: TOrmelDockTabContainer\r\n'
    || E'      ActiveChildIndex=0\r\n'
    || E'      object Balans_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object TransferenceEstate_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object Bankrot_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'    end\r\n'
    || E'  end\r\n'
    || E'end\r\n', 'UTF8') AS l) s;
-- The universal card of the other property (register 301): its name, full name, dates and note as
-- containers under the code and state, the dates side by side.
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES
 (900541, 301, 82, true), (900542, 301, 83, true), (900543, 301, 85, true), (900544, 301, 86, true), (900545, 301, 84, true);
INSERT INTO design.DockLayouts (ID, Reestr_ID, Layout, LayoutDef)
SELECT 900540, 301, l, l FROM (SELECT convert_to(
    E'object DockManager: TOrmelDockManager\r\n'
    || E'  ParentForm=UCardFrm\r\n'
    || E'  object MainTabDockSite: TOrmelDockSite\r\n'
    || E'    ParentForm=UCardFrm\r\n'
    || E'    object UCardFields: TOrmelDockSplitContainer\r\n'
    || E'      Orientation=V\r\n'
    || E'      object NameEdit_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object FullNameEdit_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'      object UCardDates: TOrmelDockSplitContainer\r\n'
    || E'        Orientation=H\r\n'
    || E'        object BegDatEdit_DockPanel: TOrmelDockPanel\r\n'
    || E'        end\r\n'
    || E'        object EndDatEdit_DockPanel: TOrmelDockPanel\r\n'
    || E'        end\r\n'
    || E'      end\r\n'
    || E'      object PrimEdit_DockPanel: TOrmelDockPanel\r\n'
    || E'      end\r\n'
    || E'    end\r\n'
    || E'  end\r\n'
    || E'end\r\n', 'UTF8') AS l) s;
