Select * From SpKBK Order By KBK, ID
