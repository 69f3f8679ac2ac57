Select * From SpTransferGNGState Order By ID
