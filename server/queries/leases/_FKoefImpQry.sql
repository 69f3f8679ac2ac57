Select s.ID, s.ID_Form, s.ID_elem, s.Poz_el, p.Name, p.ID as ID_1, s.Length_el, s.PozLen_el
  From Svz s
  Left Join Params p On p.ID = s.ID_elem
 Where s.ID_Form = cast(:ID_Form as int)
 Order By s.Poz_el
