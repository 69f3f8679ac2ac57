-- Whether a decision kind of the land control carries sums; the prescriptions show it beside their kind.
alter table zkSpPrescript add column WithSum varchar(1);
