-- A seasonal rent formula: a summer café terrace is paid only for its months.
insert into Formula (ID, Name, Prim, ForNalog, IsSeasonal) values
  (8500, 'Сезонная ставка × площадь', 'Плата за сезонное использование (летние площадки)', 'N', 'Y');

insert into Formula_Koef (ID, Key_ID, SpKoef_ID, IsMain, NumOrder) values
  (8500, 8500, 1, 'Y', 1);
