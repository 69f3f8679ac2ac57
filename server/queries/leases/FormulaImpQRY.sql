Select x.* From FormulaImp x Order By x.Name
