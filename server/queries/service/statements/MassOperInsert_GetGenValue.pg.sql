select gen.GetGenValue('MassOper')
