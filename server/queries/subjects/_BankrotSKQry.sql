Select s.*
  From BankrotSK s
 Where s.BankrotMain_ID = :BankrotMain_ID
