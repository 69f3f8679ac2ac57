-- One counter of a numbering family per year and contract date, so that two sessions making the
-- counter of a new year at once share one row.
create unique index spdogtypecategorync_num_year_dat
  on SpDogTypeCategoryNC (SpDogTypeCategoryNum_ID, NYear, DogDat) nulls not distinct;
