Select * From SpRepresentativeType Order By ID
