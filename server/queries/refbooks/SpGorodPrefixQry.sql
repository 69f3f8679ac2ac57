Select * From SpGorodPrefix Order By ID
