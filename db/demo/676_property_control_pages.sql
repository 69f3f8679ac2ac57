-- The residential and non-residential premises' cards list the property-control inspections that include
-- the premises as a page of their own; a new inspection added there inspects the premises.
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (13502, 1, 39, false), (13503, 2, 39, false);
