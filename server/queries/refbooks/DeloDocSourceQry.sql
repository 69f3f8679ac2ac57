Select ISN_LClassif, Classif_Name From Org_Type_CL Order By Classif_Name
