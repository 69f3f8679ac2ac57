Select x.* From Checks x
 Where x.Key_ID = cast(:Key_ID as int)
   And (Case When IsNull(cast(:IsEmergencySystem as int), 0) = 1 Then 'Y' Else 'N' End)
       = IsNull((Select k.IsEmergencySystem From SpCheckName k Where k.ID = x.SpCheckName_ID), 'N')
 Order By x.ID
