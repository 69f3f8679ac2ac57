Select m.*
  From BankrotMain m
 Where m.Key_ID = :Key_ID
 Order By m.BegDat Desc
