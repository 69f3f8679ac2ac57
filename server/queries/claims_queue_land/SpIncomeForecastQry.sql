Select M.*, Cast(K.KBK as varchar(64)) as KBK
  From SpIncomeForecast M
  Left Join SpKBK K on K.ID = M.SpKBK_ID
 Order By M.Name
