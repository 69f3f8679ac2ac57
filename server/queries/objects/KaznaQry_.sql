Select o.* From Owners o Where o.Key_ID = cast(:Key_ID as int) And o.SpOwnerType_ID = 1 And o.SpOwner_ID = cast(GetConst('Kazna_ID', '-1') as int) Order By o.ID
