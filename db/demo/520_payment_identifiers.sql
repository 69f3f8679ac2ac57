-- One exported identifier for the land accrual; UINSpState_ID 1 = prepared for export.

insert into UIN (ID, Key_ID, GUID, Subj_ID, Arenda_ID, GOD, SpPeriod_ID, UIN) values
  (1, 9, '1c0e8a7e-52a4-4f3b-8d2c-0b9e6a1f7d11', 308, 700000001, 2024, 3, '0355431010124033100000015');
insert into UIN_log (ID, UIN_GUID, ExportSum, ExportDat, UINSpState_ID, User_ID, IsRevoked, AmountToPay) values
  (1, '1c0e8a7e-52a4-4f3b-8d2c-0b9e6a1f7d11', 45000.00, null, 1, 1, 'N', 4500000);

-- The payment that came for the identifier, and the match of the two.
insert into UIP (ID, GUID, UIN, UIP, Narrative, Amount, Bank, BIK, AccDocNo, AccDocDate, PayerIdentifier, PayerName, KBK, OKTMO) values
  (1, 'f3b1c2d4-8a6e-4b0f-9c51-2d7e9a04b611', '0355431010124033100000015', '10471020010005230604202400000011',
   'Аренда земли по договору 157/2020-012 за I кв. 2024', 4500000, 'ПАО «Южный банк»', '046015001', '318', '2024-04-06',
   '2612345030884', 'Тихонов Роман Егорович', '90211105012040000120', '60701000');
insert into UIN_UIP (ID, UIN_ID, UIP_ID, Summa, FromTrigger, ExportDat, FromUINAutoKvitir, UINSpStatus_ID, UINSpState_ID, Status) values
  (1, 1, 1, 45000.00, 'N', '2024-04-07', 'Y', 1, 1, 'Сквитировано');
insert into UIN_code (Char, Ves) values
  ('0', 0), ('1', 1), ('2', 2), ('3', 3), ('4', 4), ('5', 5), ('6', 6), ('7', 7), ('8', 8), ('9', 9);
