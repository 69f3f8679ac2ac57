Select ID, Key_ID, PictDesc, PictDat, LastAccess, zkMain_Id, zkPhotoNum, zkObj_Id, FileName, FileExt, IsPublic, cast(null as bytea) as Pict From Pict Where Key_ID = cast(:Key_ID as int) Order By ID
