-- One exported identifier for the land accrual; UINSpState_ID 1 = prepared for export.

insert into UIN (ID, Key_ID, GUID, Subj_ID, Arenda_ID, GOD, SpPeriod_ID, UIN) values
  (1, 9, '1c0e8a7e-52a4-4f3b-8d2c-0b9e6a1f7d11', 308, 700000001, 2024, 3, '0355431010124033100000015');
insert into UIN_log (ID, UIN_GUID, ExportSum, ExportDat, UINSpState_ID, User_ID, IsRevoked, AmountToPay) values
  (1, '1c0e8a7e-52a4-4f3b-8d2c-0b9e6a1f7d11', 45000.00, null, 1, 1, 'N', 4500000);
