Select Main_ID From AllObjectsView Where ID = :ID
