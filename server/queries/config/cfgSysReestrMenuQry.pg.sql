Select ID, Main_ID, Parent_ID, OrderBy, Cast(Description As VarChar(1024)) as Description, IsFolder, IsGroup, Cast(MenuName As VarChar(64)) as MenuName, Cast(MenuNameHint As VarChar(128)) as MenuNameHint, Cast(CaptionSpisFrm As VarChar(128)) as CaptionSpisFrm,
  Cast(CaptionCardFrm As VarChar(128)) as CaptionCardFrm, Cast(FilterSQL As VarChar(1024)) as FilterSQL, Cast(FilterStr As VarChar(1024)) as FilterStr, Cast(FilterDescription As VarChar(2048)) as FilterDescription, Cast(admSQL As varchar(2048)) As admSQL,
  Cast(admStr As varchar(2048)) As admStr, Cast(IsDel As varchar(1)) As IsDel, Cast(IsVirtual As varchar(1)) As IsVirtual,
  Cast(WorkName As VarChar(128)) as WorkName, LastAccess, FullFilterSQL, SpQueryName_ID, SpTableName_ID, ImmediateOpen, InitMassOper
From cfg.SpMenuTableFunc(1, False)
Order By OrderBy, ID
