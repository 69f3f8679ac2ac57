Select f.*, cast(null as varchar(8000)) as Doc, Cast(GetSpTypeIDList('Formula', f.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList
  From Formula f
 Order By f.Name
