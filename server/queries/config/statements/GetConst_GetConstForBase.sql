select dbo.GetConstForBase(:WorkName, :DefVal, :Base) as Val
