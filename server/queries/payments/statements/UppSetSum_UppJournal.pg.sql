select pp.KBK, GetKBKID_ForSpBase_ID(pp.KBK, coalesce(pp.DatePost, pp.Dat), pp.SpBase_ID) from UppJournal pp where pp.ID = :ID and coalesce(pp.KBK, '') <> ''
