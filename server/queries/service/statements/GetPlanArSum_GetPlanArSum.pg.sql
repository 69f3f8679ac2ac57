select GetPlanArSum(:ID, GetTekDate())
