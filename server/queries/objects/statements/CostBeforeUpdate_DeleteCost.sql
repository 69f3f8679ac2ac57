delete from Cost where ID = :ID
