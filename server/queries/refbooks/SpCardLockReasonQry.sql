Select * From SpCardLockReason Order By ID
