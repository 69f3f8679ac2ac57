Select * From SpReestrCategoryNum Order By ID
