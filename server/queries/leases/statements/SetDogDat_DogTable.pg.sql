select core.DogTable(:ID)
