Select * From zkSpEtapResult Order By Name
