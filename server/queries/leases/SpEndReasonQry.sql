Select * From SpEndReason
