select core.ClosePredDog(:ID, :EndDat, :EndReason, :SetState, :User_ID)
