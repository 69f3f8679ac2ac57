select GetUNPReestr(:A), GetKBKForDog(:A)
