-- The department sets individual penalty and %УВ rates on some lease contracts and keeps the rent of a
-- base month: contract 9 pays a reduced penalty and a fixed %УВ rate; the base month is worked out by the
-- first rent formula.
INSERT INTO Const (ID, SpConstType_ID, Name, WorkName, Val)
SELECT COALESCE(max(ID), 0) + 1, 1, 'CanIndividualPenjaStavka', 'CanIndividualPenjaStavka', 'Y' FROM Const;
UPDATE Const SET Val = '1' WHERE WorkName = 'BaseMonthSumFormula';

-- rate kinds of their own (the kinds' key is small)
INSERT INTO SpKoef (ID, Name, FullName, WorkName, Litera, Ur, CanModify) VALUES
 (95, 'Ставка пени', 'Индивидуальная ставка пени, % в день', 'IndPenjaStavka', 'СП', 10, 'N'),
 (96, 'Ставка %УВ', 'Индивидуальная ставка процентов за уклонение от возврата, %', 'IndUVStavka', 'УВ', 10, 'N');

INSERT INTO Koef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, S, BegDat, RoundedTo, sysSpGroup_ID) VALUES
 (954001, 9, 9, 95, 0.05, 1, '2024-01-01', 3, 1),
 (954002, 9, 9, 96, 7.5, 1, '2024-01-01', 3, 2);
