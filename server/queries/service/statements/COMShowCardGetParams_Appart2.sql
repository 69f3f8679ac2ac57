Select ID, SpReestr_ID As Reestr_ID From Appart Where NormalKNum = dbo.GetNormalKNum(:KNum, 0) Union All Select ID, SpReestr_ID From Land Where NormalKNum = dbo.GetNormalKNum(:KNum, 0)
