Select User_ID, StorageName, SpStorageType_ID, Body, LastAccess From design.UserStorage
Where User_ID = cast(:User_ID as int) And StorageName = :StorageName And SpStorageType_ID = cast(:SpStorageType_ID as smallint)
