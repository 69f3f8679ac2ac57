Select h.*, o.NKar, o.SpReestr_ID, o.SpPodReestr_ID as SpPodreestr_ID, o.SpAdrType_ID, o.SpGorod_ID, o.SpRai_ID,
       o.SpStreet_ID, o.Dom, o.Litera, o.Kv, o.AdrOther, o.Main_ID, o.Parent_ID, o.FullName, o.Name,
       Cast(o.S As Numeric(19,8)) as S, o.SpArea_ID, o.SpNP_ID, o.Korpus, o.PostIndex, o.DopField1, o.DopField2,
       cast(LGetFullKNum(h.Hist_ID) as varchar(512)) as KNum, o.Kadastr
  From Hist h
  Left Join Lateral (Select * From AllObjectsView v Where v.ID = h.Hist_ID Offset 0) o On True
 Where h.Key_ID = cast(:Key_ID as int)
 Order By o.SpReestr_ID, o.SpPodReestr_ID, h.Hist_Name
