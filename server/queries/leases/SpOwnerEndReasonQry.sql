Select * From SpOwnerEndReason
