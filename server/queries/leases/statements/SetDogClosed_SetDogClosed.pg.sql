select core.SetDogClosed(:ID, :Closed, :User_ID)
