-- Demo rows: the school building 123 is a monument of federal significance (its monument row is in
-- 310_object_details.sql), so the premises card shows its number in the register of monuments and
-- "Номер" opens the monument window.
UPDATE Appart SET Memorial = 'Y' WHERE ID = 123;
