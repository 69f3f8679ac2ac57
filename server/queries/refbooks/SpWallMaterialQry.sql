Select * From SpWallMaterial
