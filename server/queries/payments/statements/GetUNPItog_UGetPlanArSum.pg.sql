select UGetPlanArSum(:Arenda, current_date::timestamp)
