Select IsNull(Max(NReestr), 0) From CitizensManyChildren Where SpCMCKind_ID = :Kind
