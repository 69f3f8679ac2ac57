select GetKBKID_ForSpBase_ID(:KBK, (:Dat)::date, :Base)
