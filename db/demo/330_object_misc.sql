-- Demo rows: a housing transfer.

INSERT INTO TransferGNG (ID, TransferType, SpTransferGNGState_ID, NGObj_ID, UrFiz_ID, UrFizName, NGNum, Prim) VALUES
  (1, 1, 1, 130, 307, 'ИП Лаврова А. Н.', 'П-1/2023', 'Перевод жилого помещения в нежилое под магазин');

INSERT INTO ObjTransferGNG (ID, Key_ID, Obj_ID, IsOsn) VALUES
  (1, 1, 130, 'Y');

