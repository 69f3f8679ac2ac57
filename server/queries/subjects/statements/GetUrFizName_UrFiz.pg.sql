Select FullName As FullName, Name As Name_Kr From UrFiz Where ID = :ID
