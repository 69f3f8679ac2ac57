Select Name From SpReestr Where ID = :ID
