select gen.GetGenValue(:Name)
