Select c.*
  From BankrotStepConv c
 Where c.BankrotStep_ID = :BankrotStep_ID
 Order By c.ConventionDat Desc
