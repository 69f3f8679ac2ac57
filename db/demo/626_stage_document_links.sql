-- The first stage of the rent claim 1 names its basis document among the stage's document links too, so that
-- with several documents per stage switched on (UseMultiDocs, UseIskMultiDocs) the stage lists it.
insert into IskEtapDocsLink (ID, IskEtap_ID, Docs_ID, IsOsn) values
  (6101, 1, 5201, 'Y');
