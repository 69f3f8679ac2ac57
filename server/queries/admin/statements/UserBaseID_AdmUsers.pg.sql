select SpBase_ID from AdmUsers where ID = :ID
