select RemoveReestrCategoryNumLock(:Family, :Number, :WithHole)
