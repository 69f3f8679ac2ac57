Select r.*, GetRegRosreestrDogSubj(r.ID) as DogSubj, GetRegRosreestrDogObj(r.ID) as DogObj From RegRosreestr r Order By r.UFSKKDirectionDat
