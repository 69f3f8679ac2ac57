Select * From buhSpKOSGU Order By ID
