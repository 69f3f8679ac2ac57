select UGetDolgOnDat(:Reestr, :Subj, :Arenda, (:Dat)::date::timestamp, :KBK, :Kind)
