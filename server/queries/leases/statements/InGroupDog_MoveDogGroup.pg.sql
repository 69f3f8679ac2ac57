select core.MoveDogGroup(:T, true, :Old, :Old, :New, :User_ID)
