Select f.*,
       cast((Select d.Description From Formula_Docs d
              Where d.Formula_ID = f.ID
                And (d.BegDat is null or d.BegDat::date <= current_date)
                And (d.EndDat is null or d.EndDat::date >= current_date)
              Order By d.BegDat Desc nulls last, d.ID
              Limit 1) as varchar(8000)) as Doc,
       Cast(GetSpTypeIDList('Formula', f.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList
  From Formula f
 Order By f.Name
