Select r.*,
       cast(Case When r.TransferGNGType = 1 Then 'Переведен в нежилой' Else 'Жилой' End as varchar(64)) as TransferGNGTypeName,
       cast(Case When r.OwnerType = 1 Then 'Собственники' Else 'Наниматели' End as varchar(64)) as OwnerTypeName
  From ResettlementBuilding(cast(:Key_ID as int), 0) r
 Order By r.ID
