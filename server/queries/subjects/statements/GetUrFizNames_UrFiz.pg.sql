Select FullName As FullName, Name As Name_Kr, INN, IsSMBusiness, SpVidSob_ID From UrFiz Where ID = :ID
