Select * From ArObj_Formula
