select core.SetDogQADE(:ID, cast(:Guid as uuid))
