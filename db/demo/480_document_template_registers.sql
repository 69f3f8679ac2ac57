-- A template meant for two registers, the outdoor advertising and the shares: a clerk of either
-- register may add its decision, the premises' clerk is not offered it.
INSERT INTO SpDocsTemplate (ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, Prim, IsDel, CanDocsEdit) VALUES
  (9303, '212-п', timestamp '2023-03-01', 1, 1, 1, 1, 'Постановление о порядке учета рекламных конструкций и пакетов акций', NULL, 'N', 'N');
INSERT INTO SpDocsTemplateR (ID, Sp_ID, SpReestr_ID) VALUES (9304, 9303, 5), (9305, 9303, 12);
