Select c.*, Cast(e.Name As VarChar(256)) as InitiatorEtap, Cast(r.Name As VarChar(256)) as InitiatorEtapResult
  From zkSpEtapCreateConditions c
  Left Join zkSpEtap e On e.ID = c.Initiator_zkSpEtap_ID
  Left Join zkSpEtapResult r On r.ID = c.Initiator_zkSpEtapResult_ID
 Order By c.ID
