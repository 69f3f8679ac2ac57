Select * From qlSpTheme Order By Name
