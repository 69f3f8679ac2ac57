-- Texts a clerk adds to a document's name or note from the books, instead of typing them each time.
INSERT INTO SpDocName (ID, Name) VALUES
  (6700, 'Распоряжение о включении объекта в реестр муниципального имущества'),
  (6701, 'Договор о закреплении имущества на праве оперативного управления'),
  (6702, 'Выписка из Единого государственного реестра недвижимости');
INSERT INTO SpDocPrim (ID, Name) VALUES
  (6700, 'Оригинал хранится в архиве комитета.'),
  (6701, 'Копия заверена нотариально.');
