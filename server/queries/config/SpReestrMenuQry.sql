Select * From SpReestrMenu Order By ID
