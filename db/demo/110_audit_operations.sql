INSERT INTO SpUserOperType (ID, Name, WorkName) VALUES
 (0, 'Открытие карточки', 'OpenCard'),
 (1, 'Добавление', 'Insert'),
 (2, 'Изменение', 'Update'),
 (3, 'Удаление', 'Delete'),
 (4, 'Объединение дубликатов', 'Merge'),
 (51, 'Экспорт таблицы', 'GridExport'),
 (75, 'Связь адресного объекта с ОМС', 'LinkOMS'),
 (76, 'Разрыв связи адресного объекта с ОМС', 'UnlinkOMS'),
 (400, 'Массовая операция', 'MassOper');

INSERT INTO SpOper (ID, Name, WorkName) VALUES
 (1, 'Включение договора в группу', 'InGroupDog'),
 (2, 'Исключение договора из группы', 'OutGroupDog');
