Select x.*, u.FullName as SubjName
  From IskPlaintiff x
  Left Join UrFiz u On u.ID = x.Subj_ID
 Where x.Isk_ID = cast(:Isk_ID as int)
 Order By IsNull(x.IsMain, 'N') Desc, x.ID
