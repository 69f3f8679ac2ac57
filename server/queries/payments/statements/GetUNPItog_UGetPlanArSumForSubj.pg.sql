select UGetPlanArSumForSubj(:Reestr, :Subj, current_date::timestamp)
