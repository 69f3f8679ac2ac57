select core.MoveDogGroup(:T, false, :Main, :Old, :New, :User_ID)
