-- The demo rows carry fixed ids: bring every generator past them.
select gen.SetGenerators('');
