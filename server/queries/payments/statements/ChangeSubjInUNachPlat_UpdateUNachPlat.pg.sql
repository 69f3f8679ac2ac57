update UNachPlat set Subj_ID = :New where Arenda_ID = :Ar and Subj_ID = :Old
