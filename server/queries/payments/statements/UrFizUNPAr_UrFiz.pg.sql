select ID from UrFiz where UNP_Ar = 'Y' and ID = :ID
