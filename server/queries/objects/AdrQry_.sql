Select x.ID, x.Key_ID, x.SpAdrType_ID, x.SpArea_ID, x.SpGorod_ID, x.SpNP_ID, x.SpRai_ID, x.SpStreet_ID, x.PostIndex,
       x.Dom, x.Litera, x.Korpus, x.Kv, x.Room, x.AdrOther, x.Code, x.DopField1, x.DopField2, x.SequenceCorner,
       x.SpDom_ID, x.SpPlanStruct_ID, x.SpAreaRegion_ID, x.SpAreaRaion_ID, x.SpAreaSelsovet_ID, x.IsDel, x.LastAccess,
       x.Gorod, x.GorodPrefix, x.Rai, x.NP, x.NPPrefix, x.Street, x.StreetPrefix, x.FullAdrStr,
       Cast(aa.Name As VarChar(64)) as AdrArea,
       Cast(Case When r.OffName > '' And rp.ID Is Not Null Then r.OffName || ' ' || Lower(rp.Name) Else r.Name End
            As VarChar(152)) as Region,
       Cast(Lower(rp.Name) As VarChar(10)) as RegionPrefix,
       Cast(Case When d.OffName > '' And dp.ID Is Not Null Then d.OffName || ' ' || Lower(dp.Name) Else d.Name End
            As VarChar(152)) as Raion,
       Cast(Lower(dp.Name) As VarChar(10)) as RaionPrefix,
       Cast(Case When s.OffName > '' And sp.ID Is Not Null Then s.OffName || ' ' || Lower(sp.Name) Else s.Name End
            As VarChar(64)) as Selsovet,
       Cast(Lower(sp.Name) As VarChar(10)) as SelsovetPrefix,
       Cast(Trim(Coalesce(pp.Prefix || ' ', '') || ps.Name) As VarChar(96)) as PlanStruct,
       Cast(pp.Prefix As VarChar(10)) as PlanStructPrefix
  From Adr x
  Left Join SpArea aa On aa.ID = x.SpArea_ID
  Left Join SpArea r On r.ID = x.SpAreaRegion_ID
  Left Join SpAdrPrefix rp On rp.ID = r.SpAdrPrefix_ID
  Left Join SpArea d On d.ID = x.SpAreaRaion_ID
  Left Join SpAdrPrefix dp On dp.ID = d.SpAdrPrefix_ID
  Left Join SpArea s On s.ID = x.SpAreaSelsovet_ID
  Left Join SpAdrPrefix sp On sp.ID = s.SpAdrPrefix_ID
  Left Join SpPlanStruct ps On ps.ID = x.SpPlanStruct_ID
  Left Join SpAdrPrefix pp On pp.ID = ps.SpAdrPrefix_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.ID
