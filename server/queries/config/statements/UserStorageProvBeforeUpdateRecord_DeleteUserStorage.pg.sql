delete from design.UserStorage where User_ID = :User_ID and StorageName = :StorageName and SpStorageType_ID = :Kind
