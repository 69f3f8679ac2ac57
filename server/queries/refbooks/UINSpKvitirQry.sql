Select * From UINSpKvitir Order By ID
