-- The characteristics of every part of the object (and lease object) the given part belongs to.
Select d.* From PartsDesc d
 Where d.Parts_ID In (Select p.ID From Parts p, Parts p0
                       Where p0.ID = cast(:Parts_ID as int) And p.Key_ID = p0.Key_ID
                         And IsNull(p.ArObj_ID, 0) = IsNull(p0.ArObj_ID, 0))
 Order By d.ID
