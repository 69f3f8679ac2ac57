Select f.*, cast(null as varchar(8000)) as Doc, GetSpTypeIDList('Formula', f.ID) as Calc_AdmSpTypeIDList
  From Formula f
 Order By f.Name
