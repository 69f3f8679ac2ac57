Select * From SpReestrCategoryBase Where SpReestrCategory_ID = cast(:SpReestrCategory_ID as int) Order By ID
