select krGetLastFixDat(:Reestr, :Subj)
