Select x.*, p.SpPartsName_ID, ad.SpGorod_ID, ad.SpRai_ID, ad.SpStreet_ID, ad.SpArea_ID, ad.SpNP_ID, p.Key_ID as Appart_ID,
       ad.Dom, ad.Litera, ad.Korpus, ad.AdrOther, ad.Kv, ad.DopField1, ad.DopField2
  From SubAr x
  Left Join Parts p On p.ID = x.Parts_ID
  Left Join sysMainAdrView ad On ad.Key_ID = p.Key_ID
 Where x.ArSubj_ID = cast(:ArSubj_ID as int)
 Order By x.ID
