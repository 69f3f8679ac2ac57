Select * From Formula
