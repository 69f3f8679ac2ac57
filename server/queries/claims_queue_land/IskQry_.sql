Select /*Begin_Top*/ /*End_Top*/ M.*, pu.FullName as ArName, pu.INN, ru.FullName as Name_otv, ru.INN as INN_otv,
       tu.FullName as Name_ThirdPerson, tu.INN as INN_ThirdPerson, Cast(av.DogNum As VarChar(256)) as DogNum, av.DogDat,
       cast(Case When ap.ID Is Not Null Then ap.Name Else LGetFullKNum(l.ID) End as varchar(1024)) as ObjName,
       cast(Left(RepGetAdrStrEx(Case When M.Arenda_ID Is Not Null Then av.Obj_ID Else M.Obj_ID End, 0, 0), 2048)
            as varchar(2048)) as ObjAdr,
       zk.Name as zkName, Cast(se.Name As VarChar(64)) as EtapName
  From /*Begin_From*/Isk M/*End_From*/
  Left Join IskPlaintiff p On p.ID = (Select Min(p1.ID) From IskPlaintiff p1 Where p1.Isk_ID = M.ID And p1.IsMain = 'Y')
  Left Join UrFiz pu On pu.ID = p.Subj_ID
  Left Join IskRespondent r On r.ID = (Select Min(r1.ID) From IskRespondent r1 Where r1.Isk_ID = M.ID And r1.IsMain = 'Y')
  Left Join UrFiz ru On ru.ID = r.Subj_ID
  Left Join IskThirdSide t On t.ID = (Select Min(t1.ID) From IskThirdSide t1 Where t1.Isk_ID = M.ID And t1.IsMain = 'Y')
  Left Join UrFiz tu On tu.ID = t.Subj_ID
  Left Join AllArendaView av On av.ID = M.Arenda_ID
  Left Join Appart ap On ap.ID = M.Obj_ID
  Left Join Land l On l.ID = M.Obj_ID
  -- the land-control card and the stage in sub-selects of their own: as joins of the list they made its plan, made
  -- again for the claims of each contract, a fifth dearer, and the first page of the register twice as dear
  Left Join Lateral (Select cast(IsNull(r.Name + ' ', '') + cast(z.Year as varchar(4)) as varchar(261)) as Name
                      From zkMain z Left Join zkSpReestr r On r.ID = z.zkSpReestr_ID Where z.ID = M.zkMain_ID Offset 0) zk On True
  Left Join Lateral (Select s.Name From IskEtap le Join SpIskEtap s On s.ID = le.SpIskEtap_ID
                      Where le.ID = (Select Max(e1.ID) From IskEtap e1
                                      Where e1.Isk_ID = M.ID
                                        And e1.BegDat = (Select Max(e2.BegDat) From IskEtap e2 Where e2.Isk_ID = M.ID)) Offset 0) se On True
 Where (IsNull(cast(:ARENDA_ID as int), -1) = -1 Or M.Arenda_ID = cast(:ARENDA_ID as int))
   And (IsNull(cast(:OBJ_ID as int), -1) = -1 Or M.Obj_ID = cast(:OBJ_ID as int))
   And (IsNull(cast(:ZKMAIN_ID as int), -1) = -1 Or M.zkMain_ID = cast(:ZKMAIN_ID as int))
   And (IsNull(cast(:SUBJ_ID as int), -1) = -1
        -- the subject's claims by the parties' index, not a look at the parties of every claim
        Or M.ID = any(array(Select r2.Isk_ID From IskRespondent r2 Where r2.Subj_ID = cast(:SUBJ_ID as int)
                            Union Select p2.Isk_ID From IskPlaintiff p2 Where p2.Subj_ID = cast(:SUBJ_ID as int))))
   /*Begin_Where*/ /*End_Where*/ /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.BegDat
