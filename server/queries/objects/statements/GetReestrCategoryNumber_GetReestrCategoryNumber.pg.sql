select * from GetReestrCategoryNumber(:Obj, :Temp, :User, :Num, :Simple, :Cat, :Family, :Code, :Err)
