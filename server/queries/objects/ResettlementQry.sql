Select r.ID, cast(r.ObjIDList as varchar(8000)) as ObjIDList, cast(r.OwnerIDList as varchar(8000)) as OwnerIDList,
       cast(r.OwnerNameList as varchar(8000)) as OwnerNameList, r.OwnerType, cast(r.IsRelocated as varchar(1)) as IsRelocated,
       cast(r.Kv as varchar(8000)) as Kv, r.RoomsCount, cast(r.LS as numeric(19,8)) as LS, cast(r.S as numeric(19,8)) as S,
       r.FamilyComposition, cast(r.GrantedS as numeric(19,8)) as GrantedS,
       cast(r.OccupiedSSum as numeric(18,2)) as OccupiedSSum, cast(r.GrantedSSum as numeric(18,2)) as GrantedSSum,
       cast(r.AdditionalSum as numeric(18,2)) as AdditionalSum, cast(r.OneSMHCost as numeric(19,8)) as OneSMHCost,
       r.Arenda_ID,
       cast(Case When r.OwnerType = 1 Then 'Собственники' Else 'Наниматели' End as varchar(64)) as OwnerTypeName,
       cast(r.SNIP as numeric(19,8)) as SNIP, cast(r.DifferenceSNIP as numeric(19,8)) as DifferenceSNIP,
       cast(r.Obl as numeric(18,2)) as Obl, cast(r.Gorod as numeric(18,2)) as Gorod,
       cast(r.OblSNIP as numeric(18,2)) as OblSNIP, cast(r.GorodSNIP as numeric(18,2)) as GorodSNIP,
       cast(r.TotalToSNIP as numeric(18,2)) as TotalToSNIP, cast(r.GorodDop as numeric(18,2)) as GorodDop,
       cast(r.FondSum as numeric(18,2)) as FondSum, r.TransferGNGType,
       cast(Case When r.TransferGNGType = 1 Then 'Переведен в нежилой' Else 'Жилой' End as varchar(64)) as TransferGNGTypeName
  From ResettlementBuilding(cast(:Key_ID as int), 0) r
 Order By r.ID
