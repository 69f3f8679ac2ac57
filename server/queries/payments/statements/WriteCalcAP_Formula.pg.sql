select Name from Formula where ID = :ID
