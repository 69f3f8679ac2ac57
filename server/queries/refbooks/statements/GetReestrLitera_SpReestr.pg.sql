Select Litera From SpReestr Where ID = :ID
