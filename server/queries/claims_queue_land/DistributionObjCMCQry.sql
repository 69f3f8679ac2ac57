Select d.Obj_ID, cast(d.FullKNum as varchar(512)) as FullKNum, cast(d.ObjAdr as varchar(8000)) as ObjAdr, d.CMC_ID,
       d.CMCNumber, cast(d.ApplicantName as varchar(512)) as ApplicantName,
       cast(d.ApplicantAdr as varchar(8000)) as ApplicantAdr, cast(null as int) as ResCode,
       cast(null as varchar(1024)) as ResStr
  From DistributionObjCMC(cast(:Kind as int), cast(:Kvartal as int), cast(:Dat as timestamp)) d
