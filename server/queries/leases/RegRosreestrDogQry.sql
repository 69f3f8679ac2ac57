Select * From RegRosreestrDog
