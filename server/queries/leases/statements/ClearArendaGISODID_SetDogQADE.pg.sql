select core.SetDogQADE(:ID, null)
