INSERT INTO core.SpDataType (ID, Name, WorkName, DefaultSQLFormat, PostgreSQLFormat) VALUES
 (1, 'Целое', 'Integer', 'int', 'integer'),
 (2, 'Число', 'Numeric', 'numeric([Precision],[Size])', 'numeric([Precision],[Size])'),
 (3, 'Строка', 'String', 'varchar([Precision])', 'varchar([Precision])'),
 (4, 'Дата и время', 'DateTime', 'datetime', 'timestamp'),
 (5, 'Логическое', 'Boolean', 'bit', 'boolean');

INSERT INTO core.SpColumnKind (ID, Name, WorkName) VALUES
 (1, 'Значение', 'Value'),
 (2, 'Цвет по списку значений', 'ColorList');
