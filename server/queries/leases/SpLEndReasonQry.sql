Select * From SpLEndReason
