select UGetDolgOnDat(:Reestr, :Subj, :Arenda, current_date::timestamp, 0, :Kind)
