select coalesce(max(cast(DogNum as integer)), 0) + 1 as N from AllArendaTableView where Parent_ID = :ID
