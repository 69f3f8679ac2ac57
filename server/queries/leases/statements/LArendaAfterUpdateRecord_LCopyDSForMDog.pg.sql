select LCopyDSForMDog(:Pred, :ID)
