Select ID, Main_ID, Parent_ID, OrderBy, Description, IsFolder, IsGroup, MenuName, MenuNameHint, CaptionSpisFrm,
  CaptionCardFrm, FilterSQL, FilterStr, FilterDescription, Cast(admSQL As varchar(2048)) As admSQL,
  Cast(admStr As varchar(2048)) As admStr, Cast(IsDel As varchar(1)) As IsDel, Cast(IsVirtual As varchar(1)) As IsVirtual,
  WorkName, LastAccess, FullFilterSQL, SpQueryName_ID, SpTableName_ID, ImmediateOpen, InitMassOper
From cfg.SpMenuTableFunc(1, False)
Order By OrderBy, ID
