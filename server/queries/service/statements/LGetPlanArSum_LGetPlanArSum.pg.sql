select LGetPlanArSum(:ID, GetTekDate())
