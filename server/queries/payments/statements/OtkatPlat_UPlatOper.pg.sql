select SpPlatOperType_ID, PlatOperOtkat_ID from UPlatOper where ID = :ID for update
