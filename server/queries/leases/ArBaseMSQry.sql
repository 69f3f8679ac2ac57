Select * From BaseMonthSum
