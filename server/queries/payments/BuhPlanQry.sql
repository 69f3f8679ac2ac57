Select * From BuhPlan Where IsNull(IsDel, 'N') <> 'Y' Order By Year, SpKBK_ID, ID
