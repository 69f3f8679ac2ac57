-- System constants of the demo set, at the values a new installation starts with.
insert into public.Const (ID, WorkName, Val, SpBase_ID, SpConstType_ID) values
  (1, 'InDogItogForAllSubj', 'Y', null, null),
  (2, 'ShowRegS', 'N', null, null),
  (3, 'DisableAutoAddRightForSpID', 'N', null, null),
  (4, 'WithTranAutoNachPenja', 'N', null, null),
  (5, 'ItogShowAllNachAP', 'N', null, null),
  (6, 'ShowArhObjInSubTab', 'Y', null, null),
  (7, 'AuctionAdvanceSumPercent', '20', null, null);
select setval('gen.const', 7);
