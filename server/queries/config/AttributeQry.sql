Select cast(Row_Number() Over (Order By g.OrderBy, g.ID, v.BegDat, v.Rec_ID) as int) as ID,
       cast(:Key_ID as int) as Key_ID, v.Rec_ID, g.sysSpAttributesKind_ID * 100000000 + g.Sp_ID as sysSpAttributesView_ID,
       g.sysSpAttributesKind_ID, g.Sp_ID, v.KoefVal, v.CodeVal, v.Summa, v.Dat, v.CheckVal, v.SpClassification_ID,
       v.Docs_ID, v.DocsOut_ID, v.Prim, v.BegDat, v.EndDat, d.NDoc, d.DDoc, o.NDoc as NDocOut, o.DDoc as DDocOut,
       g.HideIfEmpty, g.OrderBy
  From cfgSpAttributesInGroup g
  Left Join sysAttributesView v On v.Key_ID = cast(:Key_ID as int) And v.sysSpAttributesKind_ID = g.sysSpAttributesKind_ID
                               And v.Sp_ID = g.Sp_ID
  Left Join Docs d On d.ID = v.Docs_ID
  Left Join Docs o On o.ID = v.DocsOut_ID
 Where g.cfgSpAttributeGroups_ID = cast(:AttrGroupID as int)
   And (v.Rec_ID Is Not Null Or Coalesce(g.HideIfEmpty, 'N') <> 'Y')
 Order By g.OrderBy, g.ID, v.BegDat, v.Rec_ID
