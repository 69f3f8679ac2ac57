select DecrementGenValue(:Name, :Value)
