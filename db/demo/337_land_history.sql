-- Demo rows: the history and the change records of land plots, so that the plot card's "История" and
-- "Записи об изменениях" windows show rows. Plot 211 was formed by dividing plot 210; plot 207 took
-- over the school grounds of plot 201. Plots 200 and 201 carry the register's records of their changes.

INSERT INTO Hist (ID, Key_ID, Hist_ID, Hist_Name, Prim) VALUES
  (1, 211, 210, 'Образован путем раздела земельного участка', 'Постановление о разделе от 14.03.2019'),
  (2, 207, 201, 'Часть территории передана из участка школы', NULL);

INSERT INTO Changes (ID, Key_ID, Content, Remark, Docs_ID, Dat, Prim) VALUES
  (1, 200, 'Уточнены границы и площадь земельного участка по результатам межевания', 'Сведения внесены в ЕГРН', 44,
   timestamp '2016-04-12', NULL),
  (2, 200, 'Изменен вид разрешенного использования: для эксплуатации многоквартирного жилого дома', NULL, NULL,
   timestamp '2019-09-03', 'По заявлению собственников помещений'),
  (3, 201, 'Земельный участок предоставлен в постоянное (бессрочное) пользование', NULL, 46, timestamp '2012-02-20', NULL);

-- the tax office's data of two plots
UPDATE Land SET ForIFNS = 'Y', IFNSUnloadDat = timestamp '2024-02-01', PositionDKK = '01', InSeveralMO = 'N' WHERE ID = 200;
UPDATE Land SET ForIFNS = 'Y', IFNSUnloadDat = timestamp '2024-02-01', PositionDKK = '02', InSeveralMO = 'Y' WHERE ID = 205;
