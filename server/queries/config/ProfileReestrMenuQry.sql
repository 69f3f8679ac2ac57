Select * From ProfileReestrMenu Where SpProfile_ID = cast(:SpProfile_ID as int) Order By OrderField, ID
