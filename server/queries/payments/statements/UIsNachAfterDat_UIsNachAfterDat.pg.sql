select UIsNachAfterDat(:Reestr, :Arenda, (:Dat)::date::timestamp)
