-- What a report's preparation and post-processing procedures ask and test before they run, and the
-- captions of the preparation's three values.
alter table SpProcBeforeReport
    add column QuestionMsg varchar(1024), add column ConditionSQL varchar(8000), add column Var1 varchar(1024),
    add column Var2 varchar(1024), add column Var3 varchar(1024), add column Description varchar(1024);
alter table SpProcAfterReport
    add column QuestionMsg varchar(1024), add column ConditionSQL varchar(8000), add column Description varchar(1024);
