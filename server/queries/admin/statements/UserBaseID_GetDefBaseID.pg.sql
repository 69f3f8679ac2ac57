select GetDefBaseID()
