Select ID, Reestr_ID, PageControlName, PageAlias, PageTitle, PageIndex, LastAccess, ReestrMenuID From design.PageLayoutsDef
Where Reestr_ID = cast(:Reestr_ID as int) And coalesce(ReestrMenuID, 0) = cast(:ReestrMenuID as int)
Order By PageControlName, PageIndex
